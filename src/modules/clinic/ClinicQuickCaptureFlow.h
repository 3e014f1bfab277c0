#pragma once

#include "modules/clinic/ClinicRouteGuard.h"

#include "database/entities/CaptureEntity.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class CaptureCoordinator;
class CaptureStore;
class ClinicPatientHeaderController;
class QAbstractButton;

// Takes the main window home, when the main window module is there.
void goHomeFromWorkspace();

// The two ends of a capture session without a patient: starting it through
// the workspace's navigation gate, and ending it from the quick-capture bar
// or the save-choice dialog (save to a new or an existing patient through the
// patient module, or discard through the capture coordinator). It keeps no
// state between calls. GUI thread only.
class ClinicQuickCaptureFlow : public QObject
{
    Q_OBJECT
public:
    // None of them is owned; each may be null.
    struct Parts
    {
        QWidget* parentWidget = nullptr;
        CaptureStore* captureStore = nullptr;
        CaptureCoordinator* captureCoordinator = nullptr;
        ClinicPatientHeaderController* headerController = nullptr;
        QAbstractButton* saveToExistingButton = nullptr;
        QAbstractButton* saveToNewButton = nullptr;
        QAbstractButton* discardButton = nullptr;
    };
    // What the workspace lends the flow; an empty hook is skipped, an empty
    // gate allows.
    struct Hooks
    {
        std::function<void()> afterStart;
        std::function<void()> clearPendingNavigation;
        std::function<void()> showCapturePage;
        std::function<void()> activateWorkspace;
        std::function<bool()> returnCapturePageToLive;
        std::function<bool(ClinicNavigationRequest, std::function<void()>)> navigationGate;
        std::function<void()> closePopups;
        // Ends a running recording, its video then pending in the session.
        std::function<void()> finishRecording;
    };

    explicit ClinicQuickCaptureFlow(const Parts& parts, QObject* parent = nullptr);

    void setHooks(const Hooks& hooks) { m_hooks = hooks; }
    void connectButtons();
    void startQuickCapture();
    // Opens again a quick capture left unsaved by the program's last run.
    void resumeQuickCapture(const QList<CaptureEntity>& captures);
    void showSaveChoice();
    void saveToNewPatient();
    void saveToExistingPatient();

private:
    // Starts a new session, or resumes the one the captures belong to.
    void start(const QList<CaptureEntity>& resumed);
    void save(bool newPatient);
    void discardFromBar();
    void run(const std::function<void()>& hook) const
    {
        if (hook)
            hook();
    }

    QPointer<QWidget> m_parentWidget;
    QPointer<CaptureStore> m_captureStore;
    QPointer<CaptureCoordinator> m_captureCoordinator;
    QPointer<ClinicPatientHeaderController> m_headerController;
    QPointer<QAbstractButton> m_saveToExistingButton;
    QPointer<QAbstractButton> m_saveToNewButton;
    QPointer<QAbstractButton> m_discardButton;
    Hooks m_hooks;
};
