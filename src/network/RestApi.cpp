// The clinical calls of the catalogue (patients, exams, media and files,
// favourites, templates, hospital information) and the helpers that every
// builder shares.

#include "network/RestApi.h"

#include "app/DateTimeText.h"
#include "database/entities/ExamItemSourceType.h"
#include "network/RestBuilder.h"
#include "network/RestRequest.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QUrl>

namespace {

// The builders below all start here: they take a fresh request, describe one HTTP call on it and
// return it to the caller.
RestRequest* newRequest()
{
    return RestBuilder::instance().createRequest();
}

// The pattern needs one "%1" and plain Latin-1 text: "api/v1/patients/%1" with id 42 gives
// "api/v1/patients/42".
QString idPath(const char* pattern, qint64 id)
{
    return QString::fromLatin1(pattern).arg(id);
}

// The common part of every paged list; builders that filter or sort insert their own keys into the
// returned query.
RestRequest::Query pageQuery(qint32 page, qint32 limit)
{
    return {{QStringLiteral("page"), QString::number(page)}, {QStringLiteral("limit"), QString::number(limit)}};
}

QJsonDocument document(const QJsonObject& object)
{
    return QJsonDocument(object);
}

// A TBUT record time as the server keeps it: UTC, ISO 8601 with
// milliseconds; the empty text when the time cannot be read.
QString utcText(const QDateTime& time)
{
    // For example, 2024-05-01T10:00:00+02:00 becomes "2024-05-01T08:00:00.000Z".
    return time.isValid() ? time.toUTC().toString(Qt::ISODateWithMs) : QString();
}

}  // namespace

namespace RestApi {

// ---- Supporting functions ---------------------------------------------------

QMap<QString, QString> operationIdHeaders(const QString& operationId)
{
    QMap<QString, QString> headers;
    const QString trimmed = operationId.trimmed();
    // An id that is empty or only blanks yields an empty map, so that no header goes out instead
    // of one with an empty value.
    if (!trimmed.isEmpty())
        headers.insert(QString::fromLatin1(OperationIdHeader), trimmed);
    return headers;
}

// Builders call this before post() or upload(), so the header is in place when the call is made.
// With a blank id the loop has nothing to do and the request stays unchanged.
void applyOperationId(RestRequest* request, const QString& operationId)
{
    const QMap<QString, QString> headers = operationIdHeaders(operationId);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request->setHeader(it.key(), it.value());
}

// Encodes the UTF-8 bytes and leaves only letters, digits and "-", ".", "_", "~" as they are: "a
// b#1.png" becomes "a%20b%231.png". A "/" turns into "%2F" as well, so a path must be split into
// segments first. The result is pure ASCII, which makes the Latin-1 conversion lossless.
QString percentEncoded(const QString& text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

// Brings the different spellings of a stored file's reference to the one form "storage/<rest>".
// "storage/files/2024/a.png", "/storage/2024/a.png" and "2024/a.png" all give
// "storage/2024/a.png". An empty reference gives just "storage/".
QString normalizeStoragePath(const QString& reference)
{
    QString path = reference.trimmed();
    // Comes before the prefix tests, which know only "/"; a reference with Windows separators
    // would otherwise match none of them.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Every leading slash goes, so the prefix tests see the first segment and the final join makes
    // no "//".
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);

    static const QLatin1String filesPrefix("storage/files/");
    static const QLatin1String storagePrefix("storage/");
    // The longer prefix is looked for anywhere, which also cuts off a folder or server address in
    // front of it. In "C:/data/storage/files/x.jpg" it is found at 8, behind a "/", and the result
    // is "storage/x.jpg".
    const int at = int(path.indexOf(filesPrefix, 0, Qt::CaseInsensitive));
    // The match must begin a segment. In "mystorage/files/a.png" it is found at 2, behind a "y",
    // so nothing is cut and the whole text stays below "storage/".
    if (at >= 0 && (at == 0 || path.at(at - 1) == QLatin1Char('/')))
        path = path.mid(at + filesPrefix.size());
    else if (path.startsWith(storagePrefix, Qt::CaseInsensitive))
        path = path.mid(storagePrefix.size());
    // Added again in lower case after any spelling was cut off, so "Storage/A.png" comes out as
    // "storage/A.png"; the case of the rest is kept.
    return QStringLiteral("storage/") + path;
}

// Builds the body for a new media item. Optional values have an "unset" form, an empty text or a
// number outside the valid range, and then their key is left out instead of sending a placeholder.
// The keys inserted without a condition are present even when their value is empty.
QJsonObject buildMediaBody(qint64 examId, qint64 fileId, const QString& name, const QString& direction,
                           const QString& oculus, const QString& tbutRecordTime, qint64 tbutDuration,
                           const QString& creationTime, const QString& imageMode, qint32 degree,
                           bool isMeiboResult, qint64 parentMediaId, const QString& captureOrientation,
                           qint32 estimatedDropoutPercent, qint64 renderSourceFileId,
                           qint32 resultRenderVersion, const QString& sourceType)
{
    QJsonObject body;
    body.insert(QStringLiteral("examId"), examId);
    body.insert(QStringLiteral("fileId"), fileId);
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("direction"), direction);
    body.insert(QStringLiteral("oculus"), oculus);
    body.insert(QStringLiteral("description"), QString());

    // The creation time keeps the offset it was taken at: a local time is
    // sent as local time with the PC's offset, not converted to UTC.
    // Qt writes a local time without any offset, so it is pinned to its own
    // offset first (a zero offset comes out as "Z").
    const QDateTime created = parseDateTimeText(creationTime);
    // 10:30 taken at two hours ahead of UTC goes out as "2024-05-01T10:30:00.000+02:00". A text
    // that cannot be read as a time is passed on unchanged, so it is not lost.
    body.insert(QStringLiteral("createdAt"),
                created.isValid() ? created.toOffsetFromUtc(created.offsetFromUtc()).toString(Qt::ISODateWithMs)
                                  : creationTime);

    const QString mode = imageMode.trimmed();
    // Two spellings stand for the same mode, compared without regard to case or outer blanks: " IR
    // " and "meibo" both send "meibo". Any other mode, "color" for instance, is sent as the empty
    // text.
    const bool meibo = mode.compare(QLatin1String("meibo"), Qt::CaseInsensitive) == 0
                       || mode.compare(QLatin1String("ir"), Qt::CaseInsensitive) == 0;
    body.insert(QStringLiteral("imageMode"), meibo ? QStringLiteral("meibo") : QString());
    body.insert(QStringLiteral("sourceType"), normalizeExamItemSourceType(sourceType));
    // A new item always states an orientation, with "unknown" for an empty one; the update body
    // leaves the key out instead.
    body.insert(QStringLiteral("captureOrientation"),
                captureOrientation.isEmpty() ? QStringLiteral("unknown") : captureOrientation);

    // 0 is a real degree and is sent, so the test is not "> 0"; a caller passes -1, or anything
    // else outside 0 to 4, for "no degree".
    if (degree >= 0 && degree <= 4)
        body.insert(QStringLiteral("degree"), degree);
    // The duration travels only together with a record time; without one, tbutDuration is ignored
    // whatever its value.
    if (!tbutRecordTime.isEmpty()) {
        body.insert(QStringLiteral("tbutRectime"), utcText(parseDateTimeText(tbutRecordTime)));
        body.insert(QStringLiteral("tbutDuration"), tbutDuration);
    }
    body.insert(QStringLiteral("isMeiboResult"), isMeiboResult);
    // Ids count from 1 here: 0 or a negative number means that the item has no parent, and no key
    // is sent.
    if (parentMediaId > 0)
        body.insert(QStringLiteral("parentMediaId"), parentMediaId);
    // 0 percent is a valid estimate and is sent; -1 or 101 leaves the key out.
    if (estimatedDropoutPercent >= 0 && estimatedDropoutPercent <= 100)
        body.insert(QStringLiteral("estimatedDropoutPercent"), estimatedDropoutPercent);
    // The render source and version are tested separately, so either can be sent without the
    // other.
    if (renderSourceFileId > 0)
        body.insert(QStringLiteral("renderSourceFileId"), renderSourceFileId);
    if (resultRenderVersion > 0)
        body.insert(QStringLiteral("resultRenderVersion"), resultRenderVersion);
    return body;
}

// Builds the body for a change to an existing item. Eye side, direction and isMeiboResult are
// always in it, so a caller that changes something else must pass their current values. The other
// fields are sent only when set, which means that an empty or out-of-range argument cannot express
// "clear this field".
QJsonObject buildMediaUpdateBody(const QString& oculus, const QString& direction, const QString& tbutRecordTime,
                                 qint64 tbutDuration, qint32 degree, bool isMeiboResult, qint64 parentMediaId,
                                 const QString& captureOrientation, qint64 fileId)
{
    QJsonObject body;
    body.insert(QStringLiteral("oculus"), oculus);
    body.insert(QStringLiteral("direction"), direction);
    if (!tbutRecordTime.isEmpty()) {
        // Only ISO 8601 here: the stored TBUT time of an item already is.
        QDateTime time = QDateTime::fromString(tbutRecordTime, Qt::ISODateWithMs);
        // The second format is a fallback for a text that the first one does not accept.
        if (!time.isValid())
            time = QDateTime::fromString(tbutRecordTime, Qt::ISODate);
        // A text that neither format reads is sent as an empty time, still with its duration.
        body.insert(QStringLiteral("tbutRectime"), utcText(time));
        body.insert(QStringLiteral("tbutDuration"), tbutDuration);
    }
    if (degree >= 0 && degree <= 4)
        body.insert(QStringLiteral("degree"), degree);
    body.insert(QStringLiteral("isMeiboResult"), isMeiboResult);
    if (parentMediaId > 0)
        body.insert(QStringLiteral("parentMediaId"), parentMediaId);
    // Unlike in buildMediaBody(), an empty orientation is not turned into "unknown": that would
    // put "unknown" into the update of an item whose orientation the caller merely did not give.
    if (!captureOrientation.isEmpty())
        body.insert(QStringLiteral("captureOrientation"), captureOrientation);
    // Names another file for the item; 0 leaves the file out of the update.
    if (fileId > 0)
        body.insert(QStringLiteral("fileId"), fileId);
    return body;
}

// ---- Patients ---------------------------------------------------------------

RestRequest* createPatient(const QString& externalId, const QString& firstName, const QString& lastName,
                           const QString& gender, const QString& birthDate, const QString& notes,
                           const QString& operationId)
{
    RestRequest* request = newRequest();
    applyOperationId(request, operationId);
    // All six fields are sent, the empty ones included, whereas updatePatient() drops empty texts.
    const QJsonObject body{{QStringLiteral("externalId"), externalId}, {QStringLiteral("firstName"), firstName},
                           {QStringLiteral("lastName"), lastName},     {QStringLiteral("gender"), gender},
                           {QStringLiteral("birthDate"), birthDate},   {QStringLiteral("notes"), notes}};
    request->post(QStringLiteral("api/v1/patients"), document(body));
    return request;
}

// Sends externalId and isShared every time and the other texts only when they are not empty. Both
// must therefore hold the wanted value at each call, even when only a name changes.
RestRequest* updatePatient(qint64 patientId, const QString& externalId, const QString& firstName,
                           const QString& lastName, const QString& gender, const QString& birthDate,
                           const QString& notes, bool isShared)
{
    RestRequest* request = newRequest();
    QJsonObject body{{QStringLiteral("externalId"), externalId}};
    // An empty argument means "not given": with notes empty the body has no "notes" key, so this
    // call cannot ask for a text to be emptied.
    const auto insertIfSet = [&body](const QString& key, const QString& value) {
        if (!value.isEmpty())
            body.insert(key, value);
    };
    insertIfSet(QStringLiteral("firstName"), firstName);
    insertIfSet(QStringLiteral("lastName"), lastName);
    insertIfSet(QStringLiteral("gender"), gender);
    insertIfSet(QStringLiteral("birthDate"), birthDate);
    insertIfSet(QStringLiteral("notes"), notes);
    body.insert(QStringLiteral("isShared"), isShared);
    request->put(idPath("api/v1/patients/%1", patientId), document(body));
    return request;
}

RestRequest* deletePatient(qint64 patientId)
{
    RestRequest* request = newRequest();
    request->deleteResource(idPath("api/v1/patients/%1", patientId));
    return request;
}

RestRequest* getPatient(qint64 patientId)
{
    RestRequest* request = newRequest();
    request->get(idPath("api/v1/patients/%1", patientId));
    return request;
}

RestRequest* listPatients(qint32 page, qint32 limit)
{
    RestRequest* request = newRequest();
    request->get(QStringLiteral("api/v1/patients"), pageQuery(page, limit));
    return request;
}

// Uses the same address as listPatients(), but asks for the patients with the latest activity
// first. The search key is sent even when the text is empty.
RestRequest* searchPatients(qint32 page, qint32 limit, const QString& search)
{
    RestRequest* request = newRequest();
    RestRequest::Query query = pageQuery(page, limit);
    query.insert(QStringLiteral("sortBy"), QStringLiteral("lastActivityAt"));
    query.insert(QStringLiteral("sortOrder"), QStringLiteral("desc"));
    query.insert(QStringLiteral("search"), search);
    request->get(QStringLiteral("api/v1/patients"), query);
    return request;
}

// ---- Exams ------------------------------------------------------------------

RestRequest* createPatientExam(qint64 patientId, const QString& device, const QString& diagnosis,
                               const QString& operationId, const QString& examDate)
{
    RestRequest* request = newRequest();
    applyOperationId(request, operationId);
    // The patient is named only by the path, not in the body. Empty texts are sent as they are.
    const QJsonObject body{{QStringLiteral("device"), device},
                           {QStringLiteral("diagnosis"), diagnosis},
                           {QStringLiteral("examDate"), examDate}};
    request->post(idPath("api/v1/patients/%1/exams", patientId), document(body));
    return request;
}

RestRequest* listPatientExams(qint64 patientId, qint32 page, qint32 limit)
{
    RestRequest* request = newRequest();
    request->get(idPath("api/v1/patients/%1/exams", patientId), pageQuery(page, limit));
    return request;
}

RestRequest* getExam(qint64 examId)
{
    RestRequest* request = newRequest();
    request->get(idPath("api/v1/exams/%1", examId));
    return request;
}

// Replaces all three fields at once: in contrast to updatePatient(), an empty text is sent too, so
// a caller passes the present values of the fields it does not change.
RestRequest* updateExam(qint64 examId, const QString& device, const QString& diagnosis, const QString& examDate)
{
    RestRequest* request = newRequest();
    const QJsonObject body{{QStringLiteral("device"), device},
                           {QStringLiteral("diagnosis"), diagnosis},
                           {QStringLiteral("examDate"), examDate}};
    request->put(idPath("api/v1/exams/%1", examId), document(body));
    return request;
}

RestRequest* deleteExam(qint64 examId)
{
    RestRequest* request = newRequest();
    request->deleteResource(idPath("api/v1/exams/%1", examId));
    return request;
}

// ---- Exam media and files ---------------------------------------------------

RestRequest* uploadFile(const QString& localFilePath, const QString& operationId)
{
    // Carries the file alone; createMedia() then ties it to an exam through the fileId in its
    // body.
    RestRequest* request = newRequest();
    applyOperationId(request, operationId);
    request->upload(QStringLiteral("api/v1/files/upload"), localFilePath, QStringLiteral("file"), {});
    return request;
}

// The arguments are matched by position, and many neighbours have types that convert into each
// other, so a swapped pair still compiles. Direction comes before oculus here, but after it in
// updateMedia(). The operation id stands in the middle of the list and goes into the header, not
// into the body.
RestRequest* createMedia(qint64 examId, qint64 fileId, const QString& name, const QString& direction,
                         const QString& oculus, const QString& tbutRecordTime, qint64 tbutDuration,
                         const QString& creationTime, const QString& imageMode, qint32 degree, bool isMeiboResult,
                         qint64 parentMediaId, const QString& captureOrientation, const QString& operationId,
                         qint32 estimatedDropoutPercent, qint64 renderSourceFileId, qint32 resultRenderVersion,
                         const QString& sourceType)
{
    RestRequest* request = newRequest();
    applyOperationId(request, operationId);
    const QJsonObject body = buildMediaBody(examId, fileId, name, direction, oculus, tbutRecordTime, tbutDuration,
                                            creationTime, imageMode, degree, isMeiboResult, parentMediaId,
                                            captureOrientation, estimatedDropoutPercent, renderSourceFileId,
                                            resultRenderVersion, sourceType);
    request->post(QStringLiteral("api/v1/media"), document(body));
    return request;
}

RestRequest* updateMedia(qint64 mediaId, const QString& oculus, const QString& direction,
                         const QString& tbutRecordTime, qint64 tbutDuration, qint32 degree, bool isMeiboResult,
                         qint64 parentMediaId, const QString& captureOrientation, qint64 fileId)
{
    RestRequest* request = newRequest();
    // The item's id is only in the path; name, creation time, image mode and the render fields
    // have no place in an update.
    const QJsonObject body = buildMediaUpdateBody(oculus, direction, tbutRecordTime, tbutDuration, degree,
                                                  isMeiboResult, parentMediaId, captureOrientation, fileId);
    request->put(idPath("api/v1/media/%1", mediaId), document(body));
    return request;
}

RestRequest* deleteMedia(qint64 mediaId)
{
    RestRequest* request = newRequest();
    request->deleteResource(idPath("api/v1/media/%1", mediaId));
    return request;
}

RestRequest* downloadStorageFile(const QString& reference, const QString& localSavePath)
{
    RestRequest* request = newRequest();
    // The other builders here leave the context check at the request's default; this is the one
    // that turns it off.
    request->setContextCheck(false);
    // The reference is a path: its "/" separate segments, but every segment
    // is encoded, so a "#", "?" or "%" in a file name stays part of it.
    QStringList segments = normalizeStoragePath(reference).split(QLatin1Char('/'));
    // Works on the split segments, so the separators survive: "storage/2024/a #1.png" becomes
    // "storage/2024/a%20%231.png".
    for (QString& segment : segments)
        segment = percentEncoded(segment);
    // The path is already encoded at this point; encoding it once more would turn "%23" into
    // "%2523" and name another file.
    request->download(segments.join(QLatin1Char('/')), localSavePath);
    return request;
}

// ---- Favourites -------------------------------------------------------------

RestRequest* addFavorite(qint64 examId, const QString& title, const QString& description,
                         const QString& operationId)
{
    RestRequest* request = newRequest();
    applyOperationId(request, operationId);
    // Favourites are stored for a resource type and id; the type is fixed to "exam" here, and
    // listFavorites() filters by the same word, so the two must stay alike.
    const QJsonObject body{{QStringLiteral("resourceType"), QStringLiteral("exam")},
                           {QStringLiteral("resourceId"), examId},
                           {QStringLiteral("title"), title},
                           {QStringLiteral("description"), description}};
    request->post(QStringLiteral("api/v1/favorites"), document(body));
    return request;
}

RestRequest* listFavorites(qint32 page, qint32 limit)
{
    RestRequest* request = newRequest();
    RestRequest::Query query = pageQuery(page, limit);
    query.insert(QStringLiteral("resourceType"), QStringLiteral("exam"));
    request->get(QStringLiteral("api/v1/favorites"), query);
    return request;
}

// Takes the id of the favourite itself, while removeFavoriteByExam() takes the id of the exam; the
// two numbers are not interchangeable.
RestRequest* updateFavoriteDescription(qint64 favoriteId, const QString& description)
{
    RestRequest* request = newRequest();
    request->put(idPath("api/v1/favorites/%1", favoriteId),
                 document(QJsonObject{{QStringLiteral("description"), description}}));
    return request;
}

// Lets a caller that knows only the exam remove its favourite without looking up the favourite's
// id first.
RestRequest* removeFavoriteByExam(qint64 examId)
{
    RestRequest* request = newRequest();
    request->deleteResource(idPath("api/v1/favorites/resource/exam/%1", examId));
    return request;
}

// ---- Diagnosis templates ----------------------------------------------------

namespace {

// Shared by create and update, so both send the same three keys, empty values included. The key
// spellings are what the server reads and must not be tidied up on this side alone.
QJsonObject templateBody(const QString& diagnosticType, const QString& diagCode, const QString& diagnosistemp)
{
    return {{QStringLiteral("diagnosticType"), diagnosticType},
            {QStringLiteral("diagCode"), diagCode},
            {QStringLiteral("diagnosistemp"), diagnosistemp}};
}

}  // namespace

// Differs from the other create calls in that it takes no operation id and so sets no such header.
RestRequest* createTemplate(const QString& diagnosticType, const QString& diagCode, const QString& diagnosistemp,
                            qint64 creatorId)
{
    Q_UNUSED(creatorId);
    RestRequest* request = newRequest();
    request->post(QStringLiteral("api/v1/templates"), document(templateBody(diagnosticType, diagCode, diagnosistemp)));
    return request;
}

RestRequest* updateTemplate(qint64 templateId, const QString& diagnosticType, const QString& diagCode,
                            const QString& diagnosistemp)
{
    RestRequest* request = newRequest();
    request->put(idPath("api/v1/templates/%1", templateId),
                 document(templateBody(diagnosticType, diagCode, diagnosistemp)));
    return request;
}

RestRequest* deleteTemplate(qint64 templateId)
{
    RestRequest* request = newRequest();
    request->deleteResource(idPath("api/v1/templates/%1", templateId));
    return request;
}

RestRequest* listTemplates(qint32 page, qint32 limit, const QString& orderBy, const QString& sortOrder,
                           const QString& keyword)
{
    RestRequest* request = newRequest();
    RestRequest::Query query = pageQuery(page, limit);
    // The sort field is called "orderBy" for templates but "sortBy" in searchPatients(); the names
    // belong to their addresses and cannot be exchanged. Empty values are sent too.
    query.insert(QStringLiteral("orderBy"), orderBy);
    query.insert(QStringLiteral("sortOrder"), sortOrder);
    query.insert(QStringLiteral("keyword"), keyword);
    request->get(QStringLiteral("api/v1/templates"), query);
    return request;
}

// ---- Hospital information ---------------------------------------------------

RestRequest* getHospitalInfo()
{
    RestRequest* request = newRequest();
    request->get(QStringLiteral("api/v1/system/hospital-info"));
    return request;
}

RestRequest* updateHospitalInfo(const QString& reportTitle, const QString& addressLine1, const QString& addressLine2,
                                const QString& email, const QString& phone, const QString& website,
                                const QString& hospitalName, const QString& logo)
{
    RestRequest* request = newRequest();
    // This address uses keys with underscores, unlike the other bodies in these builders. All
    // eight are sent at every call, so a caller that changes one field fills in the other seven
    // with their present values.
    const QJsonObject body{{QStringLiteral("report_title"), reportTitle},
                           {QStringLiteral("hospital_addr1"), addressLine1},
                           {QStringLiteral("hospital_addr2"), addressLine2},
                           {QStringLiteral("hospital_email"), email},
                           {QStringLiteral("hospital_phone"), phone},
                           {QStringLiteral("hospital_website"), website},
                           {QStringLiteral("hospital_name"), hospitalName},
                           {QStringLiteral("hospital_logo"), logo}};
    request->put(QStringLiteral("api/v1/system/hospital-info"), document(body));
    return request;
}

}  // namespace RestApi
