#pragma once

#include "modules/update/GuideDocumentWidget.h"

// The data sync guide in the user's language ("guide/<code>.pdf" beside the
// program), the English one when that language has none.
class QuickGuideWidget : public GuideDocumentWidget
{
    Q_OBJECT
public:
    explicit QuickGuideWidget(QWidget* parent = nullptr);
    ~QuickGuideWidget() override;

    static QString guidePath();
};
