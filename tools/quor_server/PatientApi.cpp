/*
 * Serves the patient routes: two lists, and reading, creating, changing and deleting one patient.
 * The lists put the caller's visibility condition into their SQL, while the routes with an id ask
 * records::patientVisible before they touch the row. Create and update first read the whole body,
 * then check that the external ID is free, and only then write. Both answer with the row read back
 * through patientObject, so their data has the same form as that of a GET.
 */
#include "quor_server/PatientApi.h"

#include "quor_server/ApiRouter.h"
#include "quor_server/BodyReader.h"
#include "quor_server/Pagination.h"
#include "quor_server/RecordAccess.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerDatabase.h"

#include <QHash>

namespace quorserver {

namespace {

ApiResponse externalIdExists()
{
    return ApiResponse::error(409, QStringLiteral("EXTERNAL_ID_EXISTS"), QStringLiteral("External ID already exists"),
                              QStringLiteral("外部ID已存在"));
}

// Looks at all patients that are not deleted, whether or not the caller can see them, so a deleted
// patient's external ID can be used again. Update passes the patient's own id as exceptId, or
// saving it with an unchanged external ID would be a conflict.
bool externalIdTaken(ServerDatabase& db, const QString& externalId, qint64 exceptId)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM patients WHERE external_id = :x AND is_deleted = 0 AND id != :id"),
                     {{QStringLiteral(":x"), externalId}, {QStringLiteral(":id"), exceptId}})
        .isValid();
}

// Filters neither by viewer nor by deletion, so callers settle that first. An id without a row
// gives an empty object. kPatientColumns has to bring its own FROM clause with the alias p, since
// only a WHERE follows it.
QJsonObject patientObject(ServerDatabase& db, qint64 id)
{
    KeptRows row = db.read(QStringLiteral("SELECT ") + QString::fromLatin1(records::kPatientColumns) +
                               QStringLiteral(" WHERE p.id = :id"),
                           {{QStringLiteral(":id"), id}});
    return row.next() ? records::patientFromRow(row.query()) : QJsonObject();
}

// The sort keys a list may ask for, with their columns.
QString sortColumn(const QString& sortBy)
{
    // These texts are pasted into ORDER BY, where a column name cannot be bound as a value. A key
    // that is not in the table gives an empty string, which the list route answers with a 400.
    static const QHash<QString, QString> columns = {
        {QStringLiteral("id"), QStringLiteral("p.id")},
        {QStringLiteral("externalId"), QStringLiteral("p.external_id")},
        {QStringLiteral("firstName"), QStringLiteral("p.first_name")},
        {QStringLiteral("lastName"), QStringLiteral("p.last_name")},
        {QStringLiteral("birthDate"), QStringLiteral("p.birth_date")},
        {QStringLiteral("createdAt"), QStringLiteral("p.created_at")},
        {QStringLiteral("updatedAt"), QStringLiteral("p.updated_at")},
        {QStringLiteral("lastActivityAt"), QStringLiteral("p.last_activity_at")},
    };
    return columns.value(sortBy);
}

}  // namespace

void registerPatientRoutes(ApiRouter& router, ServerContext& context)
{
    // The handlers keep this reference and use it on later requests, so the database must outlive
    // the routes.
    ServerDatabase& db = context.db;

    RouteOptions read;
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/patients"), read, [&db](const ApiRequest& request) {
        ApiResponse error;
        const auto page = PageRequest::fromQuery(request.query, &error);
        if (!page)
            return error;
        // Used when sortBy is missing; sortOrder is then neither read nor checked.
        QString order = QStringLiteral("p.id ASC");
        const QString sortBy = request.queryValue(QStringLiteral("sortBy")).trimmed();
        if (!sortBy.isEmpty()) {
            const QString column = sortColumn(sortBy);
            if (column.isEmpty())
                return errors::badRequest(QStringLiteral("Query 'sortBy' names no sortable field"));
            const QString direction = request.queryValue(QStringLiteral("sortOrder")).trimmed().toLower();
            if (!direction.isEmpty() && direction != QLatin1String("asc") && direction != QLatin1String("desc"))
                return errors::badRequest(QStringLiteral("Query 'sortOrder' must be \"asc\" or \"desc\""));
            // With sortBy given, a missing sortOrder sorts descending. The id is added as a
            // tie-break: rows with the same last name would otherwise have no fixed order, and
            // could show up on two pages or on none.
            order = column + (direction == QLatin1String("asc") ? QStringLiteral(" ASC") : QStringLiteral(" DESC")) +
                QStringLiteral(", p.id ASC");
        }
        const AuthUser& user = request.user();
        QString where = QStringLiteral(" WHERE p.is_deleted = 0 AND ") + records::patientVisibleCondition(user);
        QVariantMap values{{QStringLiteral(":viewer"), records::viewerValue(user)}};
        const QString search = request.queryValue(QStringLiteral("search")).trimmed();
        // The joined first and last name lets a search for a full name with a space, such as "Ann
        // Lee", match although neither column holds all of it. The ESCAPE clauses make the
        // backslash the escape character of the pattern.
        if (!search.isEmpty()) {
            where += QStringLiteral(" AND (p.first_name LIKE :s ESCAPE '\\' OR p.last_name LIKE :s ESCAPE '\\'"
                                    " OR p.external_id LIKE :s ESCAPE '\\'"
                                    " OR (p.first_name || ' ' || p.last_name) LIKE :s ESCAPE '\\')");
            values.insert(QStringLiteral(":s"), records::likePattern(search));
        }
        // Counts with the same condition and values as the page query, so the total covers all
        // matching rows and not just this page. The limit and offset are added to the values
        // afterwards because the count has no such placeholders. A page past the end gives no
        // items but still the true total.
        const qint64 total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM patients p") + where, values).toLongLong();
        values.insert(QStringLiteral(":limit"), page->limit);
        values.insert(QStringLiteral(":offset"), page->offset());
        KeptRows rows = db.read(QStringLiteral("SELECT ") + QString::fromLatin1(records::kPatientColumns) + where +
                                    QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT :limit OFFSET :offset"),
                                values);
        QJsonArray items;
        while (rows.next())
            items.append(records::patientFromRow(rows.query()));
        return ApiResponse::ok(pageData(items, *page, total));
    });

    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/patients/ids"), read, [&db](const ApiRequest& request) {
        const AuthUser& user = request.user();
        // Not paged: this returns the ids of all patients the caller can see, so the total is
        // simply the number of items.
        KeptRows rows = db.read(QStringLiteral("SELECT p.id FROM patients p WHERE p.is_deleted = 0 AND ") +
                                    records::patientVisibleCondition(user) + QStringLiteral(" ORDER BY p.id"),
                                {{QStringLiteral(":viewer"), records::viewerValue(user)}});
        QJsonArray items;
        while (rows.next())
            items.append(QJsonObject{{QStringLiteral("id"), rows.value(0).toLongLong()}});
        QJsonObject data;
        data.insert(QStringLiteral("items"), items);
        data.insert(QStringLiteral("total"), items.size());
        return ApiResponse::ok(data);
    });

    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/patients/{id}"), read, [&db](const ApiRequest& request) {
        const qint64 id = request.idParam();
        // A patient hidden from the caller gets the same answer as one that does not exist.
        if (!records::patientVisible(db, request.user(), id))
            return errors::patientNotFound();
        return ApiResponse::ok(patientObject(db, id));
    });

    RouteOptions create;
    create.body = BodyKind::Json;
    create.acceptsOperationId = true;
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/patients"), create, [&db](const ApiRequest& request) {
        // The reader keeps track of failures while the fields are read, so one check of ok() after
        // the last field is enough. It has to come before the values are used.
        BodyReader body(request.json);
        const QString externalId = body.requiredNonEmpty(QStringLiteral("externalId"), 100);
        const QString firstName = body.requiredString(QStringLiteral("firstName"), 100, true);
        const QString lastName = body.requiredString(QStringLiteral("lastName"), 100, true);
        const QString gender = body.requiredString(QStringLiteral("gender"), 32, true);
        const QString birthDate = body.requiredString(QStringLiteral("birthDate"), 64, true);
        const QString notes = body.requiredString(QStringLiteral("notes"), BodyReader::kAnyLength);
        // Left out, the flag means not shared; on update a missing flag keeps the stored value
        // instead.
        const bool shared = body.optionalBool(QStringLiteral("isShared")).value_or(false);
        if (!body.ok())
            return body.error();
        if (externalIdTaken(db, externalId, 0))
            return externalIdExists();
        // Taken once and bound to three columns, so a new patient's creation, update and last
        // activity times are equal.
        const QString now = ServerDatabase::now();
        const AuthUser& user = request.user();
        const qint64 id = db.insert(
            QStringLiteral("INSERT INTO patients (external_id, first_name, last_name, gender, birth_date, notes,"
                           " created_by, created_by_id, is_shared, created_at, updated_at, last_activity_at)"
                           " VALUES (:x, :f, :l, :g, :b, :n, :cb, :cbi, :sh, :t, :t, :t)"),
            {{QStringLiteral(":x"), externalId},
             {QStringLiteral(":f"), firstName},
             {QStringLiteral(":l"), lastName},
             {QStringLiteral(":g"), gender},
             {QStringLiteral(":b"), birthDate},
             {QStringLiteral(":n"), notes},
             {QStringLiteral(":cb"), user.account},
             {QStringLiteral(":cbi"), user.id},
             {QStringLiteral(":sh"), shared ? 1 : 0},
             {QStringLiteral(":t"), now}});
        return ApiResponse::created(patientObject(db, id));
    });

    RouteOptions update;
    update.body = BodyKind::Json;
    router.add(QStringLiteral("PUT"), QStringLiteral("api/v1/patients/{id}"), update, [&db](const ApiRequest& request) {
        const qint64 id = request.idParam();
        if (!records::patientVisible(db, request.user(), id))
            return errors::patientNotFound();
        // Read before the body because its values stand in for fields the request leaves out. Only
        // externalId has to be sent.
        const QJsonObject current = patientObject(db, id);
        BodyReader body(request.json);
        const QString externalId = body.requiredNonEmpty(QStringLiteral("externalId"), 100);
        // The key serves both the request and the stored object, so it must match the name that
        // records::patientFromRow writes. With a differing name the fallback would be an empty
        // string, and leaving the field out would wipe the stored text.
        auto field = [&](const QString& key, int maxLength, bool trim) {
            return body.optionalString(key, current.value(key).toString(), maxLength, trim);
        };
        const QString firstName = field(QStringLiteral("firstName"), 100, true);
        const QString lastName = field(QStringLiteral("lastName"), 100, true);
        const QString gender = field(QStringLiteral("gender"), 32, true);
        const QString birthDate = field(QStringLiteral("birthDate"), 64, true);
        // Notes are not trimmed, so white space the user typed at either end stays.
        const QString notes = field(QStringLiteral("notes"), BodyReader::kAnyLength, false);
        const bool shared =
            body.optionalBool(QStringLiteral("isShared")).value_or(current.value(QStringLiteral("isShared")).toBool());
        if (!body.ok())
            return body.error();
        if (externalIdTaken(db, externalId, id))
            return externalIdExists();
        // The creator and creation time are left alone. An update also counts as activity, so
        // last_activity_at moves together with updated_at, even when no field has changed.
        db.run(QStringLiteral("UPDATE patients SET external_id = :x, first_name = :f, last_name = :l, gender = :g,"
                              " birth_date = :b, notes = :n, is_shared = :sh, updated_at = :t, last_activity_at = :t"
                              " WHERE id = :id"),
               {{QStringLiteral(":x"), externalId},
                {QStringLiteral(":f"), firstName},
                {QStringLiteral(":l"), lastName},
                {QStringLiteral(":g"), gender},
                {QStringLiteral(":b"), birthDate},
                {QStringLiteral(":n"), notes},
                {QStringLiteral(":sh"), shared ? 1 : 0},
                {QStringLiteral(":t"), ServerDatabase::now()},
                {QStringLiteral(":id"), id}});
        return ApiResponse::ok(patientObject(db, id));
    });

    RouteOptions remove;
    router.add(QStringLiteral("DELETE"), QStringLiteral("api/v1/patients/{id}"), remove, [&db](const ApiRequest& request) {
        const qint64 id = request.idParam();
        if (!records::patientVisible(db, request.user(), id))
            return errors::patientNotFound();
        // The time is passed in, so the cascade does not have to take its own.
        records::deletePatientCascade(db, id, ServerDatabase::now());
        // Built from the id alone; the row is not read back after the deletion.
        return ApiResponse::ok(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("deleted"), true}});
    });
}

}  // namespace quorserver
