/*
 * Reads environment variables and turns each one that is set into an override of server options,
 * application settings or message box handling, or into a timed quit event. Unset or unusable
 * numbers leave the program's behaviour as it was.
 */
#include "test_host/TestSeams.h"

#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "shell/Application.h"
#include "network/LocalServerManager.h"

#include <QDebug>
#include <QTimer>

namespace shell::test_seams {
namespace {
// A positive integer from the environment, or 0 when unset or malformed.
int positiveValue(const char* name)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : 0;
}
}  // namespace

void applyLocalServerSeams()
{
    const int port = positiveValue("TESSARA_TEST_LOCAL_SERVER_PORT");
    const int readyMs = positiveValue("TESSARA_TEST_LOCAL_SERVER_READY_MS");
    if (!port && !readyMs)
        return;
    // Starting from the current options keeps the value of whichever variable is unset.
    LocalServerOptions options = localServerOptions();
    // A larger port is ignored, since the cast would wrap it: 70000 would become 4464.
    if (port > 0 && port <= 65535)
        options.port = static_cast<quint16>(port);
    if (readyMs)
        options.readyTimeoutMs = readyMs;
    setLocalServerOptions(options);
}

void applyApplicationSeams(Application& app)
{
    if (const int watchdogMs = positiveValue("TESSARA_TEST_AUTO_LOGIN_WATCHDOG_MS"))
        app.setAutoLoginWatchdogMs(watchdogMs);
    // Only presence counts here, so even a value of "0" turns this on.
    if (qEnvironmentVariableIsSet("TESSARA_TEST_ACCEPT_MESSAGE_BOXES")) {
        CommonMessageBox::setShownHook([](CommonMessageBox* box) {
            qInfo().noquote() << "Message box accepted for the test:" << box->windowTitle();
            box->done(CommonMessageBox::AcceptButton);
        });
    }
}

void scheduleQuitSeam(Application& app)
{
    // With app as context, the callback is dropped if app is destroyed first.
    if (const int quitMs = positiveValue("TESSARA_TEST_QUIT_AFTER_MS"))
        QTimer::singleShot(quitMs, &app, []() { EventManager::instance().postEvent(QStringLiteral("EVENT_QUIT_APP")); });
}

}  // namespace shell::test_seams
