#pragma once

#include "quor_server/ApiRequest.h"
#include "quor_server/ApiResponse.h"

#include <QString>

#include <optional>

namespace quorserver {

class ServerDatabase;

// Sign-in sessions. Every session belongs to one user and one device type
// ("pc", a phone app, ...); a new sign-in of the same user and device type
// replaces the older session, whose tokens from then on answer "session
// replaced". Tokens are random and only their SHA-256 digests are stored.
// An access token expires after the configured time without use; a refresh
// token after its configured lifetime.
class SessionStore
{
public:
    struct Issued
    {
        qint64 sessionId = 0;
        QString accessToken;
        QString refreshToken;
        qint64 accessExpiresAtMs = 0;
        qint64 refreshExpiresAtMs = 0;
    };

    enum class Check { Ok, Invalid, Expired, Replaced };

    // The answer to a caller whose token checked so, or nothing when its
    // session may go on: the check was Ok and its account is active.
    static std::optional<ApiResponse> refusal(Check check, const AuthSession& session);

    SessionStore(ServerDatabase& db, qint64 accessTtlSeconds, qint64 refreshTtlSeconds);

    Issued open(qint64 userId, const QString& deviceType);
    Check authenticate(const QString& accessToken, AuthSession* session);
    // Renews the session of a refresh token with fresh tokens (the old ones
    // stop working).
    Check refresh(const QString& refreshToken, Issued* issued, AuthSession* session);
    void removeUserSessions(qint64 userId);
    // Drops sessions whose refresh token expired long ago.
    void purgeExpired();

    static QString digest(const QString& token);

private:
    Check load(const QString& column, const QString& token, AuthSession* session, qint64* expiresAtMs,
               QString* state);
    static QString newToken();
    bool loadUser(qint64 userId, AuthUser* user);

    ServerDatabase& m_db;
    qint64 m_accessTtlMs;
    qint64 m_refreshTtlMs;
};

}  // namespace quorserver
