/*
 * Puts the login state of this process back to a known start and gives the login tests their
 * accounts, log entries and dialog access. Session, bearer token and settings live in process-wide
 * singletons, so what one test leaves there is seen by the next until resetLoginState() runs.
 */
#include "LoginTestSupport.h"

#include "app/AppSettings.h"
#include "app/EventManager.h"
#include "app/GlobalConfig.h"
#include "app/utils/UserLogManager.h"
#include "modules/login/LoginWidget.h"
#include "modules/login/ServerSettingWidget.h"
#include "network/RestBuilder.h"
#include "quor_server/ServerClient.h"
#include "support/QuorServerProcess.h"

#include <QDir>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

namespace tessara::test {

// The token is cleared in RestBuilder as well as in GlobalConfig, because each is set separately.
// The settings keys go one by one, so unrelated settings stay.
void resetLoginState()
{
    GlobalConfig& config = GlobalConfig::instance();
    config.setCurrentUserAccount(UserAccount());
    config.setAccessToken(QString());
    config.setRefreshToken(QString());
    config.setOrgUid(QString());
    config.setOrgName(QString());
    RestBuilder::instance().setToken(QString());
    AppSettings& settings = AppSettings::instance();
    for (const char* key : {"user_login_cache", "user_history_accounts", "user_server_address_list",
                            "user_computer_role", "user_server_id_aliases"})
        settings.removeValue(QLatin1String(key));
}

QString storedLoginCacheText()
{
    return AppSettings::instance().value(QStringLiteral("user_login_cache")).toString();
}

QJsonObject storedLoginCache()
{
    return QJsonDocument::fromJson(storedLoginCacheText().toUtf8()).object();
}

qint64 createServerUser(QuorServerProcess& server, const QString& account, const QString& password,
                        const QString& status)
{
    ServerClient admin(server.baseUrl());
    if (admin.signIn(server.adminAccount(), server.adminPassword(), QStringLiteral("admin-tools")).code() != 200)
        return 0;
    const HttpResult created = admin.post(QStringLiteral("api/v1/admin/users"),
                                          {{"account", account},
                                           {"firstName", "Ada"},
                                           {"lastName", "Lovelace"},
                                           {"password", password},
                                           {"role", "doctor"},
                                           {"status", status}});
    // Any status but 201 gives 0, as a refused administrator sign-in does, so callers test for an
    // id above 0.
    return created.code() == 201 ? created.id() : 0;
}

QString addressOf(const QString& baseUrl)
{
    const QUrl url(baseUrl);
    return url.host() + QLatin1Char(':') + QString::number(url.port());
}

UserLogRecorder::UserLogRecorder()
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    // The log manager is shared by the whole process, so a second recorder only connects to the
    // log already open.
    if (!log.isInitialized()) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation)
                               + QStringLiteral("/login-user-log");
        QDir().mkpath(folder);
        log.initialize(folder, 512000, 7);
    }
    connect(&log, &utils::UserLogManager::userLogWritten, this,
            [this](const QString& user, const QString& line) {
                // "[time] [user] operation — Result"
                const qsizetype userEnd = line.indexOf(QLatin1String("] "), line.indexOf(QLatin1String("] [")) + 3);
                // For "[10:00] [ada] Signed in — Success" the user ends at the second "] ", so the
                // rest is "Signed in — Success"; cut at its last dash (index 9, three characters
                // wide) it is recorded as "ada Signed in Success".
                const QString rest = line.mid(userEnd + 2);
                const qsizetype dash = rest.lastIndexOf(QStringLiteral(" \u2014 "));
                m_entries.append(user + QLatin1Char(' ') + rest.left(dash) + QLatin1Char(' ') + rest.mid(dash + 3));
            });
}

QStringList UserLogRecorder::entriesFor(const QString& operation) const
{
    QStringList found;
    for (const QString& entry : m_entries) {
        if (entry.contains(QLatin1Char(' ') + operation + QLatin1Char(' ')))
            found.append(entry);
    }
    return found;
}

void whenDialogOpen(LoginWidget& window, std::function<void(ServerSettingWidget*)> action)
{
    auto* poll = new QTimer(&window);
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, action]() {
        if (ServerSettingWidget* dialog = window.serverDialog(); dialog && dialog->isVisible()) {
            // The timer stops before the action runs: an action that spins the event loop would
            // otherwise be started again 10 ms later.
            poll->stop();
            poll->deleteLater();
            action(dialog);
        }
    });
    poll->start();
}

}  // namespace tessara::test
