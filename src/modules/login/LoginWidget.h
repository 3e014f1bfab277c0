#pragma once

#include "app/CommonWidget.h"
#include "app/SessionTypes.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "modules/login/LoginDropList.h"
class NetworkChecker;
class RestRequest;
class QLabel;
class QLineEdit;
class QPushButton;
#include "modules/login/ServerSettingWidget.h"

// The sign-in window: account and password with their length rules, the
// account history drop-down, the "Server" button coloured by whether the
// server answers on its TCP port, and the server settings dialog with its
// connection test.
class LoginWidget : public CommonWidget<QWidget>
{
    Q_OBJECT
public:
    explicit LoginWidget(QWidget* parent = nullptr);
    ~LoginWidget() override;

    void setServerAddress(const QString& host, const QString& port);
    void setComputerRole(int role);
    void setServerAddressList(const QStringList& addresses);
    void setHistoryAccounts(const QStringList& accounts);

    // Starts the local server program and tells whether it runs; may block.
    std::function<bool()> localServerStarter;

    struct Ui
    {
        QWidget* rootView = nullptr;
        QPushButton* btnClose = nullptr;
        QWidget* accountWidget = nullptr;
        QLineEdit* accountEdit = nullptr;
        QPushButton* btnAccountHis = nullptr;
        QLineEdit* passwordEdit = nullptr;
        QPushButton* btnShowPassword = nullptr;
        QPushButton* btnShowDefaultPassword = nullptr;
        QPushButton* signInButton = nullptr;
        QPushButton* serverButton = nullptr;
        QLabel* forgotPasswordLabel = nullptr;
        QLabel* noticeLabel = nullptr;
        QLabel* labelVersion = nullptr;
    };
    const Ui& form() const { return *ui; }
    LoginDropList* dropList() const { return accountDropList; }
    ServerSettingWidget* serverDialog() const { return serverSettingDialog; }
    NetworkChecker* checker() const { return reachabilityChecker; }
    QString currentHost() const { return serverHost; }
    QString currentPort() const { return serverPort; }
    int currentComputerRole() const { return computerRole; }
    bool isConnectionTestPending() const { return connectionTestPending; }
    // The text of the default-password hint, empty when none is configured.
    QString defaultPasswordHint() const;

signals:
    void signIn(const QString& account, const QString& password);
    void signClosed();
    void saveServerInfoRequested(ComputerRole role, const QString& address, const QString& port);
    void serverReachabilityChanged(bool reachable);

public slots:
    void setServerReachable(bool reachable);
    void onSignInClicked();
    void onForgotPasswordClicked();
    void onServerClicked();
    void onShowAccountList();
    void onConnectionTest(ComputerRole role, const QString& address, const QString& port);
    void onHostReachable(bool reachable);

protected:
    // A close by the window system ends the program like the close button.
    void closeEvent(QCloseEvent* event) override;

private:
    void setupUi();
    void showDefaultPasswordHint();
    // Probes the host; an answer of an earlier probe is no longer handled.
    void startProbe(const QString& host, const QString& port);
    // A port that accepts connections is not yet a clinic server: the test
    // asks the tested address's health check, and its answer decides.
    void startHealthCheck();
    void onHealthAnswered(RestRequest* request, bool healthy);
    void finishConnectionTest(bool succeeded);

    Ui* ui = nullptr;
    QPointer<LoginDropList> accountDropList;
    NetworkChecker* reachabilityChecker = nullptr;
    QString serverHost;
    QString serverPort;
    int computerRole = 1;
    int testedRole = 1;
    QString testedAddress;
    QString testedPort;
    QString testedHost;  // the host the test probes
    // The health check of the test under way, owned by this window.
    QPointer<RestRequest> healthRequest;
    bool connectionTestPending = false;
    quint64 probeSerial = 0;
    QStringList serverAddressList;
    QStringList historyAccounts;
    QPointer<ServerSettingWidget> serverSettingDialog;
};
