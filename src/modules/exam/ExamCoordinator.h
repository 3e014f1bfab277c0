#pragma once

#include "app/FeatureCoordinatorBase.h"
#include "app/UseCaseResult.h"
#include "database/entities/ExamEntity.h"
#include "database/entities/ExamItemEntity.h"
#include "database/entities/PatientEntity.h"
#include "exam_views/CommonExamListRecords.h"
#include "imaging/TbutReportPages.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class ExamMediaSession;
class ExamStore;
class ExamUseCases;

// The controller of the exam feature in the clinic workspace and the only
// writer of its ExamStore for exams: it opens a patient's exams, keeps the
// current exam and media item, creates and deletes exams, deletes, imports
// and exports media, and reloads the list when the cache changes or the user
// asks the server. Every data-changing action writes its outcome to the
// user operation log; write actions do nothing without the write permission
// on the patient (canModifyPatient).
//
// Late answers are matched before they act: each patient load takes a new
// generation and captures it with the patient id; an answer whose
// generation or patient is no longer current does nothing. While a load the
// user started runs, cache change notifications are refused (done(false)).
//
// GUI thread only. Store and use cases are not owned; either may go away
// first, and the slots that need it then do nothing.
class ExamCoordinator : public FeatureCoordinatorBase
{
    Q_OBJECT
public:
    using TbutReportCallback = std::function<void(bool ok, const TbutReportViewData& data, const QString& error)>;

    ExamCoordinator(ExamStore* store, ExamUseCases* useCases, QObject* parent = nullptr);
    ~ExamCoordinator() override;

    void loadTbutReportData(const PatientEntity& patient, TbutReportCallback callback);
    // A sink for the file of a recording that starts now: it stores the
    // recording under the exam open at this moment, whenever it ends. Empty
    // without an exam or the write permission.
    std::function<void(const QString&)> createAudioRecordingSink();

    // An annotated copy of `shownItem`, stored with its eye side and eyelid.
    void importEditedImageToCurrentExam(const QString& path, const QString& sourceType,
                                        const CommonExamListMediaItem& shownItem);

    // For tests and diagnostics.
    bool isPatientExamsLoading() const { return m_patientExamsLoading; }

signals:
    void examAdded(const ExamEntity& exam);
    void mediaIoBusyChanged(bool busy);
    void mediaTbutUpdated();
    // A TBUT, laterality or eyelid change was refused: the item as the store
    // still holds it, for the media area to show again.
    void mediaItemSaveFailed(const CommonExamListMediaItem& storedItem);
    // The text conclusion of the exam was not stored; the typed text is
    // handed back so the editor can keep it for another try.
    void descriptionSaveFailed(const QString& examId, const QString& text);
    // A text conclusion came for an exam that no longer exists (deleted
    // elsewhere meanwhile): it was not kept.
    void descriptionDropped(const QString& examId);

public slots:
    void openPatientExams(const PatientEntity& patient);
    void reloadCurrentPatientFromRemote(const PatientEntity& patient, std::function<void()> onFinished);
    void reloadCurrentPatientFromRemote(const PatientEntity& patient);
    void addExamForPatient(const PatientEntity& patient, const QString& device);
    void openExam(const QString& examId);
    void deleteExam(const QString& examId);
    void setExamChecked(const QString& examId, bool checked);
    void openMediaItem(const QString& examId, const QString& itemId);
    void deleteExamMediaItem(const QString& itemId);
    void importImagesToCurrentExam(const QStringList& paths, const QString& sourceType);
    void importImagesToCurrentExam(const QStringList& paths);
    // The files into that exam of the shown patient (the capture page's
    // session exam, which need not be the exam page's current one).
    void importMediaToExam(const QString& examId, const QStringList& paths, const QString& sourceType);
    void exportMediaItem(const CommonExamListMediaItem& item, const QString& targetPath, bool watermark,
                         const QString& hospitalName);

    // Conclusions, measurements and the analysis save of the current exam.
    void updateCurrentExamDescription(const QString& text);
    // The text conclusion of a listed exam of the current patient, current
    // or not: a text typed for one exam is stored there even when another
    // exam was opened before its commit arrived.
    void updateExamDescription(const QString& examId, const QString& text);
    void loadCurrentExamAudios();
    void addRecordedExamAudio(const QString& path);
    void deleteCurrentExamAudio(const QString& audioId);
    void loadCurrentExamFavorite();
    void addCurrentExamFavorite(const QString& title, const QString& description);
    void removeCurrentExamFavorite();
    void handleExternalFavoriteChanged(const QString& examId);
    void updateCurrentMediaTbut(qint64 measuredAtMs, qint64 tbut);
    void updateMediaTbut(const CommonExamListMediaItem& item, qint64 measuredAtMs, qint64 tbut);
    void updateCurrentMediaMetadata(const QString& oculus, const QString& eyelid);
    void updateMediaMetadata(const CommonExamListMediaItem& item, const QString& oculus, const QString& eyelid);
    void saveMeiboAnalysisFromSession(ExamMediaSession* session, std::function<void(bool)> onDone);
    void saveMeiboAnalysisFromSession(ExamMediaSession* session);

private:
    // Lists what an import stored and opens the last of it.
    std::function<void(const UseCaseResult<QList<ExamItemEntity>>&)> importResultHandler(const QString& examId,
                                                                                         bool firstIsVideo);
    void reloadCurrentPatientExams(std::function<void(bool)> done);
    void applyExamRecords(const QList<CommonExamListExamRecord>& records, const QString& preferredExamId,
                          const QString& preferredItemId);
    void restoreSelection(const QString& examId, const QString& itemId);
    void selectFirstMediaOfExam(const QString& examId);
    void focusCurrentExamPull(bool immediate);
    // A patient load's reply still applies.
    bool isCurrentLoad(quint64 generation, const QString& patientId) const;
    void giveBackStoredItem(const QString& itemId);
    void saveGradeOfResult(ExamMediaSession* session, const CommonExamListMediaItem& item,
                           const QString& resultImagePath, std::function<void(bool)> onDone);
    void renderAndSaveGrade(ExamMediaSession* session, const CommonExamListMediaItem& item,
                            const QString& sourcePath, std::function<void(bool)> onDone);

    QPointer<ExamStore> m_store;
    QPointer<ExamUseCases> m_useCases;
    PatientEntity m_currentPatient;
    quint64 m_requestGeneration = 0;
    bool m_patientExamsLoading = false;
};
