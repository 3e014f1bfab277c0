#include "modules/update/InstructionForUseWidget.h"

#include <QCoreApplication>

InstructionForUseWidget::InstructionForUseWidget(QWidget* parent)
    : GuideDocumentWidget(QStringLiteral("InstructionForUseWidget"), tr("Instruction For Use"),
                          QCoreApplication::applicationDirPath() + QStringLiteral("/guide/InstructionForUse.pdf"),
                          parent)
{
}

InstructionForUseWidget::~InstructionForUseWidget() = default;
