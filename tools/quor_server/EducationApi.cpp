/*
 * Serves two GET routes for patient education content: one mints a client token for the cloud
 * content service, the other answers a catalogue made from the configured folder. Both look at the
 * server configuration on each request and answer 404 while a setting they need is empty. Tokens,
 * expiry text and catalogue entries are all made by the cloudcatalog helpers.
 */
#include "quor_server/EducationApi.h"

#include "cloud_server/CloudCatalog.h"
#include "quor_server/ApiRouter.h"
#include "quor_server/ServerConfig.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerDatabase.h"

#include <QDateTime>

namespace quorserver {

namespace {

ApiResponse notOffered()
{
    return ApiResponse::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Not found"), QStringLiteral("未找到"));
}

}  // namespace

void registerEducationRoutes(ApiRouter& router, ServerContext& context)
{
    // The handlers hold this object and db by reference, so context must outlive the routes added
    // here.
    const ServerConfig& config = context.config;

    RouteOptions read;
    read.checksDataVersion = false;
    ServerDatabase& db = context.db;
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/org/edu-token"), read, [&config, &db](const ApiRequest&) {
        // Without a secret shared with the cloud there is no token to give.
        if (config.eduSecret.isEmpty())
            return notOffered();
        // Seconds since the epoch; the same value goes into the token and into expireAt, so the
        // two agree.
        const qint64 expiresAt = QDateTime::currentSecsSinceEpoch() + config.eduTokenTtlSeconds;
        // The organisation's one id, as the sign-in answers it.
        const QString orgUid = db.meta(QStringLiteral("org_uid"));
        QJsonObject data;
        data.insert(QStringLiteral("token"), cloudcatalog::mintClientToken(config.eduSecret, orgUid, expiresAt));
        data.insert(QStringLiteral("expireAt"), cloudcatalog::expiryText(expiresAt));
        data.insert(QStringLiteral("orgUid"), orgUid);
        return ApiResponse::ok(data);
    });

    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/org/edu-catalog"), read, [&config](const ApiRequest&) {
        // Any one of these turns the route off; the secret counts here too because the catalogue
        // call takes it.
        if (config.eduCatalogMissing || config.eduSecret.isEmpty() || config.eduCatalogFolder.isEmpty())
            return notOffered();
        return ApiResponse::ok(cloudcatalog::catalogMaterials(config.eduCatalogFolder, config.eduCloudUrl,
                                                              config.eduSecret, 3600,
                                                              QDateTime::currentSecsSinceEpoch()));
    });
}

}  // namespace quorserver
