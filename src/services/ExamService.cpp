/*
 * Carries out the local reads and writes of exams and exam items through two data access objects.
 * Writes that build on a stored row read it first and answer false or an empty entity when it is
 * missing; otherwise they save through a WithSync call, which also registers the change for sync.
 * Items made from a file copy that file first and keep the copy only if the row is saved. Exams of
 * capture sessions get an id computed from the session, so repeated calls find the same exam.
 * Grade changes are handed on to ExamItemGradeUpdate.
 */
#include "services/ExamService.h"
#include "services/ExamItemGradeUpdate.h"

#include "app/AppSettings.h"
#include "database/ExamDao.h"
#include "database/ExamItemDao.h"
#include "database/entities/ExamItemSourceType.h"
#include "database/QuorDBManager.h"
#include "services/CaptureService.h"
#include "services/ExamServiceReads.h"
#include "services/MediaCopyBatch.h"
#include "services/MediaPaths.h"
#include "database/SyncRegistryStore.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using quordb::QuorDBManager;

namespace {

// Stored with the exams that ensureExamForCapture creates; createExam takes the device from its
// caller.
const QString kDevice = QStringLiteral("Nimbrel");

// Changes the stored exam item and saves it for sync; false (and logged)
// when there is no such item.
template <typename Change>
bool updateStoredItem(ExamItemDao& items, const QString& itemId, Change change)
{
    // Starts from the stored row rather than the caller's copy, so that fields `change` does not
    // touch keep their stored values even when the caller's copy is stale.
    ExamItemEntity stored = items.findById(itemId);
    if (stored.id().isEmpty()) {
        qInfo().noquote() << "exam item not found" << itemId;
        return false;
    }
    change(stored);
    return items.updateWithSync(stored);
}

}  // namespace

ExamService& ExamService::instance()
{
    // Built on the first call and kept until the program ends.
    static ExamService service;
    return service;
}

ExamService::ExamService()
    : QObject(nullptr)
    , m_exams(ExamDao::instance())
    , m_items(ExamItemDao::instance())
    , m_patientLookup(defaultPatientLookup())
{
}

ExamService::~ExamService()
{
    // Drops the running reads while the other members still exist; left to member destruction,
    // they would go after m_patientLookup.
    m_listRead.reset();
    m_itemsRead.reset();
}

// Answers before returning, with an empty exam when the save fails.
void ExamService::createExam(const PatientEntity& patient, const QString& device, ExamCallback callback)
{
    ExamEntity exam;
    exam.setDevice(device);
    exam.setDiagnosis(QStringLiteral(""));
    exam.setPatientId(patient.id());
    const bool created = m_exams.createWithSync(exam);
    callback(created ? exam : ExamEntity());
}

void ExamService::addExamItemFromFile(const QString& examId, const QString& sourcePath, const QString& eyelid,
                                      const QString& oculus, const QString& tbutCreatedAt, qint64 tbut,
                                      const QString& createdAt, ItemCallback callback)
{
    // Fills in what this shorter form lacks: no image mode, grade -1 and source type "unknown".
    addExamItemFromFile(examId, sourcePath, eyelid, oculus, tbutCreatedAt, tbut, createdAt, QString(), -1,
                        QStringLiteral("unknown"), std::move(callback));
}

void ExamService::addExamItemFromFile(const QString& examId, const QString& sourcePath, const QString& eyelid,
                                      const QString& oculus, const QString& tbutCreatedAt, qint64 tbut,
                                      const QString& createdAt, const QString& imageMode, int dropoutGrade,
                                      const QString& sourceType, ItemCallback callback)
{
    // Capturing by reference is fine because each answer is given before the function returns.
    const auto answer = [&callback](const ExamItemEntity& item) {
        if (callback)
            callback(item);
    };
    const ExamEntity exam = m_exams.findById(examId);
    if (exam.id().isEmpty() || exam.isDeleted()) {
        qInfo().noquote() << "exam not found" << examId;
        answer(ExamItemEntity());
        return;
    }
    const QFileInfo source(sourcePath);
    // An empty file is refused like a missing one, before anything is copied or stored.
    if (!source.exists() || !source.isFile() || source.size() <= 0) {
        qWarning().noquote() << "exam item source file not found" << sourcePath;
        answer(ExamItemEntity());
        return;
    }

    const int kind = mediaKindFromPath(sourcePath);
    const QString cacheRoot = AppSettings::instance().cacheRootPath();
    // The path is kept relative to the cache root, which is the form the item stores; the absolute
    // one serves the clash test and the log.
    const QString folder = exam.id() + QLatin1Char('/') + mediaKindName(kind) + QLatin1Char('/');
    QString relative = folder + source.fileName();
    QString absolute = cacheRoot + QLatin1Char('/') + relative;
    const QFileInfo existing(absolute);
    // A source that already lies at its target is not a clash and keeps its name. Otherwise
    // "a.b.png" becomes "a.b_<uuid>.png", since completeBaseName() cuts off only the last suffix.
    if (existing.exists() && existing.absoluteFilePath() != source.absoluteFilePath()) {
        QString unique = source.completeBaseName() + QLatin1Char('_') + QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (!source.suffix().isEmpty())
            unique += QLatin1Char('.') + source.suffix();
        relative = folder + unique;
        absolute = cacheRoot + QLatin1Char('/') + relative;
    }

    // Until commit() the batch owns the copy, so the early returns below leave no file without an
    // item.
    MediaCopyBatch batch(QDir(cacheRoot).absolutePath());
    if (!CaptureService::importMediaFile(batch, sourcePath, relative)) {
        answer(ExamItemEntity());
        return;
    }

    ExamItemEntity item;
    item.setExamId(exam.id());
    item.setItemType(kind);
    item.setItemLocalPath(relative);
    // The original file name, even when the copy was stored under a unique one.
    item.setName(source.fileName());
    item.setEyelid(eyelid);
    item.setOculus(oculus);
    item.setTbutCreatedAt(tbutCreatedAt);
    item.setTbut(tbut);
    item.setCreatedAt(createdAt);
    item.setImageMode(imageMode);
    item.setSourceType(normalizeExamItemSourceType(sourceType));
    item.setDropoutGrade(dropoutGrade);
    if (!m_items.createWithSync(item)) {
        qWarning().noquote() << "failed to save exam item" << exam.id() << absolute;
        answer(ExamItemEntity());
        return;
    }
    // Comes after the row is saved; from here on the copied file stays.
    batch.commit();
    answer(item);
}

// Takes the path as given and neither copies nor looks at the file. The answer is an empty item
// when the exam is unknown, the path or name is empty, or the save fails.
void ExamService::addExamItem(const QString& examId, const ExamItemInput& input, ItemCallback callback)
{
    const ExamEntity exam = m_exams.findById(examId);
    if (exam.id().isEmpty()) {
        qInfo().noquote() << "exam not found" << examId;
        callback(ExamItemEntity());
        return;
    }
    if (input.itemLocalPath.isEmpty() || input.name.isEmpty()) {
        callback(ExamItemEntity());
        return;
    }
    ExamItemEntity item;
    item.setExamId(exam.id());
    item.setItemType(input.itemType);
    item.setItemLocalPath(input.itemLocalPath);
    item.setName(input.name);
    item.setCreatedAt(input.createdAt);
    item.setOculus(input.oculus);
    item.setEyelid(input.eyelid);
    item.setDropoutGrade(input.dropoutGrade);
    item.setSourceType(normalizeExamItemSourceType(input.sourceType));
    item.setIsMeiboResult(input.isMeiboResult);
    item.setParentItemId(input.parentItemId);
    item.setEstimatedDropoutPercent(input.estimatedDropoutPercent);
    item.setRenderSourceLocalPath(input.renderSourceLocalPath);
    item.setRenderSourceFileId(input.renderSourceFileId);
    item.setRenderSourceUrl(input.renderSourceUrl);
    item.setResultRenderVersion(input.resultRenderVersion);
    // An empty mode leaves the entity's own default in place instead of overwriting it.
    if (!input.imageMode.isEmpty())
        item.setImageMode(input.imageMode);
    callback(m_items.createWithSync(item) ? item : ExamItemEntity());
}

bool ExamService::updateExam(const QString& examId, const QString& diagnosis)
{
    ExamEntity exam = m_exams.findById(examId);
    if (exam.id().isEmpty())
        return false;
    // Replaces the diagnosis unconditionally, so an empty text clears it.
    exam.setDiagnosis(diagnosis);
    return m_exams.updateWithSync(exam);
}

// Empty means "leave alone": with an eye given and an empty eyelid, only the eye changes. A field
// can therefore not be cleared this way.
bool ExamService::updateExamItemMetadata(const ExamItemEntity& item)
{
    return updateStoredItem(m_items, item.id(), [&item](ExamItemEntity& stored) {
        if (!item.oculus().isEmpty())
            stored.setOculus(item.oculus());
        if (!item.eyelid().isEmpty())
            stored.setEyelid(item.eyelid());
    });
}

// Unlike the metadata update, both values are taken as they are, so an empty time or a 0 replaces
// what was stored.
bool ExamService::updateExamItemTbut(const ExamItemEntity& item)
{
    return updateStoredItem(m_items, item.id(), [&item](ExamItemEntity& stored) {
        stored.setTbutCreatedAt(item.tbutCreatedAt());
        stored.setTbut(item.tbut());
    });
}

bool ExamService::deleteExam(const QString& examId)
{
    return m_exams.deleteWithSync(examId);
}

bool ExamService::deleteExamItem(const QString& itemId)
{
    return m_items.deleteWithSync(itemId);
}

// Returns the exam without looking at isDeleted(), which addExamItemFromFile and
// ensureExamForCapture test for themselves.
ExamEntity ExamService::findExam(const QString& examId)
{
    return m_exams.findById(examId);
}

bool ExamService::listExamsPage(const PatientEntity& patient, QList<ExamEntity>& exams, int& total)
{
    // The outputs are reset so that a caller reusing its list does not go on showing another
    // patient's exams.
    if (patient.id().isEmpty()) {
        exams.clear();
        total = 0;
        return false;
    }
    return m_exams.findPageByPatient(patient.id(), 0, 500, exams, total);
}

bool ExamService::listExamItems(const QString& examId, QList<ExamItemEntity>& items)
{
    return m_items.findByExam(examId, items);
}

QList<ExamItemEntity> ExamService::listTbutItemsByPatient(const QString& patientId)
{
    return m_exams.findTbutItemsByPatient(patientId);
}

// A version 5 UUID is a hash of namespace and name, so one session id gives the same exam id on
// every run and machine. Changing the namespace or the prefix would give existing sessions new
// ids, and exams stored under the old ones would no longer be found by it.
QString ExamService::captureExamId(const QString& sessionId)
{
    static const QUuid dnsNamespace(QStringLiteral("{6ba7b810-9dad-11d1-80b4-00c04fd430c8}"));
    return QUuid::createUuidV5(dnsNamespace, (QStringLiteral("tessara:capture-exam:") + sessionId).toUtf8())
        .toString(QUuid::WithoutBraces);
}

// Goes from the strongest evidence to the weakest: an exam the captures name, then one stored
// under the computed id, and only then a new one. A second call finds what the first one created.
// A failed query ends in an empty exam, never in a new one.
void ExamService::ensureExamForCapture(const PatientEntity& patient, const QString& sessionId, ExamCallback callback)
{
    if (sessionId.isEmpty() || patient.id().isEmpty()) {
        callback(ExamEntity());
        return;
    }
    QuorDBManager& db = QuorDBManager::instance();
    QString boundExamId;
    {
        // The inner block ends this query before anything is written further down.
        QSqlQuery query = db.executeQuery(
            QStringLiteral("SELECT DISTINCT exam_id FROM captures WHERE capture_id=:id AND exam_id IS NOT NULL AND "
                           "exam_id<>''"),
            {{QStringLiteral("id"), sessionId}});
        if (!query.isActive() || query.lastError().isValid()) {
            callback(ExamEntity());
            return;
        }
        int rows = 0;
        while (query.next()) {
            // DISTINCT folds many captures of one exam into a single row, so a second row means a
            // second exam.
            if (++rows > 1) {
                // The session's captures already point to two exams.
                callback(ExamEntity());
                return;
            }
            boundExamId = query.value(0).toString();
        }
        // next() returns false both at the end and on an error. Without this test a broken read
        // would pass for "no exam named" and lead to a new exam.
        if (query.lastError().isValid()) {
            callback(ExamEntity());
            return;
        }
    }

    const QString examId = boundExamId.isEmpty() ? captureExamId(sessionId) : boundExamId;
    const ExamEntity found = m_exams.findById(examId);
    if (!found.id().isEmpty()) {
        // The exam must be live, belong to this patient and lie in the current registry context. A
        // mismatch is answered with an empty exam rather than a second one for the session.
        const bool usable = !found.isDeleted() && found.patientId() == patient.id()
                            && SyncRegistryStore::instance().isInCurrentContext(QStringLiteral("exams"), examId);
        callback(usable ? found : ExamEntity());
        return;
    }

    if (!boundExamId.isEmpty()) {
        // The captures name an exam the cache does not hold.
        callback(ExamEntity());
        return;
    }
    {
        QSqlQuery query = db.executeQuery(QStringLiteral("SELECT is_deleted FROM capture_sessions WHERE capture_id=:id"),
                                          {{QStringLiteral("id"), sessionId}});
        if (!query.isActive() || query.lastError().isValid()) {
            callback(ExamEntity());
            return;
        }
        // A session without a row counts as not deleted, so its exam can still be created.
        const bool deleted = query.next() && query.value(0).toBool();
        if (deleted || query.lastError().isValid()) {
            callback(ExamEntity());
            return;
        }
    }

    ExamEntity exam;
    // Set explicitly, so that the lookup above finds this exam on the next call.
    exam.setId(examId);
    exam.setDevice(kDevice);
    exam.setDiagnosis(QStringLiteral(""));
    exam.setPatientId(patient.id());
    callback(m_exams.createWithSync(exam, {}) ? exam : ExamEntity());
}

// Unlike the local writes above, this may return before the callback runs, because the result
// waits for the server.
void ExamService::updateExamItemGrade(const QString& itemId, const QString& renderSourcePath, uint grade,
                                      DoneCallback callback)
{
    ExamItemGradeUpdate::updateExamItemGrade(itemId, renderSourcePath, grade, std::move(callback));
}

// Sends no request itself; it stores a change that the server has already confirmed and returns
// the outcome directly.
bool ExamService::applyRemoteItemUpdate(const ExamItemEntity& item, const QVariantMap& expected,
                                        qint64 expectedRemoteId, const QString& activityTime,
                                        const QString& previousLocalPath)
{
    return ExamItemGradeUpdate::applyRemoteItemUpdate(item, expected, expectedRemoteId, activityTime,
                                                      previousLocalPath);
}
