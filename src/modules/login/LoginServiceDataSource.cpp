/*
 * Sends the sign-in and renewal requests, turns their replies into a session payload and keeps the
 * session in the settings, in GlobalConfig and in the RestBuilder. A good reply is only handed to
 * the callback; it becomes the current session when saveLoginCache is called with it.
 * loadLoginCache goes the other way and brings the stored session back into the running program.
 * signIn and refreshSession share m_pending, so at most one of their requests is under way.
 */
#include "modules/login/LoginServiceDataSource.h"

#include "app/AppSettings.h"
#include "app/GlobalConfig.h"
#include "network/LocalServerManager.h"
#include "network/RestApi.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"
#include "platform/UserDataProtection.h"
#include "usbproxy/UsbProxyService.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonValue>
#include <QUrl>

#include <cmath>

namespace {

// Saving, loading and clearing the session all use this one key.
const QString kLoginCacheKey = QStringLiteral("user_login_cache");

// A missing field and one that is not a string both give an empty text: the number 12 under
// "account" reads as empty, not as "12".
QString textOf(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isString() ? value.toString() : QString();
}

// Gives 0 when the code is missing or is not a whole number: 401 stays 401, while the string "401"
// gives 0.
int replyCode(const QJsonObject& reply)
{
    const QJsonValue code = reply.value(QLatin1String("code"));
    return code.isDouble() ? code.toInt(0) : 0;
}

// Opens one token of the cache. A value written before the tokens were
// protected is taken as it is (wasPlain set); a protected value that cannot
// be opened fails.
bool openToken(const QString& stored, QString* token, bool* wasPlain)
{
    // A session may lack a token. That is no failure, and it does not count as a plain value
    // either.
    if (stored.isEmpty()) {
        token->clear();
        return true;
    }
    // wasPlain is set but never reset here, so the caller can pass one flag for both tokens and
    // must start it as false.
    if (!platform::UserDataProtection::isProtectedValue(stored)) {
        *token = stored;
        *wasPlain = true;
        return true;
    }
    return platform::UserDataProtection::instance().unprotect(stored, token);
}

QString protectToken(const QString& token, bool* ok)
{
    // An absent token stays absent and leaves ok alone, so a session without a renewal token can
    // still be stored.
    if (token.isEmpty())
        return QString();
    const QString value = platform::UserDataProtection::instance().protect(token);
    // An empty result for a non-empty token means the protection failed. ok is only ever lowered,
    // so one flag started as true covers several calls.
    if (value.isEmpty())
        *ok = false;
    return value;
}

// Sends the renewal with its own short time-out: the builder copies its
// default time-out into the request when it makes it.
RestRequest* startRefreshRequest(const QString& refreshToken)
{
    RestBuilder& builder = RestBuilder::instance();
    const int previous = builder.defaultTimeout();
    builder.setDefaultTimeout(LoginServiceDataSource::kRefreshTimeoutMs);
    RestRequest* request = RestApi::refreshSession(refreshToken);
    // The builder is shared, so the former time-out must be back before another request is made;
    // the request above keeps the short one.
    builder.setDefaultTimeout(previous);
    return request;
}

// Where the server is this PC's own and another account's program holds
// its port, the account and password (or the session's token) must not go
// there: the reason, else an empty text.
QString refusalOfLocalPort()
{
    const QUrl base(RestBuilder::instance().baseUrl());
    // An address without a port is checked as port 80, the HTTP default. A base URL that is not
    // valid gives an empty text, which the callers take as no refusal.
    return base.isValid() ? localServerSignInRefusal(base.host(), quint16(base.port(80))) : QString();
}

}  // namespace

LoginServiceDataSource::LoginServiceDataSource(QObject* parent)
    : QObject(parent)
{
}

LoginServiceDataSource::~LoginServiceDataSource() = default;

// ---- Server calls ------------------------------------------------------------

void LoginServiceDataSource::signIn(const QString& account, const QString& password, LoginSessionCallback callback)
{
    if (m_pending)
        return;
    const QString refusal = refusalOfLocalPort();
    // The callback runs before signIn returns, while nothing is pending, so it may start another
    // attempt at once.
    if (!refusal.isEmpty()) {
        if (callback)
            callback(LoginSessionResult::fail(refusal, kLocalServerPortTakenCode));
        return;
    }
    RestRequest* request = RestApi::login(account, password);
    // As a child, a request still under way is deleted together with the data source.
    request->setParent(this);
    m_pending = request;
    connect(request, &RestRequest::success, this, [this, request, account, callback](const QJsonDocument& document) {
        // Released before the reply is parsed: the callback runs inside the parsing, and a new
        // sign-in or renewal started from it would be dropped if m_pending were still set.
        releasePending(request);
        parseSignInResponse(document, account, callback);
    });
    connect(request, &RestRequest::failed, this, [this, request, callback](int code, const QString& message) {
        releasePending(request);
        onAuthRequestFailed(code, message, callback);
    });
}

void LoginServiceDataSource::refreshSession(const QString& refreshToken, LoginSessionCallback callback)
{
    if (m_pending)
        return;
    const QString refusal = refusalOfLocalPort();
    if (!refusal.isEmpty()) {
        if (callback)
            callback(LoginSessionResult::fail(refusal, kLocalServerPortTakenCode));
        return;
    }
    // From here the course is that of signIn, but with the short time-out and without an entry in
    // the account history.
    RestRequest* request = startRefreshRequest(refreshToken);
    request->setParent(this);
    m_pending = request;
    connect(request, &RestRequest::success, this, [this, request, callback](const QJsonDocument& document) {
        releasePending(request);
        parseRefreshResponse(document, callback);
    });
    connect(request, &RestRequest::failed, this, [this, request, callback](int code, const QString& message) {
        releasePending(request);
        onAuthRequestFailed(code, message, callback);
    });
}

void LoginServiceDataSource::releasePending(RestRequest* request)
{
    if (m_pending == request)
        m_pending = nullptr;
    // This runs inside a signal of the request, so deleting it directly would destroy the sender
    // while it is still emitting.
    request->deleteLater();
}

void LoginServiceDataSource::parseSignInResponse(const QJsonDocument& document, const QString& account,
                                                 const LoginSessionCallback& callback)
{
    const QJsonObject reply = document.object();
    // A request that succeeded can still carry a refusal in its body. Such a result has only the
    // code and no text, unlike a failed request, whose message is passed on.
    if (!isApiSuccess(reply)) {
        if (callback)
            callback(LoginSessionResult::fail(QString(), replyCode(reply)));
        return;
    }
    // A missing "data" reads as an empty object, gives an empty payload and is turned down by the
    // check below.
    const LoginSessionPayload payload = parseLoginSessionPayload(reply.value(QLatin1String("data")).toObject());
    if (!isUsableSession(payload)) {
        // A "success" that names no user or carries no token is no session.
        qWarning().noquote() << "Sign-in reply holds no usable session";
        if (callback)
            callback(LoginSessionResult::fail(QString(), 0));
        return;
    }
    // Entered only after a usable session, so names from refused sign-ins stay out of the list. It
    // is the account as typed, not the one in the reply, and it is stored before the callback
    // runs.
    addHistoryAccount(account);
    if (callback)
        callback(LoginSessionResult::ok(payload));
}

void LoginServiceDataSource::parseRefreshResponse(const QJsonDocument& document, const LoginSessionCallback& callback)
{
    const QJsonObject reply = document.object();
    if (!isApiSuccess(reply)) {
        if (callback)
            callback(LoginSessionResult::fail(QString(), replyCode(reply)));
        return;
    }
    // The payload is built from the reply alone; nothing is carried over from the session being
    // renewed.
    const LoginSessionPayload payload = parseLoginSessionPayload(reply.value(QLatin1String("data")).toObject());
    if (!isUsableSession(payload)) {
        qWarning().noquote() << "Session renewal reply holds no usable session";
        if (callback)
            callback(LoginSessionResult::fail(QString(), 0));
        return;
    }
    if (callback)
        callback(LoginSessionResult::ok(payload));
}

void LoginServiceDataSource::onAuthRequestFailed(int code, const QString& message, const LoginSessionCallback& callback)
{
    if (callback)
        callback(LoginSessionResult::fail(message, code));
}

// ---- Reply parsing -------------------------------------------------------------

qint32 LoginServiceDataSource::parseUserId(const QJsonValue& value)
{
    qint64 id = 0;
    if (value.isDouble()) {
        const double number = value.toDouble();
        // A qint64 ends at about 9.22e18, and casting a larger double is undefined, so such a
        // number leaves the id at 0. A fraction is cut off: 7.9 becomes 7.
        if (std::isfinite(number) && std::fabs(number) < 9.2e18)
            id = static_cast<qint64>(number);
    } else if (value.isString()) {
        bool ok = false;
        // Takes decimal text with blanks around it: " 42 " gives 42, while "42a" gives 0.
        const qint64 parsed = value.toString().trimmed().toLongLong(&ok);
        if (ok)
            id = parsed;
    }
    // Keeps the low 32 bits and reads them as a signed number: 4294967297 becomes 1, and
    // 3000000000 becomes -1294967296, which isUsableSession then turns down.
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(id) & 0xffffffffu));
}

UserAccount LoginServiceDataSource::parseLoginUser(const QJsonObject& user)
{
    UserAccount account;
    account.account = textOf(user, "account");
    account.email = textOf(user, "email");
    account.firstName = textOf(user, "firstName");
    account.lastName = textOf(user, "lastName");
    account.setRole(textOf(user, "role"));
    account.uid = parseUserId(user.value(QLatin1String("id")));
    return account;
}

void LoginServiceDataSource::parseLoginOrganization(const QJsonObject& org, LoginSessionPayload* payload)
{
    payload->orgUid = textOf(org, "orgUid");
    payload->orgName = textOf(org, "orgName");
}

// Expects the "data" object of a reply. Missing parts do not stop the parsing but leave empty
// fields or a uid of 0; isUsableSession decides afterwards whether the result will do.
LoginSessionPayload LoginServiceDataSource::parseLoginSessionPayload(const QJsonObject& data)
{
    LoginSessionPayload payload;
    payload.user = parseLoginUser(data.value(QLatin1String("user")).toObject());
    payload.accessToken = textOf(data, "accessToken");
    payload.refreshToken = textOf(data, "refreshToken");
    parseLoginOrganization(data.value(QLatin1String("org")).toObject(), &payload);
    return payload;
}

bool LoginServiceDataSource::isUsableSession(const LoginSessionPayload& payload)
{
    // A uid of 0 is what parseUserId gives for a missing or unreadable id. The refresh token is
    // not required: without one the session works, but the automatic sign-in at the next start has
    // nothing to renew it with.
    return !payload.accessToken.isEmpty() && payload.user.uid >= 1;
}

bool LoginServiceDataSource::isLegacyLoginCache(const QJsonObject& cache)
{
    const QJsonValue version = cache.value(QLatin1String("schemaVersion"));
    // A missing version, or one that is not a whole number, counts as 1. So does text that is not
    // a JSON object, because it parses to an empty object.
    const qint64 number = version.isDouble() ? version.toInteger(1) : 1;
    return number < kCacheSchemaVersion;
}

// ---- The cached session ----------------------------------------------------------

bool LoginServiceDataSource::writeCache(const LoginSessionPayload& payload)
{
    // If either token cannot be protected, nothing is written and the old entry stays as it was;
    // saveLoginCache then removes it.
    bool protectedOk = true;
    const QString accessToken = protectToken(payload.accessToken, &protectedOk);
    const QString refreshToken = protectToken(payload.refreshToken, &protectedOk);
    if (!protectedOk)
        return false;

    QJsonObject cache;
    cache.insert(QStringLiteral("schemaVersion"), kCacheSchemaVersion);
    cache.insert(QStringLiteral("account"), payload.user.account);
    cache.insert(QStringLiteral("email"), payload.user.email);
    cache.insert(QStringLiteral("firstName"), payload.user.firstName);
    cache.insert(QStringLiteral("lastName"), payload.user.lastName);
    cache.insert(QStringLiteral("role"), payload.user.role);
    // Stored as a number, since loadLoginCache accepts no other type for it and would read a
    // string as 0.
    cache.insert(QStringLiteral("uid"), payload.user.uid);
    cache.insert(QStringLiteral("accessToken"), accessToken);
    cache.insert(QStringLiteral("refreshToken"), refreshToken);
    // Has the same shape as "org" in the server's reply, so parseLoginOrganization reads both.
    cache.insert(QStringLiteral("org"),
                 QJsonObject{{QStringLiteral("orgUid"), payload.orgUid}, {QStringLiteral("orgName"), payload.orgName}});
    const QString text = QString::fromUtf8(QJsonDocument(cache).toJson(QJsonDocument::Compact));
    AppSettings::instance().setValue(kLoginCacheKey, text);
    return true;
}

// Changes only the running program, not the stored cache. GlobalConfig and the builder each hold
// the access token and must change together; a field added here needs its counterpart in
// clearSession.
void LoginServiceDataSource::applySession(const LoginSessionPayload& payload)
{
    GlobalConfig& config = GlobalConfig::instance();
    config.setCurrentUserAccount(payload.user);
    config.setAccessToken(payload.accessToken);
    config.setRefreshToken(payload.refreshToken);
    config.setOrgUid(payload.orgUid);
    config.setOrgName(payload.orgName);
    RestBuilder::instance().setToken(payload.accessToken);
}

void LoginServiceDataSource::saveLoginCache(const LoginSessionPayload& payload)
{
    if (!writeCache(payload)) {
        // Without protection the session is not kept at all: it lasts until
        // the program ends and the next start asks for the password.
        qWarning().noquote() << "Session tokens cannot be protected; the session is not remembered";
        // An entry from an earlier sign-in would otherwise remain and be loaded at the next start.
        AppSettings::instance().removeValue(kLoginCacheKey);
    }
    // Done in either case, so a session that could not be stored is still usable now.
    applySession(payload);
}

void LoginServiceDataSource::loadLoginCache()
{
    // With no entry the current state is left untouched.
    const QString text = AppSettings::instance().value(kLoginCacheKey).toString();
    if (text.isEmpty())
        return;
    const QJsonObject cache = QJsonDocument::fromJson(text.toUtf8()).object();
    if (isLegacyLoginCache(cache)) {
        qInfo().noquote() << "Outdated or unreadable login cache removed";
        clearSession();
        return;
    }

    LoginSessionPayload payload;
    payload.user.account = textOf(cache, "account");
    payload.user.email = textOf(cache, "email");
    payload.user.firstName = textOf(cache, "firstName");
    payload.user.lastName = textOf(cache, "lastName");
    payload.user.setRole(textOf(cache, "role"));
    const QJsonValue uid = cache.value(QLatin1String("uid"));
    payload.user.uid = uid.isDouble() ? static_cast<qint32>(uid.toInteger(0)) : 0;
    parseLoginOrganization(cache.value(QLatin1String("org")).toObject(), &payload);

    bool hadPlainToken = false;
    // The fields read so far sit in a local payload, so a token that fails to open never leaves a
    // half-loaded session behind.
    if (!openToken(textOf(cache, "accessToken"), &payload.accessToken, &hadPlainToken)
        || !openToken(textOf(cache, "refreshToken"), &payload.refreshToken, &hadPlainToken)) {
        // Changed, or protected with a key this user no longer has: the
        // session cannot be renewed from it.
        qWarning().noquote() << "Login cache tokens cannot be opened; cache removed";
        clearSession();
        return;
    }

    if (hadPlainToken) {
        // Written before the tokens were protected: used this once and kept
        // protected from now on.
        qInfo().noquote() << "Login cache held unprotected tokens; saved again protected";
        // This also applies the session, hence the return before the call below.
        saveLoginCache(payload);
        return;
    }
    // The access token is taken as stored, without asking the server. The refresh token set here
    // is the one the automatic sign-in looks for.
    applySession(payload);
}

QString LoginServiceDataSource::refreshToken() const
{
    // Read from GlobalConfig, not from the settings, so it reflects the stored session only after
    // loadLoginCache has run.
    return GlobalConfig::instance().refreshToken();
}

void LoginServiceDataSource::clearSession()
{
    GlobalConfig& config = GlobalConfig::instance();
    config.setCurrentUserAccount(UserAccount());
    config.setAccessToken(QString());
    config.setRefreshToken(QString());
    config.setOrgUid(QString());
    config.setOrgName(QString());
    RestBuilder::instance().setToken(QString());
    AppSettings::instance().removeValue(kLoginCacheKey);
}

// ---- Lists, role and server ----------------------------------------------------------

void LoginServiceDataSource::addHistoryAccount(const QString& account)
{
    QStringList accounts = AppSettings::instance().historyAccounts();
    // Moves a known account to the front instead of listing it twice: a, b, c with b signing in
    // becomes b, a, c. The comparison is case-sensitive, so "Lab1" and "lab1" are two entries.
    accounts.removeAll(account);
    accounts.prepend(account);
    AppSettings::instance().setHistoryAccounts(accounts);
}

void LoginServiceDataSource::saveServerConfiguration(ComputerRole role, const QString& address, const QString& port)
{
    const bool serverRole = role == ComputerRole::ServerComputer;
    // The server role ignores the address given. With port 8080 the entry is "localhost:8080"; for
    // another role " pc1 " becomes "pc1:8080".
    const QString host = serverRole ? QStringLiteral("localhost") : address.trimmed();
    const QString entry = host + QLatin1Char(':') + port;

    AppSettings& settings = AppSettings::instance();
    QStringList addresses = settings.serverAddressList();
    addresses.removeAll(entry);
    // The first entry is the current server, as currentServerAddress reads it, so an address used
    // before has to move to the front.
    addresses.prepend(entry);
    settings.setServerAddressList(addresses);
    settings.setComputerRole(computerRoleText(role));

    stopLocalServerForClientRole(serverRole);
    // The settings above only store the choice; this call points the builder at the new server.
    setServerBaseUrl(entry);
    UsbProxyService::instance().updateServerUrl();
}

QStringList LoginServiceDataSource::serverAddressList() const
{
    return AppSettings::instance().serverAddressList();
}

QStringList LoginServiceDataSource::historyAccounts() const
{
    return AppSettings::instance().historyAccounts();
}

QString LoginServiceDataSource::currentServerAddress() const
{
    const QStringList addresses = AppSettings::instance().serverAddressList();
    // Empty as long as the list holds no address.
    return addresses.isEmpty() ? QString() : addresses.first();
}

ComputerRole LoginServiceDataSource::computerRole() const
{
    // The role is stored as the text computerRoleText made of it, so the two conversions must stay
    // in step.
    return computerRoleFromText(AppSettings::instance().computerRole());
}

void LoginServiceDataSource::setServerBaseUrl(const QString& address)
{
    RestBuilder::instance().initialize(QStringLiteral("http://") + address, QString());
    UsbProxyService::instance().updateServerUrl();
}
