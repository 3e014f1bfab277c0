/*
 * Keeps each user's bookmarks of exams: create, a paged list, a check for one exam, edit and
 * removal. A favourite is live while is_deleted is 0; create, check and removal find it by user
 * and exam through liveFavoriteOf(), so a repeated create is refused, and removal only flags the
 * row. Whether the exam is open to the user comes from the records helpers, as a lookup for one
 * exam and as an SQL condition for the list. Favourites in answers are built by favoriteFromRow(),
 * which depends on the column order in kFavoriteColumns.
 */
#include "quor_server/FavoriteApi.h"

#include "quor_server/ApiRouter.h"
#include "quor_server/BodyReader.h"
#include "quor_server/Pagination.h"
#include "quor_server/RecordAccess.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerDatabase.h"

#include <limits>

namespace quorserver {

namespace {

// Goes after the word SELECT and carries its own FROM and joins, so a caller adds only WHERE and
// what follows, using the aliases f, e and p. The columns are read by position: patient_id is the
// third and so value(2). A column added or moved here needs the same change in favoriteFromRow().
const char* const kFavoriteColumns =
    "f.id, f.exam_id, e.patient_id, f.user_id, f.title, f.description, f.is_deleted, f.created_at, f.updated_at"
    " FROM favorites f JOIN exams e ON e.id = f.exam_id JOIN patients p ON p.id = e.patient_id";

// The query must come from kFavoriteColumns and already stand on a row, that is, next() has
// returned true.
QJsonObject favoriteFromRow(const QSqlQuery& row)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), row.value(0).toLongLong());
    // A constant, not a column: create accepts no other type, and the table stores just the exam's
    // id.
    o.insert(QStringLiteral("resourceType"), QStringLiteral("exam"));
    o.insert(QStringLiteral("resourceId"), row.value(1).toLongLong());
    o.insert(QStringLiteral("patientId"), row.value(2).toLongLong());
    o.insert(QStringLiteral("userId"), row.value(3).toLongLong());
    o.insert(QStringLiteral("title"), row.value(4).toString());
    o.insert(QStringLiteral("description"), row.value(5).toString());
    o.insert(QStringLiteral("isDeleted"), row.value(6).toInt() != 0);
    o.insert(QStringLiteral("createdAt"), row.value(7).toString());
    o.insert(QStringLiteral("updatedAt"), row.value(8).toString());
    return o;
}

QJsonObject favoriteObject(ServerDatabase& db, qint64 id)
{
    // Filters neither by user nor by is_deleted; the callers have settled whose favourite it is
    // before they ask by id.
    QSqlQuery row = db.run(QStringLiteral("SELECT ") + QString::fromLatin1(kFavoriteColumns) +
                               QStringLiteral(" WHERE f.id = :id"),
                           {{QStringLiteral(":id"), id}});
    // The joins are inner ones, so a favourite whose exam or patient row is missing gives an empty
    // object, just as an unknown id does.
    return row.next() ? favoriteFromRow(row) : QJsonObject();
}

// The user's live favourite of an exam, or 0.
qint64 liveFavoriteOf(ServerDatabase& db, qint64 userId, qint64 examId)
{
    // A removed favourite keeps its row, so the flag has to be tested here; without it, an exam
    // once removed from the favourites could not be added again.
    const QVariant id = db.scalar(QStringLiteral("SELECT id FROM favorites WHERE user_id = :u AND exam_id = :e"
                                                 " AND is_deleted = 0"),
                                  {{QStringLiteral(":u"), userId}, {QStringLiteral(":e"), examId}});
    return id.isValid() ? id.toLongLong() : 0;
}

ApiResponse favoriteExists()
{
    return ApiResponse::error(409, QStringLiteral("FAVORITE_EXISTS"), QStringLiteral("Favorite already exists"),
                              QStringLiteral("该检查已收藏"));
}

}  // namespace

void registerFavoriteRoutes(ApiRouter& router, ServerContext& context)
{
    ServerDatabase& db = context.db;

    RouteOptions create;
    create.body = BodyKind::Json;
    create.acceptsOperationId = true;
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/favorites"), create, [&db](const ApiRequest& request) {
        BodyReader body(request.json);
        const QString resourceType = body.requiredString(QStringLiteral("resourceType"), 32, true);
        const qint64 examId = body.requiredInteger(QStringLiteral("resourceId"), 1, std::numeric_limits<qint64>::max());
        const QString title = body.optionalString(QStringLiteral("title"), QString(), 200);
        const QString description = body.optionalString(QStringLiteral("description"), QString(), BodyReader::kAnyLength);
        // The fields are read first and tested together; none of the values is used until this
        // passes.
        if (!body.ok())
            return body.error();
        if (resourceType != QLatin1String("exam"))
            return errors::badRequest(QStringLiteral("Field 'resourceType' must be \"exam\""));
        // Visibility is settled before the duplicate test, so an exam the user cannot open answers
        // not found even if a live favourite of it still exists.
        if (records::visibleExamPatient(db, request.user(), examId) == 0)
            return errors::examNotFound();
        if (liveFavoriteOf(db, request.user().id, examId) != 0)
            return favoriteExists();
        const QString now = ServerDatabase::now();
        // The single :t value fills both times, so created_at equals updated_at until the first
        // edit. The column is_deleted is not named and takes the table's default.
        const qint64 id = db.insert(QStringLiteral("INSERT INTO favorites (user_id, exam_id, title, description,"
                                                   " created_at, updated_at) VALUES (:u, :e, :ti, :d, :t, :t)"),
                                    {{QStringLiteral(":u"), request.user().id},
                                     {QStringLiteral(":e"), examId},
                                     {QStringLiteral(":ti"), title},
                                     {QStringLiteral(":d"), description},
                                     {QStringLiteral(":t"), now}});
        return ApiResponse::created(favoriteObject(db, id));
    });

    RouteOptions read;
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/favorites"), read, [&db](const ApiRequest& request) {
        ApiResponse error;
        const auto page = PageRequest::fromQuery(request.query, &error);
        if (!page)
            return error;
        // The filter is optional, and blank counts as absent. With one type in existence, "exam"
        // and no filter give the same list; any other value is refused rather than answered with
        // an empty one.
        const QString resourceType = request.queryValue(QStringLiteral("resourceType")).trimmed();
        if (!resourceType.isEmpty() && resourceType != QLatin1String("exam"))
            return errors::badRequest(QStringLiteral("Query 'resourceType' must be \"exam\""));
        const AuthUser& user = request.user();
        // Only favourites whose exam the user can still open are listed.
        const QString where = QStringLiteral(" WHERE f.user_id = :u AND f.is_deleted = 0 AND e.is_deleted = 0"
                                             " AND p.is_deleted = 0 AND ") +
            records::patientVisibleCondition(user);
        // One map serves both queries below, which share the same condition and so the same :u and
        // :viewer.
        QVariantMap values{{QStringLiteral(":u"), user.id}, {QStringLiteral(":viewer"), records::viewerValue(user)}};
        // Repeats the joins of kFavoriteColumns because the condition names e and p; if the two
        // drifted apart, the total would no longer fit the listed items.
        const qint64 total =
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM favorites f JOIN exams e ON e.id = f.exam_id"
                                     " JOIN patients p ON p.id = e.patient_id") + where,
                      values)
                .toLongLong();
        // Added only after the count has run, as its SQL has no such placeholders.
        values.insert(QStringLiteral(":limit"), page->limit);
        values.insert(QStringLiteral(":offset"), page->offset());
        QSqlQuery rows = db.run(QStringLiteral("SELECT ") + QString::fromLatin1(kFavoriteColumns) + where +
                                    QStringLiteral(" ORDER BY f.id LIMIT :limit OFFSET :offset"),
                                values);
        QJsonArray items;
        while (rows.next())
            items.append(favoriteFromRow(rows));
        return ApiResponse::ok(pageData(items, *page, total));
    });

    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/favorites/check/exam/{id}"), read,
               [&db](const ApiRequest& request) {
                   const qint64 examId = request.idParam();
                   // An exam the user cannot open is answered as not bookmarked instead of not
                   // found, even if a live favourite of it remains. Removal treats the same case
                   // as not found.
                   const qint64 favorite =
                       records::visibleExamPatient(db, request.user(), examId) == 0
                       ? 0
                       : liveFavoriteOf(db, request.user().id, examId);
                   QJsonObject data;
                   data.insert(QStringLiteral("examId"), examId);
                   data.insert(QStringLiteral("isFavorited"), favorite != 0);
                   // The key is present in both cases: the favourite's id, or an explicit null
                   // when there is none.
                   data.insert(QStringLiteral("favoriteId"),
                               favorite != 0 ? QJsonValue(favorite) : QJsonValue(QJsonValue::Null));
                   return ApiResponse::ok(data);
               });

    RouteOptions update;
    update.body = BodyKind::Json;
    router.add(QStringLiteral("PUT"), QStringLiteral("api/v1/favorites/{id}"), update, [&db](const ApiRequest& request) {
        const qint64 id = request.idParam();
        // The owner is part of the condition, so another user's favourite answers not found like a
        // missing or removed one. The title is fetched because it is the default for the new one.
        QSqlQuery row = db.run(QStringLiteral("SELECT title FROM favorites WHERE id = :id AND user_id = :u"
                                              " AND is_deleted = 0"),
                               {{QStringLiteral(":id"), id}, {QStringLiteral(":u"), request.user().id}});
        if (!row.next())
            return errors::favoriteNotFound();
        BodyReader body(request.json);
        const QString description = body.requiredString(QStringLiteral("description"), BodyReader::kAnyLength);
        // A body without a title keeps the stored one: with "Knee" stored and only a description
        // sent, the update writes "Knee" back. The description, in contrast, has to be sent each
        // time.
        const QString title = body.optionalString(QStringLiteral("title"), row.value(0).toString(), 200);
        if (!body.ok())
            return body.error();
        // The id alone is enough here, since the query above has matched it to this user.
        db.run(QStringLiteral("UPDATE favorites SET title = :ti, description = :d, updated_at = :t WHERE id = :id"),
               {{QStringLiteral(":ti"), title},
                {QStringLiteral(":d"), description},
                {QStringLiteral(":t"), ServerDatabase::now()},
                {QStringLiteral(":id"), id}});
        return ApiResponse::ok(favoriteObject(db, id));
    });

    // Removing by exam is idempotent: an exam that the user has not (or no
    // longer) bookmarked answers success with "removed" false, so that a
    // retried removal converges. An exam the user cannot open (gone, or
    // never there) is not found; its favourites went with it.
    RouteOptions remove;
    router.add(QStringLiteral("DELETE"), QStringLiteral("api/v1/favorites/resource/exam/{id}"), remove,
               [&db](const ApiRequest& request) {
                   const qint64 examId = request.idParam();
                   if (records::visibleExamPatient(db, request.user(), examId) == 0)
                       return errors::examNotFound();
                   const qint64 favorite = liveFavoriteOf(db, request.user().id, examId);
                   // Only a live favourite is written, so a repeated removal leaves updated_at at
                   // the time of the first.
                   if (favorite != 0) {
                       db.run(QStringLiteral("UPDATE favorites SET is_deleted = 1, updated_at = :t WHERE id = :id"),
                              {{QStringLiteral(":t"), ServerDatabase::now()}, {QStringLiteral(":id"), favorite}});
                   }
                   QJsonObject data;
                   data.insert(QStringLiteral("examId"), examId);
                   // The id was found before the update, so non-zero means that this very request
                   // removed the favourite.
                   data.insert(QStringLiteral("removed"), favorite != 0);
                   return ApiResponse::ok(data);
               });
}

}  // namespace quorserver
