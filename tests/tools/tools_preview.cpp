// Shows the home dashboard (in the main window of a signed-in user) or the
// preferences window and writes a picture of the screen, for looking at the
// layout by eye (scripts/screenshot home|preferences). Not a test.
//   tessara_tools_preview <home|preferences> <out.png> [locale]

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "app/LanguageManager.h"
#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "modules/preferences/PreferencesWindow.h"
#include "sync/QuorDBSyncManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <home|preferences> <out.png> [locale]\n", argv[0]);
        return 2;
    }
    const QString window = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    if (argc > 3) {
        // Saved as the program saves the choice, so that the language box
        // shows the language the picture is in.
        AppSettings::instance().setLanguage(QString::fromLocal8Bit(argv[3]));
        LanguageManager::instance()->loadTranslation(QString::fromLocal8Bit(argv[3]));
    }

    UserAccount account;
    account.account = QStringLiteral("admin");
    account.isAdmin = true;
    GlobalConfig::instance().setCurrentUserAccount(account);
    AppSettings::instance().setComputerRole(QStringLiteral("client"));
    AppSettings::instance().setServerAddressList({QStringLiteral("192.168.1.20:1234")});
    quordb::QuorDBSyncManager::instance().setOnline(true);

    ModuleRoot root;
    std::unique_ptr<PreferencesWindow> preferences;
    if (window == QLatin1String("home")) {
        root.initialize();
        root.mainHostPort()->showMainWindow();
    } else if (window == QLatin1String("preferences")) {
        preferences = std::make_unique<PreferencesWindow>();
        preferences->setAttribute(Qt::WA_DeleteOnClose, false);
        preferences->show();
        // TESSARA_PREVIEW_PAGE=btnNavAudio|btnNavImaging|btnNavExport shows another page.
        const QString page = qEnvironmentVariable("TESSARA_PREVIEW_PAGE");
        if (!page.isEmpty()) {
            if (auto* button = preferences->findChild<QAbstractButton*>(page))
                button->click();
        }
    } else {
        std::fprintf(stderr, "unknown window %s\n", argv[1]);
        return 2;
    }

    bool saved = false;
    QTimer::singleShot(1200, [&]() {
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPixmap shot = screen->grabWindow(0);
        saved = !shot.isNull() && shot.save(out, "PNG");
        if (ModuleRoot::instance() && root.mainHostPort())
            root.mainHostPort()->prepareForQuit();
        app.quit();
    });
    app.exec();
    preferences.reset();
    return saved ? 0 : 1;
}
