/*
 * Maps patient, exam and media rows to JSON and holds the visibility and deletion rules that go
 * with them. The column constants and the row readers work by position: a query starts with one of
 * the constants, adds its WHERE clause, and hands the row to the matching reader. Visibility is a
 * piece of SQL plus the bound value ":viewer", which the lookups add to their own conditions.
 * Deletion marks rows instead of removing them, from the patient down to exams, media and
 * favourites. No function here opens a transaction, so the changes of a cascade hold together only
 * inside one that the caller has begun.
 */
#include "quor_server/RecordAccess.h"

#include "quor_server/ServerDatabase.h"

#include <QVariant>

namespace quorserver::records {

// The order is a contract with patientFromRow, which reads columns 0 to 13 by number. A column
// added in the middle shifts every later index, so a new one belongs at the end of the list,
// before FROM.
const char* const kPatientColumns =
    "p.id, p.external_id, p.first_name, p.last_name, p.gender, p.birth_date, p.notes, p.created_by,"
    " p.created_by_id, p.is_shared, p.is_deleted, p.created_at, p.updated_at, p.last_activity_at"
    " FROM patients p";

const char* const kExamColumns =
    "e.id, e.patient_id, e.device, e.diagnosis, e.exam_date, e.created_by_id, e.is_deleted, e.created_at,"
    " e.updated_at FROM exams e";

// Read by number in mediaFromRow, where 23 is the path of the file itself and 24 the path of the
// render source. The inner join drops a media row that has no file row; the left join keeps one
// without a render source and leaves column 24 NULL.
const char* const kMediaColumns =
    "m.id, m.exam_id, m.file_id, m.media_type, m.sequence_number, m.name, m.direction, m.oculus, m.description,"
    " m.image_mode, m.source_type, m.capture_orientation, m.degree, m.tbut_rectime, m.tbut_duration,"
    " m.is_meibo_result, m.parent_media_id, m.estimated_dropout_percent, m.render_source_file_id,"
    " m.result_render_version, m.is_deleted, m.created_at, m.updated_at, f.relative_path, rf.relative_path"
    " FROM media m JOIN files f ON f.id = m.file_id LEFT JOIN files rf ON rf.id = m.render_source_file_id";

// Callers append the result after "AND", so it must stay a single complete condition for either
// kind of user.
QString patientVisibleCondition(const AuthUser& user)
{
    // Always true, so the same query text can be built for an administrator without leaving a
    // dangling "AND".
    if (user.isAdmin())
        return QStringLiteral("1 = 1");
    // The parentheses matter: AND binds tighter than OR, so without them "id = 5 AND is_deleted =
    // 0 AND created_by_id = 7 OR is_shared = 1" would match every shared patient, whatever its id
    // and even if deleted.
    return QStringLiteral("(p.created_by_id = :viewer OR p.is_shared = 1)");
}

// Goes with patientVisibleCondition. The administrator's condition does not use ":viewer", so the
// 0 given there selects nothing and is only a filler.
qint64 viewerValue(const AuthUser& user)
{
    return user.isAdmin() ? 0 : user.id;
}

QJsonObject patientFromRow(const QSqlQuery& row)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), row.value(0).toLongLong());
    o.insert(QStringLiteral("externalId"), row.value(1).toString());
    o.insert(QStringLiteral("firstName"), row.value(2).toString());
    o.insert(QStringLiteral("lastName"), row.value(3).toString());
    o.insert(QStringLiteral("gender"), row.value(4).toString());
    o.insert(QStringLiteral("birthDate"), row.value(5).toString());
    o.insert(QStringLiteral("notes"), row.value(6).toString());
    o.insert(QStringLiteral("createdBy"), row.value(7).toString());
    o.insert(QStringLiteral("createdById"), row.value(8).toLongLong());
    o.insert(QStringLiteral("isShared"), row.value(9).toInt() != 0);
    o.insert(QStringLiteral("isDeleted"), row.value(10).toInt() != 0);
    o.insert(QStringLiteral("createdAt"), row.value(11).toString());
    o.insert(QStringLiteral("updatedAt"), row.value(12).toString());
    o.insert(QStringLiteral("lastActivityAt"), row.value(13).toString());
    return o;
}

QJsonObject examFromRow(const QSqlQuery& row)
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), row.value(0).toLongLong());
    o.insert(QStringLiteral("patientId"), row.value(1).toLongLong());
    o.insert(QStringLiteral("device"), row.value(2).toString());
    o.insert(QStringLiteral("diagnosis"), row.value(3).toString());
    o.insert(QStringLiteral("examDate"), row.value(4).toString());
    o.insert(QStringLiteral("createdById"), row.value(5).toLongLong());
    o.insert(QStringLiteral("isDeleted"), row.value(6).toInt() != 0);
    o.insert(QStringLiteral("createdAt"), row.value(7).toString());
    o.insert(QStringLiteral("updatedAt"), row.value(8).toString());
    return o;
}

// Expects a row selected with kMediaColumns. NULL numbers read with toLongLong become 0, so a
// media item without a parent has parentMediaId 0.
QJsonObject mediaFromRow(const QSqlQuery& row)
{
    // Keeps "no value" apart from a real zero: an estimated dropout of 0 percent stays 0, while a
    // NULL column becomes JSON null.
    auto nullableInt = [&](int column) {
        const QVariant v = row.value(column);
        return v.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(v.toLongLong());
    };
    QJsonObject o;
    o.insert(QStringLiteral("id"), row.value(0).toLongLong());
    o.insert(QStringLiteral("examId"), row.value(1).toLongLong());
    o.insert(QStringLiteral("fileId"), row.value(2).toLongLong());
    o.insert(QStringLiteral("mediaType"), row.value(3).toString());
    o.insert(QStringLiteral("sequenceNumber"), row.value(4).toLongLong());
    o.insert(QStringLiteral("name"), row.value(5).toString());
    o.insert(QStringLiteral("direction"), row.value(6).toString());
    o.insert(QStringLiteral("oculus"), row.value(7).toString());
    o.insert(QStringLiteral("description"), row.value(8).toString());
    o.insert(QStringLiteral("imageMode"), row.value(9).toString());
    o.insert(QStringLiteral("sourceType"), row.value(10).toString());
    o.insert(QStringLiteral("captureOrientation"), row.value(11).toString());
    o.insert(QStringLiteral("degree"), nullableInt(12));
    o.insert(QStringLiteral("tbutRectime"), row.value(13).toString());
    o.insert(QStringLiteral("tbutDuration"), row.value(14).toLongLong());
    o.insert(QStringLiteral("isMeiboResult"), row.value(15).toInt() != 0);
    o.insert(QStringLiteral("parentMediaId"), row.value(16).toLongLong());
    o.insert(QStringLiteral("estimatedDropoutPercent"), nullableInt(17));
    o.insert(QStringLiteral("renderSourceFileId"), row.value(18).toLongLong());
    o.insert(QStringLiteral("resultRenderVersion"), row.value(19).toLongLong());
    o.insert(QStringLiteral("isDeleted"), row.value(20).toInt() != 0);
    o.insert(QStringLiteral("createdAt"), row.value(21).toString());
    o.insert(QStringLiteral("updatedAt"), row.value(22).toString());
    // The table holds the path relative to the storage root; a stored "a/b.png" goes out as
    // "/storage/files/a/b.png".
    o.insert(QStringLiteral("storagePath"), QStringLiteral("/storage/files/") + row.value(23).toString());
    const QString renderPath = row.value(24).toString();
    // Without a render source the field is an empty string, not the bare prefix, so a client can
    // test it for emptiness.
    o.insert(QStringLiteral("renderSourceStoragePath"),
             renderPath.isEmpty() ? QString() : QStringLiteral("/storage/files/") + renderPath);
    return o;
}

// False for a deleted patient too, so the caller cannot tell missing, deleted and hidden apart.
bool patientVisible(ServerDatabase& db, const AuthUser& user, qint64 patientId)
{
    if (patientId < 1)
        return false;
    // The value of the SELECT is irrelevant; a valid result means that a row matched all
    // conditions.
    return db.scalar(QStringLiteral("SELECT 1 FROM patients p WHERE p.id = :id AND p.is_deleted = 0 AND ") +
                         patientVisibleCondition(user),
                     {{QStringLiteral(":id"), patientId}, {QStringLiteral(":viewer"), viewerValue(user)}})
        .isValid();
}

// Exams carry no visibility of their own here: the join applies the patient's condition, and both
// the exam and its patient must be live. Since ids below 1 are refused, the 0 answered for "none"
// cannot be mistaken for a patient.
qint64 visibleExamPatient(ServerDatabase& db, const AuthUser& user, qint64 examId)
{
    if (examId < 1)
        return 0;
    const QVariant patient = db.scalar(
        QStringLiteral("SELECT p.id FROM exams e JOIN patients p ON p.id = e.patient_id"
                       " WHERE e.id = :id AND e.is_deleted = 0 AND p.is_deleted = 0 AND ") +
            patientVisibleCondition(user),
        {{QStringLiteral(":id"), examId}, {QStringLiteral(":viewer"), viewerValue(user)}});
    return patient.isValid() ? patient.toLongLong() : 0;
}

// Checks neither visibility nor deletion: a deleted exam is returned with isDeleted true, and an
// unknown id gives an empty object. Callers that serve a user have to check access first, for
// example with visibleExamPatient.
QJsonObject examObject(ServerDatabase& db, qint64 examId)
{
    KeptRows row = db.read(QStringLiteral("SELECT ") + QString::fromLatin1(kExamColumns) +
                               QStringLiteral(" WHERE e.id = :id"),
                           {{QStringLiteral(":id"), examId}});
    return row.next() ? examFromRow(row.query()) : QJsonObject();
}

// Leaves out deleted media but does not check the exam's own state. For an unknown exam the three
// arrays are still inserted, so the result is never an empty object and cannot serve as an
// existence test.
QJsonObject examDetail(ServerDatabase& db, qint64 examId)
{
    QJsonObject exam = examObject(db, examId);
    QJsonArray images, videos, audios;
    KeptRows rows = db.read(QStringLiteral("SELECT ") + QString::fromLatin1(kMediaColumns) +
                                QStringLiteral(" WHERE m.exam_id = :id AND m.is_deleted = 0 ORDER BY m.sequence_number"),
                            {{QStringLiteral(":id"), examId}});
    while (rows.next()) {
        const QJsonObject media = mediaFromRow(rows.query());
        const QString type = media.value(QStringLiteral("mediaType")).toString();
        // Anything that is neither video nor audio lands in images, including a type not known
        // here. Rows arrive sorted by sequence number, so each array keeps that order.
        if (type == QLatin1String("video"))
            videos.append(media);
        else if (type == QLatin1String("audio"))
            audios.append(media);
        else
            images.append(media);
    }
    exam.insert(QStringLiteral("images"), images);
    exam.insert(QStringLiteral("videos"), videos);
    exam.insert(QStringLiteral("audios"), audios);
    return exam;
}

// Like examObject, answers deleted rows as well and an empty object for an unknown id.
QJsonObject mediaObject(ServerDatabase& db, qint64 mediaId)
{
    KeptRows row = db.read(QStringLiteral("SELECT ") + QString::fromLatin1(kMediaColumns) +
                               QStringLiteral(" WHERE m.id = :id"),
                           {{QStringLiteral(":id"), mediaId}});
    return row.next() ? mediaFromRow(row.query()) : QJsonObject();
}

// Moves the time only forward: a stamp that is not later than the stored one changes nothing. The
// comparison is done by the database on the stored values, so "now" must have the same format as
// those already in the column.
void touchPatient(ServerDatabase& db, qint64 patientId, const QString& now)
{
    db.run(QStringLiteral("UPDATE patients SET last_activity_at = :t WHERE id = :id AND last_activity_at < :t"),
           {{QStringLiteral(":t"), now}, {QStringLiteral(":id"), patientId}});
}

// The filter on is_deleted in each statement leaves rows deleted earlier with their old
// updated_at, so only rows that this call really deletes get the new time.
void deleteExamCascade(ServerDatabase& db, qint64 examId, const QString& now)
{
    const QVariantMap values{{QStringLiteral(":id"), examId}, {QStringLiteral(":t"), now}};
    db.run(QStringLiteral("UPDATE media SET is_deleted = 1, updated_at = :t WHERE exam_id = :id AND is_deleted = 0"),
           values);
    db.run(QStringLiteral("UPDATE favorites SET is_deleted = 1, updated_at = :t WHERE exam_id = :id"
                          " AND is_deleted = 0"),
           values);
    db.run(QStringLiteral("UPDATE exams SET is_deleted = 1, updated_at = :t WHERE id = :id AND is_deleted = 0"),
           values);
}

void deletePatientCascade(ServerDatabase& db, qint64 patientId, const QString& now)
{
    KeptRows exams = db.read(QStringLiteral("SELECT id FROM exams WHERE patient_id = :id AND is_deleted = 0"),
                             {{QStringLiteral(":id"), patientId}});
    // The ids are collected before the first update, because the cascade changes is_deleted, the
    // very column that the SELECT filters on.
    QList<qint64> ids;
    while (exams.next())
        ids.append(exams.value(0).toLongLong());
    for (qint64 examId : std::as_const(ids))
        deleteExamCascade(db, examId, now);
    // Exams were handled one by one above so that their media and favourites follow; the patient's
    // own row comes last.
    db.run(QStringLiteral("UPDATE patients SET is_deleted = 1, updated_at = :t WHERE id = :id"),
           {{QStringLiteral(":id"), patientId}, {QStringLiteral(":t"), now}});
}

// The result works only in a query that declares the backslash as ESCAPE character. Empty text
// gives "%%", which matches every non-NULL value.
QString likePattern(const QString& text)
{
    QString escaped = text;
    // The backslash has to be doubled first; done last, it would double the ones added for "%" and
    // "_" and undo their escaping. With this order the text 5%_a becomes %5\%\_a%, where only the
    // outer signs are wildcards.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

}  // namespace quorserver::records
