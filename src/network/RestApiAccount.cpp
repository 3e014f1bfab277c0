// The account, system and administration calls of the catalogue: sign-in and
// session, user accounts, system information and settings, backups, archive
// exports, data import and tasks, device bindings, patient education, and the
// plain calls to another base URL.

#include "network/RestApi.h"

#include "network/RestBuilder.h"
#include "network/RestRequest.h"

#include <QJsonDocument>

namespace {

RestRequest* newRequest()
{
    return RestBuilder::instance().createRequest();
}

RestRequest::Query pageQuery(qint32 page, qint32 limit)
{
    return {{QStringLiteral("page"), QString::number(page)}, {QStringLiteral("limit"), QString::number(limit)}};
}

QJsonDocument document(const QJsonObject& object)
{
    return QJsonDocument(object);
}

// A path with a text id in it. Ids chosen elsewhere (backup, export and task
// ids) are encoded like every other text, so an id with "/", "?" or "#" in it
// cannot reach another resource.
QString textPath(const char* pattern, const QString& id)
{
    return QString::fromLatin1(pattern).arg(RestApi::percentEncoded(id));
}

QString userRole(bool isAdmin)
{
    return isAdmin ? QStringLiteral("admin") : QStringLiteral("doctor");
}

RestRequest* download(const QString& path, const QString& localSavePath)
{
    RestRequest* request = newRequest();
    request->setContextCheck(false);
    request->download(path, localSavePath);
    return request;
}

}  // namespace

namespace RestApi {

QJsonObject buildSystemConfigsBody(bool autoBackupEnabled, qint32 fullInterval, qint32 incrementalInterval,
                                   const QString& storagePath)
{
    QJsonArray configs;
    appendConfigEntry(configs, QStringLiteral("auto_backup_enabled"),
                      autoBackupEnabled ? QStringLiteral("true") : QStringLiteral("false"));
    appendConfigEntry(configs, QStringLiteral("full_backup_interval"), QString::number(fullInterval));
    appendConfigEntry(configs, QStringLiteral("incremental_backup_interval"), QString::number(incrementalInterval));
    appendConfigEntry(configs, QStringLiteral("backup_storage_path"), storagePath.trimmed());
    return QJsonObject{{QStringLiteral("configs"), configs}};
}

void appendConfigEntry(QJsonArray& array, const QString& key, const QString& value)
{
    array.append(QJsonObject{{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
}

// ---- Sign-in, session and own account ----------------------------------------

RestRequest* login(const QString& account, const QString& password)
{
    RestRequest* request = newRequest();
    const QJsonObject body{{QStringLiteral("account"), account},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("deviceType"), QStringLiteral("pc")}};
    request->post(QStringLiteral("api/v1/auth/login"), document(body));
    return request;
}

RestRequest* refreshSession(const QString& refreshToken)
{
    RestRequest* request = newRequest();
    request->post(QStringLiteral("api/v1/auth/refresh"),
                  document(QJsonObject{{QStringLiteral("refreshToken"), refreshToken}}));
    return request;
}

RestRequest* getSession()
{
    RestRequest* request = newRequest();
    request->get(QStringLiteral("api/v1/auth/session"));
    return request;
}

RestRequest* getUserProfile()
{
    RestRequest* request = newRequest();
    request->get(QStringLiteral("api/v1/users/profile"));
    return request;
}

RestRequest* changePassword(const QString& currentPassword, const QString& newPassword,
                            const QString& confirmPassword)
{
    RestRequest* request = newRequest();
    const QJsonObject body{{QStringLiteral("currentPassword"), currentPassword},
                           {QStringLiteral("newPassword"), newPassword},
                           {QStringLiteral("confirmPassword"), confirmPassword}};
    request->put(QStringLiteral("api/v1/users/password"), document(body));
    return request;
}

RestRequest* verifyPassword(const QString& password)
{
    RestRequest* request = newRequest();
    request->post(QStringLiteral("api/v1/users/me/verify-password"),
                  document(QJsonObject{{QStringLiteral("password"), password}}));
    return request;
}

// ---- User administration ----------------------------------------------------

RestRequest* listUsers(qint32 page, qint32 limit, const QString& keyword)
{
    RestRequest* request = newRequest();
    RestRequest::Query query = pageQuery(page, limit);
    query.insert(QStringLiteral("keyword"), keyword);
    request->get(QStringLiteral("api/v1/admin/users"), query);
    return request;
}

RestRequest* createUser(const QString& account, const QString& firstName, const QString& lastName,
                        const QString& password, bool isAdmin)
{
    RestRequest* request = newRequest();
    const QJsonObject body{{QStringLiteral("account"), account},     {QStringLiteral("firstName"), firstName},
                           {QStringLiteral("lastName"), lastName},   {QStringLiteral("password"), password},
                           {QStringLiteral("role"), userRole(isAdmin)}, {QStringLiteral("status"), QStringLiteral("active")}};
    request->post(QStringLiteral("api/v1/admin/users"), document(body));
    return request;
}

RestRequest* updateUser(quint32 userId, const QString& account, const QString& password, const QString& firstName,
                        const QString& lastName, bool isAdmin, const QString& status)
{
    RestRequest* request = newRequest();
    QJsonObject body{{QStringLiteral("account"), account},
                     {QStringLiteral("firstName"), firstName},
                     {QStringLiteral("lastName"), lastName},
                     {QStringLiteral("role"), userRole(isAdmin)},
                     {QStringLiteral("status"), status}};
    if (!password.isEmpty())
        body.insert(QStringLiteral("password"), password);
    request->put(QStringLiteral("api/v1/admin/users/%1").arg(userId), document(body));
    return request;
}

RestRequest* deleteUser(quint32 userId)
{
    RestRequest* request = newRequest();
    request->deleteResource(QStringLiteral("api/v1/admin/users/%1").arg(userId));
    return request;
}

// ---- System information and settings ----------------------------------------

namespace {

RestRequest* plainGet(const QString& path)
{
    RestRequest* request = newRequest();
    request->get(path);
    return request;
}

}  // namespace

RestRequest* getSystemVersion()
{
    return plainGet(QStringLiteral("api/v1/system/version"));
}

RestRequest* getSystemHealth()
{
    return plainGet(QStringLiteral("api/v1/system/health"));
}

RestRequest* getDataVersion()
{
    return plainGet(QStringLiteral("api/v1/system/data-version"));
}

RestRequest* getSystemConfigs()
{
    return plainGet(QStringLiteral("api/v1/admin/system/configs"));
}

RestRequest* updateSystemConfigs(bool autoBackupEnabled, qint32 fullInterval, qint32 incrementalInterval,
                                 const QString& storagePath)
{
    RestRequest* request = newRequest();
    request->put(QStringLiteral("api/v1/admin/system/configs"),
                 document(buildSystemConfigsBody(autoBackupEnabled, fullInterval, incrementalInterval, storagePath)));
    return request;
}

// ---- Backups, archive exports, data import and tasks --------------------------

RestRequest* createBackup(const QString& description, bool fullBackup)
{
    RestRequest* request = newRequest();
    const QJsonObject body{{QStringLiteral("description"), description}, {QStringLiteral("fullBackup"), fullBackup}};
    request->post(QStringLiteral("api/v1/admin/system/backup"), document(body));
    return request;
}

RestRequest* listBackups(qint32 page, qint32 limit)
{
    RestRequest* request = newRequest();
    request->get(QStringLiteral("api/v1/admin/system/backups"), pageQuery(page, limit));
    return request;
}

RestRequest* downloadBackup(const QString& backupId, const QString& localSavePath)
{
    return download(textPath("api/v1/admin/system/backups/%1/download", backupId), localSavePath);
}

RestRequest* previewArchiveExport(qint32 months, bool includeVideos)
{
    RestRequest* request = newRequest();
    const QJsonObject body{{QStringLiteral("months"), months}, {QStringLiteral("includeVideos"), includeVideos}};
    request->post(QStringLiteral("api/v1/admin/system/archive-export/preview"), document(body));
    return request;
}

RestRequest* startArchiveExport(const QString& password, bool includeVideos, bool cleanupAfterSuccess, qint32 months,
                                const QString& startDate, const QString& endDate, const QString& cutoffDate,
                                const QString& previewToken)
{
    RestRequest* request = newRequest();
    QJsonObject body{{QStringLiteral("cutoffDate"), cutoffDate},
                     {QStringLiteral("previewToken"), previewToken},
                     {QStringLiteral("password"), password},
                     {QStringLiteral("includeVideos"), includeVideos},
                     {QStringLiteral("cleanupAfterSuccess"), cleanupAfterSuccess}};
    if (months > 0)
        body.insert(QStringLiteral("months"), months);
    if (!startDate.isEmpty())
        body.insert(QStringLiteral("startDate"), startDate);
    if (!endDate.isEmpty())
        body.insert(QStringLiteral("endDate"), endDate);
    request->post(QStringLiteral("api/v1/admin/system/archive-export"), document(body));
    return request;
}

RestRequest* listArchiveExports(qint32 page, qint32 limit)
{
    RestRequest* request = newRequest();
    request->get(QStringLiteral("api/v1/admin/system/archive-exports"), pageQuery(page, limit));
    return request;
}

RestRequest* getArchiveExportProgress(const QString& exportId)
{
    return plainGet(textPath("api/v1/admin/system/archive-export/%1/progress", exportId));
}

RestRequest* downloadArchiveExport(const QString& exportId, const QString& localSavePath)
{
    return download(textPath("api/v1/admin/system/archive-export/%1/download", exportId), localSavePath);
}

RestRequest* startDataImport(qint64 sourceId, const QString& sourceType, int timeoutMs)
{
    RestRequest* request = newRequest();
    if (timeoutMs > 0)
        request->setTimeout(timeoutMs);
    const QJsonObject body{{QStringLiteral("isIncremental"), false},
                           {QStringLiteral("sourceType"), sourceType},
                           {QStringLiteral("sourceId"), sourceId}};
    request->post(QStringLiteral("api/v1/admin/system/data-import"), document(body));
    return request;
}

RestRequest* getTaskProgress(const QString& taskId)
{
    return plainGet(textPath("api/v1/admin/system/tasks/%1/progress", taskId));
}

// ---- Device bindings ----------------------------------------------------------

RestRequest* bindDevice(const QString& ownerType, const QString& ownerId, const QString& model,
                        const QString& deviceId, const QString& connType, const QString& serialNumber)
{
    RestRequest* request = newRequest();
    QJsonObject body{{QStringLiteral("ownerType"), ownerType},
                     {QStringLiteral("ownerId"), ownerId},
                     {QStringLiteral("model"), model},
                     {QStringLiteral("deviceId"), deviceId}};
    if (!connType.isEmpty())
        body.insert(QStringLiteral("connType"), connType);
    const QString serial = serialNumber.isEmpty() ? deviceId : serialNumber;
    if (!serial.isEmpty())
        body.insert(QStringLiteral("serialNumber"), serial);
    request->post(QStringLiteral("api/v1/devices/bind"), document(body));
    return request;
}

RestRequest* unbindDevice(const QString& ownerType, const QString& ownerId, const QString& model,
                          const QString& deviceId)
{
    RestRequest* request = newRequest();
    QJsonObject body{{QStringLiteral("ownerType"), ownerType}, {QStringLiteral("ownerId"), ownerId}};
    if (!model.isEmpty())
        body.insert(QStringLiteral("model"), model);
    if (!deviceId.isEmpty())
        body.insert(QStringLiteral("deviceId"), deviceId);
    request->post(QStringLiteral("api/v1/devices/unbind"), document(body));
    return request;
}

RestRequest* reportDeviceConnected(const QString& ownerType, const QString& ownerId, const QString& deviceId,
                                   const QString& connType)
{
    RestRequest* request = newRequest();
    QJsonObject body{{QStringLiteral("ownerType"), ownerType},
                     {QStringLiteral("ownerId"), ownerId},
                     {QStringLiteral("deviceId"), deviceId}};
    if (!connType.isEmpty())
        body.insert(QStringLiteral("connType"), connType);
    request->post(QStringLiteral("api/v1/devices/binding/connected"), document(body));
    return request;
}

// The binding queries are written into the path text, already encoded; the
// values are substituted in one pass, so a "%2" inside a value is never taken
// for a place holder.

RestRequest* listBindableDevices(const QString& ownerType, const QString& ownerId)
{
    return plainGet(QStringLiteral("api/v1/devices/bindable?ownerType=%1&ownerId=%2")
                        .arg(percentEncoded(ownerType), percentEncoded(ownerId)));
}

RestRequest* listDeviceBindings(const QString& ownerType, const QString& ownerId)
{
    return plainGet(QStringLiteral("api/v1/devices/bindings?ownerType=%1&ownerId=%2")
                        .arg(percentEncoded(ownerType), percentEncoded(ownerId)));
}

RestRequest* getDeviceBindingStatus(const QString& ownerType, const QString& ownerId, const QStringList& deviceIds)
{
    return plainGet(QStringLiteral("api/v1/devices/binding-status?ownerType=%1&ownerId=%2&deviceIds=%3")
                        .arg(percentEncoded(ownerType), percentEncoded(ownerId),
                             percentEncoded(deviceIds.join(QLatin1Char(',')))));
}

// ---- Patient education --------------------------------------------------------

RestRequest* getEduCatalog()
{
    return plainGet(QStringLiteral("api/v1/org/edu-catalog"));
}

RestRequest* getEduToken()
{
    return plainGet(QStringLiteral("api/v1/org/edu-token"));
}

// ---- Calls to another base URL ------------------------------------------------

RestRequest* getFromUrl(const QString& baseUrl, const QString& path)
{
    RestRequest* request = newRequest();
    request->setContextCheck(false);
    request->setBaseUrl(baseUrl);
    // The session's token belongs to the local server only.
    request->setToken(QString());
    request->get(path, {});
    return request;
}

RestRequest* downloadFromUrl(const QString& baseUrl, const QString& path, const QString& localSavePath)
{
    auto* request = new RestRequest;
    request->setContextCheck(false);
    request->setBaseUrl(baseUrl);
    request->download(path, localSavePath);
    return request;
}

}  // namespace RestApi
