/*
 * Reads and replaces the one row of report settings, hospital_info with id 1. GET and PUT both
 * build their answer with the same row reader, so a PUT replies with what is stored after the
 * change, its new version included. The key list drives the reading, the JSON names and the bound
 * parameters alike, so the order of that list and of the selected columns belong together.
 */
#include "quor_server/HospitalApi.h"

#include "quor_server/ApiRouter.h"
#include "quor_server/BodyReader.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerDatabase.h"

namespace quorserver {

namespace {

// The settings keys, which are also the column names.
const char* const kKeys[] = {"report_title",   "hospital_name",  "hospital_addr1",   "hospital_addr2",
                             "hospital_phone", "hospital_email", "hospital_website", "hospital_logo"};

QJsonObject hospitalInfo(ServerDatabase& db)
{
    // The first eight columns stand in the order of kKeys, because the loop below reads them by
    // position. A setting added to kKeys also has to be added here and in the UPDATE, and it moves
    // revision and updated_at from their indexes 8 and 9.
    QSqlQuery row = db.run(QStringLiteral("SELECT report_title, hospital_name, hospital_addr1, hospital_addr2,"
                                          " hospital_phone, hospital_email, hospital_website, hospital_logo,"
                                          " revision, updated_at FROM hospital_info WHERE id = 1"));
    QJsonObject data;
    // Without a row all settings, the version and the time come back as empty strings instead of
    // an error.
    const bool found = row.next();
    int column = 0;
    for (const char* key : kKeys)
        data.insert(QString::fromLatin1(key), found ? row.value(column++).toString() : QString());
    // No version until the settings were saved once: a client that holds
    // settings of its own then sends them instead of taking empty ones.
    const qint64 revision = found ? row.value(8).toLongLong() : 0;
    // Revision 3 is sent as the text "3", revision 0 as an empty text.
    data.insert(QStringLiteral("version"), revision > 0 ? QString::number(revision) : QString());
    data.insert(QStringLiteral("updatedAt"), found ? row.value(9).toString() : QString());
    return data;
}

}  // namespace

void registerHospitalRoutes(ApiRouter& router, ServerContext& context)
{
    ServerDatabase& db = context.db;

    RouteOptions read;
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/system/hospital-info"), read,
               [&db](const ApiRequest&) { return ApiResponse::ok(hospitalInfo(db)); });

    RouteOptions write;
    write.body = BodyKind::Json;
    router.add(QStringLiteral("PUT"), QStringLiteral("api/v1/system/hospital-info"), write,
               [&db](const ApiRequest& request) {
                   BodyReader body(request.json);
                   QVariantMap values;
                   for (const char* key : kKeys) {
                       const QString name = QString::fromLatin1(key);
                       // Each key is read as a required one, so a PUT replaces the whole set and
                       // not single fields. The parameter is named after the column, for example
                       // ":report_title".
                       values.insert(QLatin1Char(':') + name, body.requiredString(name, 1000, true));
                   }
                   if (!body.ok())
                       return body.error();
                   values.insert(QStringLiteral(":t"), ServerDatabase::now());
                   // The revision is raised inside the statement, so it does not depend on a value
                   // read earlier.
                   db.run(QStringLiteral("UPDATE hospital_info SET report_title = :report_title,"
                                         " hospital_name = :hospital_name, hospital_addr1 = :hospital_addr1,"
                                         " hospital_addr2 = :hospital_addr2, hospital_phone = :hospital_phone,"
                                         " hospital_email = :hospital_email, hospital_website = :hospital_website,"
                                         " hospital_logo = :hospital_logo, revision = revision + 1, updated_at = :t"
                                         " WHERE id = 1"),
                          values);
                   return ApiResponse::ok(hospitalInfo(db));
               });
}

}  // namespace quorserver
