#include "modules/tools/ProgramVersionDialog.h"

#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "network/DriverPrerequisites.h"

#include <QCoreApplication>

bool isNewerThanClientVersion(const QString& version)
{
    return !version.isEmpty() && compareVersionText(version, GlobalConfig::clientVersion()) > 0;
}

void showProgramVersionDialog()
{
    const QString own = GlobalConfig::clientVersion();
    const QString newest = GlobalConfig::instance().versionInfo().version;
    const QString title = QCoreApplication::translate("ProgramVersionDialog", "Check For Update");
    // Without an answer of an update check nothing is known: the program is
    // neither said to be up to date nor to have an update.
    if (newest.isEmpty()) {
        CommonMessageBox::information(
            nullptr, title,
            QCoreApplication::translate("ProgramVersionDialog",
                                        "You are using Tessara %1. No update information is available.")
                .arg(own));
        return;
    }
    if (!isNewerThanClientVersion(newest)) {
        CommonMessageBox::information(
            nullptr, title, QCoreApplication::translate("ProgramVersionDialog", "Tessara %1 is up to date.").arg(own));
        return;
    }
    CommonMessageBox::information(
        nullptr, title,
        QCoreApplication::translate("ProgramVersionDialog", "Tessara %1 is available. You are using version %2.")
            .arg(newest, own));
}
