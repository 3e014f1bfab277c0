#pragma once

// The whole program's session on the stand-in server, as the login window
// makes it: signed in as the administrator, the server's cache open and the
// engine online. For the tests over the real composition root.

#include "app/GlobalConfig.h"
#include "app/ModuleRoot.h"
#include "database/PatientDao.h"
#include "modules/login/LoginCoordinator.h"
#include "modules/login/LoginModuleHost.h"
#include "modules/main/MainModuleHost.h"
#include "modules/main/MainView.h"
#include "services/PatientService.h"
#include "sync/QuorDBSyncManager.h"

#include "support/QuorServerProcess.h"
#include "support/SignedInSession.h"
#include "support/StoredPatient.h"

#include <QTest>

namespace tessara::test {

// Signs in as the administrator and opens that server's cache, online.
inline bool signInAndOpenCache(const QuorServerProcess& server)
{
    if (signInAsAdmin(server).isEmpty())
        return false;
    GlobalConfig::instance().setCurrentUserAccount(
        signedInAccount(server.adminAccount(), QStringLiteral("admin"), 1));
    const ServerVersion version = serverVersion();
    if (!version.isValid() || !openServerCache(server.baseUrl(), version))
        return false;
    quordb::QuorDBSyncManager::instance().setOnline(true);
    return true;
}

// The same account signs in again after the session ended (a sign-out or a
// take-over), as the examiner does in the login window; the main window
// comes back on the same server's cache.
inline bool signInAgain(const QuorServerProcess& server, ModuleRoot& root)
{
    auto* login = dynamic_cast<LoginModuleHost*>(root.loginHostPort());
    auto* host = dynamic_cast<MainModuleHost*>(root.mainHostPort());
    if (!login || !host || !signInAndOpenCache(server))
        return false;
    emit login->coordinator()->sessionEstablished();
    return QTest::qWaitFor([host] { return host->mainView() && host->mainView()->isVisible(); }, 10000);
}

}  // namespace tessara::test
