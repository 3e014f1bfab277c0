#pragma once

#include "modules/exam/ExamDataSource.h"

#include <QObject>
#include <QPointer>

class ExamService;

// The exam data source over the exam record service, the clinical change
// observer, the focused pulls and the manual refresh.
//
// The owner of the latest subscription bounds what is registered here: two
// child objects of it hold the focused pull of the open patient's exam list
// and of the open exam's items, one target each, so a pull of another
// patient or exam replaces the previous one. A subscription with another
// owner clears and drops the previous owner's pulls.
//
// GUI thread only.
class ExamServiceDataSource : public QObject, public ExamDataSource
{
    Q_OBJECT
public:
    explicit ExamServiceDataSource(QObject* parent = nullptr);
    ~ExamServiceDataSource() override;

    void createExam(const PatientEntity& patient, const QString& device, ExamCallback callback) override;
    void loadPatientExams(const PatientEntity& patient, ExamListCallback callback) override;
    void loadExamItems(const QString& examId, ItemListCallback callback) override;
    void subscribeExamChanges(QObject* owner, Refresh refresh) override;
    void requestPatientExamsPull(const PatientEntity& patient, bool immediate) override;
    void requestExamItemsPull(const QString& examId, bool immediate) override;
    void refreshExam(const PatientEntity& patient, const QString& examId, Done done) override;
    bool updateExamDescription(const QString& examId, const QString& description) override;
    void loadExamAudios(const QString& examId, ItemListCallback callback) override;
    void addExamAudio(const QString& examId, const QString& filePath, ItemCallback callback) override;
    void addExamItemFromFile(const QString& examId, const QString& filePath, ItemCallback callback) override;
    ExamEntity findExam(const QString& examId) override;
    void addExamItem(const QString& examId, const NewExamItem& item, ItemCallback callback) override;
    bool deleteExamItem(const QString& itemId) override;
    bool deleteExam(const QString& examId) override;
    bool updateExamItemTbut(const ExamItemEntity& item) override;
    void updateExamItemGrade(const QString& itemId, const QString& resultImagePath, uint grade, Done done) override;
    bool updateExamItemMetadata(const ExamItemEntity& item) override;
    QList<ExamItemEntity> loadPatientTbutItems(const QString& patientId) override;

    // The focused-pull request keys: ["exams", patient id] and
    // ["exam_items", exam id].
    static QString examsRequestKey(const QString& patientId);
    static QString examItemsRequestKey(const QString& examId);

    // The objects that hold the two focused pulls (null before the first
    // subscription); for tests.
    QObject* examsPullOwner() const { return m_examsPullOwner.data(); }
    QObject* itemsPullOwner() const { return m_itemsPullOwner.data(); }

private:
    void ensurePullOwners(QObject* owner);

    ExamService* m_service;
    QPointer<QObject> m_owner;
    QPointer<QObject> m_examsPullOwner;
    QPointer<QObject> m_itemsPullOwner;
};
