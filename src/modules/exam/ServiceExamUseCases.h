#pragma once

#include "modules/exam/ExamUseCases.h"
#include "modules/exam/NewExamItem.h"

class ExamDataSource;
class FavoriteDataSource;

// The exam use cases over the exam and favourite data sources. Neither is
// owned and either may be missing; both must outlive this object. Failure
// texts are translated in the context "QObject" and carry the code 0.
//
// A patient's exam list is answered once without media and then once per
// exam as its items arrive; each exam's record is built once and its media
// are mapped and ordered once, when its items arrive, so a large patient
// costs work in proportion to its exams and media, not to their square.
//
// Continuations that outlive a call hold a weak reference to this object and
// deliver nothing once it is gone (the exam list, its refresh and the
// favourite refresh); the others hold only the caller's callback.
class ServiceExamUseCases : public ExamUseCases
{
public:
    ServiceExamUseCases(ExamDataSource* examSource, FavoriteDataSource* favoriteSource, QObject* parent = nullptr);
    ~ServiceExamUseCases() override;

    void loadPatientExams(const PatientEntity& patient, RecordsCallback result, Completion completion) override;
    void subscribeExamChanges(QObject* owner, Refresh refresh) override;
    void requestPatientExamsPull(const PatientEntity& patient, bool immediate) override;
    void requestExamItemsPull(const QString& examId, bool immediate) override;
    void refreshPatientExams(const PatientEntity& patient, const QString& examId, RecordsCallback result,
                             Completion completion) override;
    void createExam(const PatientEntity& patient, const QString& device, ExamCallback result) override;
    void updateExamDescription(const QString& examId, const QString& description, VoidCallback result) override;
    void loadExamAudios(const QString& examId, ItemsCallback result) override;
    void addExamAudio(const QString& examId, const QString& filePath, ItemCallback result) override;
    void deleteExamItem(const QString& itemId, VoidCallback result) override;
    void deleteExam(const QString& examId, VoidCallback result) override;
    void loadExamFavorite(const QString& examId, FavoriteCallback result) override;
    void refreshExamFavorite(const QString& examId, FavoriteCallback result) override;
    void addExamFavorite(const QString& examId, const QString& patientId, const QString& title,
                         const QString& description, FavoriteCallback result) override;
    void removeExamFavorite(const QString& examId, VoidCallback result) override;
    void updateExamItemTbut(const QString& itemId, const QString& tbutCreatedAt, qint64 tbut,
                            VoidCallback result) override;
    void updateExamItemGrade(const QString& itemId, const QString& resultImagePath, int grade,
                             VoidCallback result) override;
    void updateExamItemMetadata(const QString& itemId, const QString& oculus, const QString& eyelid,
                                VoidCallback result) override;
    void loadPatientTbutItems(const QString& patientId, ItemsCallback result) override;
    void importExamMedia(const QString& examId, const QStringList& filePaths, ItemsCallback result,
                         const QString& sourceType) override;
    void importEditedImage(const QString& examId, const QString& filePath, const CommonExamListMediaItem& shownItem,
                           ItemsCallback result) override;
    void saveMeiboAnalysis(const QString& examId, const CommonExamListMediaItem& analysedItem,
                           const MeiboResultImageFiles& resultFiles, int estimatedDropoutPercent, int dropoutGrade,
                           ItemsCallback result) override;
    void exportExamMedia(const CommonExamListMediaItem& item, const QString& targetPath, bool watermark,
                         const QString& hospitalName, VoidCallback result) override;

private:
    // Why media cannot go into `examId`, or empty when they can.
    QString importRefusal(const QString& examId) const;
    // Copies the prepared items into the media store and records them.
    void storeImportedItems(const QString& examId, const QList<NewExamItem>& items, ItemsCallback result);

    ExamDataSource* m_examSource;
    FavoriteDataSource* m_favoriteSource;
};
