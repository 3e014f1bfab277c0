#include "app/AppSettings.h"
#include "app/EventManager.h"
#include "app/LegacyDataMigrator.h"
#include "app/utils/DeveloperLog.h"
#include "shell/Application.h"
#include "shell/ProcessEnvironment.h"
#include "network/LocalServerManager.h"
#ifdef TESSARA_TEST_BUILD
#include "test_host/TestControlChannel.h"
#include "test_host/TestSeams.h"
#endif

#include <QCoreApplication>
#include <QString>

namespace {
const char kPrepareServerConfig[] = "--prepare-server-config";

bool hasPrepareServerConfig(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (QString::fromLocal8Bit(argv[i]) == QLatin1String(kPrepareServerConfig))
            return true;
    }
    return false;
}
}  // namespace

// Exit codes: the event loop's result after a normal run; 0 after handing
// over to the first instance, after a failed start-up and after a successful
// preparation of the server configuration; 1 when that preparation failed.
int main(int argc, char** argv)
{
    // The settings and data folders are named after the program, whatever
    // its file is called. (Standard output and error are the parent's
    // already here; only Windows has a console to attach to.)
    QCoreApplication::setApplicationName(QStringLiteral("Tessara"));

    if (hasPrepareServerConfig(argc, argv)) {
        QCoreApplication app(argc, argv);
#ifdef TESSARA_TEST_BUILD
        shell::test_seams::applyLocalServerSeams();
#endif
        return prepareLocalServerConfig(QString()) ? 0 : 1;
    }

    shell::applyChromiumSandboxPolicy(shell::processRunsAsRoot());

    // High-DPI scaling and pixmaps are always on in Qt 6. Qt Quick views
    // render through OpenGL.
    QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
    qputenv("QSG_RHI_BACKEND", QByteArrayLiteral("opengl"));

    Application app(argc, argv);
    // Only "EVENT_QUIT_APP" ends the program, never the last window closing.
    QGuiApplication::setQuitOnLastWindowClosed(false);
#ifdef TESSARA_TEST_BUILD
    // The test build only (TessaraTestHost): the shipped program reads no
    // "TESSARA_TEST_" variable and has no control channel.
    shell::test_seams::applyLocalServerSeams();
    shell::startTestControlChannel(&app);
    shell::test_seams::applyApplicationSeams(app);
#endif

    subscribeEvent(QStringLiteral("EVENT_QUIT_APP"), &app, &Application::onQuitRequested);

    // What the migrator says (a refused target, a run without administrator
    // rights) is for the IT person, who reads "Tessara.log": the log file is
    // in place before it runs (initialize keeps it there).
    utils::DeveloperLog::install(AppSettings::instance().logsPath());
    LegacyDataMigrator::runIfNeeded();

    if (!app.initialize())
        return 0;
#ifdef TESSARA_TEST_BUILD
    shell::test_seams::scheduleQuitSeam(app);
#endif
    return app.exec();
}
