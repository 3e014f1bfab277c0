// Choosing the second translation re-translates the open main window at
// once: the dashboard's captions and its dynamic texts (version, server
// status) and the title bar's menus, and choosing English brings them back.
#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "app/LanguageManager.h"
#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "modules/main/MainContentWidget.h"
#include "modules/main/MainModuleHost.h"
#include "modules/main/MainView.h"
#include "support/TestMain.h"
#include "support/TestProfile.h"
#include "sync/QuorDBSyncManager.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

// Works on the real composition root: one main window is opened in English, switched to zh_CN and
// back, and the same widgets are read by object name at each stage. Account, server address and
// online state come from application-wide singletons, which have to be filled before the window is
// built.
class TestHomeLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString target = QCoreApplication::applicationDirPath() + "/lan";
        QDir().mkpath(target);
        // QFile::copy does not overwrite, so a file left by an earlier run is removed first. The
        // result of remove is ignored because on a first run there is nothing to delete.
        for (const char* name : {"en_US.qm", "zh_CN.qm"}) {
            QFile::remove(target + "/" + name);
            QVERIFY2(QFile::copy(tessara::test::binDir() + "/lan/" + name, target + "/" + name), name);
        }
    }

    void secondTranslationRetranslatesTheOpenMainWindow()
    {
        UserAccount account;
        account.account = QStringLiteral("doctor");
        GlobalConfig::instance().setCurrentUserAccount(account);
        AppSettings::instance().setComputerRole(QStringLiteral("client"));
        AppSettings::instance().setServerAddressList({QStringLiteral("192.168.7.9:1234")});
        quordb::QuorDBSyncManager::instance().setOnline(true);

        ModuleRoot root;
        root.initialize();
        root.mainHostPort()->showMainWindow();
        auto* host = dynamic_cast<MainModuleHost*>(root.mainHostPort());
        QVERIFY(host && host->mainView());
        MainView* view = host->mainView();
        QTRY_VERIFY(view->isVisible());
        auto* home = view->findChild<MainContentWidget*>();
        QVERIFY(home && home->isVisible());
        // Looks the label up again on each call. An absent one yields a text such as "<missing
        // label_5>", so the comparison fails with its name instead of dereferencing null.
        const auto text = [&](const char* name) {
            QLabel* label = view->findChild<QLabel*>(QString::fromLatin1(name));
            return label ? label->text() : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
        };
        auto* patients = view->findChild<QPushButton*>(QStringLiteral("btnPatient"));
        QVERIFY(patients);
        QCOMPARE(text("label_5"), QStringLiteral("New Patient"));
        QCOMPARE(patients->text(), QStringLiteral("Patients"));

        LanguageManager::instance()->setLanguage(QStringLiteral("zh_CN"));
        // Only this first comparison polls. The ones after it are immediate, so the remaining
        // texts must have changed by the time label_5 has.
        QTRY_COMPARE(text("label_5"), QStringLiteral("新建患者"));
        QCOMPARE(text("label_6"), QStringLiteral("患者列表"));
        QCOMPARE(text("label_2"), QStringLiteral("教程"));
        QCOMPARE(text("labelVersion"), QStringLiteral("版本：2.1.0.22"));
        QCOMPARE(text("label"), QStringLiteral("服务器 IP：192.168.7.9 · 在线"));
        QCOMPARE(patients->text(), QStringLiteral("患者"));

        LanguageManager::instance()->setLanguage(QStringLiteral("en_US"));
        QTRY_COMPARE(text("label_5"), QStringLiteral("New Patient"));
        QCOMPARE(text("labelVersion"), QStringLiteral("Version: 2.1.0.22"));
        QCOMPARE(text("label"), QStringLiteral("Server IP: 192.168.7.9 · Online"));
        QCOMPARE(patients->text(), QStringLiteral("Patients"));

        root.mainHostPort()->prepareForQuit();
        root.mainHostPort()->hideMainWindow();
        // Objects handed to deleteLater wait for a DeferredDelete event; sending those events here
        // destroys them while root is still alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TESSARA_TEST_MAIN(TestHomeLanguage)
#include "test_home_language.moc"
