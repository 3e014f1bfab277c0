#pragma once

#include "app/UseCaseResult.h"
#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "database/entities/FavoriteEntity.h"
#include "database/entities/PatientEntity.h"
#include "exam_views/CommonExamListRecords.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

struct MeiboResultImageFiles;

// Every exam operation of the workspace: argument checks, the call into the
// exam or favourite data source, and the answer as a UseCaseResult through
// the caller's result callback (which must be set), on the GUI thread.
// Failures found before a data source is called are answered inside the
// call.
class ExamUseCases : public QObject
{
public:
    template <typename T>
    using Callback = std::function<void(const UseCaseResult<T>& result)>;
    using RecordsCallback = Callback<QList<CommonExamListExamRecord>>;
    using ExamCallback = Callback<ExamEntity>;
    using ItemCallback = Callback<ExamItemEntity>;
    using ItemsCallback = Callback<QList<ExamItemEntity>>;
    using FavoriteCallback = Callback<FavoriteEntity>;
    using VoidCallback = Callback<UseCaseVoid>;
    using Completion = std::function<void()>;
    using Refresh = std::function<void(std::function<void(bool ok)> completion)>;

    explicit ExamUseCases(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // The patient's exams: once at once without media, then once per exam
    // as its items are read, each time the whole list; then the completion
    // (which may be empty) once.
    virtual void loadPatientExams(const PatientEntity& patient, RecordsCallback result, Completion completion) = 0;
    virtual void subscribeExamChanges(QObject* owner, Refresh refresh) = 0;
    virtual void requestPatientExamsPull(const PatientEntity& patient, bool immediate) = 0;
    virtual void requestExamItemsPull(const QString& examId, bool immediate) = 0;
    // A manual refresh from the server, then loadPatientExams whatever its
    // outcome.
    virtual void refreshPatientExams(const PatientEntity& patient, const QString& examId, RecordsCallback result,
                                     Completion completion) = 0;
    virtual void createExam(const PatientEntity& patient, const QString& device, ExamCallback result) = 0;
    virtual void updateExamDescription(const QString& examId, const QString& description, VoidCallback result) = 0;
    // The exam's audio conclusions, newest first.
    virtual void loadExamAudios(const QString& examId, ItemsCallback result) = 0;
    virtual void addExamAudio(const QString& examId, const QString& filePath, ItemCallback result) = 0;
    virtual void deleteExamItem(const QString& itemId, VoidCallback result) = 0;
    virtual void deleteExam(const QString& examId, VoidCallback result) = 0;
    virtual void loadExamFavorite(const QString& examId, FavoriteCallback result) = 0;
    virtual void refreshExamFavorite(const QString& examId, FavoriteCallback result) = 0;
    virtual void addExamFavorite(const QString& examId, const QString& patientId, const QString& title,
                                 const QString& description, FavoriteCallback result) = 0;
    virtual void removeExamFavorite(const QString& examId, VoidCallback result) = 0;
    virtual void updateExamItemTbut(const QString& itemId, const QString& tbutCreatedAt, qint64 tbut,
                                    VoidCallback result) = 0;
    virtual void updateExamItemGrade(const QString& itemId, const QString& resultImagePath, int grade,
                                     VoidCallback result) = 0;
    virtual void updateExamItemMetadata(const QString& itemId, const QString& oculus, const QString& eyelid,
                                        VoidCallback result) = 0;
    virtual void loadPatientTbutItems(const QString& patientId, ItemsCallback result) = 0;
    // The file-moving operations: media import, gland-analysis save, export.
    virtual void importExamMedia(const QString& examId, const QStringList& filePaths, ItemsCallback result,
                                 const QString& sourceType) = 0;
    virtual void saveMeiboAnalysis(const QString& examId, const CommonExamListMediaItem& analysedItem,
                                   const MeiboResultImageFiles& resultFiles, int estimatedDropoutPercent,
                                   int dropoutGrade, ItemsCallback result) = 0;
    virtual void exportExamMedia(const CommonExamListMediaItem& item, const QString& targetPath, bool watermark,
                                 const QString& hospitalName, VoidCallback result) = 0;
    // An annotated copy of a shown item (its file written by the image
    // viewer), stored as an image of that exam with the shown item's eye side
    // and eyelid, named after the shown item's stored name. Last, so that the
    // operations before it keep their places.
    virtual void importEditedImage(const QString& examId, const QString& filePath,
                                   const CommonExamListMediaItem& shownItem, ItemsCallback result) = 0;
};
