/*
 * Drives sign-in, renewal of a stored session and sign-out between the store with the visible
 * state, the use cases that hold the session, and the gateway that opens the server's cache. A
 * typed sign-in and a successful renewal meet in onSessionReady, which saves the session, fetches
 * the server context and, once the cache is open, leads to sessionEstablished. Failures with a
 * message go to the store and out through signInFailed. m_busy bars a second sign-in or renewal
 * while one waits for the server, and the asynchronous callbacks hold a QPointer, so an answer
 * after this object's destruction does nothing.
 */
#include "modules/login/LoginCoordinator.h"

#include "app/utils/UserLogManager.h"
#include "audio/VoiceControlManager.h"
#include "modules/login/LoginStore.h"
#include "modules/login/LoginSyncGateway.h"
#include "modules/login/LoginUseCases.h"

#include <QDebug>
#include <QPointer>

namespace {

// Kept apart from the other refusals because a renewal tells the user about this one, while it
// ends the others without a message.
constexpr int kSessionReplacedCode = 40103;

// Does nothing while the user log is not initialized.
void writeUserLog(const QString& operation, bool failed, const QString& detail = QString())
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(operation, failed, detail);
}

}  // namespace

LoginCoordinator::LoginCoordinator(LoginStore* store, LoginUseCases* useCases, LoginSyncGateway* gateway,
                                   QObject* parent)
    : FeatureCoordinatorBase(parent)
    , m_store(store)
    , m_useCases(useCases)
    , m_gateway(gateway)
{
}

// Codes 1 to 7 share the network text: 3 gives it, while 8 reaches the default and is shown with
// its number.
QString LoginCoordinator::signInErrorMessage(int code)
{
    if (code >= 1 && code <= 7)
        return tr("Cannot connect to the server. Please check the network and try again.");
    switch (code) {
    case 40101:
        return tr("The account is incorrect. Please check the account and try again.");
    case 40102:
        return tr("The password is incorrect. Please check the password and try again.");
    case kSessionReplacedCode:
        return sessionReplacedMessage();
    case 40301:
        return tr("This account has been disabled. Please contact the administrator.");
    default:
        return tr("Sign-in failed (error code %1). Please try again later.").arg(code);
    }
}

QString LoginCoordinator::sessionReplacedMessage()
{
    return tr("This account has signed in on another device of the same type.");
}

QString LoginCoordinator::cacheUnavailableMessage()
{
    return tr("The local data of this server could not be opened. Please try again or contact the administrator.");
}

// 401, 40101 and 40301 are refusals; 40103, 40400 and 500 are not. onSessionRestored clears the
// stored session on true, so a code added here costs the user that session.
bool LoginCoordinator::isAuthenticationRefusal(int code)
{
    // HTTP 401/403 and the server's own 401xx/403xx codes; 40103 has its own
    // handling.
    return code == 401 || code == 403 || (code >= 40100 && code <= 40399 && code != kSessionReplacedCode);
}

// ---- Interactive sign-in -------------------------------------------------------------

void LoginCoordinator::signIn(const QString& account, const QString& password)
{
    // A call while another one is waiting is dropped without a signal or a message.
    if (!m_store || !m_useCases || !m_gateway || m_busy)
        return;
    qInfo().noquote() << "Sign in";
    m_busy = true;
    // Shows the sign-in as running and takes away the last failure, which would otherwise stay
    // visible during the new attempt.
    m_store->setSignInState({true, QString()});
    m_store->setError(QString());
    const QPointer<LoginCoordinator> self(this);
    m_useCases->signIn(account, password, [self, account](const LoginSessionResult& result) {
        if (self)
            self->onSignInFinished(result, account);
    });
}

void LoginCoordinator::onSignInFinished(const LoginSessionResult& result, const QString& account)
{
    // Released before the outcome is reported, so a slot of signInFailed can already start the
    // next attempt.
    m_busy = false;
    if (!result.success) {
        // The text comes with the result here and not from signInErrorMessage.
        if (result.errorCode == kLocalServerPortTakenCode) {
            reportFailure(result.errorMessage);
            writeUserLog(QStringLiteral("Failed to sign in"), true, account);
            return;
        }
        handleSignInFailure(result.errorCode, account);
        return;
    }
    const QPointer<LoginCoordinator> self(this);
    // A true answer needs nothing more, because onSyncFinished has by then logged the sign-in and
    // emitted sessionEstablished.
    onSessionReady(
        result.value,
        [self, account](bool ok) {
            if (!self || ok)
                return;
            // Without its cache the session is of no use: the sign-in failed.
            self->m_gateway->stopSync();
            self->m_useCases->clearSession();
            self->reportFailure(cacheUnavailableMessage());
            writeUserLog(QStringLiteral("Failed to sign in"), true, account);
        },
        true);
}

void LoginCoordinator::handleSignInFailure(int code, const QString& account)
{
    const QString message = signInErrorMessage(code);
    m_store->setSignInState({false, message});
    m_store->setError(message);
    writeUserLog(QStringLiteral("Failed to sign in"), true, account);
    emit signInFailed(message);
}

// The store is set before the signal goes out, so a slot of signInFailed already finds the final
// state and message there. The user log is left to the callers.
void LoginCoordinator::reportFailure(const QString& message)
{
    m_store->setSignInState({false, message});
    m_store->setError(message);
    emit signInFailed(message);
}

// ---- After every sign-in or renewal ----------------------------------------------------

void LoginCoordinator::onSessionReady(const LoginSessionPayload& payload, std::function<void(bool ok)> completion,
                                      bool interactive)
{
    if (!m_useCases || !m_gateway || !m_store)
        return;
    const QString account = payload.user.account.trimmed();
    // Saved before reloadSettings, which reads the addresses and accounts back from the use cases,
    // so that whatever the save changed there reaches the store.
    m_useCases->saveLoginCache(payload);
    reloadSettings();
    // The running state ends here although the cache is not open yet. If opening it fails, the
    // completion sets the state again, this time with a message.
    m_store->setSignInState({false, QString()});
    // The server has just answered for this session: an offline state left
    // over from an earlier failed renewal must not skip its data version.
    m_gateway->setOnline(true);
    const QPointer<LoginCoordinator> self(this);
    m_gateway->fetchServerContext([self, account, interactive, completion](bool ok) {
        if (!self)
            return;
        // Only success passes through onSyncFinished; a failed cache goes straight to the
        // completion, and sessionEstablished is not emitted.
        if (ok)
            self->onSyncFinished(account, interactive, completion);
        else if (completion)
            completion(false);
    });
}

void LoginCoordinator::onSyncFinished(const QString& account, bool interactive,
                                      const std::function<void(bool ok)>& completion)
{
    // A renewal at start leaves no sign-in entry in the user log.
    if (interactive)
        writeUserLog(QStringLiteral("Signed in"), false, account);
    VoiceControlManager& voice = VoiceControlManager::instance();
    voice.configure(QString(), QString());
    voice.enable();
    // Emitted before the completion, so directly connected listeners have finished when the
    // completion hears true.
    emit sessionEstablished();
    if (completion)
        completion(true);
}

// ---- Renewal at start ---------------------------------------------------------------------

void LoginCoordinator::restoreSession(std::function<void(bool ok)> done)
{
    // Unlike signIn, a renewal that cannot start still answers, so the caller at start is not left
    // waiting.
    if (!m_store || !m_useCases || !m_gateway || m_busy) {
        if (done)
            done(false);
        return;
    }
    const QString token = m_useCases->refreshToken();
    // Having no stored session is no failure: done hears false, and the store stays untouched.
    if (token.isEmpty()) {
        if (done)
            done(false);
        return;
    }
    m_busy = true;
    m_store->setSignInState({true, QString()});
    const QPointer<LoginCoordinator> self(this);
    m_useCases->refreshSession(token, [self, done](const LoginSessionResult& result) {
        if (self)
            self->onSessionRestored(result, done);
    });
}

// Ends a renewal that has set m_busy, which here stays set until the cache has answered, longer
// than in a typed sign-in. The message and ok are independent: an empty message with ok false ends
// the renewal without telling the user anything.
void LoginCoordinator::finishRenewal(const QString& message, const std::function<void(bool ok)>& done, bool ok)
{
    m_busy = false;
    if (message.isEmpty()) {
        m_store->setSignInState({false, QString()});
    } else {
        reportFailure(message);
    }
    if (done)
        done(ok);
}

void LoginCoordinator::onSessionRestored(const LoginSessionResult& result, std::function<void(bool ok)> done)
{
    const QPointer<LoginCoordinator> self(this);
    if (result.success) {
        onSessionReady(
            result.value,
            [self, done](bool ok) {
                if (!self)
                    return;
                // A session whose cache did not open is not kept, just as after a typed sign-in.
                if (!ok) {
                    self->m_gateway->stopSync();
                    self->m_useCases->clearSession();
                }
                self->finishRenewal(ok ? QString() : cacheUnavailableMessage(), done, ok);
            },
            false);
        return;
    }

    // Tested before the other codes, because this case must neither clear the session nor open a
    // cache.
    if (result.errorCode == kLocalServerPortTakenCode) {
        // Not sent: the stored session stays for the clinic's own server.
        finishRenewal(result.errorMessage, done, false);
        return;
    }

    // isAuthenticationRefusal leaves this code out, so without this branch it would fall through
    // to the offline case, with the session kept and a cache opened.
    if (result.errorCode == kSessionReplacedCode) {
        m_gateway->stopSync();
        m_useCases->clearSession();
        finishRenewal(sessionReplacedMessage(), done, false);
        return;
    }

    if (isAuthenticationRefusal(result.errorCode)) {
        // The server refused the stored session: it is gone for good, so no
        // cache is opened under it and the next start does not try it again.
        qInfo().noquote() << "Stored session refused by the server; code" << result.errorCode;
        m_useCases->clearSession();
        // The empty message keeps signInFailed from being emitted.
        finishRenewal(QString(), done, false);
        return;
    }

    // The server could not answer: the cache of the current server is
    // opened offline, and the user still signs in.
    m_gateway->setOnline(false);
    // Going offline comes first, since the gateway looks at that state when the fetch starts. done
    // hears false even if the cache opens, because the session was not renewed; the session is not
    // cleared, so a later start can try it again.
    m_gateway->fetchServerContext([self, done](bool ok) {
        if (self)
            self->finishRenewal(ok ? QString() : cacheUnavailableMessage(), done, false);
    });
}

// ---- Sign-out, server configuration, settings -------------------------------------------------

void LoginCoordinator::signOut(bool writeLog)
{
    qInfo().noquote() << "Sign out";
    // The sync stops before the session is cleared, so it does not run on without one.
    if (m_gateway)
        m_gateway->stopSync();
    if (writeLog)
        writeUserLog(QStringLiteral("Signed out"), false);
    if (m_useCases)
        m_useCases->clearSession();
    reloadSettings();
}

void LoginCoordinator::changeServerConfiguration(ComputerRole role, const QString& address, const QString& port)
{
    if (!m_useCases) {
        writeUserLog(QStringLiteral("Failed to change server configuration"), true);
        return;
    }
    m_useCases->saveServerConfiguration(role, address, port);
    writeUserLog(QStringLiteral("Changed server configuration"), false);
    // Reads the saved values back, so the store and the base URL follow the change at once.
    reloadSettings();
}

// Copies the server settings and the known accounts from the use cases into the store; it runs
// after a sign-in, a sign-out and a configuration change.
void LoginCoordinator::reloadSettings()
{
    if (!m_store || !m_useCases)
        return;
    const QString current = m_useCases->currentServerAddress();
    m_store->setServerSettings(m_useCases->serverAddressList(), current, m_useCases->computerRole());
    m_store->setHistoryAccounts(m_useCases->historyAccounts());
    // An empty address leaves the previous base URL in place.
    if (!current.isEmpty())
        m_useCases->setServerBaseUrl(current);
    // Emitted last, so listeners find the store and the base URL already updated.
    emit preferencesChanged();
}
