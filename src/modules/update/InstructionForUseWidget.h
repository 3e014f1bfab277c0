#pragma once

#include "modules/update/GuideDocumentWidget.h"

// The instructions for use: "guide/InstructionForUse.pdf" beside the program.
class InstructionForUseWidget : public GuideDocumentWidget
{
    Q_OBJECT
public:
    explicit InstructionForUseWidget(QWidget* parent = nullptr);
    ~InstructionForUseWidget() override;
};
