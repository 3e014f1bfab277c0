// The login window's connection test for the server role with the real
// local server start of the login module host: the stand-in QuorServer is
// started from the test program's "server" folder, and the automatic start
// at log-in is registered only once the tested role is saved.
#include "LocalServerSandbox.h"
#include "LoginTestSupport.h"
#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/InstallRole.h"
#include "modules/login/LoginModuleHost.h"
#include "modules/login/LoginWidget.h"
#include "modules/login/ServerSettingWidget.h"
#include "network/LocalServerManager.h"
#include "platform/AutostartEntry.h"
#include "support/MessageBoxScript.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace tessara::test;

namespace {

bool automaticStartRegistered()
{
    return isServerInstallRole() || platform::AutostartEntry(QStringLiteral("QuorServer")).exists();
}
}  // namespace

class TestLoginLocalServer : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetLoginState(); }

    void cleanup()
    {
        AppSettings::instance().removeValue("user_computer_role");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void automaticStartFollowsTheSavedRoleOnly_data()
    {
        QTest::addColumn<bool>("probeAnswers");
        // The server starts and answers its health check in both cases; the
        // probe of the port the dialog names decides.
        QTest::newRow("probe fails") << false;
        QTest::newRow("probe answers") << true;
    }
    void automaticStartFollowsTheSavedRoleOnly()
    {
        QFETCH(bool, probeAnswers);
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(!automaticStartRegistered());

        LoginModuleHost host;
        host.showLoginWindow();
        LoginWidget* window = host.loginWindow();
        QVERIFY(window);
        const QString roleBefore = AppSettings::instance().computerRole();
        const QString port = QString::number(probeAnswers ? sandbox.port() : LocalServerSandbox::freePort());
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        whenDialogOpen(*window, [&](ServerSettingWidget* dialog) {
            dialog->form().comboComputerRole->setCurrentIndex(0);
            dialog->form().portLineEdit->setText(port);
            dialog->form().btnConnect->click();
            if (!probeAnswers) {
                // The failure box over the dialog, then the user gives up.
                QTimer::singleShot(0, dialog, [&boxes, dialog]() {
                    QTRY_COMPARE_WITH_TIMEOUT(boxes.boxes().size(), 1, 20000);
                    dialog->close();
                });
            }
        });
        window->form().serverButton->click();  // returns when the dialog closed

        QCOMPARE(boxes.boxes().size(), 1);
        QVERIFY(isLocalServerRunning());
        if (probeAnswers) {
            QCOMPARE(boxes.boxes().at(0).lines.join(' '), QString("Server connection succeeded."));
            QCOMPARE(AppSettings::instance().computerRole(), QString("server"));
            QVERIFY(automaticStartRegistered());
        } else {
            QVERIFY(boxes.boxes().at(0).lines.join(' ').startsWith("Server connection failed."));
            QCOMPARE(AppSettings::instance().computerRole(), roleBefore);
            QVERIFY(!automaticStartRegistered());
        }
        QVERIFY(stopLocalServerProcesses());
    }
};

TESSARA_TEST_MAIN(TestLoginLocalServer)
#include "test_login_local_server.moc"
