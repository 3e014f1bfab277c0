#include "modules/tools/InstructionForUseWidget.h"

InstructionForUseWidget::InstructionForUseWidget(QWidget* parent)
    : ToolInfoDialog(parent)
{
    setTexts(tr("Instruction For Use"), tr("Instructions for use"),
             tr("The instructions for use are not installed with this version of Tessara. Please contact your distributor for the document."));
}

InstructionForUseWidget::~InstructionForUseWidget() = default;
