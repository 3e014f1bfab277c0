// The login window's connection test for the server role with the real
// local server start of the login module host: the stand-in QuorServer is
// started from the test program's "server" folder, and the automatic start
// at log-in is registered only once the tested role is saved.
#include "LocalServerSandbox.h"
#include "LoginTestSupport.h"
#include "PortPoser.h"
#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/InstallRole.h"
#include "modules/login/FirstAdministratorDialog.h"
#include "modules/login/LoginModuleHost.h"
#include "modules/login/LoginServiceDataSource.h"
#include "modules/login/LoginWidget.h"
#include "modules/login/ServerSettingWidget.h"
#include "network/LocalServerManager.h"
#include "network/RestBuilder.h"
#include "platform/AutostartEntry.h"
#include "platform/FileOwnership.h"
#include "support/MessageBoxScript.h"
#include "support/ModalWatch.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QSettings>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace tessara::test;

namespace {

bool automaticStartRegistered()
{
    return isServerInstallRole() || platform::AutostartEntry(QStringLiteral("QuorServer")).exists();
}
// Files below folder whose bytes hold text.
QStringList filesHolding(const QString& folder, const QString& text)
{
    QStringList found;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            found << file.fileName();
    }
    return found;
}

}  // namespace

class TestLoginLocalServer : public QObject
{
    Q_OBJECT

private slots:
    void init() { resetLoginState(); }

    void cleanup()
    {
        setLocalServerAdminPasswordPrompt({});
        dropModalWatches();
        AppSettings::instance().removeValue("user_computer_role");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The first start of this PC's server on a database without an account
    // asks the installing user for the administrator's password, through
    // the dialog the program installs; the server gets it only on its
    // standard input and keeps only a hash. Later starts ask nothing and
    // leave the account as it is; a cancelled dialog starts the server
    // without an administrator, and the next start asks again though that
    // server still runs, and restarts it with the password.
    void firstAdministratorFromTheInstallingUser_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("chosen") << "chosen";
        QTest::newRow("generated") << "generated";
        QTest::newRow("cancelled, then chosen") << "cancelled";
    }
    // Every wrapped text shows all its lines and no field is squeezed, as
    // the dialog opens, after the generated password is shown and after a
    // refusal's text appears.
    void firstAdministratorDialogShowsItsTextsWhole()
    {
        FirstAdministratorDialog dialog(QStringLiteral("Admin"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto whole = [&dialog](const char* step) {
            QCoreApplication::processEvents();
            for (QLabel* label : dialog.findChildren<QLabel*>()) {
                if (!label->isVisible() || !label->wordWrap())
                    continue;
                QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                         qPrintable(QStringLiteral("%1: \"%2\" is cut").arg(QLatin1String(step), label->text())));
            }
            for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
                if (field->isVisible())
                    QVERIFY2(field->height() >= field->sizeHint().height(),
                             qPrintable(QStringLiteral("%1: %2 is squeezed").arg(QLatin1String(step), field->objectName())));
            }
        };
        whole("opened");
        dialog.passwordField()->setText(QStringLiteral("short"));
        dialog.createButton()->click();
        QVERIFY(dialog.errorLabel()->isVisible());
        whole("refused");
        dialog.generateOption()->click();
        QVERIFY(dialog.onceNote()->isVisible());
        whole("generated");
    }

    void firstAdministratorFromTheInstallingUser()
    {
        QFETCH(QString, mode);
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        // Nothing in Tessara's own environment: the user is asked.
        qunsetenv("QUORSERVER_ADMIN_PASSWORD");
        int asked = 0;
        setLocalServerAdminPasswordPrompt([&asked](const QString& account) {
            ++asked;
            return FirstAdministratorDialog::ask(account, nullptr);
        });
        const QString chosen = QStringLiteral("Clinic-") + sandbox.adminPassword();
        QString password;
        QStringList seen;
        const auto choose = [&](FirstAdministratorDialog* dialog) {
            dialog->passwordField()->setText("short");
            dialog->repeatField()->setText("short");
            dialog->createButton()->click();
            seen << dialog->errorLabel()->text();
            dialog->passwordField()->setText(chosen);
            dialog->repeatField()->setText(chosen + "x");
            dialog->createButton()->click();
            seen << dialog->errorLabel()->text();
            QVERIFY(dialog->isVisible());
            dialog->repeatField()->setText(chosen);
            dialog->createButton()->click();
            password = chosen;
        };
        if (mode == QLatin1String("cancelled")) {
            whenModal<FirstAdministratorDialog>([](FirstAdministratorDialog* dialog) { dialog->reject(); });
            QVERIFY(startLocalServer(sandbox.storageRoot(), false));
            QCOMPARE(asked, 1);
            QVERIFY(sandbox.signIn(chosen).isEmpty());
            // The server runs on without an account; the next start of
            // Tessara finds it running and asks again.
            QCOMPARE(findLocalServerProcesses().size(), 1);
            asked = 0;
        }
        if (mode == QLatin1String("generated")) {
            whenModal<FirstAdministratorDialog>([&](FirstAdministratorDialog* dialog) {
                QVERIFY(dialog->onceNote()->isHidden());
                dialog->generateOption()->click();
                password = dialog->generatedField()->text();
                QVERIFY(dialog->generatedField()->isReadOnly());
                QVERIFY(!dialog->onceNote()->isHidden());
                seen << dialog->onceNote()->text();
                dialog->copyButton()->click();
                seen << QApplication::clipboard()->text();
                dialog->createButton()->click();
            });
        } else {
            whenModal<FirstAdministratorDialog>(choose);
        }
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        QCOMPARE(asked, 1);
        QVERIFY(!password.isEmpty());
        if (mode == QLatin1String("generated")) {
            QCOMPARE(password.size(), 16);
            QCOMPARE(seen[0], QStringLiteral("Copy this password or write it down now: it will not be shown again."));
            QCOMPARE(seen[1], password);
        } else {
            QCOMPARE(seen, (QStringList{"The password must have at least 8 characters.",
                                        "The two passwords are not the same."}));
        }
        QVERIFY(!sandbox.signIn(password).isEmpty());
        // Not on the server's command line, nor in any file in the clear.
        const QList<qint64> servers = findLocalServerProcesses();
        QCOMPARE(servers.size(), 1);
        QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(servers[0]));
        QVERIFY(commandLine.open(QIODevice::ReadOnly));
        QVERIFY(!commandLine.readAll().contains(password.toUtf8()));
        // Nor in its environment, which stays readable for its whole life.
        QFile environment(QStringLiteral("/proc/%1/environ").arg(servers[0]));
        QVERIFY(environment.open(QIODevice::ReadOnly));
        const QByteArray variables = environment.readAll();
        QVERIFY(!variables.isEmpty());
        QVERIFY(!variables.contains(password.toUtf8()));
        QCOMPARE(filesHolding(sandbox.tempFolder(), password), QStringList());
        QCOMPARE(filesHolding(localServerDirectory(), password), QStringList());

        // The next start asks nothing; the account stays as it was.
        QVERIFY(stopLocalServerProcesses());
        whenModal<FirstAdministratorDialog>([](FirstAdministratorDialog* dialog) { dialog->reject(); });
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        QCOMPARE(asked, 1);
        QVERIFY(!sandbox.signIn(password).isEmpty());
        QVERIFY(stopLocalServerProcesses());
        QVERIFY(localServerHasAdministrator());
    }

    // Tessara's own environment names the password (an unattended
    // installation, a test run): nobody is asked, and the server gets it on
    // its standard input; it is not in the server's environment.
    void inheritedPasswordStaysOutOfTheServersEnvironment()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(!qEnvironmentVariableIsEmpty("QUORSERVER_ADMIN_PASSWORD"));
        int asked = 0;
        setLocalServerAdminPasswordPrompt([&asked](const QString&) {
            ++asked;
            return QString();
        });
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));
        QCOMPARE(asked, 0);
        QVERIFY(!sandbox.signIn().isEmpty());
        const QList<qint64> servers = findLocalServerProcesses();
        QCOMPARE(servers.size(), 1);
        QFile environment(QStringLiteral("/proc/%1/environ").arg(servers[0]));
        QVERIFY(environment.open(QIODevice::ReadOnly));
        const QByteArray variables = environment.readAll();
        QVERIFY(variables.contains("HOME="));
        QVERIFY(!variables.contains(sandbox.adminPassword().toUtf8()));
        QVERIFY(stopLocalServerProcesses());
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

    // A second account of the server PC chooses "Server computer" and
    // "Connect": it connects to the server PC's running server, which the
    // installation gives to another account, and saves the role, but
    // registers no automatic start of its own (that server would start
    // with a configuration of its own, or none).
    void serverComputerOfASecondAccountRegistersNoAutomaticStart()
    {
        LocalServerSandbox sandbox;
        QVERIFY(sandbox.installStandIn());
        QVERIFY(startLocalServer(sandbox.storageRoot(), false));  // the server's account's server
        {
            QSettings installation(sandbox.installationFile(), QSettings::IniFormat);
            installation.setValue("Software.Halvane.Tessara/InstallRole", "server");
            installation.setValue("Software.Halvane.Tessara/ServerAccount", "clinic-server");
        }
        QCOMPARE(localServerOtherAccount(), QStringLiteral("clinic-server"));
        QVERIFY(!platform::AutostartEntry(QStringLiteral("QuorServer")).exists());

        LoginModuleHost host;
        host.showLoginWindow();
        LoginWidget* window = host.loginWindow();
        QVERIFY(window);
        MessageBoxScript boxes;
        boxes.answer(CommonMessageBox::AcceptButton);
        whenDialogOpen(*window, [&](ServerSettingWidget* dialog) {
            dialog->form().comboComputerRole->setCurrentIndex(0);
            dialog->form().portLineEdit->setText(QString::number(sandbox.port()));
            dialog->form().btnConnect->click();
        });
        window->form().serverButton->click();  // returns when the dialog closed

        QCOMPARE(boxes.boxes().size(), 1);
        QCOMPARE(boxes.boxes().at(0).lines.join(' '), QString("Server connection succeeded."));
        QCOMPARE(AppSettings::instance().computerRole(), QString("server"));
        QVERIFY(!platform::AutostartEntry(QStringLiteral("QuorServer")).exists());
        QSettings run(sandbox.runKeyFile(), QSettings::IniFormat);
        QVERIFY(!run.contains("Software.Microsoft.Windows.CurrentVersion.Run/QuorServer"));
        QCOMPARE(findLocalServerProcesses().size(), 1);  // left as it runs
        QVERIFY(stopLocalServerProcesses());
    }

    // On the server PC a program of another account holds the local
    // server's port and answers like the server: neither the account and
    // password of a sign-in nor the stored session's token of a renewal go
    // to it, and the failure says why.
    void noSignInGoesToAnotherAccountsProgramOnThePort_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("listens");
        QTest::newRow("localhost, IPv4") << "localhost" << "127.0.0.1";
        QTest::newRow("localhost, IPv6") << "localhost" << "::1";
        QTest::newRow("127.0.0.1") << "127.0.0.1" << "127.0.0.1";
    }
    void noSignInGoesToAnotherAccountsProgramOnThePort()
    {
        QFETCH(QString, host);
        QFETCH(QString, listens);
        LocalServerSandbox sandbox;
        {
            QSettings installation(sandbox.installationFile(), QSettings::IniFormat);
            installation.setValue("Software.Halvane.Tessara/InstallRole", "server");
            installation.setValue("Software.Halvane.Tessara/ServerAccount",
                                  platform::accountName(platform::currentAccount()));
        }
        AppSettings::instance().setComputerRole("server");
        PortPoser poser(sandbox.port(), listens);
        QVERIFY2(poser.start(), "runs as root only");
        RestBuilder::instance().initialize(QString("http://%1:%2").arg(host).arg(sandbox.port()), QString());
        const QString notice = localServerPortTakenNotice(platform::accountName(PortPoser::kAccount));

        LoginServiceDataSource source;
        QList<LoginSessionResult> results;
        source.signIn("Admin", "the-password", [&](const LoginSessionResult& result) { results << result; });
        source.refreshSession("the-refresh-token", [&](const LoginSessionResult& result) { results << result; });
        QTest::qWait(300);
        QCOMPARE(results.size(), 2);
        for (const LoginSessionResult& result : std::as_const(results)) {
            QVERIFY(!result.success);
            QCOMPARE(result.errorCode, kLocalServerPortTakenCode);
            QCOMPARE(result.errorMessage, notice);
        }
        QCOMPARE(poser.requests(), QStringList());
    }
};

TESSARA_TEST_MAIN(TestLoginLocalServer)
#include "test_login_local_server.moc"
