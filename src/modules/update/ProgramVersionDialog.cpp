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
    if (!isUpdateOnOffer(GlobalConfig::instance().versionInfo().version)) {
        ProgramVersionView view;
        view.exec();
    } else {
        ProgramUpdateView view;
        view.exec();
    }
}
