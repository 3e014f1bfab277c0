/*
 * Answers the health, version and data-version queries and lets administrators read and change the
 * backup settings. The settings are kept as meta values of the database under the prefix
 * "config."; a fixed table names the ones that are listed and gives each a fallback. A change
 * request is gone through completely before the first value is written, so a refused request
 * stores no setting. Reading and changing answer with the same full list. The handlers hold
 * references to the context and its database, so both must outlive the routes.
 */
#include "quor_server/SystemApi.h"

#include "quor_server/ApiRouter.h"
#include "quor_server/MediaApi.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerConfig.h"
#include "quor_server/ServerDatabase.h"
#include "quor_server/StoragePaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>

namespace quorserver {

namespace {

// What this server understands beyond the plain catalogue: media records
// keep their source type (unless the configuration turns that off), and a
// media create repeated with the operation id of an earlier success is
// answered with that earlier result.
QJsonArray capabilityList(const MediaSettings& media)
{
    QJsonArray capabilities;
    if (media.sourceTypeCapability)
        capabilities.append(QStringLiteral("mediaSourceTypeV1"));
    capabilities.append(QStringLiteral("mediaRepeatedImportsV1"));
    return capabilities;
}

// A setting's name with the fallback that configList passes to db.meta. Both must be Latin-1 text,
// as they are converted with fromLatin1.
struct ConfigKey
{
    const char* key;
    const char* fallback;
};
// A key added here is listed at once, but validateConfig must learn it too, or a PUT of it is
// answered with CONFIG_KEY_UNKNOWN.
const ConfigKey kConfigKeys[] = {
    {"auto_backup_enabled", "false"},
    {"full_backup_interval", "168"},
    {"incremental_backup_interval", "1"},
    {"backup_storage_path", ""},
};

// Goes by the table and not by what is stored, so the list has the same keys in the same order
// even on a new database. For example, full_backup_interval is looked up as
// "config.full_backup_interval" with the fallback "168".
QJsonArray configList(ServerDatabase& db)
{
    QJsonArray configs;
    for (const ConfigKey& entry : kConfigKeys) {
        QJsonObject item;
        item.insert(QStringLiteral("key"), QString::fromLatin1(entry.key));
        item.insert(QStringLiteral("value"), db.meta(QStringLiteral("config.") + QString::fromLatin1(entry.key),
                                                     QString::fromLatin1(entry.fallback)));
        configs.append(item);
    }
    return configs;
}

// Why a setting's value is refused (empty when it is taken), with the
// refusal's symbolic code, which the client turns into its own words.
struct ConfigProblem
{
    QString errorCode;
    // Acceptance is told by this text being empty; the PUT handler tests it and not errorCode.
    QString message;
};

// Checks one value by its key. For a backup folder this also reaches the disk: backupFolderProblem
// makes the folder and opens a temporary file in it, so a check that passes leaves the folder in
// place.
ConfigProblem validateConfig(const QString& key, const QString& value, const ServerConfig& config)
{
    if (key == QLatin1String("auto_backup_enabled")) {
        if (value != QLatin1String("true") && value != QLatin1String("false"))
            return {QStringLiteral("CONFIG_VALUE_INVALID"), QStringLiteral("auto_backup_enabled must be \"true\" or \"false\"")};
    } else if (key == QLatin1String("full_backup_interval") || key == QLatin1String("incremental_backup_interval")) {
        bool ok = false;
        // toInt sets ok to false for empty text, fractions and numbers too large for an int. "168"
        // passes, "1.5" fails by ok, "-1" and "100001" fail by the range.
        const int interval = value.toInt(&ok);
        if (!ok || interval < 0 || interval > 100000)
            return {QStringLiteral("BACKUP_INTERVAL_INVALID"),
                    QStringLiteral("%1 must be a whole number of 0 or more").arg(key)};
    } else if (key == QLatin1String("backup_storage_path")) {
        if (value.size() > 1000)
            return {QStringLiteral("BACKUP_FOLDER_TOO_LONG"), QStringLiteral("backup_storage_path is too long")};
        // Empty: the default folder beside the database. Otherwise a folder
        // of the administrator's choice, named in full, that the server can
        // write and that is none of its own.
        if (value.isEmpty())
            return {};
        if (!QDir::isAbsolutePath(value))
            return {QStringLiteral("BACKUP_FOLDER_NOT_ABSOLUTE"),
                    QStringLiteral("The backup folder must be given as a full path")};
        ConfigProblem problem;
        // errorCode is written only on a refusal, so an accepted folder returns with both texts
        // empty.
        problem.message = StoragePaths::backupFolderProblem(
            value, StoragePaths::ownFolders(config.filesPath, config.rootPath), &problem.errorCode);
        return problem;
    } else {
        return {QStringLiteral("CONFIG_KEY_UNKNOWN"), QStringLiteral("Unknown setting '%1'").arg(key)};
    }
    return {};
}

}  // namespace

void registerSystemRoutes(ApiRouter& router, ServerContext& context)
{
    ServerDatabase& db = context.db;

    RouteOptions open;
    open.requiresAuth = false;
    open.checksDataVersion = false;
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/system/health"), open, [&db](const ApiRequest&) {
        QJsonObject data;
        try {
            // A small query that still has to go through the database. Its DatabaseError is turned
            // into a 503 here, so a monitor gets a clear answer.
            db.scalar(QStringLiteral("SELECT 1"));
        } catch (const DatabaseError&) {
            return ApiResponse::error(503, QStringLiteral("UNHEALTHY"), QStringLiteral("Database unavailable"),
                                      QStringLiteral("数据库不可用"));
        }
        data.insert(QStringLiteral("status"), QStringLiteral("healthy"));
        data.insert(QStringLiteral("timestamp"), ServerDatabase::now());
        data.insert(QStringLiteral("version"), QCoreApplication::applicationVersion());
        return ApiResponse::ok(data);
    });

    // Sign-in stays required, as it is by default. Without the data-version check, a client can
    // ask for the current data version while it holds an old one or none.
    RouteOptions signedIn;
    signedIn.checksDataVersion = false;
    // Worked out once and copied into the handler; a changed media setting shows only after the
    // routes are registered again.
    const QJsonArray capabilities = capabilityList(MediaSettings::load(context.config));
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/system/version"), signedIn, [capabilities](const ApiRequest&) {
        QJsonObject data;
        data.insert(QStringLiteral("name"), QStringLiteral("QuorServer"));
        data.insert(QStringLiteral("version"), QCoreApplication::applicationVersion());
        data.insert(QStringLiteral("apiVersion"), QStringLiteral("v1"));
        data.insert(QStringLiteral("capabilities"), capabilities);
        return ApiResponse::ok(data);
    });

    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/system/data-version"), signedIn, [&db](const ApiRequest&) {
        QJsonObject data;
        data.insert(QStringLiteral("dataVersion"), db.dataVersion());
        data.insert(QStringLiteral("serverId"), db.serverId());
        return ApiResponse::ok(data);
    });

    RouteOptions admin;
    admin.adminOnly = true;
    // The settings travel as the array of {"key", "value"} itself.
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/admin/system/configs"), admin,
               [&db](const ApiRequest&) { return ApiResponse::ok(configList(db)); });

    RouteOptions adminJson = admin;
    adminJson.body = BodyKind::Json;
    router.add(QStringLiteral("PUT"), QStringLiteral("api/v1/admin/system/configs"), adminJson,
               [&db, &context](const ApiRequest& request) {
                   const QJsonValue list = request.json.value(QStringLiteral("configs"));
                   if (!list.isArray())
                       return errors::badRequest(QStringLiteral("Field 'configs' must be an array"));
                   // Gathered first and written after the loop: when the third entry is refused,
                   // the first two are not stored either. A key sent twice is kept twice and
                   // written in the order sent.
                   QList<QPair<QString, QString>> changes;
                   for (const QJsonValue& entry : list.toArray()) {
                       const QJsonObject item = entry.toObject();
                       // A missing field reads as an undefined value, which is no string, so it is
                       // refused here too. Numbers and booleans must come as text: "168", not 168.
                       if (!entry.isObject() || !item.value(QStringLiteral("key")).isString() ||
                           !item.value(QStringLiteral("value")).isString())
                           return errors::badRequest(
                               QStringLiteral("Every entry of 'configs' needs a string 'key' and 'value'"));
                       const QString key = item.value(QStringLiteral("key")).toString();
                       QString value = item.value(QStringLiteral("value")).toString().trimmed();
                       // "/data/backup/" and "/data//backup" both become "/data/backup", so the
                       // comparison with the stored folder and the value written use one spelling.
                       if (key == QLatin1String("backup_storage_path") && !value.isEmpty())
                           value = QDir::cleanPath(value);
                       // The folder kept as it is needs no new approval: the
                       // other settings (switching automatic backups off)
                       // are taken even when it is gone; a backup there says
                       // why it fails.
                       if (key == QLatin1String("backup_storage_path")
                           && value == db.meta(QStringLiteral("config.backup_storage_path"))) {
                           changes.append({key, value});
                           continue;
                       }
                       const ConfigProblem problem = validateConfig(key, value, context.config);
                       if (!problem.message.isEmpty())
                           return ApiResponse::error(400, problem.errorCode, problem.message,
                                                     QStringLiteral("请求参数错误: ") + problem.message);
                       changes.append({key, value});
                   }
                   for (const auto& change : std::as_const(changes))
                       db.setMeta(QStringLiteral("config.") + change.first, change.second);
                   // Read again from the database, so the client also gets the settings it did not
                   // send.
                   return ApiResponse::ok(configList(db));
               });
}

}  // namespace quorserver
