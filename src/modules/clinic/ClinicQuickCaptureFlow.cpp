/*
 * Takes a capture session without a patient from its start to its end, leaving storage and page
 * changes to others. Starting empties the patient header and hands over to the capture
 * coordinator, but only if the workspace's gate allows it; the gate also gets a continuation that
 * repeats the start. Saving stores nothing here: it ends a recording, checks for pending captures
 * and passes the session's key data to the patient module. Discarding goes through the
 * coordinator. The bar's buttons work only after connectButtons, and the steps lent by the
 * workspace only after setHooks.
 */
#include "modules/clinic/ClinicQuickCaptureFlow.h"

#include "app/CommonMessageBox.h"
#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "app/ports/PatientHostPort.h"
#include "database/entities/PatientEntity.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureSaveChoiceDialog.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicPatientHeaderController.h"

#include <QAbstractButton>
#include <QVariantMap>

void goHomeFromWorkspace()
{
    ModuleRoot* root = ModuleRoot::instance();
    if (root && root->mainHostPort())
        root->mainHostPort()->goHome();
}

ClinicQuickCaptureFlow::ClinicQuickCaptureFlow(const Parts& parts, QObject* parent)
    : QObject(parent)
    , m_parentWidget(parts.parentWidget)
    , m_captureStore(parts.captureStore)
    , m_captureCoordinator(parts.captureCoordinator)
    , m_headerController(parts.headerController)
    , m_saveToExistingButton(parts.saveToExistingButton)
    , m_saveToNewButton(parts.saveToNewButton)
    , m_discardButton(parts.discardButton)
{
}

// Hooks are looked up at each click, so setHooks may follow this call. Call it once: a second call
// would connect the lambdas again, and one click would then save twice.
void ClinicQuickCaptureFlow::connectButtons()
{
    if (m_saveToExistingButton) {
        connect(m_saveToExistingButton, &QAbstractButton::clicked, this, [this] {
            run(m_hooks.clearPendingNavigation);
            saveToExistingPatient();
        });
    }
    if (m_saveToNewButton) {
        connect(m_saveToNewButton, &QAbstractButton::clicked, this, [this] {
            run(m_hooks.clearPendingNavigation);
            saveToNewPatient();
        });
    }
    if (m_discardButton)
        connect(m_discardButton, &QAbstractButton::clicked, this, &ClinicQuickCaptureFlow::discardFromBar);
}

void ClinicQuickCaptureFlow::startQuickCapture()
{
    start({});
}

void ClinicQuickCaptureFlow::resumeQuickCapture(const QList<CaptureEntity>& captures)
{
    // An empty list must stop here, because start() reads it as a request for a new session.
    if (!captures.isEmpty())
        start(captures);
}

void ClinicQuickCaptureFlow::start(const QList<CaptureEntity>& resumed)
{
    run(m_hooks.activateWorkspace);
    // A capture page that only had to return to its live view ends the call here, before the gate
    // is asked and without afterStart.
    if (m_hooks.returnCapturePageToLive && m_hooks.returnCapturePageToLive())
        return;
    bool allowed = true;
    if (m_hooks.navigationGate) {
        // The continuation may be called after this flow is gone, hence the guarded pointer and
        // the captures held by copy. It enters start() from the top, so the gate is asked again.
        QPointer<ClinicQuickCaptureFlow> self(this);
        allowed = m_hooks.navigationGate(StartQuickCapture, [self, resumed] {
            if (self)
                self->start(resumed);
        });
    }
    // The header is emptied only once the start is allowed, so a refused one leaves the patient in
    // place.
    if (allowed) {
        if (m_headerController)
            m_headerController->setPatient(PatientEntity());
        run(m_hooks.showCapturePage);
        if (m_captureCoordinator) {
            if (resumed.isEmpty())
                m_captureCoordinator->startQuickCapture();
            else
                m_captureCoordinator->resumeQuickCapture(resumed);
        }
    }
    // Runs after a refusal by the gate as well, so it is no sign that a session has started.
    run(m_hooks.afterStart);
}

void ClinicQuickCaptureFlow::saveToNewPatient()
{
    save(true);
}

void ClinicQuickCaptureFlow::saveToExistingPatient()
{
    save(false);
}

void ClinicQuickCaptureFlow::save(bool newPatient)
{
    // The session is stored and its folder removed once a patient is
    // chosen: a recording still running is finished first and goes with it.
    run(m_hooks.finishRecording);
    // Looked at only after the recording has ended, so a session whose sole content is that video
    // passes. A description without captures does not.
    if (!m_captureStore || m_captureStore->pendingCaptures().isEmpty()) {
        CommonMessageBox::information(m_parentWidget, tr("Info"), tr("No capture content to save."), QString(),
                                      CommonMessageBox::AcceptButton);
        return;
    }
    QVariantMap context;
    context.insert(QStringLiteral("captureId"), m_captureStore->sessionId());
    context.insert(QStringLiteral("description"), m_captureStore->pendingDescription());
    context.insert(QStringLiteral("hasContent"), !m_captureStore->pendingCaptures().isEmpty());
    ModuleRoot* root = ModuleRoot::instance();
    PatientHostPort* port = root ? root->patientHostPort() : nullptr;
    // Without the patient module nothing opens, and the captures stay pending in the store.
    if (!port)
        return;
    if (newPatient)
        port->showAddPatientForCapture(context);
    else
        port->showPatientListForCapture(context);
}

void ClinicQuickCaptureFlow::discardFromBar()
{
    run(m_hooks.closePopups);
    run(m_hooks.clearPendingNavigation);
    // A recording still running goes with the session, not into its
    // removed folder.
    run(m_hooks.finishRecording);
    // Without a session there is nothing to discard, so the button just leads home.
    if (m_captureCoordinator && m_captureStore && !m_captureStore->sessionId().isEmpty())
        m_captureCoordinator->discardQuickCapture();
    else
        goHomeFromWorkspace();
}

void ClinicQuickCaptureFlow::showSaveChoice()
{
    if (!m_parentWidget)
        return;
    QPointer<CaptureSaveChoiceDialog> dialog = new CaptureSaveChoiceDialog(m_parentWidget);
    // With this attribute exec() deletes the dialog before it returns, so nothing may use the
    // dialog after that call.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<ClinicQuickCaptureFlow> self(this);
    // The handlers run inside the dialog's own event loop; the flow or the
    // dialog may be gone by the time each runs.
    connect(dialog, &CaptureSaveChoiceDialog::saveAsNewPatientRequested, this, [self, dialog] {
        // Closed before the save, which may open a message or another view. accept() does not emit
        // rejected, so the handler for a cancelled dialog stays out of this path.
        if (dialog)
            dialog->accept();
        if (!self)
            return;
        self->run(self->m_hooks.clearPendingNavigation);
        self->saveToNewPatient();
    });
    connect(dialog, &CaptureSaveChoiceDialog::saveToExistingPatientRequested, this, [self, dialog] {
        if (dialog)
            dialog->accept();
        if (!self)
            return;
        self->run(self->m_hooks.clearPendingNavigation);
        self->saveToExistingPatient();
    });
    connect(dialog, &CaptureSaveChoiceDialog::discardRequested, this, [self, dialog] {
        if (dialog)
            dialog->accept();
        // The pending navigation stays: the workspace carries it out once
        // the coordinator reports the discard.
        if (!self)
            return;
        self->run(self->m_hooks.finishRecording);
        if (self->m_captureCoordinator)
            self->m_captureCoordinator->discardQuickCapture();
    });
    // Cancelling drops the navigation that waited for the answer; the session itself is left as it
    // is.
    connect(dialog, &QDialog::rejected, this, [self] {
        if (self)
            self->run(self->m_hooks.clearPendingNavigation);
    });
    dialog->exec();
}
