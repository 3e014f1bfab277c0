#include "modules/login/LoginWidget.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "app/WindowActivation.h"
#include "modules/login/LoginDropList.h"
#include "modules/login/ServerSettingWidget.h"
#include "network/NetworkChecker.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
constexpr int kLoginWindowRole = 1;
constexpr int kMaxFieldLength = 30;
constexpr int kMinPasswordLength = 6;
// How long the connection test waits for the health check's answer.
constexpr int kHealthCheckTimeoutMs = 5000;
// Program setting ("Tessara.exe.ini") with the installation's default
// password of new accounts; without it the hint button is hidden.
const char kDefaultPasswordKey[] = "login/defaultPassword";

const QString kReachableStyle = QStringLiteral(
    "QPushButton{ background: rgba(115, 191, 107, 1); color: white; border-radius: 20px; font-size: 14px; }"
    "QPushButton:hover{ background: rgba(115, 191, 107, 0.85); }");
const QString kUnreachableStyle = QStringLiteral(
    "QPushButton{ background: white; color: rgb(1, 13, 23); border-radius: 20px; font-size: 14px; }");
const QString kInitialButtonStyle = QStringLiteral(
    "QPushButton{ background: white; color: rgba(49, 133, 199, 1); border-radius: 20px; font-size: 14px; }"
    "QPushButton:hover{ color: rgba(49, 133, 199, 0.8); }");
const QString kFieldStyle = QStringLiteral(
    "QLineEdit{ color: white; font-size: 14px; background: transparent; border: none; }");

QWidget* rule(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setAttribute(Qt::WA_StyledBackground);
    line->setStyleSheet(QStringLiteral("background: white;"));
    return line;
}

// The probe takes a TCP port; a text that is no number or lies outside 1 to
// 65535 gives 0, which never answers (a plain cast would wrap it round to
// some other port).
int portNumber(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    return ok && port >= 1 && port <= 65535 ? port : 0;
}

void whitePlaceholder(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::PlaceholderText, Qt::white);
    edit->setPalette(palette);
}
}  // namespace

LoginWidget::LoginWidget(QWidget* parent)
    : CommonWidget<QWidget>(parent)
    , ui(new Ui)
{
    setObjectName(QStringLiteral("LoginWidget"));
    setProperty(kApplicationWindowRoleProperty, kLoginWindowRole);
    addWindowFlag(Qt::FramelessWindowHint);
    setMovable(true);
    if (m_agent) {
        m_agent->setCornerStyle(0);
        m_agent->setCornerRadius(0);
        m_agent->setRoundedCorners(15);
    }
    enableShadow(QColor(0, 0, 0, 100));
    reachabilityChecker = new NetworkChecker(this);
    setupUi();

    connect(ui->signInButton, &QPushButton::clicked, this, &LoginWidget::onSignInClicked);
    // Queued: a refused entry shows a message box, whose event loop must not
    // run inside the line edit's key handling (a sign-in finishing in it
    // deletes the window and the line edit with it).
    connect(ui->passwordEdit, &QLineEdit::returnPressed, this, &LoginWidget::onSignInClicked, Qt::QueuedConnection);
    connect(ui->serverButton, &QPushButton::clicked, this, &LoginWidget::onServerClicked);
    connect(ui->btnAccountHis, &QPushButton::clicked, this, &LoginWidget::onShowAccountList);
    connect(ui->btnClose, &QPushButton::clicked, this, &LoginWidget::signClosed);
    connect(ui->btnShowPassword, &QPushButton::toggled, this, [this](bool checked) {
        ui->passwordEdit->setEchoMode(checked ? QLineEdit::Normal : QLineEdit::Password);
    });
    // The result is handled on a turn of its own: it may open a message box,
    // whose event loop must not run inside the probe socket's signal (a
    // sign-in finishing in it deletes this window, the checker and the socket
    // with it). A result that a newer probe has overtaken meanwhile is
    // dropped, so it is never taken for the answer to a later test.
    connect(reachabilityChecker, &NetworkChecker::onHostReachable, this, [this](bool reachable) {
        const quint64 probe = probeSerial;
        QMetaObject::invokeMethod(
            this,
            [this, probe, reachable]() {
                if (probe == probeSerial)
                    onHostReachable(reachable);
            },
            Qt::QueuedConnection);
    });
    connect(ui->btnShowDefaultPassword, &QPushButton::clicked, this, &LoginWidget::showDefaultPasswordHint);
    connect(ui->forgotPasswordLabel, &QLabel::linkActivated, this, [this]() { onForgotPasswordClicked(); });
}

LoginWidget::~LoginWidget()
{
    delete ui;
}

void LoginWidget::setupUi()
{
    resize(795, 463);
    setWindowTitle(tr("Tessara"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ui->rootView = new QWidget(this);
    ui->rootView->setObjectName(QStringLiteral("rootView"));
    ui->rootView->setAttribute(Qt::WA_StyledBackground);
    ui->rootView->setStyleSheet(QStringLiteral("#rootView{ background: #3498db; font-family: \"Source Han Sans CN\"; }"));
    outer->addWidget(ui->rootView);
    auto* stack = new QVBoxLayout(ui->rootView);
    stack->setContentsMargins(0, 10, 0, 0);
    stack->setSpacing(20);

    auto* titleView = new QWidget(ui->rootView);
    titleView->setObjectName(QStringLiteral("titleView"));
    titleView->setMinimumHeight(16);
    auto* titleLayout = new QHBoxLayout(titleView);
    titleLayout->setContentsMargins(0, 0, 10, 0);
    ui->btnClose = new QPushButton(titleView);
    ui->btnClose->setObjectName(QStringLiteral("btnClose"));
    ui->btnClose->setFixedSize(16, 16);
    // The white cross of the title bars: the grey one is for white ground
    // and does not read on the window's blue.
    ui->btnClose->setIcon(QIcon(QStringLiteral(":/images/icon_main_close.png")));
    ui->btnClose->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    ui->btnClose->setCursor(Qt::PointingHandCursor);
    ui->btnClose->setFocusPolicy(Qt::NoFocus);
    titleLayout->addStretch(1);
    titleLayout->addWidget(ui->btnClose);
    stack->addWidget(titleView);

    auto* logoRow = new QHBoxLayout;
    auto* icon = new QLabel(ui->rootView);
    icon->setObjectName(QStringLiteral("iconWidget"));
    icon->setFixedSize(80, 80);
    icon->setPixmap(QPixmap(QStringLiteral(":/images/icon_app_theme.png")));
    icon->setScaledContents(true);
    logoRow->addStretch(1);
    logoRow->addWidget(icon);
    logoRow->addStretch(1);
    stack->addLayout(logoRow);

    auto* title = new QLabel(QStringLiteral("Tessara"), ui->rootView);
    title->setObjectName(QStringLiteral("titleLabel"));
    title->setStyleSheet(QStringLiteral("color: white; font-size: 20px; font-weight: bold;"));
    title->setAlignment(Qt::AlignCenter);
    stack->addWidget(title);

    auto* input = new QWidget(ui->rootView);
    input->setObjectName(QStringLiteral("inputWidget"));
    input->setFixedHeight(96);
    auto* inputLayout = new QVBoxLayout(input);
    inputLayout->setContentsMargins(250, 0, 250, 0);
    inputLayout->setSpacing(0);

    ui->accountWidget = new QWidget(input);
    ui->accountWidget->setObjectName(QStringLiteral("accountWidget"));
    ui->accountWidget->setFixedHeight(48);
    auto* accountLayout = new QVBoxLayout(ui->accountWidget);
    accountLayout->setContentsMargins(0, 0, 0, 0);
    accountLayout->setSpacing(0);
    auto* accountRow = new QHBoxLayout;
    accountRow->setSpacing(10);
    ui->accountEdit = new QLineEdit(ui->accountWidget);
    ui->accountEdit->setObjectName(QStringLiteral("accountEdit"));
    ui->accountEdit->setPlaceholderText(tr("Account"));
    ui->accountEdit->setMaxLength(kMaxFieldLength);
    ui->accountEdit->setStyleSheet(kFieldStyle);
    ui->accountEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->accountEdit->setFocusPolicy(Qt::StrongFocus);
    whitePlaceholder(ui->accountEdit);
    ui->btnAccountHis = new QPushButton(ui->accountWidget);
    ui->btnAccountHis->setObjectName(QStringLiteral("btnAccountHis"));
    ui->btnAccountHis->setMinimumWidth(30);
    ui->btnAccountHis->setIcon(QIcon(QStringLiteral(":/images/icon_login_down_arrow.png")));
    ui->btnAccountHis->setCheckable(true);
    ui->btnAccountHis->setFocusPolicy(Qt::NoFocus);
    ui->btnAccountHis->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    accountRow->addWidget(ui->accountEdit, 1);
    accountRow->addWidget(ui->btnAccountHis);
    accountLayout->addLayout(accountRow, 1);
    accountLayout->addWidget(rule(ui->accountWidget));
    inputLayout->addWidget(ui->accountWidget);

    auto* passwordWidget = new QWidget(input);
    passwordWidget->setObjectName(QStringLiteral("passwordWidget"));
    passwordWidget->setFixedHeight(48);
    auto* passwordLayout = new QVBoxLayout(passwordWidget);
    passwordLayout->setContentsMargins(0, 0, 0, 0);
    passwordLayout->setSpacing(0);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->setSpacing(5);
    ui->passwordEdit = new QLineEdit(passwordWidget);
    ui->passwordEdit->setObjectName(QStringLiteral("passwordEdit"));
    ui->passwordEdit->setPlaceholderText(tr("Password"));
    ui->passwordEdit->setMaxLength(kMaxFieldLength);
    ui->passwordEdit->setEchoMode(QLineEdit::Password);
    ui->passwordEdit->setStyleSheet(kFieldStyle);
    ui->passwordEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui->passwordEdit->setFocusPolicy(Qt::StrongFocus);
    whitePlaceholder(ui->passwordEdit);
    ui->btnShowPassword = new QPushButton(passwordWidget);
    ui->btnShowPassword->setObjectName(QStringLiteral("btnShowPassword"));
    ui->btnShowPassword->setFixedWidth(25);
    ui->btnShowPassword->setCheckable(true);
    ui->btnShowPassword->setChecked(false);
    ui->btnShowPassword->setStyleSheet(QStringLiteral(
        "QPushButton{ border: none; background-image: url(:/images/icon_login_eye_off.png);"
        " background-repeat: no-repeat; background-position: center; min-height: 20px; }"
        "QPushButton:checked{ background-image: url(:/images/icon_login_eye.png); }"));
    ui->btnShowDefaultPassword = new QPushButton(passwordWidget);
    ui->btnShowDefaultPassword->setObjectName(QStringLiteral("btnShowDefaultPassword"));
    ui->btnShowDefaultPassword->setFixedSize(20, 45);
    ui->btnShowDefaultPassword->setIcon(QIcon(QStringLiteral(":/images/icon_login_tips.png")));
    ui->btnShowDefaultPassword->setIconSize(QSize(12, 12));
    ui->btnShowDefaultPassword->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    ui->btnShowDefaultPassword->setVisible(!defaultPasswordHint().isEmpty());
    passwordRow->addWidget(ui->passwordEdit, 1);
    passwordRow->addWidget(ui->btnShowPassword);
    passwordRow->addWidget(ui->btnShowDefaultPassword);
    passwordLayout->addLayout(passwordRow, 1);
    passwordLayout->addWidget(rule(passwordWidget));
    inputLayout->addWidget(passwordWidget);
    stack->addWidget(input);

    auto* buttons = new QWidget(ui->rootView);
    buttons->setObjectName(QStringLiteral("buttonWidget"));
    auto* buttonLayout = new QHBoxLayout(buttons);
    buttonLayout->setContentsMargins(250, 0, 250, 0);
    buttonLayout->setSpacing(35);
    ui->signInButton = new QPushButton(tr("Sign In"), buttons);
    ui->signInButton->setObjectName(QStringLiteral("signInButton"));
    ui->serverButton = new QPushButton(tr("Server"), buttons);
    ui->serverButton->setObjectName(QStringLiteral("serverButton"));
    for (QPushButton* button : {ui->signInButton, ui->serverButton}) {
        button->setFixedSize(130, 40);
        button->setStyleSheet(kInitialButtonStyle);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        buttonLayout->addWidget(button);
    }
    stack->addWidget(buttons);

    ui->forgotPasswordLabel = new QLabel(ui->rootView);
    ui->forgotPasswordLabel->setObjectName(QStringLiteral("forgotPasswordLabel"));
    ui->forgotPasswordLabel->setText(
        tr("<a href=\"forgot-password\" style=\"color:white; text-decoration:none;\">%1</a>").arg(tr("Forgot password?")));
    ui->forgotPasswordLabel->setStyleSheet(QStringLiteral("color: white; font-size: 16px;"));
    ui->forgotPasswordLabel->setAlignment(Qt::AlignCenter);
    ui->forgotPasswordLabel->setOpenExternalLinks(false);
    ui->forgotPasswordLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    ui->forgotPasswordLabel->setCursor(Qt::PointingHandCursor);
    stack->addWidget(ui->forgotPasswordLabel);
    stack->addStretch(1);

    auto* footer = new QWidget(ui->rootView);
    footer->setObjectName(QStringLiteral("footerWidget"));
    footer->setMinimumHeight(30);
    auto* footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(10, 0, 10, 10);
    ui->noticeLabel = new QLabel(tr("For use by authorised clinic staff only."), footer);
    ui->noticeLabel->setObjectName(QStringLiteral("noticeLabel"));
    ui->labelVersion = new QLabel(footer);
    ui->labelVersion->setObjectName(QStringLiteral("labelVersion"));
    ui->labelVersion->setText(tr("Version: %1 %2").arg(GlobalConfig::clientVersion(), GlobalConfig::clientBuildDate()));
    for (QLabel* label : {ui->noticeLabel, ui->labelVersion})
        label->setStyleSheet(QStringLiteral("color: white; font-size: 12px;"));
    footerLayout->addWidget(ui->noticeLabel);
    footerLayout->addStretch(1);
    footerLayout->addWidget(ui->labelVersion);
    stack->addWidget(footer);

    ui->accountEdit->setFocus();
}

void LoginWidget::closeEvent(QCloseEvent* event)
{
    CommonWidget<QWidget>::closeEvent(event);
    if (event->isAccepted())
        emit signClosed();
}

QString LoginWidget::defaultPasswordHint() const
{
    const QString password =
        AppSettings::instance().programValue(QLatin1String(kDefaultPasswordKey), QString()).toString();
    if (password.isEmpty())
        return QString();
    return tr("Default password: ") + password;
}

void LoginWidget::showDefaultPasswordHint()
{
    const QString hint = defaultPasswordHint();
    if (hint.isEmpty())
        return;
    QPushButton* button = ui->btnShowDefaultPassword;
    QToolTip::showText(button->mapToGlobal(button->rect().center()), hint, button);
}

void LoginWidget::setServerAddress(const QString& host, const QString& port)
{
    const bool changed = host != serverHost || port != serverPort;
    serverHost = host;
    serverPort = port;
    if (!historyAccounts.isEmpty())
        ui->accountEdit->setText(historyAccounts.first());
    if (changed && !connectionTestPending)
        startProbe(host, port);
}

void LoginWidget::setServerReachable(bool reachable)
{
    ui->serverButton->setStyleSheet(reachable ? kReachableStyle : kUnreachableStyle);
}

void LoginWidget::setComputerRole(int role)
{
    computerRole = role;
}

void LoginWidget::setServerAddressList(const QStringList& addresses)
{
    serverAddressList = addresses;
}

void LoginWidget::setHistoryAccounts(const QStringList& accounts)
{
    historyAccounts = accounts;
    if (!historyAccounts.isEmpty())
        ui->accountEdit->setText(historyAccounts.first());
}

void LoginWidget::onSignInClicked()
{
    const QString account = ui->accountEdit->text().trimmed();
    const QString password = ui->passwordEdit->text();
    QString message;
    if (account.isEmpty())
        message = tr("Please input account.");
    else if (account.size() > kMaxFieldLength)
        message = tr("Account cannot exceed 30 characters.");
    else if (password.isEmpty())
        message = tr("Please input password.");
    else if (password.size() < kMinPasswordLength)
        message = tr("Password must be at least 6 characters.");
    else if (password.size() > kMaxFieldLength)
        message = tr("Password cannot exceed 30 characters.");
    if (!message.isEmpty()) {
        CommonMessageBox::information(nullptr, tr("Error"), message, QString(), CommonMessageBox::AcceptButton);
        return;
    }
    emit signIn(account, password);
}

void LoginWidget::onForgotPasswordClicked()
{
    if (ui->accountEdit->text().trimmed().isEmpty()) {
        CommonMessageBox::information(nullptr, tr("Error"), tr("Please input account."), QString(),
                                      CommonMessageBox::AcceptButton);
        return;
    }
    CommonMessageBox::information(this, tr("Forgot Password"),
                                  tr("This account does not support self-service password reset. "
                                     "Please contact your system administrator for assistance."));
}

void LoginWidget::onServerClicked()
{
    auto* dialog = new ServerSettingWidget(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    serverSettingDialog = dialog;
    dialog->setServerSettings(computerRole, serverAddressList);
    connect(dialog, &ServerSettingWidget::signalConnectionTest, this, &LoginWidget::onConnectionTest);
    // A sign-in that finishes while the dialog runs deletes this window (and
    // the dialog with it) inside the dialog's event loop.
    const QPointer<LoginWidget> self(this);
    dialog->exec();
    if (!self)
        return;
    serverSettingDialog = nullptr;
}

void LoginWidget::onShowAccountList()
{
    if (accountDropList) {
        accountDropList->deleteLater();
        accountDropList = nullptr;
        return;
    }
    auto* list = new LoginDropList(this);
    accountDropList = list;
    list->setAccounts(historyAccounts);
    list->resize(ui->accountWidget->width(), 100);
    list->move(ui->accountWidget->mapTo(this, QPoint(0, ui->accountWidget->height())));
    list->show();
    list->raise();
    connect(list, &LoginDropList::accountSelected, this, [this, list](const QString& account) {
        ui->accountEdit->setText(account);
        ui->passwordEdit->clear();
        list->deleteLater();
        if (accountDropList == list)
            accountDropList = nullptr;
    });
}

void LoginWidget::onConnectionTest(ComputerRole role, const QString& address, const QString& port)
{
    if (connectionTestPending)
        return;
    testedRole = static_cast<int>(role);
    testedAddress = address;
    testedPort = port;
    connectionTestPending = true;
    // Only the answer of the probe made for this test counts: a probe still
    // under way (of the window's address) is given up, and its answer, if
    // already on its way, is dropped.
    ++probeSerial;
    reachabilityChecker->cancelInFlight();
    if (serverSettingDialog)
        serverSettingDialog->setTesting(true);
    const bool serverRole = role == ComputerRole::ServerComputer;
    if (serverRole && localServerStarter) {
        // The start waits for the server's health check in event loops of
        // its own, in which this window can be deleted; the copy keeps the
        // function alive while it runs.
        const std::function<bool()> starter = localServerStarter;
        const QPointer<LoginWidget> self(this);
        const bool started = starter();
        if (!self)
            return;
        if (!started) {
            onHostReachable(false);
            return;
        }
    }
    testedHost = serverRole ? QStringLiteral("localhost") : address.trimmed();
    startProbe(testedHost, port);
}

void LoginWidget::startProbe(const QString& host, const QString& port)
{
    ++probeSerial;
    reachabilityChecker->checkHostReachable(host, portNumber(port));
}

void LoginWidget::onHostReachable(bool reachable)
{
    // Anything listening accepts the probe; only a clinic server's health
    // answer makes the test a success. The window's button, its server and
    // the saved settings stay as they are until that answer has come.
    if (reachable && connectionTestPending && serverSettingDialog) {
        startHealthCheck();
        return;
    }
    finishConnectionTest(reachable);
}

void LoginWidget::startHealthCheck()
{
    const QString host = testedHost.contains(QLatin1Char(':')) && !testedHost.startsWith(QLatin1Char('['))
                             ? QStringLiteral("[%1]").arg(testedHost)
                             : testedHost;
    const QString base =
        RestBuilder::baseUrlOf(QStringLiteral("http://%1:%2").arg(host, QString::number(portNumber(testedPort))));
    // Asked of the tested address itself, not through the current server
    // settings, which the test must not change before it has succeeded.
    RestRequest* request = RestApi::getFromUrl(base, QStringLiteral("api/v1/system/health"));
    request->setParent(this);  // gone with the window, and then never answers
    request->setTimeout(kHealthCheckTimeoutMs);
    healthRequest = request;
    connect(request, &RestRequest::success, this, [this, request](const QJsonDocument& document) {
        onHealthAnswered(request, document.isObject() && isHealthAnswer(document.object()));
    });
    connect(request, &RestRequest::failed, this, [this, request]() { onHealthAnswered(request, false); });
    // A server that accepts the request and then trickles or holds its
    // answer is no clinic server either.
    QTimer::singleShot(kHealthCheckTimeoutMs, request, [this, request]() {
        request->cancel();
        onHealthAnswered(request, false);
    });
}

void LoginWidget::onHealthAnswered(RestRequest* request, bool healthy)
{
    if (request != healthRequest)
        return;
    healthRequest = nullptr;
    request->deleteLater();
    // The result is handled on a turn of its own: its message box must not
    // run inside the reply's signal (a sign-in finishing in it deletes this
    // window and the request with it).
    QMetaObject::invokeMethod(
        this, [this, healthy]() { finishConnectionTest(healthy); }, Qt::QueuedConnection);
}

void LoginWidget::finishConnectionTest(bool succeeded)
{
    setServerReachable(succeeded);
    emit serverReachabilityChanged(succeeded);
    const bool belongsToTest = connectionTestPending && serverSettingDialog;
    connectionTestPending = false;
    if (!serverSettingDialog)
        return;
    serverSettingDialog->setTesting(false);
    if (!belongsToTest)
        return;
    if (succeeded) {
        const auto role = testedRole == 0 ? ComputerRole::ServerComputer : ComputerRole::ClientComputer;
        computerRole = static_cast<int>(role);
        serverHost = role == ComputerRole::ServerComputer ? QStringLiteral("localhost") : testedAddress.trimmed();
        serverPort = testedPort;
        // Saving and the message box both run while a sign-in may finish and
        // delete this window.
        const QPointer<LoginWidget> self(this);
        emit saveServerInfoRequested(role, testedAddress, testedPort);
        if (!self)
            return;
        // The dialog's work is done: it closes before the box, so that the
        // box reports the result instead of seeming to close the dialog.
        if (serverSettingDialog)
            serverSettingDialog->close();
        CommonMessageBox::information(nullptr, tr("Server Connection"), tr("Server connection succeeded."));
        return;
    }
    CommonMessageBox::information(serverSettingDialog, tr("Server Connection"),
                                  tr("Server connection failed.\nPlease check:\n\u2022 Server computer is powered on\n"
                                     "\u2022 Network connection is available\n\u2022 Server address is correct\n"
                                     "Please try again."));
}
