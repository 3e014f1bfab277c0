/*
 * Issues, checks, renews and removes login sessions held as rows of the sessions table. A session
 * has an access and a refresh token; the table gets their digests, and the plain tokens leave only
 * through Issued. Both kinds of token are checked by one lookup, load, whose Check result refusal
 * turns into an error answer or none. Expiry times are milliseconds since the epoch, compared with
 * the current time at each lookup.
 */
#include "quor_server/SessionStore.h"

#include "quor_server/ServerDatabase.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRandomGenerator>

namespace quorserver {

// Gives no value when the request may go on. The account status is judged here and not in load, so
// a caller that looks at the Check alone does not notice a disabled account. The session must be
// the one filled by the call that returned the Check.
std::optional<ApiResponse> SessionStore::refusal(Check check, const AuthSession& session)
{
    switch (check) {
    case Check::Ok:
        break;
    case Check::Replaced:
        return errors::sessionReplaced();
    case Check::Invalid:
    case Check::Expired:
        return errors::authenticationRequired();
    }
    if (session.user.status != QLatin1String("active"))
        return errors::accountDisabled();
    return std::nullopt;
}

// Lifetimes arrive in seconds and are held in milliseconds, the unit of the expiry columns: 900
// becomes 900000.
SessionStore::SessionStore(ServerDatabase& db, qint64 accessTtlSeconds, qint64 refreshTtlSeconds)
    : m_db(db), m_accessTtlMs(accessTtlSeconds * 1000), m_refreshTtlMs(refreshTtlSeconds * 1000)
{
}

QString SessionStore::newToken()
{
    QByteArray bytes(32, Qt::Uninitialized);
    // Eight 32-bit words fill the 32 bytes exactly; a change of one number needs a change of the
    // other. Encoded without padding, they make 43 characters that can stand in a URL.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 8);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// The same token must give the same digest each time, because load finds the row by comparing
// digests for equality. A salt per row would break that lookup.
QString SessionStore::digest(const QString& token)
{
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

SessionStore::Issued SessionStore::open(qint64 userId, const QString& deviceType)
{
    // Runs before the insert, or the new row would be marked as replaced too. Sessions of the same
    // user on another device type stay active.
    m_db.run(QStringLiteral("UPDATE sessions SET state = 'replaced' WHERE user_id = :u AND device_type = :d"
                            " AND state = 'active'"),
             {{QStringLiteral(":u"), userId}, {QStringLiteral(":d"), deviceType}});
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Issued issued;
    issued.accessToken = newToken();
    issued.refreshToken = newToken();
    issued.accessExpiresAtMs = now + m_accessTtlMs;
    issued.refreshExpiresAtMs = now + m_refreshTtlMs;
    const QString stamp = ServerDatabase::now();
    issued.sessionId = m_db.insert(
        QStringLiteral("INSERT INTO sessions (user_id, device_type, access_hash, refresh_hash, access_expires_at,"
                       " refresh_expires_at, state, created_at, refreshed_at)"
                       " VALUES (:u, :d, :a, :r, :ae, :re, 'active', :c, :c)"),
        {{QStringLiteral(":u"), userId},
         {QStringLiteral(":d"), deviceType},
         {QStringLiteral(":a"), digest(issued.accessToken)},
         {QStringLiteral(":r"), digest(issued.refreshToken)},
         {QStringLiteral(":ae"), issued.accessExpiresAtMs},
         {QStringLiteral(":re"), issued.refreshExpiresAtMs},
         {QStringLiteral(":c"), stamp}});
    return issued;
}

bool SessionStore::loadUser(qint64 userId, AuthUser* user)
{
    KeptRows query = m_db.read(QStringLiteral("SELECT id, account, email, first_name, last_name, role, status"
                                              " FROM users WHERE id = :id"),
                               {{QStringLiteral(":id"), userId}});
    if (!query.next())
        return false;
    user->id = query.value(0).toLongLong();
    user->account = query.value(1).toString();
    user->email = query.value(2).toString();
    user->firstName = query.value(3).toString();
    user->lastName = query.value(4).toString();
    user->role = query.value(5).toString();
    user->status = query.value(6).toString();
    return true;
}

// Looks a token up by its digest in the given column. The session, state and expiry are written
// before the later checks, so they may be filled although the result is not Ok.
SessionStore::Check SessionStore::load(const QString& column, const QString& token, AuthSession* session,
                                       qint64* expiresAtMs, QString* state)
{
    // Longer input than a real token is turned away before any hashing or query.
    if (token.isEmpty() || token.size() > 512)
        return Check::Invalid;
    // The expiry has to belong to the token being checked. Both names go into the SQL text itself,
    // not into bound values, so column must be one of the two fixed hash columns and never request
    // data.
    const QString expiry = column == QLatin1String("access_hash") ? QStringLiteral("access_expires_at")
                                                                  : QStringLiteral("refresh_expires_at");
    KeptRows query = m_db.read(QStringLiteral("SELECT id, user_id, device_type, state, %1 FROM sessions WHERE %2 = :h")
                                   .arg(expiry, column),
                               {{QStringLiteral(":h"), digest(token)}});
    if (!query.next())
        return Check::Invalid;
    session->sessionId = query.value(0).toLongLong();
    session->deviceType = query.value(2).toString();
    *state = query.value(3).toString();
    *expiresAtMs = query.value(4).toLongLong();
    if (!loadUser(query.value(1).toLongLong(), &session->user))
        return Check::Invalid;
    // Tested before the expiry, so that a replaced session whose token has also run out still
    // reports Replaced.
    if (*state == QLatin1String("replaced"))
        return Check::Replaced;
    // A token is expired from the very millisecond of its expiry.
    if (*expiresAtMs <= QDateTime::currentMSecsSinceEpoch())
        return Check::Expired;
    return Check::Ok;
}

SessionStore::Check SessionStore::authenticate(const QString& accessToken, AuthSession* session)
{
    qint64 expires = 0;
    QString state;
    const Check check = load(QStringLiteral("access_hash"), accessToken, session, &expires, &state);
    if (check != Check::Ok)
        return check;
    // The access token expires after a time without use, not while a client
    // keeps working with it (clients renew tokens only when they start). The
    // expiry moves at most once a minute.
    const qint64 renewed = QDateTime::currentMSecsSinceEpoch() + m_accessTtlMs;
    // The difference is the time since the expiry was last set. With a lifetime of 900000 ms set
    // at time 0, a request at 45000 gives 945000 - 900000 = 45000 and writes nothing; one at 61000
    // gives 61000 and moves the expiry to 961000.
    if (renewed - expires > 60 * 1000) {
        m_db.run(QStringLiteral("UPDATE sessions SET access_expires_at = :e WHERE id = :id"),
                 {{QStringLiteral(":e"), renewed}, {QStringLiteral(":id"), session->sessionId}});
    }
    return check;
}

// Renews the session in its own row, so its id stays the same. Overwriting both digests ends the
// old access and refresh tokens at once: a second refresh with the old token finds no row and gets
// Invalid.
SessionStore::Check SessionStore::refresh(const QString& refreshToken, Issued* issued, AuthSession* session)
{
    qint64 expires = 0;
    QString state;
    const Check check = load(QStringLiteral("refresh_hash"), refreshToken, session, &expires, &state);
    if (check != Check::Ok)
        return check;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    issued->sessionId = session->sessionId;
    issued->accessToken = newToken();
    issued->refreshToken = newToken();
    issued->accessExpiresAtMs = now + m_accessTtlMs;
    issued->refreshExpiresAtMs = now + m_refreshTtlMs;
    m_db.run(QStringLiteral("UPDATE sessions SET access_hash = :a, refresh_hash = :r, access_expires_at = :ae,"
                            " refresh_expires_at = :re, refreshed_at = :t WHERE id = :id"),
             {{QStringLiteral(":a"), digest(issued->accessToken)},
              {QStringLiteral(":r"), digest(issued->refreshToken)},
              {QStringLiteral(":ae"), issued->accessExpiresAtMs},
              {QStringLiteral(":re"), issued->refreshExpiresAtMs},
              {QStringLiteral(":t"), ServerDatabase::now()},
              {QStringLiteral(":id"), session->sessionId}});
    return Check::Ok;
}

// With the rows gone, tokens of these sessions are answered as Invalid, not as Replaced.
void SessionStore::removeUserSessions(qint64 userId)
{
    m_db.run(QStringLiteral("DELETE FROM sessions WHERE user_id = :u"), {{QStringLiteral(":u"), userId}});
}

void SessionStore::purgeExpired()
{
    // Replaced sessions are kept as long as their refresh token would have
    // lived, so that the replaced device still hears why it was signed out.
    m_db.run(QStringLiteral("DELETE FROM sessions WHERE refresh_expires_at < :t"),
             {{QStringLiteral(":t"), QDateTime::currentMSecsSinceEpoch()}});
}

}  // namespace quorserver
