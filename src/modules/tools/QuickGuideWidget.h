#pragma once

#include "modules/tools/ToolInfoDialog.h"

// The data sync guide, in the current language. The document viewer comes
// with the help module; until then the window says where to find it.
class QuickGuideWidget : public ToolInfoDialog
{
    Q_OBJECT
public:
    explicit QuickGuideWidget(QWidget* parent = nullptr);
    ~QuickGuideWidget() override;
};
