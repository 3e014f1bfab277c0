#include "modules/login/LoginModuleHost.h"

#include "app/EventManager.h"
#include "modules/login/LoginWidget.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
void centreOnScreen(QWidget* window)
{
    window->resize(window->minimumSize());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}
}  // namespace

LoginModuleHost::LoginModuleHost(QObject* parent)
    : QObject(parent)
{
}

LoginWidget* LoginModuleHost::loginWindow() const
{
    return m_window;
}

LoginModuleHost::~LoginModuleHost()
{
    // The window is a top-level widget without a parent: it goes with its host.
    delete m_window.data();
}

void LoginModuleHost::tryAutoLogin(std::function<void(bool signedIn)> callback)
{
    m_autoLoginCallback = std::move(callback);
    m_autoLoginPending = true;
    if (!canUseRememberedSignIn()) {
        m_autoLoginPending = false;
        auto done = std::move(m_autoLoginCallback);
        m_autoLoginCallback = nullptr;
        if (done)
            done(false);
    }
}

void LoginModuleHost::cancelAutoLogin()
{
    m_autoLoginPending = false;
    m_autoLoginCallback = nullptr;
}

void LoginModuleHost::showLoginWindow()
{
    if (!m_window) {
        m_window = new LoginWidget;
        connect(m_window, &LoginWidget::signClosed, this, &LoginModuleHost::onLoginWindowClosed);
        centreOnScreen(m_window);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void LoginModuleHost::hideLoginWindow()
{
    if (!m_window)
        return;
    LoginWidget* window = m_window;
    m_window = nullptr;
    window->hide();
    window->deleteLater();
}

void LoginModuleHost::signOut()
{
    // Nobody can be signed in through this host, so there is no session to end.
}

void LoginModuleHost::changeServerConfiguration(ComputerRole, const QString&, const QString&)
{
    // The sign-in settings that would apply a server change come with the
    // login module.
}

void LoginModuleHost::onLoginWindowClosed()
{
    // Closing the login window ends the program, even while an automatic
    // sign-in is pending.
    EventManager::instance().postEvent(QStringLiteral("EVENT_QUIT_APP"));
}
