#pragma once

// Use-case layers for the clinic workspace tests that record which
// operation each action reached; they answer only where a test asks.

#include "modules/capture/CaptureUseCases.h"
#include "modules/exam/ExamUseCases.h"

#include <QStringList>

namespace clinictest {

// Capture operations as they arrive; only the exam of a live-stream
// session is answered, when the test gives one.
class CaptureCalls : public CaptureUseCases
{
public:
    void createExamForPatient(const PatientEntity&, ExamCallback) override { calls << "createExamForPatient"; }
    void ensureExamForCapture(const PatientEntity&, const QString&, ExamCallback callback) override
    {
        // Recorded before the callback runs, so operations that the answer sets off come after
        // this entry in the list.
        calls << "ensureExamForCapture";
        // An empty id means that the test gave no exam, and the request then stays open.
        if (!ensuredExam.id().isEmpty())
            callback(UseCaseResult<ExamEntity>::ok(ensuredExam));
    }
    void createPatient(const PatientEntity&, PatientCallback) override { calls << "createPatient"; }
    void saveCapture(const CaptureEntity& capture, CaptureCallback) override
    {
        calls << "saveCapture";
        // One path per saveCapture entry, in the same order, so the two lists can be read side by
        // side.
        savedPaths << capture.filePath();
    }
    void updateCapture(const CaptureEntity&, CaptureCallback) override { calls << "updateCapture"; }
    void deleteCapture(const QString&, VoidCallback) override { calls << "deleteCapture"; }
    void saveSessionToExam(const QString&, const QString&, VoidCallback) override { calls << "saveSessionToExam"; }
    void persistCaptureToExam(const QString&, const QString&, ItemCallback) override
    {
        calls << "persistCaptureToExam";
    }
    void deleteCaptureSession(const QString&, VoidCallback) override { calls << "deleteCaptureSession"; }
    void removeCaptureSessionFolder(const QString&) override { calls << "removeCaptureSessionFolder"; }
    bool saveSessionDescription(const QString&, const QString&) override
    {
        calls << "saveSessionDescription";
        // Has no callback and reports success at once, whatever was passed.
        return true;
    }
    // Leaves no entry in calls, and each session counts as open.
    bool isSessionClosed(const QString&) override { return false; }
    QStringList calls;
    QStringList savedPaths;
    ExamEntity ensuredExam;
};

// Exam operations as they arrive, never answered.
class ExamCalls : public ExamUseCases
{
public:
    void loadPatientExams(const PatientEntity&, RecordsCallback, Completion) override { calls << "loadPatientExams"; }
    // The refresh function is not kept, so a test cannot set off a change through this class.
    void subscribeExamChanges(QObject*, Refresh) override {}
    // This pull and the next one leave no entry, so a test that compares the whole list does not
    // see them.
    void requestPatientExamsPull(const PatientEntity&, bool) override {}
    void requestExamItemsPull(const QString&, bool) override {}
    void refreshPatientExams(const PatientEntity&, const QString&, RecordsCallback, Completion) override
    {
        calls << "refreshPatientExams";
    }
    void createExam(const PatientEntity&, const QString&, ExamCallback) override { calls << "createExam"; }
    void updateExamDescription(const QString& examId, const QString&, VoidCallback) override
    {
        // The id follows after a space, as in "updateExamDescription e1". The new text is not
        // recorded.
        calls << "updateExamDescription " + examId;
    }
    void loadExamAudios(const QString& examId, ItemsCallback) override { calls << "loadExamAudios " + examId; }
    void addExamAudio(const QString& examId, const QString&, ItemCallback) override
    {
        calls << "addExamAudio " + examId;
    }
    void deleteExamItem(const QString& itemId, VoidCallback) override { calls << "deleteExamItem " + itemId; }
    void deleteExam(const QString& examId, VoidCallback) override { calls << "deleteExam " + examId; }
    void loadExamFavorite(const QString& examId, FavoriteCallback) override
    {
        calls << "loadExamFavorite " + examId;
    }
    void refreshExamFavorite(const QString&, FavoriteCallback) override { calls << "refreshExamFavorite"; }
    void addExamFavorite(const QString&, const QString&, const QString&, const QString&, FavoriteCallback) override
    {
        calls << "addExamFavorite";
    }
    void removeExamFavorite(const QString&, VoidCallback) override { calls << "removeExamFavorite"; }
    void updateExamItemTbut(const QString& itemId, const QString& at, qint64 tbut, VoidCallback) override
    {
        // Item "i1", at "5" and tbut 7 give "updateExamItemTbut i1 5 7". Both texts go in with one
        // arg call, so a "%2" inside the id is not taken for a place marker.
        calls << QStringLiteral("updateExamItemTbut %1 %2 %3").arg(itemId, at).arg(tbut);
    }
    void updateExamItemGrade(const QString&, const QString&, int, VoidCallback) override
    {
        calls << "updateExamItemGrade";
    }
    void updateExamItemMetadata(const QString& itemId, const QString& oculus, const QString& eyelid,
                                VoidCallback) override
    {
        // An empty value keeps its place: "i1", "a" and no eyelid give "updateExamItemMetadata i1
        // a " with a space at the end.
        calls << QStringLiteral("updateExamItemMetadata %1 %2 %3").arg(itemId, oculus, eyelid);
    }
    void loadPatientTbutItems(const QString& patientId, ItemsCallback result) override
    {
        calls << "loadPatientTbutItems " + patientId;
        if (!answerTbut) {
            // Holds one callback; a second request replaces the first, which then can no longer be
            // answered.
            heldTbut = result;
            return;
        }
        // A set error wins over the items. With both left empty the answer is a success with an
        // empty list.
        result(tbutError.isEmpty() ? UseCaseResult<QList<ExamItemEntity>>::ok(tbutItems)
                                   : UseCaseResult<QList<ExamItemEntity>>::fail(tbutError));
    }
    void importExamMedia(const QString&, const QStringList&, ItemsCallback, const QString&) override
    {
        calls << "importExamMedia";
    }
    void importEditedImage(const QString&, const QString&, const CommonExamListMediaItem&, ItemsCallback) override
    {
        calls << "importEditedImage";
    }
    void saveMeiboAnalysis(const QString&, const CommonExamListMediaItem&, const MeiboResultImageFiles&, int, int,
                           ItemsCallback) override
    {
        calls << "saveMeiboAnalysis";
    }
    void exportExamMedia(const CommonExamListMediaItem&, const QString&, bool, const QString&, VoidCallback) override
    {
        calls << "exportExamMedia";
    }
    QStringList calls;
    // The TBUT items are answered at once when set, else held.
    bool answerTbut = false;
    QList<ExamItemEntity> tbutItems;
    QString tbutError;
    // Filled while answerTbut is false. A test calls it to play a late answer, and must first make
    // sure that a request has arrived, since it starts out empty.
    ItemsCallback heldTbut;
};

}  // namespace clinictest
