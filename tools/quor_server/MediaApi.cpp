/*
 * Takes uploads, serves stored files and keeps the media records that tie a file to an exam. A
 * client first uploads the bytes, gets the file's id back and then posts a media record that binds
 * this id to an exam under the next sequence number. Listing, changing and deleting go through the
 * record, and each of these first checks that the user may see the exam. Deleting only marks the
 * record. The settings are read once when the routes are registered, and the create handler keeps
 * a count of answered conflicts per exam between requests.
 */
#include "quor_server/MediaApi.h"

#include "quor_server/ApiRouter.h"
#include "quor_server/BodyReader.h"
#include "quor_server/FileStore.h"
#include "quor_server/Multipart.h"
#include "quor_server/Pagination.h"
#include "quor_server/RecordAccess.h"
#include "quor_server/ServerConfig.h"
#include "quor_server/ServerContext.h"
#include "quor_server/ServerDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace quorserver {

Q_LOGGING_CATEGORY(lcMedia, "quorserver.media")

namespace {

// Returned by the look-up before a create or a file change, and also by a create whose insert
// breaks a unique constraint that does not concern the sequence number.
ApiResponse fileAlreadyLinked()
{
    // Clients keep the English phrase of this refusal whichever message
    // field they read.
    return ApiResponse::error(409, QStringLiteral("MEDIA_FILE_LINKED"), QStringLiteral("media file already linked to exam"),
                              QStringLiteral("媒体文件已关联到检查 (media file already linked to exam)"));
}

// Used both for a real collision on insert and for the conflicts the settings ask for, so a client
// cannot tell the two apart.
ApiResponse sequenceConflict()
{
    // Answered in a successful reply so that the client tries the bind again.
    return ApiResponse::softError(409, QStringLiteral("SEQUENCE_CONFLICT"),
                                  QStringLiteral("Media sequence number conflict, please retry"),
                                  QStringLiteral("媒体序号冲突 (sequence_number), 请重试"));
}

// Never refuses a value: " Captured " becomes "captured", while an empty or unlisted text becomes
// "unknown".
QString normalizedSourceType(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("captured") || t == QLatin1String("imported"))
        return t;
    return QStringLiteral("unknown");
}

// Deleted records do not count here. An update passes its own record's id so that it does not find
// itself; a create passes 0, as it has no record yet.
bool fileLinkedElsewhere(ServerDatabase& db, qint64 fileId, qint64 exceptMediaId)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM media WHERE file_id = :f AND is_deleted = 0 AND id != :id"),
                     {{QStringLiteral(":f"), fileId}, {QStringLiteral(":id"), exceptMediaId}})
        .isValid();
}

// Used for parent links: a record that is deleted or belongs to another exam does not qualify.
bool liveMediaOfExam(ServerDatabase& db, qint64 mediaId, qint64 examId)
{
    return db.scalar(QStringLiteral("SELECT 1 FROM media WHERE id = :id AND exam_id = :e AND is_deleted = 0"),
                     {{QStringLiteral(":id"), mediaId}, {QStringLiteral(":e"), examId}})
        .isValid();
}

// The exam of a live media record the user may see, or 0.
qint64 visibleMediaExam(ServerDatabase& db, const AuthUser& user, qint64 mediaId, qint64* patientId)
{
    // On this return and the next one *patientId keeps the caller's value, so callers set it to 0
    // first.
    if (mediaId < 1)
        return 0;
    const QVariant exam = db.scalar(QStringLiteral("SELECT exam_id FROM media WHERE id = :id AND is_deleted = 0"),
                                    {{QStringLiteral(":id"), mediaId}});
    // An invalid variant means that no row matched, which covers unknown and deleted records.
    if (!exam.isValid())
        return 0;
    *patientId = records::visibleExamPatient(db, user, exam.toLongLong());
    // An exam hidden from the user gives the same 0 as a missing record, so the routes answer both
    // with "not found".
    return *patientId == 0 ? 0 : exam.toLongLong();
}

// Empty stands for "not given" and passes. The comparison is exact, so "Up" is refused.
bool validDirection(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("up") || text == QLatin1String("down");
}

bool validOculus(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("od") || text == QLatin1String("os");
}

// Compares the scalar's text itself, so 1 and 0 count as well as true/false and yes/no, in upper
// or lower case. For anything else, such as "on" or a list, it returns false and leaves *value as
// it was, which lets the caller's default stand.
bool readBool(const YAML::Node& node, bool* value)
{
    if (!node.IsScalar())
        return false;
    const QString text = QString::fromStdString(node.Scalar()).trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("yes") || text == QLatin1String("1")) {
        *value = true;
        return true;
    }
    if (text == QLatin1String("false") || text == QLatin1String("no") || text == QLatin1String("0")) {
        *value = false;
        return true;
    }
    return false;
}

}  // namespace

// Starts from the defaults and lets each readable key replace its own value, so a usable result
// comes back in every case. A missing configuration file is not reported as a problem. A key that
// is present but null is treated as left out.
MediaSettings MediaSettings::load(const ServerConfig& config, QString* problem)
{
    MediaSettings settings;
    if (config.configPath.isEmpty() || !QFileInfo::exists(config.configPath))
        return settings;
    // The caller may pass null for the problem text. There is room for one message, so a later
    // problem replaces an earlier one.
    const auto report = [problem](const QString& text) {
        if (problem)
            *problem = text;
    };
    try {
        // LoadFile throws when the file cannot be opened or parsed; both errors derive from
        // YAML::Exception and end in the catch below, with the defaults still in place.
        const YAML::Node root = YAML::LoadFile(QFile::encodeName(config.configPath).toStdString());
        const YAML::Node media = root["media"];
        if (!media || !media.IsMap())
            return settings;
        bool capability = settings.sourceTypeCapability;
        if (const YAML::Node node = media["source_type_capability"]; node && !node.IsNull()) {
            if (!readBool(node, &capability))
                report(QStringLiteral("media.source_type_capability is not true or false"));
        }
        settings.sourceTypeCapability = capability;
        // Keeping the source type follows the capability unless it has a key of its own. With
        // source_type_capability "no" alone, both values are false; with keep_source_type "yes"
        // added, only keepSourceType becomes true. The order matters: this line must run before
        // the key below is read.
        settings.keepSourceType = capability;
        if (const YAML::Node node = media["keep_source_type"]; node && !node.IsNull()) {
            bool keep = settings.keepSourceType;
            if (readBool(node, &keep))
                settings.keepSourceType = keep;
            else
                report(QStringLiteral("media.keep_source_type is not true or false"));
        }
        if (const YAML::Node node = media["sequence_conflicts"]; node && !node.IsNull()) {
            bool ok = false;
            // A list or map leaves ok false, just like text that is no whole number. So "5" is
            // taken, while "101", "-1" and "2.5" are reported and the default stays.
            const int count = node.IsScalar() ? QString::fromStdString(node.Scalar()).trimmed().toInt(&ok) : 0;
            if (ok && count >= 0 && count <= 100)
                settings.sequenceConflicts = count;
            else
                report(QStringLiteral("media.sequence_conflicts is not a number from 0 to 100"));
        }
    } catch (const YAML::Exception& e) {
        // Values taken over before the exception stay in settings and are returned.
        report(QStringLiteral("media settings unreadable: %1").arg(QString::fromStdString(e.what())));
    }
    return settings;
}

// The handlers hold the database and the file store by reference, so the context has to outlive
// the router. The settings are copied into the create handler; a change in the configuration file
// has no effect until the routes are registered again.
void registerMediaRoutes(ApiRouter& router, ServerContext& context)
{
    ServerDatabase& db = context.db;
    FileStore& files = context.files;
    QString problem;
    const MediaSettings settings = MediaSettings::load(context.config, &problem);
    if (!problem.isEmpty())
        qCWarning(lcMedia).noquote() << problem;
    // Conflicts answered so far, per exam (see MediaSettings).
    auto conflictsAnswered = std::make_shared<QHash<qint64, int>>();

    RouteOptions upload;
    upload.body = BodyKind::Multipart;
    // Among these routes only the two that create something, upload and media create, accept an
    // operation id.
    upload.acceptsOperationId = true;
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/files/upload"), upload,
               [&files](const ApiRequest& request) {
                   QList<MultipartPart> parts;
                   QString problem;
                   if (!parseMultipart(request.header("content-type"), request.body, &parts, &problem))
                       return errors::badRequest(problem);
                   const MultipartPart* filePart = nullptr;
                   for (const MultipartPart& part : std::as_const(parts)) {
                       // The first part that is named "file" and carries a file name wins; other
                       // parts are ignored. A plain form field named "file" does not count.
                       if (part.name == QLatin1String("file") && part.hasFileName) {
                           filePart = &part;
                           break;
                       }
                   }
                   if (!filePart)
                       return errors::badRequest(QStringLiteral("A file part named 'file' is required"));
                   if (filePart->data.isEmpty())
                       return errors::badRequest(QStringLiteral("The uploaded file is empty"));
                   // A name of blanks only becomes "upload.bin", and a longer name is cut to 255
                   // characters when it is saved.
                   QString fileName = filePart->fileName.trimmed();
                   if (fileName.isEmpty())
                       fileName = QStringLiteral("upload.bin");
                   QString error;
                   // The saved file is still pending after this call. Neither commitPending nor
                   // discardPending is called here, so that step belongs to the code that ends the
                   // transaction.
                   const auto stored =
                       files.save(filePart->data, fileName.left(255), filePart->contentType, request.user().id, &error);
                   // The reason goes to the log only; the client gets the general internal error.
                   if (!stored) {
                       qCWarning(lcMedia) << "upload failed:" << error;
                       return errors::internalError();
                   }
                   return ApiResponse::created(stored->toJson());
               });

    RouteOptions download;
    download.checksDataVersion = false;
    router.add(QStringLiteral("GET"), QStringLiteral("storage/{*}"), download, [&files](const ApiRequest& request) {
        QString relative = request.params.value(0);
        // The rest of the address is tried as it stands first, then without a leading "files/". A
        // stored path "/storage/files/2024/05/a.jpg" arrives here as "files/2024/05/a.jpg"; the
        // first look-up normally finds nothing, and mid(6) gives "2024/05/a.jpg", the form kept in
        // the table.
        auto stored = files.findByRelativePath(relative);
        if (!stored && relative.startsWith(QLatin1String("files/")))
            stored = files.findByRelativePath(relative.mid(6));
        if (!stored)
            return errors::fileNotFound();
        const QString path = files.absolutePath(*stored);
        // A record whose path leaves the files folder is answered like an unknown file, and only
        // the log tells the difference.
        if (path.isEmpty()) {
            qCWarning(lcMedia) << "stored file" << stored->id << "lies outside the files folder";
            return errors::fileNotFound();
        }
        // The type may come from an imported record, so it must not be able
        // to end its header.
        QByteArray type = stored->contentType.toLatin1();
        // A single control character, such as a line break, drops the whole type in favour of the
        // general one. The cast to uchar matters where char is signed: without it, bytes from 0x80
        // up would be negative and count as control characters.
        if (type.isEmpty() || std::any_of(type.cbegin(), type.cend(), [](char c) { return uchar(c) < 0x20 || c == 0x7f; }))
            type = QByteArrayLiteral("application/octet-stream");
        // The row can exist while its file cannot be served; the result is then empty and the
        // client gets "file not found".
        std::optional<ApiResponse> response = ApiResponse::file(path, type);
        if (!response) {
            qCWarning(lcMedia) << "stored file is missing on disk:" << stored->id;
            return errors::fileNotFound();
        }
        // The download is named after the last part of the stored path, "<uuid>.<ext>", not after
        // the name the file was uploaded with.
        response->setAttachmentName(QFileInfo(stored->relativePath).fileName());
        return *response;
    });

    RouteOptions create;
    create.body = BodyKind::Json;
    create.acceptsOperationId = true;
    router.add(QStringLiteral("POST"), QStringLiteral("api/v1/media"), create,
               [&db, &files, settings, conflictsAnswered](const ApiRequest& request) {
        BodyReader body(request.json);
        // All fields are read first and body.ok() is asked once after the last one; none of the
        // values may be used for the database before that check.
        const qint64 examId = body.requiredInteger(QStringLiteral("examId"), 1, std::numeric_limits<qint64>::max());
        const qint64 fileId = body.requiredInteger(QStringLiteral("fileId"), 1, std::numeric_limits<qint64>::max());
        QString name = body.optionalString(QStringLiteral("name"), QString(), 255, true);
        const QString direction = body.optionalString(QStringLiteral("direction"), QString(), 8, true);
        const QString oculus = body.optionalString(QStringLiteral("oculus"), QString(), 8, true);
        const QString description = body.optionalString(QStringLiteral("description"), QString(), 20000);
        QString createdAt = body.optionalString(QStringLiteral("createdAt"), QString(), 64, true);
        // Stored only when the file's kind is "image"; for video and audio the insert drops it.
        const QString imageMode = body.optionalString(QStringLiteral("imageMode"), QString(), 32, true).toLower();
        const QString givenSourceType =
            normalizedSourceType(body.optionalString(QStringLiteral("sourceType"), QString(), 32));
        // With keepSourceType off the field is still read from the body, but the record says
        // "unknown" whatever the client sent.
        const QString sourceType = settings.keepSourceType ? givenSourceType : QStringLiteral("unknown");
        QString orientation = body.optionalString(QStringLiteral("captureOrientation"), QString(), 32, true);
        // Stays optional up to the insert because 0 is a valid degree: a missing one is stored as
        // NULL, a given 0 as 0. The dropout percentage below works the same way, whereas a missing
        // duration simply becomes 0.
        const auto degree = body.optionalInteger(QStringLiteral("degree"), 0, 4);
        const QString tbutRectime = body.optionalString(QStringLiteral("tbutRectime"), QString(), 64, true);
        const qint64 tbutDuration =
            body.optionalInteger(QStringLiteral("tbutDuration"), 0, std::numeric_limits<qint64>::max()).value_or(0);
        const bool isResult = body.optionalBool(QStringLiteral("isMeiboResult")).value_or(false);
        // 0 means no parent. A given id must be at least 1, so the two cannot be mixed up.
        const qint64 parentMediaId =
            body.optionalInteger(QStringLiteral("parentMediaId"), 1, std::numeric_limits<qint64>::max()).value_or(0);
        const auto dropout = body.optionalInteger(QStringLiteral("estimatedDropoutPercent"), 0, 100);
        qint64 renderSourceFileId =
            body.optionalInteger(QStringLiteral("renderSourceFileId"), 1, std::numeric_limits<qint64>::max()).value_or(0);
        qint64 renderVersion = body.optionalInteger(QStringLiteral("resultRenderVersion"), 0, 2).value_or(0);
        if (!body.ok())
            return body.error();
        if (!validDirection(direction))
            return errors::badRequest(QStringLiteral("Field 'direction' must be \"up\", \"down\" or empty"));
        if (!validOculus(oculus))
            return errors::badRequest(QStringLiteral("Field 'oculus' must be \"od\", \"os\" or empty"));

        // The exam is checked before the file, so a user who may not see the exam learns nothing
        // about the file id. The patient found here is needed again at the end for touchPatient.
        const qint64 patientId = records::visibleExamPatient(db, request.user(), examId);
        if (patientId == 0)
            return errors::examNotFound();
        const auto file = files.findById(fileId);
        if (!file)
            return errors::fileNotFound();
        // Gives the usual refusal before anything is written; the unique constraints behind the
        // insert remain the last word.
        if (fileLinkedElsewhere(db, fileId, 0))
            return fileAlreadyLinked();
        // With sequenceConflicts at 2, the first two creates of an exam that get this far are
        // answered with a conflict and the third goes on. The count lives in memory, starts at 0
        // for each exam and is not reset here. Requests refused by the checks above do not use up
        // a turn.
        if (settings.sequenceConflicts > 0) {
            int& answered = (*conflictsAnswered)[examId];
            if (answered < settings.sequenceConflicts) {
                ++answered;
                return sequenceConflict();
            }
        }
        if (parentMediaId > 0 && !liveMediaOfExam(db, parentMediaId, examId))
            return errors::badRequest(QStringLiteral("Field 'parentMediaId' names no media of this exam"));
        // The render source only has to exist. Unlike the record's own file, it may already be
        // linked to other media.
        if (renderSourceFileId > 0 && !files.findById(renderSourceFileId))
            return errors::fileNotFound();
        // A result keeps its render source only in render version 1 with a
        // stored source image; version 2 has none by definition.
        if (renderVersion == 1 && renderSourceFileId == 0)
            renderVersion = 0;
        // Has to follow the step above, so that it sees the lowered version. Version 1 without a
        // source ends as version 0 and source 0; version 2 sent with source 7 is stored as version
        // 2 and source 0.
        if (renderVersion != 1)
            renderSourceFileId = 0;

        const QString now = ServerDatabase::now();
        // A client may give its own creation time, which is stored as sent; updated_at takes the
        // server's time in either case.
        if (createdAt.isEmpty())
            createdAt = now;
        if (name.isEmpty())
            name = file->originalName;
        if (orientation.isEmpty())
            orientation = QStringLiteral("unknown");
        // Deleted records are counted too, so their numbers are not given out again: with 1, 2 and
        // 3 used and 3 deleted, the next is 4. An exam without media has no maximum, and COALESCE
        // turns that into 0, so the first number is 1.
        const qint64 sequence = db.scalar(QStringLiteral("SELECT COALESCE(MAX(sequence_number), 0) + 1 FROM media"
                                                         " WHERE exam_id = :e"),
                                          {{QStringLiteral(":e"), examId}})
                                    .toLongLong();
        qint64 id = 0;
        try {
            // The media type comes from the stored file's kind and not from the request, so the
            // two agree.
            id = db.insert(
                QStringLiteral("INSERT INTO media (exam_id, file_id, media_type, sequence_number, name, direction,"
                               " oculus, description, image_mode, source_type, capture_orientation, degree,"
                               " tbut_rectime, tbut_duration, is_meibo_result, parent_media_id,"
                               " estimated_dropout_percent, render_source_file_id, result_render_version,"
                               " created_by_id, created_at, updated_at)"
                               " VALUES (:e, :f, :k, :seq, :n, :dir, :oc, :desc, :im, :src, :ori, :deg, :tr, :td,"
                               " :res, :par, :drop, :rsf, :rrv, :u, :c, :t)"),
                {{QStringLiteral(":e"), examId},
                 {QStringLiteral(":f"), fileId},
                 {QStringLiteral(":k"), file->kind},
                 {QStringLiteral(":seq"), sequence},
                 {QStringLiteral(":n"), name},
                 {QStringLiteral(":dir"), direction},
                 {QStringLiteral(":oc"), oculus},
                 {QStringLiteral(":desc"), description},
                 {QStringLiteral(":im"), file->kind == QLatin1String("image") ? imageMode : QString()},
                 {QStringLiteral(":src"), sourceType},
                 {QStringLiteral(":ori"), orientation},
                 {QStringLiteral(":deg"), degree ? QVariant(*degree) : QVariant(QMetaType(QMetaType::LongLong))},
                 {QStringLiteral(":tr"), tbutRectime},
                 {QStringLiteral(":td"), tbutDuration},
                 {QStringLiteral(":res"), isResult ? 1 : 0},
                 {QStringLiteral(":par"), parentMediaId},
                 {QStringLiteral(":drop"), dropout ? QVariant(*dropout) : QVariant(QMetaType(QMetaType::LongLong))},
                 {QStringLiteral(":rsf"), renderSourceFileId},
                 {QStringLiteral(":rrv"), renderVersion},
                 {QStringLiteral(":u"), request.user().id},
                 {QStringLiteral(":c"), createdAt},
                 {QStringLiteral(":t"), now}});
        } catch (const DatabaseError& e) {
            // Other database errors are passed on to the caller of the handler; only a broken
            // unique constraint has an answer of its own.
            if (!e.isUniqueViolation())
                throw;
            // The column named in the error text tells which constraint was hit. With
            // sequence_number in it the client is asked to try again; any other unique violation
            // is taken to be the file link. Renaming that column would turn number conflicts into
            // final refusals.
            return QString::fromStdString(e.what()).contains(QLatin1String("sequence_number")) ? sequenceConflict()
                                                                                                : fileAlreadyLinked();
        }
        records::touchPatient(db, patientId, now);
        // The record is read back, so the reply has the same form as the one after an update.
        return ApiResponse::created(records::mediaObject(db, id));
    });

    RouteOptions read;
    router.add(QStringLiteral("GET"), QStringLiteral("api/v1/media"), read, [&db](const ApiRequest& request) {
        bool ok = false;
        // A missing examId reads as empty text, which is no number, and is refused just like "abc"
        // or "0".
        const qint64 examId = request.queryValue(QStringLiteral("examId")).trimmed().toLongLong(&ok);
        if (!ok || examId < 1)
            return errors::badRequest(QStringLiteral("Query 'examId' must name an exam"));
        if (records::visibleExamPatient(db, request.user(), examId) == 0)
            return errors::examNotFound();
        // Uses the same condition as the list query below; the two must stay alike or the total
        // would not match the items.
        const qint64 total = db.scalar(QStringLiteral("SELECT COUNT(*) FROM media WHERE exam_id = :e AND is_deleted = 0"),
                                       {{QStringLiteral(":e"), examId}})
                                 .toLongLong();
        // Without paging the whole list comes as one page.
        PageRequest page;
        // The values -1 and 0 ask for the whole list and stay in force unless the request pages.
        qint64 limit = -1;
        qint64 offset = 0;
        // Either parameter alone is enough to switch paging on; fromQuery then checks the whole
        // query.
        if (request.hasQuery(QStringLiteral("page")) || request.hasQuery(QStringLiteral("limit"))) {
            ApiResponse error;
            const auto asked = PageRequest::fromQuery(request.query, &error);
            if (!asked)
                return error;
            page = *asked;
            limit = page.limit;
            offset = page.offset();
        } else {
            // Reports a page just large enough for the whole list: 12 records give a limit of 12.
            // An exam without media gives 1, so the limit is never 0.
            page.limit = int(qMax<qint64>(1, total));
        }
        // The text after kMediaColumns starts with WHERE, so that constant has to bring the FROM
        // clause along and name the media table m.
        KeptRows rows = db.read(QStringLiteral("SELECT ") + QString::fromLatin1(records::kMediaColumns) +
                                    QStringLiteral(" WHERE m.exam_id = :e AND m.is_deleted = 0"
                                                   " ORDER BY m.sequence_number LIMIT :limit OFFSET :offset"),
                                {{QStringLiteral(":e"), examId},
                                 {QStringLiteral(":limit"), limit},
                                 {QStringLiteral(":offset"), offset}});
        QJsonArray items;
        while (rows.next())
            items.append(records::mediaFromRow(rows.query()));
        return ApiResponse::ok(pageData(items, page, total));
    });

    RouteOptions update;
    update.body = BodyKind::Json;
    router.add(QStringLiteral("PUT"), QStringLiteral("api/v1/media/{id}"), update, [&db, &files](const ApiRequest& request) {
        const qint64 id = request.idParam();
        qint64 patientId = 0;
        // Gives 0 for an unknown, deleted or hidden record alike. The exam id is kept because a
        // new parent must belong to the same exam.
        const qint64 examId = visibleMediaExam(db, request.user(), id, &patientId);
        if (examId == 0)
            return errors::mediaNotFound();
        // The stored record supplies the value for each field the body leaves out. A body with
        // only "oculus" therefore writes the other columns back as they were.
        const QJsonObject current = records::mediaObject(db, id);
        BodyReader body(request.json);
        const QString oculus = body.optionalString(QStringLiteral("oculus"), current.value(QStringLiteral("oculus")).toString(), 8, true);
        const QString direction =
            body.optionalString(QStringLiteral("direction"), current.value(QStringLiteral("direction")).toString(), 8, true);
        const QString tbutRectime = body.optionalString(
            QStringLiteral("tbutRectime"), current.value(QStringLiteral("tbutRectime")).toString(), 64, true);
        const qint64 tbutDuration = body.optionalInteger(QStringLiteral("tbutDuration"), 0, std::numeric_limits<qint64>::max())
                                        .value_or(current.value(QStringLiteral("tbutDuration")).toInteger());
        const auto degree = body.optionalInteger(QStringLiteral("degree"), 0, 4);
        const bool isResult = body.optionalBool(QStringLiteral("isMeiboResult"))
                                  .value_or(current.value(QStringLiteral("isMeiboResult")).toBool());
        // The minimum of 1 applies to an id that is sent; the stored value used in its place may
        // be 0, which means no parent.
        const qint64 parentMediaId =
            body.optionalInteger(QStringLiteral("parentMediaId"), 1, std::numeric_limits<qint64>::max())
                .value_or(current.value(QStringLiteral("parentMediaId")).toInteger());
        const QString orientation = body.optionalString(
            QStringLiteral("captureOrientation"), current.value(QStringLiteral("captureOrientation")).toString(), 32, true);
        const qint64 fileId = body.optionalInteger(QStringLiteral("fileId"), 1, std::numeric_limits<qint64>::max())
                                  .value_or(current.value(QStringLiteral("fileId")).toInteger());
        if (!body.ok())
            return body.error();
        // These checks see the merged values, so a stored value that the body leaves out is
        // checked as well.
        if (!validDirection(direction))
            return errors::badRequest(QStringLiteral("Field 'direction' must be \"up\", \"down\" or empty"));
        if (!validOculus(oculus))
            return errors::badRequest(QStringLiteral("Field 'oculus' must be \"od\", \"os\" or empty"));
        // A record may not be its own parent. A create needs no such test, because its id does not
        // exist yet.
        if (parentMediaId > 0 && (parentMediaId == id || !liveMediaOfExam(db, parentMediaId, examId)))
            return errors::badRequest(QStringLiteral("Field 'parentMediaId' names no other media of this exam"));
        QString kind;
        // The file is looked up only when it changes. An empty kind after this block means that
        // the file stayed the same.
        if (fileId != current.value(QStringLiteral("fileId")).toInteger()) {
            const auto file = files.findById(fileId);
            if (!file)
                return errors::fileNotFound();
            if (fileLinkedElsewhere(db, fileId, id))
                return fileAlreadyLinked();
            kind = file->kind;
        }
        // Kept as a JSON value to tell a null degree from 0: toInteger() would turn both into 0. A
        // null degree that the body leaves out is written back as NULL.
        const QJsonValue storedDegree = current.value(QStringLiteral("degree"));
        const QString now = ServerDatabase::now();
        db.run(QStringLiteral("UPDATE media SET oculus = :oc, direction = :dir, tbut_rectime = :tr, tbut_duration = :td,"
                              " degree = :deg, is_meibo_result = :res, parent_media_id = :par,"
                              " capture_orientation = :ori, file_id = :f, updated_at = :t"
                              " WHERE id = :id"),
               {{QStringLiteral(":oc"), oculus},
                {QStringLiteral(":dir"), direction},
                {QStringLiteral(":tr"), tbutRectime},
                {QStringLiteral(":td"), tbutDuration},
                {QStringLiteral(":deg"), degree ? QVariant(*degree)
                                                : (storedDegree.isNull() ? QVariant(QMetaType(QMetaType::LongLong))
                                                                         : QVariant(storedDegree.toInteger()))},
                {QStringLiteral(":res"), isResult ? 1 : 0},
                {QStringLiteral(":par"), parentMediaId},
                {QStringLiteral(":ori"), orientation.isEmpty() ? QStringLiteral("unknown") : orientation},
                {QStringLiteral(":f"), fileId},
                {QStringLiteral(":t"), now},
                {QStringLiteral(":id"), id}});
        // The media type has to follow a changed file, for example from an image to a video;
        // otherwise the column is left alone.
        if (!kind.isEmpty()) {
            db.run(QStringLiteral("UPDATE media SET media_type = :k WHERE id = :id"),
                   {{QStringLiteral(":k"), kind}, {QStringLiteral(":id"), id}});
        }
        records::touchPatient(db, patientId, now);
        return ApiResponse::ok(records::mediaObject(db, id));
    });

    RouteOptions remove;
    router.add(QStringLiteral("DELETE"), QStringLiteral("api/v1/media/{id}"), remove, [&db](const ApiRequest& request) {
        const qint64 id = request.idParam();
        qint64 patientId = 0;
        if (visibleMediaExam(db, request.user(), id, &patientId) == 0)
            return errors::mediaNotFound();
        const QString now = ServerDatabase::now();
        // Only the mark is set; the row and the file stay. The record's sequence number therefore
        // remains taken, while fileLinkedElsewhere no longer counts its file as linked. Deleting
        // the same id again gives "not found", because only live records are looked up above.
        db.run(QStringLiteral("UPDATE media SET is_deleted = 1, updated_at = :t WHERE id = :id"),
               {{QStringLiteral(":t"), now}, {QStringLiteral(":id"), id}});
        records::touchPatient(db, patientId, now);
        return ApiResponse::ok(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("deleted"), true}});
    });
}

}  // namespace quorserver
