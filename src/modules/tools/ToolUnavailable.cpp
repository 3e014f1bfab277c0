#include "modules/tools/ToolUnavailable.h"

#include "app/CommonMessageBox.h"

#include <QCoreApplication>

void showToolUnavailable(const QString& toolTitle)
{
    CommonMessageBox::information(
        nullptr, toolTitle,
        QCoreApplication::translate("ToolsModuleHost", "This tool is not available in this version of Tessara."),
        QString(), CommonMessageBox::AcceptButton);
}
