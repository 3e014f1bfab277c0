/*
 * Serves the exam pages by forwarding reads and edits to ExamService and patient refreshes to
 * ManualRefreshController, and by registering focused pulls for the open patient and exam. Pull
 * requests depend on an earlier subscribeExamChanges with an owner: it creates the helper objects
 * that hold the targets, and before that a request returns without effect. While a manual refresh
 * runs, the pulls report failure instead of fetching. Callers may leave out completion callbacks,
 * so the wrappers test them before the call.
 */
#include "modules/exam/ExamServiceDataSource.h"

#include "services/ExamService.h"
#include "sync/ClinicalChangeObserver.h"
#include "sync/ClinicalFocusedPulls.h"
#include "sync/ManualRefreshController.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>

#include <utility>

namespace {

// Builds the key as JSON, not by joining strings, so quotes or separators inside an id are escaped
// and two different pairs cannot give the same key. For "exams" and "p1" the result is
// ["exams","p1"].
QString compactArray(const QString& table, const QString& id)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{table, id}).toJson(QJsonDocument::Compact));
}

// Replaces the owner's target list with an empty one. The owner object itself stays alive, so a
// later request can register a target on it again.
void clearPullTargets(QObject* pullOwner)
{
    quordb::ClinicalFocusedPulls::instance().scheduler().setOwnerTargets(pullOwner, {}, false);
}

// A manual refresh of a patient's exams reads the same data; a focused
// pull during it reports failure, so the scheduler backs off meanwhile.
bool manualExamRefreshRunning()
{
    return !ManualRefreshController::instance().isIdle();
}

}  // namespace

ExamServiceDataSource::ExamServiceDataSource(QObject* parent)
    : QObject(parent)
    , m_service(&ExamService::instance())
{
}

ExamServiceDataSource::~ExamServiceDataSource() = default;

QString ExamServiceDataSource::examsRequestKey(const QString& patientId)
{
    return compactArray(QStringLiteral("exams"), patientId);
}

QString ExamServiceDataSource::examItemsRequestKey(const QString& examId)
{
    return compactArray(QStringLiteral("exam_items"), examId);
}

// The service gets a wrapper, not the callback itself, so a caller that does not need the result
// can pass an empty callback.
void ExamServiceDataSource::createExam(const PatientEntity& patient, const QString& device, ExamCallback callback)
{
    m_service->createExam(patient, device, [callback](const ExamEntity& exam) {
        if (callback)
            callback(exam);
    });
}

// The service fills the list before it returns, so the callback runs inside this call. A failed
// read is reported as an empty list with total 0, even if the service had already filled in part
// of the output; the callback cannot tell it from a patient without exams.
void ExamServiceDataSource::loadPatientExams(const PatientEntity& patient, ExamListCallback callback)
{
    QList<ExamEntity> exams;
    int total = 0;
    const bool ok = m_service->listExamsPage(patient, exams, total);
    if (callback)
        callback(ok ? exams : QList<ExamEntity>(), ok ? total : 0);
}

// Runs the callback before returning, as loadPatientExams does, and turns a failed read into an
// empty list.
void ExamServiceDataSource::loadExamItems(const QString& examId, ItemListCallback callback)
{
    QList<ExamItemEntity> items;
    const bool ok = m_service->listExamItems(examId, items);
    if (callback)
        callback(ok ? items : QList<ExamItemEntity>());
}

// Makes sure both pull owners exist under the given owner. A null owner changes nothing. With the
// same owner and both helpers alive the registered targets are kept, so subscribing again does not
// interrupt a pull; otherwise both helpers are replaced together.
void ExamServiceDataSource::ensurePullOwners(QObject* owner)
{
    if (!owner)
        return;
    if (m_owner.data() == owner && m_examsPullOwner && m_itemsPullOwner)
        return;
    // The QPointers are null on the first subscription, and also once the old owner has been
    // destroyed, because the helpers are its children and die with it.
    for (const QPointer<QObject>& pullOwner : {m_examsPullOwner, m_itemsPullOwner}) {
        if (!pullOwner)
            continue;
        // The targets are cleared at once because deleteLater keeps the object until control
        // returns to the event loop, and its pulls would stay registered until then.
        clearPullTargets(pullOwner.data());
        pullOwner->deleteLater();
    }
    m_owner = owner;
    m_examsPullOwner = new QObject(owner);
    m_itemsPullOwner = new QObject(owner);
}

void ExamServiceDataSource::subscribeExamChanges(QObject* owner, Refresh refresh)
{
    // The pull owners come first, so they already exist if a refresh leads to a pull request.
    ensurePullOwners(owner);
    quordb::ClinicalChangeObserver::subscribe(owner, {QStringLiteral("exams"), QStringLiteral("exam_items")},
                                              std::move(refresh));
}

void ExamServiceDataSource::requestPatientExamsPull(const PatientEntity& patient, bool immediate)
{
    if (!m_examsPullOwner)
        return;  // nobody subscribed yet
    // An empty id means no patient is open: the previous patient's target is removed, so its exam
    // list is no longer pulled.
    if (patient.id().isEmpty()) {
        clearPullTargets(m_examsPullOwner.data());
        return;
    }
    // The pull function can run after this call has returned, so it holds its own copy of the
    // patient and the service pointer, and does not refer to this object.
    ExamService* service = m_service;
    quordb::requestFocusedPull(
        m_examsPullOwner.data(), examsRequestKey(patient.id()), {QStringLiteral("exams")},
        [patient, service](std::function<void(bool)> done) {
            if (manualExamRefreshRunning()) {
                // The scheduler waits for done on this path too, so the skipped fetch has to be
                // reported and not just dropped.
                done(false);
                return;
            }
            service->fetchExamList(patient, 1, 100, std::move(done), 0);
        },
        immediate);
}

void ExamServiceDataSource::requestExamItemsPull(const QString& examId, bool immediate)
{
    if (!m_itemsPullOwner)
        return;
    // As with the patient's list, an empty id removes the target of the exam that was open before.
    if (examId.isEmpty()) {
        clearPullTargets(m_itemsPullOwner.data());
        return;
    }
    ExamService* service = m_service;
    // The items pull names both tables, while the list pull names only exams. Its key is built
    // from the exam id, so opening another exam gives a different key.
    quordb::requestFocusedPull(
        m_itemsPullOwner.data(), examItemsRequestKey(examId), {QStringLiteral("exams"), QStringLiteral("exam_items")},
        [examId, service](std::function<void(bool)> done) {
            if (manualExamRefreshRunning()) {
                done(false);
                return;
            }
            service->fetchExamItems(examId, std::move(done));
        },
        immediate);
}

// The refresh covers the whole patient; the exam id that the interface passes is ignored.
void ExamServiceDataSource::refreshExam(const PatientEntity& patient, const QString&, Done done)
{
    ManualRefreshController::instance().refreshExam(patient.id(), [done](bool ok) {
        if (done)
            done(ok);
    });
}

bool ExamServiceDataSource::updateExamDescription(const QString& examId, const QString& description)
{
    return m_service->updateExam(examId, description);
}

// Delivers the same list as loadExamItems; nothing is filtered by kind here.
void ExamServiceDataSource::loadExamAudios(const QString& examId, ItemListCallback callback)
{
    loadExamItems(examId, std::move(callback));
}

void ExamServiceDataSource::addExamAudio(const QString& examId, const QString& filePath, ItemCallback callback)
{
    addExamItemFromFile(examId, filePath, std::move(callback));
}

void ExamServiceDataSource::addExamItemFromFile(const QString& examId, const QString& filePath,
                                                ItemCallback callback)
{
    // The item is stamped with the local time of this call, to the millisecond, and not with the
    // time of the file.
    const QString createdAt = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    m_service->addExamItemFromFile(examId, filePath, QString(), QString(), QString(), 0, createdAt,
                                   [callback](const ExamItemEntity& item) {
                                       if (callback)
                                           callback(item);
                                   });
}

ExamEntity ExamServiceDataSource::findExam(const QString& examId)
{
    return m_service->findExam(examId);
}

void ExamServiceDataSource::addExamItem(const QString& examId, const NewExamItem& item, ItemCallback callback)
{
    // An item without a source path or a name never reaches the service. The callback then gets a
    // default-constructed entity, and gets it before this call returns.
    if (item.sourcePath.isEmpty() || item.name.isEmpty()) {
        if (callback)
            callback(ExamItemEntity());
        return;
    }
    // Fields are copied one by one between two separate types, so a field added to NewExamItem has
    // no effect until it is also copied here.
    ExamItemInput input;
    input.itemLocalPath = item.itemLocalPath;
    input.name = item.name;
    input.itemType = item.itemType;
    input.createdAt = item.createdAt;
    input.imageMode = item.imageMode;
    input.sourceType = item.sourceType;
    input.oculus = item.oculus;
    input.eyelid = item.eyelid;
    input.dropoutGrade = item.dropoutGrade;
    input.isMeiboResult = item.isMeiboResult;
    input.parentItemId = item.parentItemId;
    input.estimatedDropoutPercent = item.estimatedDropoutPercent;
    input.renderSourceLocalPath = item.renderSourceLocalPath;
    input.renderSourceFileId = item.renderSourceFileId;
    input.renderSourceUrl = item.renderSourceUrl;
    input.resultRenderVersion = item.resultRenderVersion;
    m_service->addExamItem(examId, input, [callback](const ExamItemEntity& stored) {
        if (callback)
            callback(stored);
    });
}

bool ExamServiceDataSource::deleteExamItem(const QString& itemId)
{
    return m_service->deleteExamItem(itemId);
}

bool ExamServiceDataSource::deleteExam(const QString& examId)
{
    return m_service->deleteExam(examId);
}

bool ExamServiceDataSource::updateExamItemTbut(const ExamItemEntity& item)
{
    return m_service->updateExamItemTbut(item);
}

void ExamServiceDataSource::updateExamItemGrade(const QString& itemId, const QString& resultImagePath, uint grade,
                                                Done done)
{
    m_service->updateExamItemGrade(itemId, resultImagePath, grade, [done](bool ok) {
        if (done)
            done(ok);
    });
}

bool ExamServiceDataSource::updateExamItemMetadata(const ExamItemEntity& item)
{
    return m_service->updateExamItemMetadata(item);
}

QList<ExamItemEntity> ExamServiceDataSource::loadPatientTbutItems(const QString& patientId)
{
    // Without a patient id the service is not asked, and the result is an empty list.
    if (patientId.isEmpty())
        return {};
    return m_service->listTbutItemsByPatient(patientId);
}
