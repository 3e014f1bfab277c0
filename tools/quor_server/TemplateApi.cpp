/*
 * Lets signed-in users list, create, change and delete their own diagnosis templates. Requests are
 * tied to the caller through created_by, and a template of someone else is answered as not found.
 * Deleting only marks the row; the list, the check for a used code and later changes pass over
 * marked rows. Creating and changing share the reading of the body and the code check, then read
 * the row back for the answer. The list puts its SQL together from fixed pieces and binds what the
 * caller sent as values.
 */
#include "quor_server/TemplateApi.h"

#include "quor_server/ApiRouter.h"
#include "quor_server/BodyReader.h"
#include "quor_server/Pagination.h"
#include "quor_server/RecordAccess.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerDatabase.h"

#include <QHash>

#include <limits>

namespace quorserver {

namespace {

// Columns and FROM clause in one, so a query adds only its conditions, order and limit.
// templateFromRow reads the columns by position: add a new one at the end, just before FROM, or
// the indexes there shift. The conditions and sort columns of the list rely on the alias t.
const char* const kTemplateColumns =
    "t.id, t.created_by, t.diagnostic_type, t.diag_code, t.description, t.is_deleted, t.created_at, t.updated_at"
    " FROM templates t";

// Turns the current row of a kTemplateColumns query into the client's field names, which differ
// from the columns in places: description travels as "diagnosistemp". The query must already stand
// on a row, so call next() first.
QJsonObject templateFromRow(const QSqlQuery& row)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), row.value(0).toLongLong());
    o.insert(QStringLiteral("createdBy"), row.value(1).toLongLong());
    o.insert(QStringLiteral("diagnosticType"), row.value(2).toString());
    o.insert(QStringLiteral("diagCode"), row.value(3).toString());
    o.insert(QStringLiteral("diagnosistemp"), row.value(4).toString());
    o.insert(QStringLiteral("isDeleted"), row.value(5).toInt() != 0);
    o.insert(QStringLiteral("createdAt"), row.value(6).toString());
    o.insert(QStringLiteral("updatedAt"), row.value(7).toString());
    return o;
}

// Looks a template up by id alone, without regard to owner or deletion, so the caller must have
// settled both. POST passes the id it has just inserted and PUT one it has checked. An id without
// a row gives an empty object.
QJsonObject templateObject(ServerDatabase& db, qint64 id)
{
    QSqlQuery row = db.run(QStringLiteral("SELECT ") + QString::fromLatin1(kTemplateColumns) +
                               QStringLiteral(" WHERE t.id = :id"),
                           {{QStringLiteral(":id"), id}});
    return row.next() ? templateFromRow(row) : QJsonObject();
}

ApiResponse codeExists()
{
    return ApiResponse::error(409, QStringLiteral("DIAGNOSTIC_CODE_EXISTS"),
                              QStringLiteral("Diagnostic code already exists"), QStringLiteral("诊断代码已存在"));
}

// A blank code is no code: any number of templates may go without one.
bool codeTaken(ServerDatabase& db, qint64 owner, const QString& code, qint64 exceptId)
{
    if (code.isEmpty())
        return false;
    // No matching row gives an invalid value, so isValid() means that another template has the
    // code. Only live templates of the same owner count: two users may use the same code, and
    // deleting a template frees its code. exceptId keeps a template from clashing with itself when
    // it is saved with its code unchanged.
    return db.scalar(QStringLiteral("SELECT 1 FROM templates WHERE created_by = :u AND diag_code = :c"
                                    " AND is_deleted = 0 AND id != :id"),
                     {{QStringLiteral(":u"), owner}, {QStringLiteral(":c"), code}, {QStringLiteral(":id"), exceptId}})
        .isValid();
}

// The fields that an owner can set; the id, owner and timestamps come from the server.
struct TemplateFields
{
    QString type;
    QString code;
    QString description;
};

// Returns true with the fields filled, or false with the refusal in error; the fields are not to
// be used then. The reads run through first, and body.ok() is asked once for them together.
bool readFields(const QJsonObject& json, TemplateFields* fields, ApiResponse* error)
{
    // Stored values play no part here, so a PUT replaces all three fields: a body without diagCode
    // clears the code, and one without either of the others is refused.
    BodyReader body(json);
    fields->type = body.requiredString(QStringLiteral("diagnosticType"), BodyReader::kAnyLength, true);
    // The code may be blank, and as long as the editor lets it be (the
    // request's own limit bounds it).
    fields->code = body.optionalString(QStringLiteral("diagCode"), QString(), BodyReader::kAnyLength, true);
    fields->description = body.requiredString(QStringLiteral("diagnosistemp"), BodyReader::kAnyLength);
    if (!body.ok()) {
        *error = body.error();
        return false;
    }
    return true;
}

// Sort keys of the list, in the client's and in the column spelling.
QString orderColumn(const QString& orderBy)
{
    // A column name cannot be bound like a value, so the list puts it into the SQL text itself.
    // Only the columns of this table can get there; what the client sent is used for the lookup
    // alone.
    static const QHash<QString, QString> columns = {
        {QStringLiteral("id"), QStringLiteral("t.id")},
        {QStringLiteral("diagnosticType"), QStringLiteral("t.diagnostic_type")},
        {QStringLiteral("type"), QStringLiteral("t.diagnostic_type")},
        {QStringLiteral("diagCode"), QStringLiteral("t.diag_code")},
        {QStringLiteral("code"), QStringLiteral("t.diag_code")},
        {QStringLiteral("diagnosistemp"), QStringLiteral("t.description")},
        {QStringLiteral("description"), QStringLiteral("t.description")},
        {QStringLiteral("createdAt"), QStringLiteral("t.created_at")},
        {QStringLiteral("created_at"), QStringLiteral("t.created_at")},
        {QStringLiteral("updatedAt"), QStringLiteral("t.updated_at")},
        {QStringLiteral("updated_at"), QStringLiteral("t.updated_at")},
    };
    // An unknown name gives an empty string, which the list answers as a bad request. The lookup
    // is case-sensitive: "createdAt" is found, "createdat" is not.
    return columns.value(orderBy);
}

}  // namespace

void registerTemplateRoutes(ApiRouter& router, ServerContext& context)
{
    ServerDatabase& db = context.db;

    RouteOptions read;
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/templates"), read, [&db](const ApiRequest& request) {
        ApiResponse error;
        // Gives nothing when the paging values are refused; the answer is then in error.
        const auto page = PageRequest::fromQuery(request.query, &error);
        if (!page)
            return error;
        // Stays in force when orderBy is missing; a sortOrder sent alone is checked but has no
        // effect.
        QString order = QStringLiteral("t.id ASC");
        const QString orderBy = request.queryValue(QStringLiteral("orderBy")).trimmed();
        const QString direction = request.queryValue(QStringLiteral("sortOrder")).trimmed().toLower();
        if (!direction.isEmpty() && direction != QLatin1String("asc") && direction != QLatin1String("desc"))
            return errors::badRequest(QStringLiteral("Query 'sortOrder' must be \"asc\" or \"desc\""));
        if (!orderBy.isEmpty()) {
            const QString column = orderColumn(orderBy);
            if (column.isEmpty())
                return errors::badRequest(QStringLiteral("Query 'orderBy' names no sortable field"));
            // A named field sorts descending unless "asc" is asked for. The id follows so that
            // rows with equal values keep a fixed order and do not move between pages. With
            // orderBy "code" and sortOrder "asc" this gives "t.diag_code ASC, t.id ASC".
            order = column + (direction == QLatin1String("asc") ? QStringLiteral(" ASC") : QStringLiteral(" DESC")) +
                QStringLiteral(", t.id ASC");
        }
        // Shared by the count and the page query, so the total covers just the rows that can be
        // paged through.
        QString where = QStringLiteral(" WHERE t.created_by = :u AND t.is_deleted = 0");
        QVariantMap values{{QStringLiteral(":u"), request.user().id}};
        const QString keyword = request.queryValue(QStringLiteral("keyword")).trimmed();
        // One bound pattern serves the three columns, and a match in one of them is enough. ESCAPE
        // makes the back slash the sign that a following % or _ is meant literally.
        if (!keyword.isEmpty()) {
            where += QStringLiteral(" AND (t.diagnostic_type LIKE :k ESCAPE '\\' OR t.diag_code LIKE :k ESCAPE '\\'"
                                    " OR t.description LIKE :k ESCAPE '\\')");
            values.insert(QStringLiteral(":k"), records::likePattern(keyword));
        }
        const qint64 total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM templates t") + where, values).toLongLong();
        // Bound only now because the count above has no such placeholders.
        values.insert(QStringLiteral(":limit"), page->limit);
        values.insert(QStringLiteral(":offset"), page->offset());
        QSqlQuery rows = db.run(QStringLiteral("SELECT ") + QString::fromLatin1(kTemplateColumns) + where +
                                    QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT :limit OFFSET :offset"),
                                values);
        QJsonArray items;
        while (rows.next())
            items.append(templateFromRow(rows));
        return ApiResponse::ok(pageData(items, *page, total));
    });

    RouteOptions write;
    write.body = BodyKind::Json;
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/templates"), write, [&db](const ApiRequest& request) {
        TemplateFields fields;
        ApiResponse error;
        if (!readFields(request.json, &fields, &error))
            return error;
        const qint64 owner = request.user().id;
        // A new template has no id yet, so 0 is passed as the one to leave out.
        if (codeTaken(db, owner, fields.code, 0))
            return codeExists();
        // Bound once as :t for both columns, so a new template starts with equal creation and
        // change times.
        const QString now = ServerDatabase::now();
        const qint64 id = db.insert(QStringLiteral("INSERT INTO templates (created_by, diagnostic_type, diag_code,"
                                                   " description, created_at, updated_at)"
                                                   " VALUES (:u, :ty, :c, :d, :t, :t)"),
                                    {{QStringLiteral(":u"), owner},
                                     {QStringLiteral(":ty"), fields.type},
                                     {QStringLiteral(":c"), fields.code},
                                     {QStringLiteral(":d"), fields.description},
                                     {QStringLiteral(":t"), now}});
        return ApiResponse::created(templateObject(db, id));
    });

    router.add(QStringLiteral("PUT"), QStringLiteral("api/v1/templates/{id}"), write, [&db](const ApiRequest& request) {
        const qint64 id = request.idParam();
        const qint64 owner = request.user().id;
        // Comes before the body is read: an unknown id, a deleted template and one of another user
        // get the same answer, whatever was sent.
        if (!db.scalar(QStringLiteral("SELECT 1 FROM templates WHERE id = :id AND created_by = :u AND is_deleted = 0"),
                       {{QStringLiteral(":id"), id}, {QStringLiteral(":u"), owner}})
                 .isValid())
            return errors::templateNotFound();
        TemplateFields fields;
        ApiResponse error;
        if (!readFields(request.json, &fields, &error))
            return error;
        if (codeTaken(db, owner, fields.code, id))
            return codeExists();
        // The condition needs only the id because the check above has tied it to the caller and to
        // a live template. The owner and created_at stay as they were.
        db.run(QStringLiteral("UPDATE templates SET diagnostic_type = :ty, diag_code = :c, description = :d,"
                              " updated_at = :t WHERE id = :id"),
               {{QStringLiteral(":ty"), fields.type},
                {QStringLiteral(":c"), fields.code},
                {QStringLiteral(":d"), fields.description},
                {QStringLiteral(":t"), ServerDatabase::now()},
                {QStringLiteral(":id"), id}});
        return ApiResponse::ok(templateObject(db, id));
    });

    RouteOptions remove;
    router.add(QStringLiteral("DELETE"), QStringLiteral("api/v1/templates/{id}"), remove, [&db](const ApiRequest& request) {
        const qint64 id = request.idParam();
        // Owner and deletion state are tested in the UPDATE itself, so no separate lookup is
        // needed.
        QSqlQuery changed = db.run(QStringLiteral("UPDATE templates SET is_deleted = 1, updated_at = :t"
                                                  " WHERE id = :id AND created_by = :u AND is_deleted = 0"),
                                   {{QStringLiteral(":t"), ServerDatabase::now()},
                                    {QStringLiteral(":id"), id},
                                    {QStringLiteral(":u"), request.user().id}});
        // No changed row means there was no live template of the caller with this id. Deleting the
        // same template twice therefore succeeds once and is then answered as not found.
        if (changed.numRowsAffected() < 1)
            return errors::templateNotFound();
        return ApiResponse::ok(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("deleted"), true}});
    });
}

}  // namespace quorserver
