/*
 * Creates the main window on the first show, connects it to the store and coordinator through a
 * binder, and takes window and binder down again on hide. The store, the coordinator and the two
 * gateways live as long as the host. Requests to go home or to open clinic content pass to the
 * coordinator, whose leave guard consults the open clinic view first. A show that follows a hidden
 * state also queues the recovery of an interrupted capture.
 */
#include "modules/main/MainModuleHost.h"

#include "app/CommonMessageBox.h"
#include "audio/VoiceControlManager.h"
#include "modules/clinic/ClinicView.h"
#include "modules/main/MainCoordinator.h"
#include "modules/main/MainGateways.h"
#include "modules/main/MainStore.h"
#include "modules/main/MainUiBinder.h"
#include "modules/main/MainView.h"
#include "modules/main/SyncNoticePresenter.h"
#include "services/CaptureService.h"
#include "sync/QuorDBSyncManager.h"

#include <QTimer>

MainModuleHost::MainModuleHost(QObject* parent)
    : QObject(parent)
    , m_store(new MainStore(this))
    , m_clinicGateway(new MainClinicViewGateway)
    , m_patientContextGateway(new DefaultMainPatientContextGateway)
{
    m_coordinator = new MainCoordinator(m_store, m_clinicGateway, m_patientContextGateway, this);
    // The clinic view is looked up at each call because the window may have come or gone since.
    // With a view, the continuation is handed to it and does not run here; without one there is
    // nothing to leave, so it runs at once.
    m_coordinator->setLeaveGuard([this](MainCoordinator::Continuation continuation) {
        if (ClinicView* view = clinicView()) {
            view->requestLeave(std::move(continuation));
            return;
        }
        if (continuation)
            continuation();
    });
}

MainModuleHost::~MainModuleHost()
{
    // The binder was built with the store and the coordinator, so it goes before both.
    if (m_binder) {
        m_binder->unbind();
        delete m_binder;
        m_binder = nullptr;
    }
    // The coordinator (a child) may still reach the gateways until it goes.
    delete m_coordinator;
    m_coordinator = nullptr;
    // Created without a parent, so they are freed by hand; the store is a child and goes with the
    // QObject base.
    delete m_clinicGateway;
    delete m_patientContextGateway;
}

MainView* MainModuleHost::mainView() const
{
    return m_view;
}

MainView* MainModuleHost::ensureMainWindow()
{
    if (m_view)
        return m_view;
    auto* view = new MainView;
    m_view = view;
    // The gateway may ask for the view after the window is deleted; the guarded pointer then reads
    // null and the provider returns null instead of using a dead window.
    QPointer<MainView> guarded(view);
    m_clinicGateway->setClinicViewProvider([guarded]() -> ClinicView* {
        return guarded ? guarded->ensureClinicView() : nullptr;
    });
    // A binder can be left over when the window was destroyed other than through hideMainWindow:
    // that empties m_view but not m_binder.
    delete m_binder;
    m_binder = new MainUiBinder(view, m_store, m_coordinator, this);
    m_binder->bind();
    new SyncNoticePresenter(view);
    return view;
}

void MainModuleHost::showMainWindow()
{
    MainView* view = ensureMainWindow();
    if (!view)
        return;
    // Read before the flag is set, because the change from hidden to shown is what counts as a
    // sign-in. A repeated show gives false and queues no second recovery.
    const bool signedInNow = !m_store->mainWindowVisible();
    m_store->setMainWindowVisible(true);
    view->showMaximized();
    // Spoken commands reach the main module once its window is up (the
    // sign-in has switched voice control on by then).
    if (!m_voiceConnected) {
        // The connection belongs to the host and outlasts the window. Without this flag a second
        // sign-in would connect again and each keyword would be handled twice.
        m_voiceConnected = true;
        connect(&VoiceControlManager::instance(), &VoiceControlManager::keywordDetected, this,
                [this](const VoiceKeywordEvent& event) { onVoiceKeyword(int(event.command)); });
    }
    // hideMainWindow resets the page to None, so a new sign-in starts at home; a page already
    // chosen is kept.
    if (m_store->shellPage() == MainShellPage::None && m_coordinator)
        m_coordinator->goHome();
    // Once per sign-in, before the examiner can start a capture.
    if (signedInNow)
        QTimer::singleShot(0, this, &MainModuleHost::recoverInterruptedCapture);
}

// Writes the recordings in the order given. Name Ann with external id P7 gives "Ann (P7)", an id
// alone gives "P7", and an empty list gives an empty text.
QString MainModuleHost::cutOffRecordingsText(const QList<CaptureService::CutOffRecording>& cutOff)
{
    QStringList lines;
    for (const CaptureService::CutOffRecording& recording : cutOff) {
        const QString startedAt = recording.startedAt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        QString whose = recording.patientName;
        if (!recording.patientExternalId.isEmpty())
            whose = whose.isEmpty() ? recording.patientExternalId
                                    : QStringLiteral("%1 (%2)").arg(whose, recording.patientExternalId);
        // A capture without patient has no one to name: a sentence of its
        // own, which each language words whole.
        if (whose.isEmpty() && recording.patientId.isEmpty()) {
            lines << tr("The quick capture's recording started at %1 was cut off when the program ended. It could "
                        "not be played and was removed.")
                         .arg(startedAt);
            continue;
        }
        // Reached only when patientId is set but both name and external id are empty.
        if (whose.isEmpty())
            whose = tr("a patient");
        lines << tr("The recording for %1 started at %2 was cut off when the program ended. It could not be "
                    "played and was removed.")
                     .arg(whose, startedAt);
    }
    return lines.join(QLatin1Char('\n'));
}

void MainModuleHost::recoverInterruptedCapture()
{
    // This runs from the event loop after the show has returned, so the window may be gone again.
    // If the cache is not ready, nothing is recovered until the next sign-in queues another try.
    if (!m_view || !m_coordinator || !quordb::QuorDBSyncManager::instance().isCacheReady())
        return;
    QList<CaptureService::CutOffRecording> cutOff;
    const QList<CaptureEntity> left = CaptureService::instance().recoverInterruptedSessions(&cutOff);
    if (!cutOff.isEmpty()) {
        // The examiner saw these recordings' timers run; what the program's
        // end left of them could not be played and is gone.
        const QPointer<MainModuleHost> self(this);
        CommonMessageBox::information(m_view, tr("Record Video"), cutOffRecordingsText(cutOff), QString(),
                                      CommonMessageBox::AcceptButton);
        // The message box runs an event loop in which the window or the host itself can be
        // deleted, so self is tested before any member is read.
        if (!self || !m_view || !m_coordinator)
            return;
    }
    if (left.isEmpty())
        return;
    // Comes before the notice, whose text says that the stills are shown again.
    m_coordinator->resumeQuickCapture(left);
    CommonMessageBox::information(m_view, tr("Quick Capture"),
                                  tr("A quick capture was not saved when the program last ended. Its stills are "
                                     "shown again: save them to a patient or discard them."),
                                  QString(), CommonMessageBox::AcceptButton);
}

void MainModuleHost::hideMainWindow()
{
    // Must come while m_view is still set, since clinicView() finds the popups' owner through it.
    closeWorkspacePopups();
    if (m_binder) {
        m_binder->unbind();
        delete m_binder;
        m_binder = nullptr;
    }
    // View and provider are both cleared before the window goes, so the gateway cannot reach into
    // one that is being deleted.
    m_clinicGateway->setClinicView(nullptr);
    m_clinicGateway->setClinicViewProvider({});
    if (m_view) {
        MainView* view = m_view;
        // Cleared before the hide, so code reached from it finds no main window and a later show
        // builds a new one.
        m_view = nullptr;
        view->setCloseAllowed(true);
        view->hide();
        // Deferred because the call may come from code still running inside the window.
        view->deleteLater();
    }
    // Both resets prepare the next show: the flag makes it count as a sign-in, the page makes it
    // go home.
    m_store->setMainWindowVisible(false);
    m_store->setShellPage(MainShellPage::None);
}

void MainModuleHost::goHome()
{
    if (m_coordinator)
        m_coordinator->goHome();
}

void MainModuleHost::showClinicWorkspace()
{
    if (m_coordinator)
        m_coordinator->showClinicWorkspace();
}

void MainModuleHost::openPatientInClinic(const PatientEntity& patient, const QString& localExamId)
{
    if (m_coordinator)
        m_coordinator->openPatientInClinic(patient, localExamId);
}

void MainModuleHost::openExamInClinic(const QString& localExamId, qint64 remoteExamId, const QString& localPatientId,
                                      qint64 remotePatientId)
{
    if (m_coordinator)
        m_coordinator->openExamInClinic({localExamId, remoteExamId, localPatientId, remotePatientId});
}

void MainModuleHost::startQuickCapture()
{
    if (m_coordinator)
        m_coordinator->startQuickCapture();
}

void MainModuleHost::showMinimized()
{
    if (m_view)
        m_view->showMinimized();
}

void MainModuleHost::prepareForQuit()
{
    // Closing is allowed last, after finishRecording has returned.
    closeWorkspacePopups();
    finishRecording();
    if (m_view)
        m_view->setCloseAllowed(true);
}

void MainModuleHost::finishRecording()
{
    // Finished while its session is there to take the video; cut off by the
    // quit or the window's end it could not be played.
    if (ClinicView* view = clinicView())
        view->finishRecording();
}

void MainModuleHost::closeWorkspacePopups()
{
    if (ClinicView* view = clinicView())
        view->closePopups();
}

void MainModuleHost::allowMainViewClose()
{
    // Does the whole quit preparation, so a running recording is finished here too.
    prepareForQuit();
}

ClinicView* MainModuleHost::clinicView() const
{
    // Null both without a main window and with one that has no clinic view, so callers need a
    // single check.
    return m_view ? m_view->clinicView() : nullptr;
}

void MainModuleHost::onVoiceKeyword(int commandId)
{
    if (!m_coordinator || !m_view)
        return;
    m_coordinator->handleVoiceKeyword(commandId, m_view->clinicView() != nullptr);
}
