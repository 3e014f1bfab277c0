#pragma once

#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "database/entities/PatientEntity.h"
#include "services/RemotePage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class ExamDao;
class ExamItemDao;

// What the exam module hands over to add an item whose file already lies
// below the cache root.
struct ExamItemInput
{
    QString key;
    // Relative to the cache root; required.
    QString itemLocalPath;
    // Display name; required.
    QString name;
    qint32 itemType = 0;
    QString createdAt;
    // Taken only when not empty.
    QString imageMode;
    QString sourceType;
    QString oculus;
    QString eyelid;
    qint32 dropoutGrade = -1;
    bool isMeiboResult = false;
    QString parentItemId;
    qint32 estimatedDropoutPercent = -1;
    QString renderSourceLocalPath;
    qint64 renderSourceFileId = 0;
    QString renderSourceUrl;
    qint32 resultRenderVersion = 0;
};

// The one way the program reads and writes exams and exam items.
//
// Local operations write to the cache first (the stores' sync writes) and
// answer as soon as the local transaction has committed; the sync engine
// pushes later. Callbacks of the local operations are called before the
// operation returns.
//
// Remote operations copy what the server holds into the cache: the reads of
// the exam module (one running read of each kind, joined by requests for
// the same target, replaced by requests for another one) and the pulls of
// the sync engine. Every row goes through applyPulledRow, so local work not
// yet on the server is never overwritten, and a reply that arrives after a
// local write, a sign-out, a change of server or token, or a database reset
// is dropped.
//
// One instance per process; GUI thread only.
class ExamService : public QObject
{
public:
    using ExamCallback = std::function<void(const ExamEntity& exam)>;
    using ItemCallback = std::function<void(const ExamItemEntity& item)>;
    using DoneCallback = std::function<void(bool ok)>;
    using DetailCallback = std::function<void(quordb::RemoteScanDetailResult result)>;
    using PageCallback = std::function<void(const quordb::RemoteScanPage& page)>;
    using IdCallback = std::function<void(const QString& localExamId)>;
    using StillWanted = std::function<bool()>;
    // Finds the local patient of a server patient id the registry does not
    // map yet; answers an empty patient when it cannot. By default the
    // patient service's fetch by server id.
    using PatientLookup = std::function<void(qint64 remotePatientId, std::function<void(const PatientEntity&)>)>;

    struct ExamItemsRead;
    struct ExamListRead;
    struct PatientUnit;

    static ExamService& instance();

    // ---- Local reads and writes ------------------------------------------
    void createExam(const PatientEntity& patient, const QString& device, ExamCallback callback);
    // Copies the file below the cache root (exam id, kind folder, file name;
    // a unique name when another file holds that name) and creates its item.
    void addExamItemFromFile(const QString& examId, const QString& sourcePath, const QString& eyelid,
                             const QString& oculus, const QString& tbutCreatedAt, qint64 tbut,
                             const QString& createdAt, const QString& imageMode, int dropoutGrade,
                             const QString& sourceType, ItemCallback callback);
    void addExamItemFromFile(const QString& examId, const QString& sourcePath, const QString& eyelid,
                             const QString& oculus, const QString& tbutCreatedAt, qint64 tbut,
                             const QString& createdAt, ItemCallback callback);
    void addExamItem(const QString& examId, const ExamItemInput& input, ItemCallback callback);
    bool updateExam(const QString& examId, const QString& diagnosis);
    bool updateExamItemMetadata(const ExamItemEntity& item);
    bool updateExamItemTbut(const ExamItemEntity& item);
    bool deleteExam(const QString& examId);
    bool deleteExamItem(const QString& itemId);
    ExamEntity findExam(const QString& examId);
    bool listExamsPage(const PatientEntity& patient, QList<ExamEntity>& exams, int& total);
    bool listExamItems(const QString& examId, QList<ExamItemEntity>& items);
    QList<ExamItemEntity> listTbutItemsByPatient(const QString& patientId);
    // The exam of a capture session: the one its captures already name, or
    // a new local exam whose id is the version-5 UUID of
    // "tessara:capture-exam:" + session id. Refuses every ambiguity.
    void ensureExamForCapture(const PatientEntity& patient, const QString& sessionId, ExamCallback callback);
    // The stable id of the exam of a capture session.
    static QString captureExamId(const QString& sessionId);

    // ---- The server-first grade change (see ExamItemGradeUpdate) ---------
    void updateExamItemGrade(const QString& itemId, const QString& renderSourcePath, uint grade,
                             DoneCallback callback);
    bool applyRemoteItemUpdate(const ExamItemEntity& item, const QVariantMap& expected, qint64 expectedRemoteId,
                               const QString& activityTime, const QString& previousLocalPath);

    // ---- Storing what the server sent ------------------------------------
    // Inside the caller's open transaction; false: roll back.
    bool applyServerExam(const QJsonObject& exam, const PatientEntity& patient, qint64 batchId,
                         quordb::QuorDBTransactionGuard& guard, ExamEntity& stored);
    bool applyServerExamItem(const QJsonObject& media, int kind, const ExamEntity& exam, qint64 batchId,
                             quordb::QuorDBTransactionGuard& guard, ExamItemEntity& stored);
    // An exam with its media, all or nothing, in a transaction of its own.
    // `beforeCommit` (optional) runs inside that transaction once the exam
    // and its media are stored; what it writes commits with them.
    bool applyServerExamDetail(const QJsonObject& detail, const QString& expectedLocalExamId,
                               const QString& localPatientId, qint64 remoteExamId, qint64 remotePatientId,
                               qint64 batchId, const std::function<void()>& beforeCommit = {});
    // One exam in a transaction of its own; the stored exam or an empty one.
    ExamEntity applyServerExamNow(const QJsonObject& exam, const PatientEntity& patient, qint64 batchId);
    // The item as the server maps it (without storing); the local paths
    // are where the files are expected below the cache root.
    static ExamItemEntity mapServerMedia(const QJsonObject& media, int kind, const QString& examId);

    // ---- Remote reads and pulls ------------------------------------------
    void fetchExamItems(const QString& examId, DoneCallback callback);
    void fetchExamList(const PatientEntity& patient, DoneCallback callback);
    void fetchExamList(const PatientEntity& patient, int page, int limit, DoneCallback callback, qint64 startedAtMs);
    // One exam with its media by server id (remote patient id 0 when
    // unknown; batch id 0 for none).
    void pullExam(qint64 remoteExamId, qint64 remotePatientId, qint64 batchId, DetailCallback callback,
                  StillWanted stillWanted = {});
    // One page (from 1, limit 1 to 100) of a server patient's exams.
    void pullPatientExams(qint64 remotePatientId, int page, int limit, qint64 batchId, PageCallback callback,
                          StillWanted stillWanted = {});
    // The local id of a server exam, pulled when the cache does not know it.
    void resolveLocalExamId(qint64 remoteExamId, qint64 remotePatientId, IdCallback callback);

    bool isExamItemsReadCurrent(const std::shared_ptr<ExamItemsRead>& read);
    bool isExamListReadCurrent(const std::shared_ptr<ExamListRead>& read);
    bool hasExamItemsRead() const { return bool(m_itemsRead); }
    bool hasExamListRead() const { return bool(m_listRead); }

    void setPatientLookup(PatientLookup lookup) { m_patientLookup = std::move(lookup); }

private:
    ExamService();
    ~ExamService() override;

    // By value: the slot may hold the only other reference.
    void finishExamItemsRead(std::shared_ptr<ExamItemsRead> read, bool outcome);
    void finishExamListRead(std::shared_ptr<ExamListRead> read, bool outcome);
    void requestExamListPage(const std::shared_ptr<ExamListRead>& read, int page);
    void onExamListPage(const std::shared_ptr<ExamListRead>& read, int page, const QJsonDocument& reply);
    bool applyExamListPage(const std::shared_ptr<ExamListRead>& read, const QJsonArray& items);
    void resolveWithPatient(qint64 remoteExamId, const PatientEntity& patient, IdCallback callback);

    // Storing server data unit by unit (see PatientUnit). startPatientUnit
    // reads the patient: none when it is gone. noteActivity is false for a
    // time that cannot be read, like the patient's own activity update.
    std::optional<PatientUnit> startPatientUnit(const QString& patientId);
    // The unit of a patient the caller has read (live) with the server id
    // it has checked.
    static PatientUnit patientUnit(const PatientEntity& patient, qint64 remoteId);
    static bool noteActivity(PatientUnit& unit, const QString& time);
    bool finishPatientUnit(const PatientUnit& unit);
    // applyServerExam for a patient the unit has read.
    bool storeServerExam(const QJsonObject& exam, PatientUnit& unit, qint64 batchId,
                         quordb::QuorDBTransactionGuard& guard, ExamEntity& stored);
    // applyServerExamItem for an exam as it is stored now; with a unit the
    // patient's activity moves at the unit's end, without one at once.
    // `examLiveInContext`: the exam and its patient are known live and in
    // the current registry context.
    bool storeServerExamItem(const QJsonObject& media, int kind, const ExamEntity& current, PatientUnit* unit,
                             qint64 batchId, quordb::QuorDBTransactionGuard& guard, ExamItemEntity& stored,
                             bool examLiveInContext = false);
    // applyServerExamDetail for a patient read and checked by the caller.
    bool storeServerExamDetail(const QJsonObject& detail, const QString& expectedLocalExamId,
                               const PatientEntity& patient, qint64 remoteExamId, qint64 remotePatientId,
                               qint64 batchId, const std::function<void()>& beforeCommit);

    ExamDao& m_exams;
    ExamItemDao& m_items;
    std::shared_ptr<ExamListRead> m_listRead;
    std::shared_ptr<ExamItemsRead> m_itemsRead;
    PatientLookup m_patientLookup;
};

// The source type to store for a pulled item: the server's normalised
// value, unless it is "unknown", then the previous local one (normalised).
QString mergeSourceType(const QString& previous, const QString& incoming);
