#include "modules/tools/ProgramVersionDialog.h"

#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "network/DriverPrerequisites.h"

#include <QCoreApplication>

void showProgramVersionDialog()
{
    const QString own = GlobalConfig::clientVersion();
    const QString newest = GlobalConfig::instance().versionInfo().version;
    const QString title = QCoreApplication::translate("ProgramVersionDialog", "Check For Update");
    // An unknown newest version (no check has succeeded) is no news.
    if (newest.isEmpty() || compareVersionText(newest, own) <= 0) {
        CommonMessageBox::information(
            nullptr, title, QCoreApplication::translate("ProgramVersionDialog", "Tessara %1 is up to date.").arg(own));
        return;
    }
    CommonMessageBox::information(nullptr, title,
                                  QCoreApplication::translate("ProgramVersionDialog",
                                                              "Tessara %1 is available. You are using version %2.")
                                      .arg(newest, own));
}
