#pragma once

#include "modules/login/LoginDataSource.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

class QJsonDocument;
class RestRequest;

// The login module's only link to the server's sign-in calls and the only
// owner of the persistent login state: the cached session in
// "user_login_cache" (its two tokens protected for the current user, never
// in plain text), the account history, the server address list, the
// computer role and the REST base URL. GUI thread only.
class LoginServiceDataSource : public QObject, public LoginDataSource
{
    Q_OBJECT
public:
    static constexpr int kCacheSchemaVersion = 2;
    static constexpr int kRefreshTimeoutMs = 3000;

    explicit LoginServiceDataSource(QObject* parent = nullptr);
    ~LoginServiceDataSource() override;

    void signIn(const QString& account, const QString& password, LoginSessionCallback callback) override;
    void refreshSession(const QString& refreshToken, LoginSessionCallback callback) override;
    void loadLoginCache() override;
    QString refreshToken() const override;
    void saveLoginCache(const LoginSessionPayload& payload) override;
    void clearSession() override;
    void addHistoryAccount(const QString& account) override;
    void saveServerConfiguration(ComputerRole role, const QString& address, const QString& port) override;
    QStringList serverAddressList() const override;
    QStringList historyAccounts() const override;
    QString currentServerAddress() const override;
    ComputerRole computerRole() const override;
    void setServerBaseUrl(const QString& address) override;

    bool hasPendingRequest() const { return !m_pending.isNull(); }

    // Reply parsing, also used by the tests. A missing key or a value of
    // another type gives an empty text (uid 0).
    static LoginSessionPayload parseLoginSessionPayload(const QJsonObject& data);
    static UserAccount parseLoginUser(const QJsonObject& user);
    static void parseLoginOrganization(const QJsonObject& org, LoginSessionPayload* payload);
    // "id" as a JSON number or numeric text, kept as its low 32 bits.
    static qint32 parseUserId(const QJsonValue& value);
    // A cache older than the current schema ("schemaVersion" missing or not
    // an integer counts as 1).
    static bool isLegacyLoginCache(const QJsonObject& cache);
    // The one check that makes a successful reply a session: an access
    // token and a user id of 1 or more.
    static bool isUsableSession(const LoginSessionPayload& payload);

private:
    void parseSignInResponse(const QJsonDocument& document, const QString& account, const LoginSessionCallback& callback);
    void parseRefreshResponse(const QJsonDocument& document, const LoginSessionCallback& callback);
    void onAuthRequestFailed(int code, const QString& message, const LoginSessionCallback& callback);
    // Takes over the finished request of the pending slot.
    void releasePending(RestRequest* request);
    // Writes the cache text of the payload; false (and nothing written) when
    // the tokens cannot be protected.
    bool writeCache(const LoginSessionPayload& payload);
    void applySession(const LoginSessionPayload& payload);

    QPointer<RestRequest> m_pending;
};
