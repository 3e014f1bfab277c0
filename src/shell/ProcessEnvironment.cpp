#include "shell/ProcessEnvironment.h"

#include <QFileInfo>
#include <QtGlobal>

namespace shell {

bool processRunsAsRoot()
{
#ifdef Q_OS_LINUX
    // The kernel gives a process's own /proc entry the process's effective
    // user as owner.
    const QFileInfo self(QStringLiteral("/proc/self"));
    return self.exists() && self.ownerId() == 0;
#else
    return false;
#endif
}

void applyChromiumSandboxPolicy(bool runsAsRoot)
{
    if (runsAsRoot)
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", QByteArrayLiteral("--no-sandbox"));
}

}  // namespace shell
