#pragma once

#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "database/entities/PatientEntity.h"
#include "modules/exam/NewExamItem.h"

#include <QList>
#include <QString>

#include <functional>

class QObject;

// Where the exam module reads and writes exams and exam items. Every list
// and lookup comes from the local cache; writes go to the cache first and
// reach the server through the sync engine. The cache is filled from the
// server by the focused pulls requested here and by the manual refresh.
//
// Each operation calls its callback once; the local ones before they
// return. Failures show as empty results, default entities or false.
class ExamDataSource
{
public:
    using ExamCallback = std::function<void(const ExamEntity& exam)>;
    using ExamListCallback = std::function<void(const QList<ExamEntity>& exams, int total)>;
    using ItemCallback = std::function<void(const ExamItemEntity& item)>;
    using ItemListCallback = std::function<void(const QList<ExamItemEntity>& items)>;
    using Done = std::function<void(bool ok)>;
    // As the change observer calls it: reload, then call the completion.
    using Refresh = std::function<void(std::function<void(bool ok)> completion)>;

    virtual ~ExamDataSource() = default;

    virtual void createExam(const PatientEntity& patient, const QString& device, ExamCallback callback) = 0;
    // The first 500 of the patient's live exams, newest first, and their
    // count.
    virtual void loadPatientExams(const PatientEntity& patient, ExamListCallback callback) = 0;
    virtual void loadExamItems(const QString& examId, ItemListCallback callback) = 0;
    virtual void subscribeExamChanges(QObject* owner, Refresh refresh) = 0;
    virtual void requestPatientExamsPull(const PatientEntity& patient, bool immediate) = 0;
    virtual void requestExamItemsPull(const QString& examId, bool immediate) = 0;
    virtual void refreshExam(const PatientEntity& patient, const QString& examId, Done done) = 0;
    virtual bool updateExamDescription(const QString& examId, const QString& description) = 0;
    virtual void loadExamAudios(const QString& examId, ItemListCallback callback) = 0;
    virtual void addExamAudio(const QString& examId, const QString& filePath, ItemCallback callback) = 0;
    virtual void addExamItemFromFile(const QString& examId, const QString& filePath, ItemCallback callback) = 0;
    virtual ExamEntity findExam(const QString& examId) = 0;
    virtual void addExamItem(const QString& examId, const NewExamItem& item, ItemCallback callback) = 0;
    virtual bool deleteExamItem(const QString& itemId) = 0;
    virtual bool deleteExam(const QString& examId) = 0;
    virtual bool updateExamItemTbut(const ExamItemEntity& item) = 0;
    virtual void updateExamItemGrade(const QString& itemId, const QString& resultImagePath, uint grade,
                                     Done done) = 0;
    virtual bool updateExamItemMetadata(const ExamItemEntity& item) = 0;
    virtual QList<ExamItemEntity> loadPatientTbutItems(const QString& patientId) = 0;
};
