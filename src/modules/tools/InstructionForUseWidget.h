#pragma once

#include "modules/tools/ToolInfoDialog.h"

// The instructions for use, in the current language. The document viewer
// comes with the help module; until then the window says where to find it.
class InstructionForUseWidget : public ToolInfoDialog
{
    Q_OBJECT
public:
    explicit InstructionForUseWidget(QWidget* parent = nullptr);
    ~InstructionForUseWidget() override;
};
