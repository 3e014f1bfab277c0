#pragma once

#include "support/EventRecorder.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class LoginWidget;
class ServerSettingWidget;

namespace tessara::test {

class QuorServerProcess;

// Forgets every trace of a session in this process: the session state, the
// bearer token and the login keys of the user settings.
void resetLoginState();

// The stored "user_login_cache" as JSON (empty when missing or not JSON).
QJsonObject storedLoginCache();
QString storedLoginCacheText();

// Creates an account on the server through the administrator; its id, or 0.
qint64 createServerUser(QuorServerProcess& server, const QString& account, const QString& password,
                        const QString& status = QStringLiteral("active"));

// Runs the action once the modal server dialog of the window is open.
void whenDialogOpen(LoginWidget& window, std::function<void(ServerSettingWidget*)> action);

// "host:port" of a server base URL such as "http://127.0.0.1:4711/".
QString addressOf(const QString& baseUrl);

// Opens the user operation log in a folder of the test and records every
// entry written.
class UserLogRecorder : public QObject
{
    Q_OBJECT
public:
    UserLogRecorder();
    // Entries as "<user> <operation> <result>".
    QStringList entries() const { return m_entries; }
    void clear() { m_entries.clear(); }
    // Entries that name the operation.
    QStringList entriesFor(const QString& operation) const;

private:
    QStringList m_entries;
};

}  // namespace tessara::test
