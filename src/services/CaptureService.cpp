/*
 * Turns captures in the temp folder into exam items and clears away files that are then left over.
 * The single move, the session commit and the start-up recovery all lead to buildExamItemFiles,
 * which copies the media through importMediaFile, stores the item and marks the capture moved. An
 * item takes over its capture's id, so a failed commit can be repeated and the cleanup can match
 * the two. Capture files are deleted only after the database reads that decide about them have
 * succeeded. Saving, updating and discarding captures pass straight on to the capture DAO.
 */
#include "services/CaptureService.h"

#include "app/utils/SaveFileCommit.h"
#include "app/AppSettings.h"
#include "database/CaptureDao.h"
#include "database/ExamDao.h"
#include "database/PatientDao.h"
#include "database/ExamItemDao.h"
#include "database/QuorDBManager.h"
#include "services/MediaCopyBatch.h"
#include "platform/PathContainment.h"
#include "services/MediaPaths.h"
#include "services/RecordedVideoCheck.h"
#include "database/SyncRegistryStore.h"
#include "platform/PrivateTree.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QHash>
#include <QSaveFile>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

using quordb::QuorDBManager;

namespace {

// Reading one mebibyte at a time keeps memory use flat however long a recording is.
constexpr qint64 kChunkBytes = 1048576;

// The key under which a file counts as referenced: its canonical path,
// folded where file names ignore case.
QString fileKey(const QString& canonical)
{
    // Where case is ignored, "A.jpg" and "a.jpg" give one key, so a file referenced in another
    // spelling is still recognised and not deleted.
    return platform::fileNameCaseSensitivity() == Qt::CaseInsensitive ? canonical.toCaseFolded() : canonical;
}

bool ran(const QSqlQuery& query)
{
    return query.isActive() && !query.lastError().isValid();
}

QString suffixOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    // The dot is part of the answer and the case is kept: "a.JPG" gives ".JPG". A name without a
    // suffix gives an empty text, so a target built from it does not end in a bare dot.
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

// Streams `source` into the open temporary file while hashing it; false on
// a read or short write.
bool streamInto(QFile& source, QFile& target, QCryptographicHash& hash)
{
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunkBytes);
        if (chunk.isEmpty()) {
            if (source.error() != QFileDevice::NoError)
                return false;
            // A file that shrank under us reports no error but no data
            // either; the size check after the loop catches it.
            break;
        }
        if (target.write(chunk) != chunk.size())
            return false;
        hash.addData(chunk);
    }
    return source.error() == QFileDevice::NoError;
}

}  // namespace

CaptureService& CaptureService::instance()
{
    static CaptureService service;
    return service;
}

CaptureService::CaptureService()
    : QObject(nullptr)
    , m_dao(CaptureDao::instance())
{
}

QString CaptureService::captureFolder(const QString& path)
{
    if (path.isEmpty())
        return QString();
    const QString normalized = QDir::fromNativeSeparators(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A relative path that is not in the capture folders comes back still relative, so callers
    // cannot count on an absolute answer; cleanupOrphanFiles tests for this before it deletes
    // anything.
    if (isCaptureStorePath(normalized))
        return AppSettings::instance().tempPath() + QLatin1Char('/') + normalized;
    return normalized;
}

bool CaptureService::importMediaFile(MediaCopyBatch& batch, const QString& source, const QString& relativeTarget)
{
    if (relativeTarget.isEmpty() || !QDir::isRelativePath(relativeTarget))
        return false;
    // The root is ours; what the target names below it is checked before
    // any folder on the way is made, so that a link there cannot have
    // folders made outside the root.
    const QString root = batch.root();
    if (!platform::makePrivateFolders(root) || !platform::isInsideRoot(root, relativeTarget))
        return false;
    const QString destination = platform::resolveAgainstRoot(root, relativeTarget);

    const QFileInfo sourceInfo(source);
    // An empty source is a failure too, and it is refused before the target's folder is made.
    if (!sourceInfo.isFile() || sourceInfo.size() <= 0)
        return false;
    const qint64 size = sourceInfo.size();

    const QString folder = QFileInfo(destination).absolutePath();
    if (!platform::makePrivateFolders(folder))
        return false;
    // Again now that the folders exist, in case one was swapped for a link
    // meanwhile.
    if (!platform::isCanonicallyInsideRoot(root, destination))
        return false;
    const QFileInfo destinationInfo(destination);

    if (destinationInfo.exists()) {
        // Already in place: fine when it is the same content, never
        // overwritten when it is not.
        QByteArray sourceDigest;
        QByteArray destinationDigest;
        // This lets a commit be repeated: a copy that an earlier attempt left in place hashes the
        // same as its source and passes.
        return sha256OfFile(source, sourceDigest) && sha256OfFile(destination, destinationDigest)
               && sourceDigest == destinationDigest;
    }

    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    // The temporary file lies in the target's own folder so that the final rename stays within one
    // file system and the finished name never shows a half-written copy.
    QTemporaryFile temporary(folder + QStringLiteral("/.tessara-media-XXXXXX"));
    temporary.setAutoRemove(true);
    if (!temporary.open())
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!streamInto(input, temporary, hash))
        return false;
    // The size noted at the start is compared with both files, so a source that grew or shrank
    // during the copy fails here instead of being stored cut short.
    if (input.size() != size || temporary.size() != size || !temporary.flush())
        return false;
    const QString temporaryPath = temporary.fileName();
    temporary.close();
    QByteArray written;
    // The hash so far covers the bytes as they were read from the source. Reading the closed file
    // again by its path shows that the same bytes can be read back from the copy.
    if (!sha256OfFile(temporaryPath, written) || written != hash.result())
        return false;
    // The rename refuses a destination that appeared meanwhile.
    if (!temporary.rename(destination))
        return false;
    // The object follows the file to its new name, so with auto-removal still on, its destructor
    // would delete the finished copy.
    temporary.setAutoRemove(false);
    batch.recordCreated(destination);
    return true;
}

ExamItemEntity CaptureService::buildExamItemFiles(const QString& captureId, const QString& examId,
                                                  QSet<QString>& inProgress)
{
    // inProgress holds the captures whose parents are being built further up the call chain. If
    // capture A names B as its parent and B names A, the second request for A ends here with an
    // empty item instead of recursing without end.
    if (captureId.isEmpty() || examId.isEmpty() || inProgress.contains(captureId))
        return ExamItemEntity();
    ExamItemDao& items = ExamItemDao::instance();
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    const QString itemTable = QStringLiteral("exam_items");

    {
        const ExamItemEntity existing = items.findById(captureId);
        if (!existing.id().isEmpty()) {
            // The id is already taken by an item. It counts as this capture's result only if it is
            // not deleted, belongs to the same exam and lies in the current context; otherwise the
            // move fails rather than touch a foreign row.
            if (existing.isDeleted() || existing.examId() != examId
                || !registry.isInCurrentContext(itemTable, captureId))
                return ExamItemEntity();
            return existing;
        }
    }

    const CaptureEntity capture = m_dao.findById(captureId);
    // A capture not yet bound to an exam may go into any; one that is bound may go only into its
    // own.
    if (capture.id().isEmpty() || capture.isDeleted() || (!capture.examId().isEmpty() && capture.examId() != examId))
        return ExamItemEntity();

    QString parentItemId;
    if (capture.isMeiboResult() && !capture.parentCaptureId().isEmpty()) {
        inProgress.insert(captureId);
        ExamItemEntity parent = items.findById(capture.parentCaptureId());
        // The parent must exist as an item before the result can point to it, so it is built
        // first, with its own copy batch and its own database call. If the result fails
        // afterwards, the parent stays moved, and a repeated call finds it through findById.
        if (parent.id().isEmpty())
            parent = buildExamItemFiles(capture.parentCaptureId(), examId, inProgress);
        inProgress.remove(captureId);
        // A result may hang only on an original image of the same exam, not on another result, so
        // parent chains are one step deep.
        if (parent.id().isEmpty() || parent.isDeleted() || parent.isMeiboResult() || parent.examId() != examId)
            return ExamItemEntity();
        parentItemId = parent.id();
    }

    const QString source = captureFolder(capture.filePath());
    const int kind = mediaKindFromPath(source);
    // The name comes from the ids alone, so a repeated attempt reaches the same file: exam "e3"
    // and capture "c7" with a ".jpg" source end in "capture-c7.jpg" below "e3/". importMediaFile
    // then accepts the copy if its content matches.
    const QString target =
        examId + QLatin1Char('/') + mediaKindName(kind) + QStringLiteral("/capture-") + captureId + suffixOf(source);
    MediaCopyBatch batch(QDir(AppSettings::instance().cacheRootPath()).absolutePath());
    if (!importMediaFile(batch, source, target))
        return ExamItemEntity();

    ExamItemEntity item;
    item.setId(captureId);
    item.setExamId(examId);
    item.setItemType(kind);
    item.setItemLocalPath(target);
    item.setName(QFileInfo(source).fileName());
    item.setEyelid(capture.eyelid());
    item.setOculus(capture.oculus());
    item.setTbutCreatedAt(capture.tbutCreatedAt());
    item.setTbut(capture.tbut());
    item.setImageMode(capture.imageMode());
    item.setDropoutGrade(capture.dropoutGrade());
    item.setIsMeiboResult(capture.isMeiboResult());
    item.setCreatedAt(capture.createdAt());
    item.setSourceType(QStringLiteral("captured"));
    item.setParentItemId(parentItemId);

    if (capture.isMeiboResult()) {
        item.setEstimatedDropoutPercent(capture.estimatedDropoutPercent());
        item.setResultRenderVersion(capture.resultRenderVersion());
        if (capture.resultRenderVersion() == 1) {
            // Uses the same batch as the main file, so both copies are committed together. The
            // target has its own name prefix and cannot collide with a "capture-" file of the same
            // id.
            const QString renderTarget = examId + QStringLiteral("/image/render-source-") + captureId + QStringLiteral(".jpg");
            if (!importMediaFile(batch, captureFolder(capture.renderSourcePath()), renderTarget))
                return ExamItemEntity();
            item.setRenderSourceLocalPath(renderTarget);
        }
    }

    // A snapshot of the row the item was filled from. Copying large files takes time, so
    // moveCapture reads the row again and refuses if any field differs; otherwise the item would
    // hold outdated values while the capture was already marked moved.
    const QVariantMap before = capture.toVariantMap();
    CaptureDao& captures = m_dao;
    const auto moveCapture = [&captures, before, captureId, examId]() {
        const CaptureEntity again = captures.findById(captureId);
        if (again.toVariantMap() != before)
            return false;
        return QuorDBManager::instance().executeStatement(
            QStringLiteral("UPDATE captures SET exam_id=:exam,is_deleted=1 WHERE id=:id AND is_deleted=0"),
            {{QStringLiteral("exam"), examId}, {QStringLiteral("id"), captureId}});
    };
    if (!items.createWithSync(item, {}, moveCapture))
        return ExamItemEntity();
    // Reached only once the item is stored; on the failing returns above, the batch goes out of
    // scope uncommitted.
    batch.commit();
    return item;
}

void CaptureService::moveCaptureToExam(const QString& captureId, const QString& examId, MoveCallback callback)
{
    QSet<QString> inProgress;
    const ExamItemEntity item = buildExamItemFiles(captureId, examId, inProgress);
    const bool ok = !item.id().isEmpty();
    // The cleanup runs before the callback, so the callback should use the item's own path; the
    // capture's temp file may already be gone. The callback runs before this method returns, with
    // an empty item on failure.
    if (ok)
        cleanupOrphanFiles();
    if (callback)
        callback(ok, item);
}

bool CaptureService::commitSessionToExam(const QString& sessionId, const QString& examId)
{
    if (!m_dao.attachSessionToExam(sessionId, examId))
        return false;
    bool ok = false;
    const QList<CaptureEntity> attached = m_dao.findAttachedCaptures(&ok);
    if (!ok)
        return false;
    bool allMoved = true;
    // The list covers the attached captures of other sessions as well, hence the filter. One
    // failure does not stop the loop: the other captures are still moved, and a later call has
    // only the rest to do.
    for (const CaptureEntity& capture : attached) {
        if (capture.captureId() != sessionId)
            continue;
        QSet<QString> inProgress;
        // The order of results and parents does not matter. If a result comes first, it builds its
        // parent on the way, and the parent's own turn then finds the existing item and counts as
        // moved.
        if (buildExamItemFiles(capture.id(), examId, inProgress).id().isEmpty())
            allMoved = false;
    }
    if (!allMoved)
        return false;
    // The cleanup decides by the session rows, so it must run after the session is closed.
    const bool closed = m_dao.closeSessionAfterSave(sessionId, examId);
    if (closed)
        cleanupOrphanFiles();
    return closed;
}

void CaptureService::cleanupOrphanFiles()
{
    const QString root = AppSettings::instance().tempPath();
    // Without an existing temp folder there is nothing to delete.
    if (QFileInfo(root).canonicalFilePath().isEmpty())
        return;
    QuorDBManager& db = QuorDBManager::instance();
    QSet<QString> keptSessions;
    QSet<QString> referenced;
    const auto reference = [&referenced](const QString& stored) {
        if (stored.isEmpty())
            return;
        // Stored texts may spell one file in several ways, so references are compared by canonical
        // path. A file that no longer exists has none and needs no protection.
        const QString canonical = QFileInfo(captureFolder(stored)).canonicalFilePath();
        if (!canonical.isEmpty())
            referenced.insert(fileKey(canonical));
    };

    {
        QSqlQuery query =
            db.executeQuery(QStringLiteral("SELECT file_path,render_source_path,capture_id FROM captures WHERE is_deleted=0"));
        if (!ran(query))
            return;
        while (query.next()) {
            keptSessions.insert(query.value(2).toString());
            reference(query.value(0).toString());
            reference(query.value(1).toString());
        }
        // next() answers false at the end of the rows and on an error alike. A list cut short by
        // an error would lack references and let needed files be deleted, so the whole cleanup is
        // given up; the queries below do the same.
        if (query.lastError().isValid())
            return;
    }
    {
        // Keeps the sessions that are still being committed: some of their captures may be moved
        // already while others are not. Their files stay until the session row is marked deleted.
        QSqlQuery query = db.executeQuery(
            QStringLiteral("SELECT s.capture_id FROM capture_sessions s WHERE s.is_deleted=0 AND EXISTS (SELECT 1 FROM "
                           "captures c WHERE c.capture_id=s.capture_id AND c.exam_id IS NOT NULL AND c.exam_id<>'')"));
        if (!ran(query))
            return;
        while (query.next())
            keptSessions.insert(query.value(0).toString());
        if (query.lastError().isValid())
            return;
    }
    QStringList candidates;
    {
        // Only a capture that is marked deleted and has an item with the same id in the same exam
        // counts as moved. One that was merely deleted has no such item and is not a candidate.
        QSqlQuery query = db.executeQuery(
            QStringLiteral("SELECT c.file_path,c.render_source_path,c.capture_id FROM captures c JOIN exam_items m ON "
                           "m.id=c.id AND m.exam_id=c.exam_id WHERE c.is_deleted=1"));
        if (!ran(query))
            return;
        while (query.next()) {
            if (keptSessions.contains(query.value(2).toString()))
                continue;
            candidates << query.value(0).toString() << query.value(1).toString();
        }
        if (query.lastError().isValid())
            return;
    }

    for (const QString& candidate : std::as_const(candidates)) {
        if (candidate.isEmpty())
            continue;
        // Only resolved capture-store paths; any other relative form is not
        // a temp folder path at all.
        const QString path = captureFolder(candidate);
        if (QDir::isRelativePath(path) || !platform::isInsideRoot(root, path))
            continue;
        const QString full = platform::resolveAgainstRoot(root, path);
        const QFileInfo info(full);
        // A file can belong to a moved capture and still be named by a live one, for instance as
        // its render source, so the file itself is checked and not just its session.
        if (!info.isFile() || referenced.contains(fileKey(info.canonicalFilePath())))
            continue;
        QFile::remove(full);
    }
}

namespace {
const QString kSessionExamFile = QStringLiteral("session-exam");
const QString kSessionPatientFile = QStringLiteral("session-patient");

QString sessionFolderOf(const QString& sessionId)
{
    return AppSettings::instance().tempPath() + QStringLiteral("/clinic/capture/") + sessionId;
}

// The id noted in one of the session's notes, or empty.
QString sessionNote(const QString& sessionId, const QString& note)
{
    QFile file(sessionFolderOf(sessionId) + QLatin1Char('/') + note);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.read(256)).trimmed();
}

// The exam noted for the session, or empty.
QString rememberedExam(const QString& sessionId)
{
    return sessionNote(sessionId, kSessionExamFile);
}

bool writeSessionNote(const QString& sessionId, const QString& note, const QString& id)
{
    // A session id names one folder below the capture store, nothing else.
    if (sessionId.isEmpty() || id.isEmpty() || sessionId.contains(QLatin1Char('/')) ||
        sessionId.contains(QLatin1Char('\\')) || sessionId.startsWith(QLatin1Char('.')))
        return false;
    // An unchanged note is not written again, which makes repeated calls for the same session
    // cheap.
    if (sessionNote(sessionId, note) == id)
        return true;
    const QString folder = sessionFolderOf(sessionId);
    if (!platform::makePrivateFolders(folder))
        return false;
    QSaveFile file(folder + QLatin1Char('/') + note);
    const QByteArray text = id.toUtf8();
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && commitSaveFile(file, text.size());
}

// The start of a recording from its file name (day, month, year, hour,
// minute, second and milliseconds first), else the file's last change.
QDateTime recordingStart(const QFileInfo& file)
{
    // These are the 17 digits that buildCaptureFileName puts first: "05032024140709042ORXRU.mp4"
    // gives 5 March 2024, 14:07:09.042. A name that does not parse falls back to the file's date.
    const QDateTime named =
        QDateTime::fromString(file.fileName().left(17), QStringLiteral("ddMMyyyyHHmmsszzz"));
    return named.isValid() ? named : file.lastModified();
}
}  // namespace

// False for an empty id or a session id that could lead out of the capture store; true if this
// exam is already noted.
bool CaptureService::rememberSessionExam(const QString& sessionId, const QString& examId)
{
    return writeSessionNote(sessionId, kSessionExamFile, examId);
}

bool CaptureService::rememberSessionPatient(const QString& sessionId, const QString& patientId)
{
    return writeSessionNote(sessionId, kSessionPatientFile, patientId);
}

QList<CaptureEntity> CaptureService::recoverInterruptedSessions(QList<CutOffRecording>* cutOff)
{
    bool ok = false;
    const QList<CaptureEntity> live = m_dao.findLiveCaptures(&ok);
    if (!ok)
        return {};
    // Sessions in the order they were last added to.
    QStringList sessions;
    QHash<QString, QString> examOf;
    for (const CaptureEntity& capture : live) {
        // Removing before appending moves a session to the end with each further capture: captures
        // of A, B and A again give the list B, A, and the loop below, running backwards, starts
        // with A.
        sessions.removeAll(capture.captureId());
        sessions.append(capture.captureId());
        // An exam stored on a capture outranks the note file, which is read only while no exam is
        // known for the session.
        if (!capture.examId().isEmpty())
            examOf.insert(capture.captureId(), capture.examId());
        else if (!examOf.contains(capture.captureId())) {
            const QString exam = rememberedExam(capture.captureId());
            if (!exam.isEmpty())
                examOf.insert(capture.captureId(), exam);
        }
    }
    QString offered;
    for (auto it = sessions.crbegin(); it != sessions.crend(); ++it) {
        const QString& session = *it;
        if (session.isEmpty() || !m_dao.isSessionOpen(session))
            continue;
        if (examOf.contains(session)) {
            // A session that fails (its exam is gone, a file is missing)
            // stays open and is tried again at the next start.
            if (commitSessionToExam(session, examOf.value(session)))
                QFile::remove(sessionFolderOf(session) + QLatin1Char('/') + kSessionExamFile);
            continue;
        }
        // Running from the newest session back, the first one without an exam wins; older ones
        // stay open and are not offered.
        if (offered.isEmpty())
            offered = session;
    }

    // A recording cut off by the end of the program left a file that no
    // capture names and no player can open: it was never shown as taken.
    // Only such files go. The store is shared by the caches of every server
    // this PC has signed in to, so a finished file that this cache does not
    // name may be another server's capture, and what a capture names is
    // kept whatever became of it.
    const QString root = QFileInfo(AppSettings::instance().tempPath()).canonicalFilePath();
    const QString store = root + QStringLiteral("/clinic/capture");
    // Read after the commits above, so the list matches the present rows. If the read fails, ok is
    // false and the whole sweep is skipped, because without the list a named file would look
    // unnamed.
    const QStringList named = m_dao.allStoredPaths(&ok);
    if (ok && !root.isEmpty() && QFileInfo(store).isDir() && !QFileInfo(store).isSymLink()) {
        QSet<QString> keep;
        for (const QString& path : named) {
            const QString canonical = QFileInfo(captureFolder(path)).canonicalFilePath();
            if (!canonical.isEmpty())
                keep.insert(fileKey(canonical));
        }
        QDirIterator files(store, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString canonical = QFileInfo(file).canonicalFilePath();
            if (QFileInfo(file).fileName() == kSessionExamFile || QFileInfo(file).fileName() == kSessionPatientFile)
                continue;
            // A file is left alone when its real place cannot be resolved, when it lies outside
            // the temp folder, or when a stored path leads to it.
            if (canonical.isEmpty() || !platform::isInsideRoot(root, canonical) || keep.contains(fileKey(canonical)))
                continue;
            const QString suffix = QFileInfo(file).suffix().toLower();
            if ((suffix == QLatin1String("mp4") || suffix == QLatin1String("mov")) && !isFinishedRecording(file)) {
                // The examiner saw its timer run: it is named to them. The
                // session is the folder below the store that holds it.
                const QString session = QDir(store).relativeFilePath(file).section(QLatin1Char('/'), 0, 0);
                CutOffRecording recording;
                recording.startedAt = recordingStart(QFileInfo(file));
                recording.patientId = sessionNote(session, kSessionPatientFile);
                if (recording.patientId.isEmpty()) {
                    // The patient's own note comes first; the exam is the second way to the
                    // patient. examOf is asked before the note file because a commit above may
                    // have removed that file.
                    const QString exam = examOf.value(session, rememberedExam(session));
                    if (!exam.isEmpty())
                        recording.patientId = ExamDao::instance().findById(exam).patientId();
                }
                if (!recording.patientId.isEmpty()) {
                    const PatientEntity patient = PatientDao::instance().findById(recording.patientId);
                    // Trimming drops the blank that is left when the first or last name is empty.
                    recording.patientName =
                        QStringLiteral("%1 %2").arg(patient.firstName(), patient.lastName()).trimmed();
                    recording.patientExternalId = patient.externalId();
                }
                // Start time and patient are gathered before this, since the file's date cannot be
                // read once it is gone. A recording that could not be removed is not reported, and
                // it is met again at the next recovery.
                if (QFile::remove(file) && cutOff)
                    cutOff->append(recording);
            }
        }
    }

    QList<CaptureEntity> kept;
    if (offered.isEmpty())
        return kept;
    for (const CaptureEntity& capture : live) {
        // Captures whose file has disappeared are left out, so the list can be empty although a
        // session was found.
        if (capture.captureId() == offered && QFileInfo::exists(captureFolder(capture.filePath())))
            kept.append(capture);
    }
    return kept;
}

bool CaptureService::saveCapture(CaptureEntity& capture)
{
    return m_dao.insertCapture(capture);
}

bool CaptureService::updateCapture(CaptureEntity& capture)
{
    return m_dao.updateCapture(capture);
}

bool CaptureService::deleteCapture(const QString& captureId)
{
    return m_dao.remove(captureId, false);
}

bool CaptureService::discardSession(const QString& sessionId)
{
    return m_dao.discardSession(sessionId);
}

bool CaptureService::setSessionDiagnosis(const QString& sessionId, const QString& diagnosis)
{
    return m_dao.setSessionDiagnosis(sessionId, diagnosis);
}

bool CaptureService::isSessionClosed(const QString& sessionId)
{
    // An empty id is answered without asking the table and counts as not closed.
    return !sessionId.isEmpty() && m_dao.isSessionClosed(sessionId);
}
