#include "modules/login/LoginModuleHost.h"

#include "app/CommonMessageBox.h"
#include "app/EventManager.h"
#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "app/ports/PatientHostPort.h"
#include "app/UiBinderBase.h"
#include "modules/login/DefaultLoginSyncGateway.h"
#include "modules/login/LoginCoordinator.h"
#include "modules/login/LoginServiceDataSource.h"
#include "modules/login/LoginStore.h"
#include "modules/login/LoginUiBinder.h"
#include "modules/login/LoginWidget.h"
#include "modules/login/ServiceLoginUseCases.h"
#include "network/LocalServerManager.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

constexpr int kNoSessionCheckCode = 404;

void centreOnScreen(QWidget* window)
{
    // Size the window as it will be shown before centring it: a window that
    // was given no size would otherwise be centred as an empty rect and open
    // with its top-left corner in the middle of the screen. A window with a
    // designed size keeps it.
    if (!window->testAttribute(Qt::WA_Resized)) {
        if (window->minimumSize().isEmpty())
            window->adjustSize();
        else
            window->resize(window->minimumSize());
    }
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

}  // namespace

LoginModuleHost::LoginModuleHost(QObject* parent)
    : LoginModuleHost(std::make_unique<DefaultLoginSyncGateway>(), parent)
{
}

LoginModuleHost::LoginModuleHost(std::unique_ptr<LoginSyncGateway> gateway, QObject* parent)
    : QObject(parent)
{
    m_store = new LoginStore(this);
    m_dataSource = new LoginServiceDataSource(this);
    m_gateway = std::move(gateway);
    m_useCases = new ServiceLoginUseCases(m_dataSource, this);
    m_coordinator = new LoginCoordinator(m_store, m_useCases, m_gateway.get(), this);

    m_pollTimer = new QTimer(this);
    m_pollTimer->setInterval(kSessionPollIntervalMs);
    connect(m_pollTimer, &QTimer::timeout, this, &LoginModuleHost::pollSession);

    // The window's own binder unless a caller puts another one in place.
    m_binderFactory = [](LoginWidget* window, LoginStore* store, LoginCoordinator* coordinator, LoginHostPort*) {
        return static_cast<UiBinderBase*>(new LoginUiBinder(window, store, coordinator));
    };

    m_useCases->loadLoginCache();
    m_coordinator->reloadSettings();
    wire();
}

LoginModuleHost::~LoginModuleHost()
{
    stopSessionWatch();
    if (m_binder) {
        m_binder->unbind();
        m_binder.reset();
    }
    // The window is a top-level widget without a parent: it goes with its host.
    delete m_window.data();
    m_autoLoginCallback = nullptr;
    // The coordinator and the data source refer to the gateway; they go
    // first, so that no late answer reaches a gateway that is gone.
    delete m_coordinator;
    m_coordinator = nullptr;
    delete m_useCases;
    m_useCases = nullptr;
    delete m_dataSource;
    m_dataSource = nullptr;
    m_gateway.reset();
}

void LoginModuleHost::wire()
{
    connect(m_coordinator, &LoginCoordinator::sessionEstablished, this, &LoginModuleHost::onSessionEstablished);
    connect(m_coordinator, &LoginCoordinator::signInFailed, this, &LoginModuleHost::onSignInFailed);
    connect(&RestBuilder::instance(), &RestBuilder::sessionReplaced, this, &LoginModuleHost::onSessionReplaced);
}

void LoginModuleHost::setSessionPollInterval(int milliseconds)
{
    m_pollTimer->setInterval(milliseconds);
}

int LoginModuleHost::sessionPollInterval() const
{
    return m_pollTimer->interval();
}

LoginWidget* LoginModuleHost::loginWindow() const
{
    return m_window;
}

// ---- Automatic sign-in -------------------------------------------------------------------

void LoginModuleHost::tryAutoLogin(std::function<void(bool signedIn)> callback)
{
    m_autoLoginCallback = std::move(callback);
    m_autoLoginPending = true;
    if (m_useCases->refreshToken().isEmpty()) {
        finishAutoLogin(false);
        return;
    }
    const QPointer<LoginModuleHost> self(this);
    m_coordinator->restoreSession([self](bool ok) {
        if (self)
            self->finishAutoLogin(ok);
    });
}

void LoginModuleHost::cancelAutoLogin()
{
    m_autoLoginPending = false;
    m_autoLoginCallback = nullptr;
}

void LoginModuleHost::finishAutoLogin(bool ok)
{
    m_autoLoginPending = false;
    if (!m_autoLoginCallback)
        return;
    auto done = std::move(m_autoLoginCallback);
    m_autoLoginCallback = nullptr;
    done(ok);
}

// ---- Session ----------------------------------------------------------------------------------

void LoginModuleHost::onSessionEstablished()
{
    m_sessionReplacedHandled = false;
    m_pollEnabled = true;
    m_signedIn = true;
    m_pollTimer->start();
    pollSession();
    if (m_autoLoginPending) {
        // Application shows the windows after an automatic sign-in.
        finishAutoLogin(true);
        return;
    }
    hideLoginWindow();
    EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"));
}

void LoginModuleHost::pollSession()
{
    if (!m_signedIn || !m_pollEnabled || m_sessionCheck)
        return;
    RestRequest* request = RestApi::getSession();
    request->setParent(this);
    // The check takes no part in the health bookkeeping of the sync engine;
    // a take-over shows up through RestBuilder::sessionReplaced.
    request->setContextCheck(false);
    m_sessionCheck = request;
    connect(request, &RestRequest::success, this, [this, request](const QJsonDocument&) {
        if (m_sessionCheck == request)
            m_sessionCheck = nullptr;
        request->deleteLater();
    });
    connect(request, &RestRequest::failed, this, [this, request](int code, const QString&) {
        if (m_sessionCheck == request)
            m_sessionCheck = nullptr;
        if (code == kNoSessionCheckCode) {
            // This server has no session check; ask again only after the
            // next sign-in.
            m_pollEnabled = false;
            m_pollTimer->stop();
        }
        request->deleteLater();
    });
}

void LoginModuleHost::stopSessionWatch()
{
    m_pollTimer->stop();
    if (RestRequest* request = m_sessionCheck.data()) {
        m_sessionCheck = nullptr;
        request->cancel();
        request->deleteLater();
    }
}

void LoginModuleHost::onSessionReplaced(const QString&)
{
    if (!m_signedIn || m_sessionReplacedHandled)
        return;
    m_signedIn = false;
    m_sessionReplacedHandled = true;
    stopSessionWatch();
    // The session ends without a leave of the workspace: a recording still
    // running goes to its capture session, and a typed conclusion to its
    // exam, while the main window and the cache (closed by the sign-out) are
    // there to take them.
    closeSessionDialogs();
    if (ModuleRoot* root = ModuleRoot::instance()) {
        if (MainHostPort* main = root->mainHostPort()) {
            main->closeWorkspacePopups();
            main->finishRecording();
        }
    }
    m_coordinator->signOut(false);
    EventManager::instance().postEvent(QStringLiteral("EVENT_HIDE_MAIN"));
    showLoginWindow();
    CommonMessageBox::warning(nullptr, tr("Signed out"),
                              tr("This account has signed in on another device of the same type."), QString(),
                              CommonMessageBox::AcceptButton);
}

void LoginModuleHost::closeSessionDialogs()
{
    // The patient module's list and form end with the session, while the
    // session and the cache can still take a save already asked for.
    if (ModuleRoot* root = ModuleRoot::instance()) {
        if (PatientHostPort* patient = root->patientHostPort())
            patient->closeDialogs();
    }
}

void LoginModuleHost::onSignInFailed(const QString& message)
{
    if (m_autoLoginPending) {
        m_pendingFailureMessage = message;
        return;
    }
    CommonMessageBox::critical(nullptr, tr("Error"), message, QString(), CommonMessageBox::AcceptButton);
}

void LoginModuleHost::signOut()
{
    m_signedIn = false;
    stopSessionWatch();
    closeSessionDialogs();
    m_coordinator->signOut(true);
    showLoginWindow();
}

void LoginModuleHost::changeServerConfiguration(ComputerRole role, const QString& address, const QString& port)
{
    m_coordinator->changeServerConfiguration(role, address, port);
}

// ---- The login window ---------------------------------------------------------------------------

LoginWidget* LoginModuleHost::ensureLoginWidget()
{
    if (m_window)
        return m_window;
    auto* window = new LoginWidget;
    m_window = window;
    // Choosing the server role in the server settings starts the local
    // server program (storage in the configured database folder). The
    // automatic start at log-in is not registered here: the test may still
    // fail or be given up, and saving the role registers it.
    window->localServerStarter = []() { return startLocalServer(QString(), false); };
    centreOnScreen(window);
    UiBinderBase* binder =
        m_binderFactory ? m_binderFactory(window, m_store, m_coordinator, this) : nullptr;
    if (m_binder)
        m_binder->unbind();
    m_binder.reset(binder);
    if (m_binder)
        m_binder->bind();
    connect(window, &LoginWidget::signClosed, this, &LoginModuleHost::onLoginWindowClosed);
    return window;
}

void LoginModuleHost::showLoginWindow()
{
    LoginWidget* window = ensureLoginWidget();
    if (!window)
        return;
    if (m_binder) {
        // Binding fills the form from the store.
        m_binder->unbind();
        m_binder->bind();
    }
    window->show();
    window->raise();
    window->activateWindow();
    if (!m_pendingFailureMessage.isEmpty()) {
        const QString message = m_pendingFailureMessage;
        m_pendingFailureMessage.clear();
        QTimer::singleShot(0, window, [window, message]() {
            CommonMessageBox::critical(window, tr("Error"), message, QString(), CommonMessageBox::AcceptButton);
        });
    }
}

void LoginModuleHost::hideLoginWindow()
{
    if (m_binder) {
        m_binder->unbind();
        m_binder.reset();
    }
    if (!m_window)
        return;
    LoginWidget* window = m_window;
    m_window = nullptr;
    window->hide();
    window->deleteLater();
}

void LoginModuleHost::onLoginWindowClosed()
{
    m_signedIn = false;
    stopSessionWatch();
    m_gateway->stopSync();
    // Closing the login window ends the program, even while an automatic
    // sign-in is pending.
    EventManager::instance().postEvent(QStringLiteral("EVENT_QUIT_APP"));
}
