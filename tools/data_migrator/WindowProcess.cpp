#include "data_migrator/WindowProcess.h"

#include "data_migrator/MigrationFolders.h"
#include "data_migrator/ProgressWindowFeed.h"

#include <QApplication>
#include <QFile>

namespace migrator {
namespace {

// How long the window process may take to close its window and end once
// the migration is over, and how long any other process the run started
// gets to end when asked.
constexpr int kWindowEndMs = 3000;
constexpr int kGraceMs = 1000;

}  // namespace

platform::ForkedChild startWindowProcess(int& argc, char** argv)
{
    platform::AccountRights rights;
    AskingAccount asking;
    const bool elevated = platform::currentAccount() == 0;
    if (elevated) {
        asking = askingAccount();
        if (!asking.known || asking.owner.user == 0)
            return {};
        rights = platform::accountRights(asking.owner);
        if (!rights.valid)
            return {};
    }
    return platform::forkChild(elevated ? &rights : nullptr, [&](platform::MessageChannel& channel) {
        if (elevated) {
            // The asking account's own session, as far as the window sees it.
            qputenv("HOME", QFile::encodeName(asking.home));
            qputenv("USER", asking.name.toLocal8Bit());
            qputenv("LOGNAME", asking.name.toLocal8Bit());
            qunsetenv("PKEXEC_UID");
        }
        // Nothing reaches the display before the migration asks for the
        // window: a run that skips shows none.
        for (;;) {
            QByteArray message;
            const auto received = channel.receive(&message);
            if (received == platform::MessageChannel::Received::Ended)
                return 0;
            if (received == platform::MessageChannel::Received::Message && message == windowShowMessage())
                break;
            if (received == platform::MessageChannel::Received::Nothing && !channel.waitUntilReceivable())
                return 0;
        }
        QApplication app(argc, argv);
        ProgressWindowFeed feed(std::move(channel));
        feed.showWindow();
        QObject::connect(&feed, &ProgressWindowFeed::ended, &app, [] { QCoreApplication::exit(0); });
        return feed.hasEnded() ? 0 : QApplication::exec();
    });
}

void endRunProcesses(platform::ForkedChild& window)
{
    window.channel.close();
    platform::waitForChild(window.pid, kWindowEndMs);
    platform::endDescendants(kGraceMs);
}

}  // namespace migrator
