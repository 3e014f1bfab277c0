// Shows the main window of a signed-in user and writes a picture of the
// screen, for looking at its layout by eye (scripts/screenshot main). Not a
// test.
//   tessara_main_preview <out.png> [locale, e.g. es_ES]

#include "app/GlobalConfig.h"
#include "app/LanguageManager.h"
#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "sync/QuorDBSyncManager.h"

#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out.png> [locale]\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    if (argc > 2)
        LanguageManager::instance()->loadTranslation(QString::fromLocal8Bit(argv[2]));

    UserAccount account;
    account.account = QStringLiteral("admin");
    account.isAdmin = true;
    GlobalConfig::instance().setCurrentUserAccount(account);
    // Online, so that the picture shows the bar rather than the offline notice.
    quordb::QuorDBSyncManager::instance().setOnline(true);

    ModuleRoot root;
    root.initialize();
    root.mainHostPort()->showMainWindow();

    bool saved = false;
    QTimer::singleShot(1200, [&]() {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap shot = screen->grabWindow(0);
        saved = !shot.isNull() && shot.save(out, "PNG");
        root.mainHostPort()->prepareForQuit();
        app.quit();
    });
    app.exec();
    return saved ? 0 : 1;
}
