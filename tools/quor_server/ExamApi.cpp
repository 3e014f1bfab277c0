/*
 * Adds the exam routes: list and create below a patient, the ids of all exams the user may see,
 * and read, update and delete of one exam. Handlers that name a patient or an exam check first
 * that the signed-in user can see it and answer not found otherwise. They then work on the shared
 * database and leave the JSON of an exam to the records helpers. Create, update and delete also
 * touch the patient, with the timestamp used for the exam.
 */
#include "quor_server/ExamApi.h"

#include "quor_server/ApiRouter.h"
#include "quor_server/BodyReader.h"
#include "quor_server/Pagination.h"
#include "quor_server/RecordAccess.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerDatabase.h"

namespace quorserver {

namespace {

// The body fields that create and update share. An empty examDate is passed on as it is, because
// the two callers replace it differently.
struct ExamFields
{
    QString device;
    QString diagnosis;
    QString examDate;
};

// Returns false with *error set to the reader's answer when a field is not accepted; the fields
// may then be partly filled and must not be used.
bool readExamFields(const QJsonObject& json, ExamFields* fields, ApiResponse* error)
{
    BodyReader body(json);
    fields->device = body.requiredString(QStringLiteral("device"), 200, true);
    fields->diagnosis = body.requiredString(QStringLiteral("diagnosis"), BodyReader::kAnyLength);
    fields->examDate = body.requiredString(QStringLiteral("examDate"), 64, true);
    // The reader keeps the outcome of the three reads above, so one test covers them all.
    if (!body.ok()) {
        *error = body.error();
        return false;
    }
    return true;
}

}  // namespace

void registerExamRoutes(ApiRouter& router, ServerContext& context)
{
    ServerDatabase& db = context.db;

    RouteOptions read;
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/patients/{id}/exams"), read,
               [&db](const ApiRequest& request) {
                   const qint64 patientId = request.idParam();
                   // Comes before the paging is read, so a patient the user cannot see answers not
                   // found even when the page parameters are bad as well.
                   if (!records::patientVisible(db, request.user(), patientId))
                       return errors::patientNotFound();
                   ApiResponse error;
                   const auto page = PageRequest::fromQuery(request.query, &error);
                   if (!page)
                       return error;
                   // Counts the whole list, not the page, so its filter must stay the same as that
                   // of the query below. With 45 live exams and a limit of 20, total is 45 while
                   // items holds at most 20.
                   const qint64 total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM exams WHERE patient_id = :p"
                                                                 " AND is_deleted = 0"),
                                                  {{QStringLiteral(":p"), patientId}})
                                            .toLongLong();
                   // kExamColumns has to bring its own FROM clause with the alias e, since only
                   // the WHERE part is added here. The order by unique id, highest first, is
                   // fixed, so the pages of an unchanged list neither repeat nor skip an exam.
                   KeptRows rows = db.read(QStringLiteral("SELECT ") + QString::fromLatin1(records::kExamColumns) +
                                               QStringLiteral(" WHERE e.patient_id = :p AND e.is_deleted = 0"
                                                              " ORDER BY e.id DESC LIMIT :limit OFFSET :offset"),
                                           {{QStringLiteral(":p"), patientId},
                                            {QStringLiteral(":limit"), page->limit},
                                            {QStringLiteral(":offset"), page->offset()}});
                   QJsonArray items;
                   while (rows.next())
                       items.append(records::examFromRow(rows.query()));
                   return ApiResponse::ok(pageData(items, *page, total));
               });

    RouteOptions create;
    create.body = BodyKind::Json;
    create.acceptsOperationId = true;
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/patients/{id}/exams"), create,
               [&db](const ApiRequest& request) {
                   const qint64 patientId = request.idParam();
                   if (!records::patientVisible(db, request.user(), patientId))
                       return errors::patientNotFound();
                   ExamFields fields;
                   ApiResponse error;
                   if (!readExamFields(request.json, &fields, &error))
                       return error;
                   // Taken once, so that created_at, updated_at, a defaulted exam_date and the
                   // patient's touch carry the identical value.
                   const QString now = ServerDatabase::now();
                   const qint64 id = db.insert(
                       QStringLiteral("INSERT INTO exams (patient_id, device, diagnosis, exam_date, created_by_id,"
                                      " created_at, updated_at) VALUES (:p, :d, :g, :x, :u, :t, :t)"),
                       {{QStringLiteral(":p"), patientId},
                        {QStringLiteral(":d"), fields.device},
                        {QStringLiteral(":g"), fields.diagnosis},
                        {QStringLiteral(":x"), fields.examDate.isEmpty() ? now : fields.examDate},
                        {QStringLiteral(":u"), request.user().id},
                        {QStringLiteral(":t"), now}});
                   records::touchPatient(db, patientId, now);
                   // Built from the new id, so the answer shows the stored exam, with the
                   // defaulted date, rather than the request's fields.
                   return ApiResponse::created(records::examDetail(db, id));
               });

    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/exams/ids"), read, [&db](const ApiRequest& request) {
        const AuthUser& user = request.user();
        // No single patient is named here, so visibility becomes part of the SQL: the condition is
        // appended after the join and :viewer supplies its value. The patient's own flag is tested
        // too, which leaves out exams still live under a deleted patient.
        KeptRows rows = db.read(QStringLiteral("SELECT e.id FROM exams e JOIN patients p ON p.id = e.patient_id"
                                               " WHERE e.is_deleted = 0 AND p.is_deleted = 0 AND ") +
                                    records::patientVisibleCondition(user) + QStringLiteral(" ORDER BY e.id"),
                                {{QStringLiteral(":viewer"), records::viewerValue(user)}});
        QJsonArray ids;
        while (rows.next())
            ids.append(rows.value(0).toLongLong());
        return ApiResponse::ok(QJsonObject{{QStringLiteral("ids"), ids}});
    });

    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/exams/{id}"), read, [&db](const ApiRequest& request) {
        const qint64 id = request.idParam();
        // 0 means no exam that this user can see, so a hidden exam and one that does not exist get
        // the same answer.
        if (records::visibleExamPatient(db, request.user(), id) == 0)
            return errors::examNotFound();
        return ApiResponse::ok(records::examDetail(db, id));
    });

    RouteOptions update;
    update.body = BodyKind::Json;
    router.add(QStringLiteral("PUT"), QStringLiteral("api/v1/exams/{id}"), update, [&db](const ApiRequest& request) {
        const qint64 id = request.idParam();
        // Serves twice: 0 refuses the request, and any other value is the patient to touch after
        // the write.
        const qint64 patientId = records::visibleExamPatient(db, request.user(), id);
        if (patientId == 0)
            return errors::examNotFound();
        ExamFields fields;
        ApiResponse error;
        if (!readExamFields(request.json, &fields, &error))
            return error;
        const QString now = ServerDatabase::now();
        // All three fields are replaced on each update. An empty date falls back to the exam's
        // creation time, not to the time of this update, so an exam created without a date and
        // later updated without one keeps the date it first got.
        db.run(QStringLiteral("UPDATE exams SET device = :d, diagnosis = :g, exam_date = :x, updated_at = :t"
                              " WHERE id = :id"),
               {{QStringLiteral(":d"), fields.device},
                {QStringLiteral(":g"), fields.diagnosis},
                {QStringLiteral(":x"), fields.examDate.isEmpty()
                                           ? records::examObject(db, id).value(QStringLiteral("createdAt")).toString()
                                           : fields.examDate},
                {QStringLiteral(":t"), now},
                {QStringLiteral(":id"), id}});
        records::touchPatient(db, patientId, now);
        return ApiResponse::ok(records::examDetail(db, id));
    });

    RouteOptions remove;
    router.add(QStringLiteral("DELETE"), QStringLiteral("api/v1/exams/{id}"), remove, [&db](const ApiRequest& request) {
        const qint64 id = request.idParam();
        // Looked up before the cascade, because a deleted exam can no longer be relied on to lead
        // to its patient.
        const qint64 patientId = records::visibleExamPatient(db, request.user(), id);
        if (patientId == 0)
            return errors::examNotFound();
        const QString now = ServerDatabase::now();
        records::deleteExamCascade(db, id, now);
        records::touchPatient(db, patientId, now);
        return ApiResponse::ok(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("deleted"), true}});
    });
}

}  // namespace quorserver
