#include "modules/update/ProgramVersionDialog.h"

#include "app/GlobalConfig.h"
#include "app/SessionTypes.h"
#include "modules/update/ProgramUpdateView.h"
#include "modules/update/ProgramVersionView.h"

bool isUpdateOnOffer(const QString& version)
{
    // Versions are the same only when written alike; no numeric order.
    return !version.isEmpty() && version != GlobalConfig::clientVersion();
}

void showProgramVersionDialog()
{
    const QString version = GlobalConfig::instance().versionInfo().version;
    if (!isUpdateOnOffer(version)) {
        // "Up to date" only once a check has named this very version and
        // the last one did not fail; with no answer yet nothing is known.
        const GlobalConfig::VersionCheckOutcome last = GlobalConfig::instance().lastVersionCheck();
        const bool confirmed = last == GlobalConfig::VersionCheckOutcome::Answered && !version.isEmpty();
        ProgramVersionView view(confirmed, last);
        view.exec();
    } else {
        ProgramUpdateView view;
        view.exec();
    }
}
