// How the server's exam and media objects become rows of exams and
// exam_items.

#include "services/ExamService.h"

#include "app/AppSettings.h"
#include "database/ExamDao.h"
#include "database/ExamItemDao.h"
#include "database/entities/ExamItemSourceType.h"
#include "database/PatientDao.h"
#include "database/QuorDBManager.h"
#include "services/ExamServiceReads.h"
#include "services/MediaPaths.h"
#include "services/RemotePage.h"
#include "services/ServerRecords.h"
#include "database/SyncRegistryStore.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSet>
#include <QVariant>

#include <optional>

using quordb::QuorDBManager;
using quordb::QuorDBTransactionGuard;

namespace {

// Checks the server's exam and media JSON and stores it as local rows, inside a transaction opened
// by the caller or by the method itself. An exam goes first, then its media, because a media row
// takes the exam's local id. A PatientUnit travels through the stores made for one patient:
// noteActivity gathers the latest time in it, and finishPatientUnit must follow before the commit,
// or that time is not written. Refusals come back as false or as an empty entity.
const QString kPatients = QStringLiteral("patients");
const QString kExams = QStringLiteral("exams");
const QString kItems = QStringLiteral("exam_items");

qint64 idOf(const QJsonObject& object, const QString& key)
{
    return object.value(key).toVariant().toLongLong();
}

// A stored path is not enough to reuse a download: the file must exist where the path resolves to,
// be readable and hold at least one byte.
bool isUsableFile(const QString& storedPath)
{
    if (storedPath.isEmpty())
        return false;
    const QFileInfo info(resolveCaptureMediaPath(storedPath));
    return info.isFile() && info.isReadable() && info.size() > 0;
}

// Notes the path of a replaced file instead of deleting it here. The insert is made during the
// caller's transaction, and a path already queued is no error.
bool queueForCleanup(const QString& path)
{
    return QuorDBManager::instance().executeStatement(
        QStringLiteral("INSERT OR IGNORE INTO local_file_cleanup(path) VALUES (:path)"),
        {{QStringLiteral("path"), path}});
}

}  // namespace

// The incoming value wins unless it normalises to "unknown"; then the earlier one is kept, so a
// reply without a usable source type does not erase a known one.
QString mergeSourceType(const QString& previous, const QString& incoming)
{
    const QString normalized = normalizeExamItemSourceType(incoming);
    if (normalized != QLatin1String("unknown"))
        return normalized;
    return normalizeExamItemSourceType(previous);
}

// The parent link is looked up in the registry at this moment, so a parent has to be stored before
// its child; otherwise the link is set to an empty id.
ExamItemEntity ExamService::mapServerMedia(const QJsonObject& media, int kind, const QString& examId)
{
    ExamItemEntity item = examItemFromServerMedia(media, kind, examId);
    const qint64 parentMediaId = idOf(media, QStringLiteral("parentMediaId"));
    if (parentMediaId > 0)
        item.setParentItemId(SyncRegistryStore::instance().localIdForRemote(kItems, parentMediaId));
    return item;
}

// Reads the patient afresh instead of relying on an entity the caller holds; a missing or deleted
// patient gives no unit.
std::optional<ExamService::PatientUnit> ExamService::startPatientUnit(const QString& patientId)
{
    if (patientId.isEmpty())
        return std::nullopt;
    const PatientEntity patient = PatientDao::instance().findById(patientId);
    if (patient.id().isEmpty() || patient.isDeleted())
        return std::nullopt;
    return patientUnit(patient, SyncRegistryStore::instance().remoteIdForLocal(kPatients, patient.id()));
}

// A dead patient is not refused here: liveInContext becomes false and storeServerExam does the
// refusing. remoteId is taken as given, so the caller must have it from the registry or have
// compared it there.
ExamService::PatientUnit ExamService::patientUnit(const PatientEntity& patient, qint64 remoteId)
{
    PatientUnit unit(patient);
    unit.remoteId = remoteId;
    unit.liveInContext = !patient.id().isEmpty() && !patient.isDeleted()
                         && SyncRegistryStore::instance().isInCurrentContext(kPatients, patient.id(), true);
    return unit;
}

// Collects in the unit and leaves the database alone. Times of 09:00, 11:00 and 10:00 leave 11:00,
// with its original text kept for storing. A time that cannot be parsed gives false.
bool ExamService::noteActivity(PatientUnit& unit, const QString& time)
{
    const QDateTime parsed = parseActivityTime(time);
    if (!parsed.isValid())
        return false;
    // Only a later time moves it, as it would row by row.
    if (!unit.latestTime.isValid() || unit.latestTime < parsed) {
        unit.latestTime = parsed;
        unit.latestActivity = time;
    }
    return true;
}

bool ExamService::finishPatientUnit(const PatientUnit& unit)
{
    if (unit.latestActivity.isEmpty())
        return true;
    // The unit read the patient at its start and nothing else writes it
    // meanwhile: a time that is not later than the stored one would leave
    // it as it is.
    const QDateTime stored = parseActivityTime(unit.patient.lastActivityAt());
    // Equal times skip the write as well: with 11:00 stored, 10:30 and 11:00 return here and 11:05
    // goes on. A stored time that cannot be parsed does not block the write.
    if (stored.isValid() && !(stored < unit.latestTime))
        return true;
    return PatientDao::instance().touchLastActivity(unit.patient.id(), unit.latestActivity);
}

// A unit of one exam, for callers without their own. The activity is written after the exam was
// stored, and committing is left to the caller.
bool ExamService::applyServerExam(const QJsonObject& object, const PatientEntity& patient, qint64 batchId,
                                  QuorDBTransactionGuard& guard, ExamEntity& stored)
{
    std::optional<PatientUnit> unit = startPatientUnit(patient.id());
    return unit && storeServerExam(object, *unit, batchId, guard, stored) && finishPatientUnit(*unit);
}

// Checks one exam object, maps it and hands it to applyPulledRow. The checks come before the first
// write. The exam's time is merely noted in the unit, so the caller has to finish that.
bool ExamService::storeServerExam(const QJsonObject& object, PatientUnit& unit, qint64 batchId,
                                  QuorDBTransactionGuard& guard, ExamEntity& stored)
{
    const PatientEntity& current = unit.patient;
    const qint64 remoteId = idOf(object, QStringLiteral("id"));
    const qint64 remotePatientId = idOf(object, QStringLiteral("patientId"));
    if (!guard.isActive() || current.id().isEmpty() || current.isDeleted() || remoteId < 1)
        return false;
    // An object without an owner reads as 0 and is taken to belong to the unit's patient; one that
    // names another patient is refused.
    if (remotePatientId >= 1 && remotePatientId != unit.remoteId)
        return false;

    ExamEntity exam;
    const QString createdAt = object.value(QStringLiteral("createdAt")).toString();
    const QString updatedAt = object.value(QStringLiteral("updatedAt")).toString();
    const QString examDate = object.value(QStringLiteral("examDate")).toString();
    exam.setDevice(object.value(QStringLiteral("device")).toString());
    exam.setDiagnosis(object.value(QStringLiteral("diagnosis")).toString());
    exam.setPatientId(current.id());
    exam.setCreatedAt(createdAt);
    // createdAt stands in for a missing update or exam time: if it is 10:00 and the others are
    // absent, all three become 10:00. Without createdAt there is nothing to fall back on, and the
    // exam is refused below.
    exam.setUpdatedAt(updatedAt.isEmpty() ? createdAt : updatedAt);
    exam.setExamDate(examDate.isEmpty() ? createdAt : examDate);
    exam.setIsDeleted(object.value(QStringLiteral("isDeleted")).toBool(false));
    if (exam.isDeleted() || createdAt.isEmpty())
        return false;

    const std::function<bool(ExamEntity&)> touchPatient = [&unit](ExamEntity& row) {
        const QString time = row.updatedAt().isEmpty() ? row.createdAt() : row.updatedAt();
        // An exam kept under another patient by local work moves that one.
        if (row.patientId() != unit.patient.id())
            return PatientDao::instance().touchLastActivity(row.patientId(), time);
        return noteActivity(unit, time);
    };
    if (!quordb::applyPulledRow(m_exams, guard, exam, remoteId, batchId, touchPatient, unit.liveInContext))
        return false;
    // Copied after the call because the local id is not set above, and callers read it from
    // `stored`.
    stored = exam;
    return true;
}

// Stores one media object outside a unit: the exam is read again, and the null unit sends the
// activity time straight to the patient's row.
bool ExamService::applyServerExamItem(const QJsonObject& media, int kind, const ExamEntity& exam, qint64 batchId,
                                      QuorDBTransactionGuard& guard, ExamItemEntity& stored)
{
    return storeServerExamItem(media, kind, m_exams.findById(exam.id()), nullptr, batchId, guard, stored);
}

// `current` must be the exam's row as it stands now, since its id, patient and deleted flag are
// used without another read.
bool ExamService::storeServerExamItem(const QJsonObject& media, int kind, const ExamEntity& current,
                                      PatientUnit* unit, qint64 batchId, QuorDBTransactionGuard& guard,
                                      ExamItemEntity& stored, bool examLiveInContext)
{
    const qint64 remoteId = idOf(media, QStringLiteral("id"));
    if (!guard.isActive() || current.id().isEmpty() || current.isDeleted() || remoteId < 1)
        return false;

    ExamItemEntity item = mapServerMedia(media, kind, current.id());
    const QString previousId = SyncRegistryStore::instance().localIdForRemote(kItems, remoteId);
    // Only made when there is one to read: an empty entity is costly.
    std::optional<ExamItemEntity> previous;
    // The registry can map an id whose row is no longer active; the lookup then gives an empty
    // entity and the media counts as having no previous row.
    if (!previousId.isEmpty()) {
        previous.emplace(m_items.findActiveById(previousId));
        if (previous->id().isEmpty())
            previous.reset();
    }
    const bool hasPrevious = previous.has_value();
    // Paths carry over file by file, for the same exam and kind. If the server file id stays 12
    // and the local file is usable, its path is kept; if the id becomes 13, the old path is not
    // taken over and the hook below queues it.
    if (hasPrevious && previous->examId() == current.id() && previous->itemType() == kind) {
        // Files already downloaded for the same server file stay in place.
        if (item.remoteFileId() > 0 && item.remoteFileId() == previous->remoteFileId()
            && isUsableFile(previous->itemLocalPath()))
            item.setItemLocalPath(previous->itemLocalPath());
        if (item.renderSourceFileId() > 0 && item.renderSourceFileId() == previous->renderSourceFileId()
            && isUsableFile(previous->renderSourceLocalPath()))
            item.setRenderSourceLocalPath(previous->renderSourceLocalPath());
    }
    item.setSourceType(mergeSourceType(hasPrevious ? previous->sourceType() : QStringLiteral("unknown"),
                                       media.value(QStringLiteral("sourceType")).toString()));
    if (item.isDeleted() || item.createdAt().isEmpty())
        return false;

    const QString previousPath = hasPrevious ? previous->itemLocalPath() : QString();
    const QString previousRender = hasPrevious ? previous->renderSourceLocalPath() : QString();
    const QString patientId = current.patientId();
    // An exam kept under another patient by local work moves that patient.
    PatientUnit* const sameUnit = unit && unit->patient.id() == patientId ? unit : nullptr;
    // Compares with the row it is given: a path still in use there is not queued, a changed or
    // emptied one is. Queueing comes first, and its failure returns before the activity time is
    // noted.
    const std::function<bool(ExamItemEntity&)> hook = [previousPath, previousRender, patientId,
                                                       unit = sameUnit](ExamItemEntity& row) {
        if (!previousPath.isEmpty() && previousPath != row.itemLocalPath() && !queueForCleanup(previousPath))
            return false;
        if (!previousRender.isEmpty() && previousRender != row.renderSourceLocalPath()
            && !queueForCleanup(previousRender))
            return false;
        const QString time = row.updatedAt().isEmpty() ? row.createdAt() : row.updatedAt();
        return unit ? noteActivity(*unit, time) : PatientDao::instance().touchLastActivity(patientId, time);
    };
    if (!quordb::applyPulledRow(m_items, guard, item, remoteId, batchId, hook, examLiveInContext))
        return false;
    stored = item;
    return true;
}

bool ExamService::applyServerExamDetail(const QJsonObject& detail, const QString& expectedLocalExamId,
                                        const QString& localPatientId, qint64 remoteExamId, qint64 remotePatientId,
                                        qint64 batchId, const std::function<void()>& beforeCommit)
{
    return storeServerExamDetail(detail, expectedLocalExamId, PatientDao::instance().findById(localPatientId),
                                 remoteExamId, remotePatientId, batchId, beforeCommit);
}

// Stores an exam and its media in one transaction. Ids are compared and the media lists checked
// beforehand, so a malformed detail opens no transaction; then come the exam, the media, the
// activity, beforeCommit and the commit. A failure on the way returns with nothing committed.
bool ExamService::storeServerExamDetail(const QJsonObject& detail, const QString& expectedLocalExamId,
                                        const PatientEntity& patient, qint64 remoteExamId, qint64 remotePatientId,
                                        qint64 batchId, const std::function<void()>& beforeCommit)
{
    SyncRegistryStore& registry = SyncRegistryStore::instance();
    const QString mapped = registry.localIdForRemote(kExams, remoteExamId);
    // The caller's id goes first, and a different one in the registry is refused below. With
    // neither, `local` stays unset and the exam has no earlier row to check.
    const QString localExamId = expectedLocalExamId.isEmpty() ? mapped : expectedLocalExamId;
    std::optional<ExamEntity> local;
    if (!localExamId.isEmpty())
        local.emplace(m_exams.findById(localExamId));

    if (remoteExamId <= 0 || remotePatientId <= 0 || batchId < 0)
        return false;
    if (patient.id().isEmpty() || patient.isDeleted())
        return false;
    if (!expectedLocalExamId.isEmpty() && !mapped.isEmpty() && expectedLocalExamId != mapped)
        return false;
    // An id without a row passes; a row deleted locally or kept under another patient is not
    // overwritten.
    if (local && !local->id().isEmpty() && (local->isDeleted() || local->patientId() != patient.id()))
        return false;
    if (registry.remoteIdForLocal(kPatients, patient.id()) != remotePatientId)
        return false;
    const qint64 detailPatient = idOf(detail, QStringLiteral("patientId"));
    if (idOf(detail, QStringLiteral("id")) != remoteExamId || (detailPatient >= 1 && detailPatient != remotePatientId))
        return false;

    struct Media
    {
        QJsonObject object;
        int kind = 0;
        qint64 id = 0;
    };
    QList<Media> waiting;
    // One set for the three lists: an id used by a video may not appear again among the images.
    // Later it tells which parents are part of this detail.
    QSet<qint64> ids;
    const QList<QPair<QString, int>> arrays{
        {QStringLiteral("videos"), 1}, {QStringLiteral("audios"), 2}, {QStringLiteral("images"), 0}};
    for (const auto& [key, kind] : arrays) {
        // A JSON null counts as an empty list, but an absent key does not: its value is undefined,
        // neither null nor an array, so the detail is refused.
        const QJsonValue value = detail.value(key);
        if (value.isNull())
            continue;
        if (!value.isArray())
            return false;
        for (const QJsonValue& element : value.toArray()) {
            const QJsonObject object = element.toObject();
            const qint64 id = idOf(object, QStringLiteral("id"));
            if (!element.isObject() || id < 1 || ids.contains(id))
                return false;
            ids.insert(id);
            waiting.append({object, kind, id});
        }
    }

    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return false;
    // The patient was read and its server id checked just above: the whole
    // exam is stored under it, and its activity moves once at the end.
    PatientUnit unit = patientUnit(patient, remotePatientId);
    ExamEntity exam;
    if (!storeServerExam(detail, unit, batchId, guard, exam))
        return false;
    // The exam as stored now is live; its media need it and its patient live
    // and in the current context, which is read once for all of them.
    const bool examLiveInContext = unit.liveInContext && exam.patientId() == unit.patient.id()
                                   && registry.isInCurrentContext(kExams, exam.id(), true);

    // Results are stored after the media they were computed from, so their
    // parent link resolves to the parent's local id.
    while (!waiting.isEmpty()) {
        QList<Media> next;
        bool storedAny = false;
        for (const Media& media : std::as_const(waiting)) {
            const qint64 parent = idOf(media.object, QStringLiteral("parentMediaId"));
            // A child waits while its parent is in this detail and not yet mapped. With 5 computed
            // from 3 and listed ahead of it, the first pass stores 3 and puts 5 off, the second
            // stores 5. A parent outside the detail is not waited for, nor is an item naming
            // itself.
            if (parent > 0 && parent != media.id && ids.contains(parent)
                && registry.localIdForRemote(kItems, parent).isEmpty()) {
                next.append(media);
                continue;
            }
            // `exam` is the row as this transaction stored it.
            ExamItemEntity item;
            if (!storeServerExamItem(media.object, media.kind, exam, &unit, batchId, guard, item, examLiveInContext))
                return false;
            storedAny = true;
        }
        // A pass that stored nothing cannot get further, as when 3 and 5 name each other as
        // parent. Other passes shorten the list, so the loop ends.
        if (!storedAny)
            return false;
        waiting = next;
    }
    if (!finishPatientUnit(unit))
        return false;
    if (beforeCommit)
        beforeCommit();
    if (!guard.commit())
        return false;
    // Runs after the commit, because until then a rollback could bring back rows that still point
    // to the queued files.
    ExamDao::sweepLocalFileCleanup(AppSettings::instance().cacheRootPath());
    return true;
}

// An entity filled before a failed commit is discarded, so a non-empty id tells the caller that
// the exam was committed.
ExamEntity ExamService::applyServerExamNow(const QJsonObject& object, const PatientEntity& patient, qint64 batchId)
{
    QuorDBTransactionGuard guard;
    if (!guard.isActive())
        return ExamEntity();
    ExamEntity exam;
    if (!applyServerExam(object, patient, batchId, guard, exam) || !guard.commit())
        return ExamEntity();
    return exam;
}
