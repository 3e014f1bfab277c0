#pragma once

#include "audio/VoiceRecognition.h"
#include "modules/clinic/ClinicWorkspaceHooks.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>

class CaptureCoordinator;
class CaptureLightCoordinator;
class CaptureStore;
class ClinicMediaToolHost;
class ExamStore;
class QWidget;


// Turns spoken commands into workspace actions: still capture, recording,
// illumination, eye side and eyelid while a capture session runs, and a
// request to capture with the streaming camera when none runs. Commands
// arrive queued from voice control; all work is on the GUI thread.
class ClinicVoiceBridge : public QObject
{
    Q_OBJECT
public:
    ClinicVoiceBridge(CaptureStore* captureStore, CaptureCoordinator* captureCoordinator,
                      ClinicMediaToolHost* toolHost, CaptureLightCoordinator* lightCoordinator,
                      QObject* parent = nullptr);
    ~ClinicVoiceBridge() override;

    // Brings the clinic workspace to the front.
    void setWorkspaceActivator(std::function<void()> activator);
    // Leaves a reviewed capture for the live picture the way the workspace's
    // own button does (asking about an unsaved gland analysis); true when it
    // took over. Without one, or when it answers false, the capture
    // coordinator returns to live itself.
    void setCaptureExitInterceptor(std::function<bool()> interceptor);

    void attach();
    void detach();
    bool isAttached() const { return m_attached; }

signals:
    void quickCaptureRequested();

public slots:
    void handleVoiceKeyword(const VoiceKeywordEvent& event);

private:
    QPointer<CaptureStore> m_captureStore;
    QPointer<CaptureCoordinator> m_captureCoordinator;
    QPointer<ClinicMediaToolHost> m_toolHost;
    QPointer<CaptureLightCoordinator> m_lightCoordinator;
    std::function<void()> m_activator;
    std::function<bool()> m_captureExitInterceptor;
    QMetaObject::Connection m_connection;
    bool m_attached = false;
};

// Runs one command: the capture command while a session runs, else the
// quick-capture request for the streaming camera command.
void dispatchVoiceCommand(int command, CaptureStore* captureStore, CaptureCoordinator* captureCoordinator,
                          ClinicMediaToolHost* toolHost, const std::function<void(int)>& selectLight,
                          const std::function<void()>& requestQuickCapture,
                          const std::function<bool()>& returnToLive = {});
// The command while a capture session runs; nothing without a session, tool
// bar or coordinator, while the capture state is busy, or for unknown ids.
void applyCaptureVoiceCommand(int command, CaptureStore* captureStore, CaptureCoordinator* captureCoordinator,
                              ClinicMediaToolHost* toolHost, const std::function<void(int)>& selectLight,
                              const std::function<bool()>& returnToLive = {});

// Where a spoken request to capture with the streaming camera goes:
// 0 capture for the shown Nimbrel exam, 1 a new Nimbrel exam for the shown
// patient, 2 a capture without patient.
int chooseQuickCaptureRoute(bool viewVisible, bool hasPatient, const QString& currentExamDevice);
// The handler of ClinicVoiceBridge::quickCaptureRequested.
void routeVoiceQuickCapture(const ClinicWorkspaceHooks& hooks, const QWidget* view, const ExamStore* examStore);

// The workspace assembly's wiring of the bridge: the activator brings the
// workspace to the front through the main module, leaving a reviewed
// capture goes through the view's interceptCaptureExit hook, the
// quick-capture request is routed with a copy of the hooks, and the bridge
// is attached to voice control.
void connectClinicVoiceBridge(ClinicVoiceBridge* bridge, const ClinicWorkspaceHooks& hooks, QWidget* view,
                              ExamStore* examStore);

// Registers ClinicPage for queued connections under the name "ClinicPage";
// returns the type id (the same on every call).
int registerClinicPageMetaType();
