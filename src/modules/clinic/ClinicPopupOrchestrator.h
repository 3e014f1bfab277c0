#pragma once

#include "database/entities/ExamItemEntity.h"
#include "database/entities/PatientEntity.h"
#include "exam_views/CommonExamListRecords.h"
#include "imaging/TbutReportPages.h"
#include "modules/clinic/ClinicNavSyncInput.h"
#include "modules/clinic/ClinicPopupController.h"
#include "modules/clinic/ClinicRouteGuard.h"
#include "modules/clinic/ClinicWorkspaceParts.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>

#include <functional>

class CaptureStore;
class ClinicAnchoredPopupHost;
class ClinicNavPresenter;
class ClinicPopupController;
class ExamAudioDescription;
class ExamCoordinator;
class ExamDescription;
class ExamFavoriteDescription;
class ExamnationList;
class ExamPageWidget;
class ExamStore;
class ExamTbutReport;
class QAbstractButton;
class QWidget;

// A navigation button with the widget it sits in; popups are placed beside
// the container, level with the button.
struct ClinicPopupAnchor
{
    QPointer<QWidget> container;
    QPointer<QAbstractButton> button;
};

// What the popup orchestrator works with; every entry may be null, and
// whatever needs a missing one does nothing. None is owned.
struct ClinicPopupDependencies
{
    QPointer<QWidget> view;
    QPointer<ClinicAnchoredPopupHost> anchoredPopupHost;
    QPointer<ClinicPopupController> popupController;
    QPointer<ClinicNavPresenter> navPresenter;
    QPointer<ExamnationList> examListPopup;
    QPointer<ExamDescription> descriptionPopup;
    QPointer<ExamAudioDescription> audioPopup;
    QPointer<ExamFavoriteDescription> favoritePopup;
    QPointer<ExamTbutReport> tbutReportPopup;
    QPointer<CaptureStore> captureStore;
    QPointer<ExamStore> examStore;
    QPointer<ExamCoordinator> examCoordinator;
    QPointer<ExamPageWidget> examPage;
    ClinicPopupAnchor examListAnchor;
    ClinicPopupAnchor descriptionAnchor;
    ClinicPopupAnchor audioAnchor;
    ClinicPopupAnchor favoriteAnchor;
    ClinicPopupAnchor deviceSelectorAnchor;
    ClinicPopupAnchor tbutReportAnchor;
    ClinicPopupAnchor printReportAnchor;
};

// What the orchestrator asks of the workspace.
struct ClinicPopupCallbacks
{
    // True when the action may run now; false when the workspace first
    // settles the capture session and calls the retry later. Empty: true.
    std::function<bool(ClinicNavigationRequest request, std::function<void()> retry)> navigationGuard;
    std::function<ClinicNavSyncInput()> navigationContext;
    std::function<void()> refreshNavigation;
    std::function<QString()> currentPatientId;
    std::function<PatientEntity()> currentPatient;
    // Runs right before the report preview opens.
    std::function<void()> beforeReportPreview;
};

// Opens, fills and closes the popups that hang from the workspace's
// navigation buttons: the exam list, the description, the audio notes, the
// favourite editor, the TBUT report, the print preview and the device
// selector. It decides whether an action may run (a patient or exam known,
// the capture page allowed to be left, the user owning the patient for
// edits), keeps the open popup in step with the stores and asks before
// destructive actions. It owns no widget and holds no popup state: which
// popup is open is the popup controller's. GUI thread only.
class ClinicPopupOrchestrator : public ClinicPopupControl
{
    Q_OBJECT
public:
    explicit ClinicPopupOrchestrator(const ClinicPopupDependencies& dependencies, QObject* parent = nullptr);
    ~ClinicPopupOrchestrator() override;

    void setCallbacks(const ClinicPopupCallbacks& callbacks);
    void preparePopupFrames();
    // Once; again only after disconnectAll.
    void connectSignals();
    void disconnectAll();
    bool isWired() const { return m_wired; }

    void closeAllPopups() override;
    void closeDescriptionAsExaminer(std::function<void(bool settled)> then) override;
    // A second click on a popup's button closes it: true when it is now open.
    bool togglePopup(ClinicPopup popup);
    bool canEditCurrentPatient() const;
    bool isQuickCaptureActive() const;
    QString currentNavExamId() const;
    QString favoriteTitleForCurrentExam() const;
    QList<ExamItemEntity> pendingAudioItems() const;
    static QString captureAudioFolder(const QString& sessionId);

    // Adds the image open on the capture page of a patient session to
    // `records` as a one-item exam; false (records untouched) when none is
    // printable.
    static bool buildCaptureReportRecord(const CaptureStore* store, QList<CommonExamListExamRecord>& records,
                                         const ExamStore* examStore = nullptr);

signals:
    void examActivatedFromList(const QString& examId);
    void examDeviceSelected(const QString& device);
    void pendingFavoriteTitleChanged(const QString& title);

public slots:
    void showExamnationList();
    void showExamDescription();
    void showExamAudioDescription();
    void showTbutReport();
    void showPrintReport();
    void showExamDeviceSelector();
    void handleFavoriteNavClicked();
    void syncExamnationList() override;
    void syncExamDescription();
    void syncExamAudios();
    void handleExamActivatedFromList(const QString& examId);
    void handleExamDeleteFromList(const QString& examId);

private:
    bool guard(ClinicNavigationRequest request, std::function<void()> retry);
    bool hasTarget() const;
    void refreshNavigation();
    QString currentPatientId() const;
    PatientEntity currentPatient() const;
    void onTbutReportLoaded(bool ok, const TbutReportViewData& data, const QString& error);
    // What the description is filled for now.
    QString descriptionTarget() const;
    // The description's question ended on a close request: open again.
    void reopenExamDescription();

    ClinicPopupDependencies m_deps;
    ClinicPopupCallbacks m_callbacks;
    QList<QMetaObject::Connection> m_connections;
    bool m_wired = false;
};
