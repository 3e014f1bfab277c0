#include "modules/tools/ProgramVersionDialog.h"

#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "network/DriverPrerequisites.h"

#include <QCoreApplication>

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("ProgramVersionDialog", text);
}
}  // namespace

void showProgramVersionDialog()
{
    const QString own = GlobalConfig::clientVersion();
    const QString newest = GlobalConfig::instance().versionInfo().version;
    const QString title = tr("Check For Update");
    // An unknown newest version (no check has succeeded) is no news.
    if (newest.isEmpty() || compareVersionText(newest, own) <= 0) {
        CommonMessageBox::information(nullptr, title, tr("Tessara %1 is up to date.").arg(own));
        return;
    }
    CommonMessageBox::information(nullptr, title,
                                  tr("Tessara %1 is available. You are using version %2.").arg(newest, own));
}
