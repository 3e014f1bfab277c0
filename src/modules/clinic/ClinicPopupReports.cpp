// The popup orchestrator's actions that produce something: the TBUT
// progression report, the print preview of the patient report and the
// device choice of a new exam.
#include "modules/clinic/ClinicPopupOrchestrator.h"

#include "app/AppSettings.h"
#include "app/CommonMessageBox.h"
#include "app/GlobalConfig.h"
#include "app/ReportLogoStore.h"
#include "exam_views/CommonExamList.h"
#include "exam_views/ExamDeviceSelector.h"
#include "exam_views/ExamPageWidget.h"
#include "imaging/ExamTbutReport.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicAnchoredPopupHost.h"
#include "modules/clinic/ExamStore.h"
#include "modules/exam/ExamCoordinator.h"
#include "modules/report/PatientReportData.h"
#include "modules/report/PatientReportPreviewDialog.h"
#include "services/CaptureFileNames.h"
#include "services/MediaPaths.h"

#include <QDateTime>

namespace {

// The order of the texts is their priority, and an empty QString comes back when none has content.
// All candidates are built before the call, so a caller has to guard its own null pointers. Blanks
// count as content, which is why device names are trimmed before they get here.
QString firstNonEmpty(std::initializer_list<QString> texts)
{
    for (const QString& text : texts) {
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

// Runs a dialog modally while the popup controller marks it as current.
// The dialog's parent may destroy it, and the orchestrator whose callback
// `refresh` is, while the dialog's loop runs: nothing of the orchestrator is
// touched once it is gone.
template <typename Dialog>
void runMarkedModal(Dialog* dialog, const ClinicPopupOrchestrator* owner, ClinicPopupController* controller,
                    ClinicPopup popup, const std::function<void()>& refresh)
{
    // Weak pointers are taken before the loop starts, because view, orchestrator and controller
    // can each be destroyed while exec() is running.
    const QPointer<Dialog> guarded(dialog);
    const QPointer<const ClinicPopupOrchestrator> self(owner);
    const QPointer<ClinicPopupController> liveController(controller);
    if (liveController)
        liveController->setPopupActive(popup, true);
    // Refreshing after the popup is marked lets the callback see the new state; the same order is
    // kept for the closing half below.
    if (refresh)
        refresh();
    dialog->exec();
    // `refresh` is a reference into the orchestrator's own callbacks, so self has to be tested
    // before it is even looked at.
    if (self) {
        if (liveController)
            liveController->setPopupActive(popup, false);
        if (refresh)
            refresh();
    }
    // If the parent has already destroyed the dialog, the pointer is null and the delete does
    // nothing; otherwise this is where the dialog is freed, so callers must not use it afterwards.
    delete guarded.data();
}

}  // namespace

// Loading is asynchronous: this method only checks, toggles the popup and starts the load, and
// onTbutReportLoaded shows the result.
void ClinicPopupOrchestrator::showTbutReport()
{
    if (!m_deps.examCoordinator || !m_deps.tbutReportPopup || !m_deps.anchoredPopupHost)
        return;
    const QPointer<ClinicPopupOrchestrator> self(this);
    // A false result from guard ends this call. The lambda handed over starts the whole action
    // again, and does nothing if the orchestrator has gone by then.
    if (!guard(OpenTbutReport, [self] {
            if (self)
                self->showTbutReport();
        }))
        return;
    if (!togglePopup(TbutReportPopup))
        return;
    // The popup has been toggled on by now, so it is closed again before the message appears.
    if (currentPatientId().isEmpty()) {
        closeAllPopups();
        CommonMessageBox::information(m_deps.view, tr("Info"), tr("Please select a patient first."));
        return;
    }
    // The answer can arrive after the orchestrator is destroyed, hence the check of self in the
    // callback.
    m_deps.examCoordinator->loadTbutReportData(
        currentPatient(), [self](bool ok, const TbutReportViewData& data, const QString& error) {
            if (self)
                self->onTbutReportLoaded(ok, data, error);
        });
}

void ClinicPopupOrchestrator::onTbutReportLoaded(bool ok, const TbutReportViewData& data, const QString& error)
{
    // A failure without an error text closes the popups without a message.
    if (!ok) {
        closeAllPopups();
        if (!error.isEmpty())
            CommonMessageBox::warning(m_deps.view, tr("Error"), error);
        return;
    }
    // A click on the button while the data loaded closed the report again.
    if (m_deps.popupController && !m_deps.popupController->isCurrentPopup(TbutReportPopup))
        return;
    if (data.osItems.isEmpty() && data.odItems.isEmpty()) {
        closeAllPopups();
        CommonMessageBox::information(m_deps.view, tr("Info"), tr("There is no progression data."));
        return;
    }
    // Time has passed since showTbutReport checked these two, so they are checked again before
    // use.
    if (!m_deps.tbutReportPopup || !m_deps.anchoredPopupHost)
        return;
    // The report takes the left eye first.
    m_deps.tbutReportPopup->setReportData(data.osItems, data.odItems, data.patient);
    m_deps.anchoredPopupHost->showCentered(m_deps.tbutReportPopup);
}

// Appends one record with one image, the capture now open in an image workspace session, and
// returns true. On false `records` is left as it was, so showPrintReport can fill it from the exam
// list instead. A quick capture, a video or a file whose path does not resolve gives false.
bool ClinicPopupOrchestrator::buildCaptureReportRecord(const CaptureStore* store,
                                                       QList<CommonExamListExamRecord>& records,
                                                       const ExamStore* examStore)
{
    if (!store || store->sessionId().isEmpty() || store->launchKind() == CaptureLaunchKind::QuickCapture
        || store->workspaceMode() != CaptureWorkspaceMode::Image)
        return false;
    const CaptureEntity capture = store->currentCapture();
    if (capture.id().isEmpty())
        return false;
    if (isVideoMediaKind(mediaKindFromPath(capture.filePath()))
        || resolveCaptureMediaPath(capture.filePath()).isEmpty())
        return false;

    CommonExamListMediaItem item;
    item.itemId = capture.id();
    item.oculus = capture.oculus();
    item.eyelid = capture.eyelid();
    item.localPath = capture.filePath();
    item.tbutCreatedAt = capture.tbutCreatedAt();
    item.tbut = capture.tbut();
    item.captureKind = normalizeCaptureKind(capture.imageMode());
    item.sourceType = QStringLiteral("unknown");
    item.captureOrientation = QStringLiteral("unknown");
    item.dropoutGrade = capture.dropoutGrade();
    item.createdAt = capture.createdAt();
    item.isVideo = false;
    item.checked = false;
    item.isMeiboResult = false;

    // The exam's creation time and stored conclusion, not the time of
    // printing; a description typed but not yet stored is what the examiner
    // sees. The exam list's record is what the exam page prints from, and
    // every saved conclusion and the server's copy of the exam update it,
    // so it comes first; the session's copy of the exam (what it was started
    // with) only stands in while the list does not hold the exam, by the
    // same creation time, not its exam date.
    const ExamEntity target = store->targetExam();
    // A capture without an exam id counts as part of the session's exam. With target E7, an empty
    // capture id gives ofTarget true and examId E7, while a capture of E5 gives ofTarget false and
    // examId E5, so nothing of E7's time or diagnosis is used.
    const bool ofTarget = !target.id().isEmpty() && (capture.examId().isEmpty() || capture.examId() == target.id());
    const QString examId = ofTarget ? target.id() : capture.examId();
    const CommonExamListExamRecord* listed = nullptr;
    // `listed` will point into this list, so it has to stay alive and unchanged until the record
    // is filled.
    const QList<CommonExamListExamRecord> listedRecords =
        examStore && !examId.isEmpty() ? examStore->examRecords() : QList<CommonExamListExamRecord>();
    for (const CommonExamListExamRecord& candidate : listedRecords) {
        if (candidate.examId == examId) {
            listed = &candidate;
            break;
        }
    }
    CommonExamListExamRecord record;
    record.examId = capture.examId();
    record.createdAt = firstNonEmpty({listed ? listed->createdAt : QString(), ofTarget ? target.createdAt() : QString(),
                                      capture.createdAt(), QDateTime::currentDateTime().toString(Qt::ISODateWithMs)});
    // This depends on the normalised capture kind, so item.captureKind must be set before it.
    const QString fallbackDevice =
        item.captureKind == meiboCaptureKind() ? QStringLiteral("Orvanta") : QStringLiteral("Nimbrel");
    // Trimming makes a device name of blanks count as missing, so the next candidate is tried.
    record.device = firstNonEmpty({capture.device().trimmed(), store->targetExam().device().trimmed(), fallbackDevice});
    record.diagnosis = store->pendingDescription();
    // Once the list holds the exam, its diagnosis is taken even when it is empty; the session's
    // copy is not consulted then.
    if (record.diagnosis.isEmpty() && listed)
        record.diagnosis = listed->diagnosis;
    else if (record.diagnosis.isEmpty() && ofTarget)
        record.diagnosis = target.diagnosis();
    record.isCurrent = false;
    record.mediaItems << item;
    records << record;
    return true;
}

// Prints the open capture if there is one, and otherwise what is checked in the exam list. The
// patient check belongs to the second case only.
void ClinicPopupOrchestrator::showPrintReport()
{
    if (!m_deps.examStore)
        return;
    const QPointer<ClinicPopupOrchestrator> self(this);
    if (!guard(OpenPrintReport, [self] {
            if (self)
                self->showPrintReport();
        }))
        return;
    QList<CommonExamListExamRecord> records;
    if (!buildCaptureReportRecord(m_deps.captureStore, records, m_deps.examStore)) {
        if (currentPatientId().isEmpty()) {
            CommonMessageBox::information(m_deps.view, tr("Info"), tr("Please select a patient first."));
            return;
        }
        // Without an exam page or its list the checked items stay empty.
        QList<CommonExamListMediaItem> checkedItems;
        if (m_deps.examPage && m_deps.examPage->examList())
            checkedItems = m_deps.examPage->examList()->checkedMediaItemsInListOrder();
        records = buildReportExamEntries(m_deps.examStore->displayedExamRecords(), checkedItems);
    }
    if (records.isEmpty()) {
        CommonMessageBox::information(m_deps.view, tr("Info"), tr("There is no exam image to print."));
        return;
    }
    const UserAccount& account = GlobalConfig::instance().currentUserAccount();
    // The joining space makes the text non-empty even when both names are missing, so it must be
    // trimmed before the test: two empty names give a single blank, then an empty string, and the
    // account name is used.
    QString doctor = (account.firstName + QLatin1Char(' ') + account.lastName).trimmed();
    if (doctor.isEmpty())
        doctor = account.account;
    const PatientEntity patient = currentPatient();
    const HospitalInfoEntity hospital = GlobalConfig::instance().hospitalInfo();
    const AppSettings& settings = AppSettings::instance();
    const QImage logo =
        ReportLogoStore::loadLogoImage(hospital.logoPath(), settings.reportLogoFolder(), settings.tempPath());
    const QDateTime now = QDateTime::currentDateTime();
    const QString reportTime = now.isValid() ? now.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                             : QString();
    const PatientReportData data = buildPatientReportData(hospital, patient, reportTime, doctor, records, logo);
    // runMarkedModal deletes the dialog; the view as parent may do so earlier.
    auto* dialog = new PatientReportPreviewDialog(data, m_deps.view);
    // This callback runs before the popup is marked as current and before the dialog opens.
    if (m_callbacks.beforeReportPreview)
        m_callbacks.beforeReportPreview();
    runMarkedModal(dialog, this, m_deps.popupController, PrintReportPopup, m_callbacks.refreshNavigation);
}

// Needs a selected patient whose data may be edited; the latter failing ends the action without a
// message.
void ClinicPopupOrchestrator::showExamDeviceSelector()
{
    const QPointer<ClinicPopupOrchestrator> self(this);
    if (!guard(OpenDeviceSelector, [self] {
            if (self)
                self->showExamDeviceSelector();
        }))
        return;
    if (currentPatientId().isEmpty()) {
        CommonMessageBox::information(m_deps.view, tr("Info"), tr("Please select a patient first."));
        return;
    }
    if (!canEditCurrentPatient())
        return;
    auto* selector = new ExamDeviceSelector(m_deps.view);
    // The choice is passed on signal to signal, and the connection ends by itself if the
    // orchestrator is destroyed while the selector is open.
    connect(selector, &ExamDeviceSelector::deviceSelected, this, &ClinicPopupOrchestrator::examDeviceSelected);
    runMarkedModal(selector, this, m_deps.popupController, ExamDevicePopup, m_callbacks.refreshNavigation);
}
