/*
 * Carries a spoken keyword from the voice manager's signal to one action on the running capture
 * session, or to a quick-capture request. The queued connection made in attach() ends in
 * handleVoiceKeyword(), which hands the command and guarded callbacks to dispatchVoiceCommand().
 * While the capture store names a session, applyCaptureVoiceCommand() acts on it; otherwise
 * OpenNimbrel alone goes on, as quickCaptureRequested. connectClinicVoiceBridge() links that
 * signal to routeVoiceQuickCapture(), which chooses a target from the view, the patient and the
 * current exam.
 */
#include "modules/clinic/ClinicVoiceBridge.h"

#include "app/ModuleRoot.h"
#include "app/ports/MainHostPort.h"
#include "audio/VoiceControlManager.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/clinic/CaptureLightCoordinator.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ExamStore.h"

#include <QByteArray>
#include <QMetaType>
#include <QWidget>

namespace {
const QString kNimbrelDevice = QStringLiteral("Nimbrel");

bool sessionRuns(const CaptureStore* store)
{
    // A null store counts as no session, so callers may pass a guarded pointer whose store is
    // already gone.
    return store && !store->sessionId().isEmpty();
}

int registerVoiceKeywordEventMetaType()
{
    // The static runs the registration once, however often the bridge is attached. Qt needs the
    // type known to copy the event into a queued call.
    static const int id = qRegisterMetaType<VoiceKeywordEvent>("VoiceKeywordEvent");
    return id;
}

// Queued workspace signals carry ClinicPage; the type must be known before
// the first window exists.
const int g_clinicPageTypeId = registerClinicPageMetaType();
}  // namespace

int registerClinicPageMetaType()
{
    static const int id = [] {
        const QMetaType type = QMetaType::fromType<ClinicPage>();
        const int typeId = qRegisterMetaType<ClinicPage>("ClinicPage");
        // The alias is added only when the type's own name differs, so that a lookup of
        // "ClinicPage" finds the same type either way.
        if (QByteArray(type.name()) != QByteArrayLiteral("ClinicPage"))
            QMetaType::registerNormalizedTypedef("ClinicPage", type);
        return typeId;
    }();
    return id;
}

ClinicVoiceBridge::ClinicVoiceBridge(CaptureStore* captureStore, CaptureCoordinator* captureCoordinator,
                                     ClinicMediaToolHost* toolHost, CaptureLightCoordinator* lightCoordinator,
                                     QObject* parent)
    : QObject(parent)
    , m_captureStore(captureStore)
    , m_captureCoordinator(captureCoordinator)
    , m_toolHost(toolHost)
    , m_lightCoordinator(lightCoordinator)
{
    // Marks the constant as used; the registration itself ran when the constant was initialised.
    Q_UNUSED(g_clinicPageTypeId);
}

ClinicVoiceBridge::~ClinicVoiceBridge()
{
    detach();
}

void ClinicVoiceBridge::setWorkspaceActivator(std::function<void()> activator)
{
    m_activator = std::move(activator);
}

void ClinicVoiceBridge::setCaptureExitInterceptor(std::function<bool()> interceptor)
{
    m_captureExitInterceptor = std::move(interceptor);
}

void ClinicVoiceBridge::attach()
{
    // A second connection would run every keyword twice.
    if (m_attached)
        return;
    registerVoiceKeywordEventMetaType();
    m_connection = connect(&VoiceControlManager::instance(), &VoiceControlManager::keywordDetected, this,
                           &ClinicVoiceBridge::handleVoiceKeyword, Qt::QueuedConnection);
    m_attached = true;
}

void ClinicVoiceBridge::detach()
{
    if (!m_attached)
        return;
    disconnect(m_connection);
    m_attached = false;
}

void ClinicVoiceBridge::handleVoiceKeyword(const VoiceKeywordEvent& event)
{
    const int command = static_cast<int>(event.command);
    // The workspace comes forward before the command is applied. Without a session this is
    // skipped, and the quick-capture route decides what is shown.
    if (command == OpenNimbrel && m_activator && sessionRuns(m_captureStore))
        m_activator();
    QPointer<CaptureLightCoordinator> light = m_lightCoordinator;
    // The pointer is tested when the callback runs, so a light request after the coordinator has
    // gone is dropped.
    const auto selectLight = [light](int mode) {
        if (light)
            light->requestIlluminationMode(mode);
    };
    QPointer<ClinicVoiceBridge> self(this);
    const auto requestQuickCapture = [self] {
        if (self)
            emit self->quickCaptureRequested();
    };
    dispatchVoiceCommand(command, m_captureStore, m_captureCoordinator, m_toolHost, selectLight,
                         requestQuickCapture, m_captureExitInterceptor);
}

void dispatchVoiceCommand(int command, CaptureStore* captureStore, CaptureCoordinator* captureCoordinator,
                          ClinicMediaToolHost* toolHost, const std::function<void(int)>& selectLight,
                          const std::function<void()>& requestQuickCapture,
                          const std::function<bool()>& returnToLive)
{
    if (command == NoCommand)
        return;
    // A running session claims the command even if it is then ignored, for example while busy; it
    // never falls through to a quick capture.
    if (sessionRuns(captureStore)) {
        applyCaptureVoiceCommand(command, captureStore, captureCoordinator, toolHost, selectLight, returnToLive);
        return;
    }
    if (command == OpenNimbrel && requestQuickCapture)
        requestQuickCapture();
}

void applyCaptureVoiceCommand(int command, CaptureStore* captureStore, CaptureCoordinator* captureCoordinator,
                              ClinicMediaToolHost* toolHost, const std::function<void(int)>& selectLight,
                              const std::function<bool()>& returnToLive)
{
    if (!sessionRuns(captureStore) || !toolHost || !captureCoordinator)
        return;
    // The range test relies on OpenNimbrel being the lowest and Lower the highest command handled
    // below. A command numbered outside them is dropped before the switch.
    if (captureStore->captureState().busy != 0 || command < OpenNimbrel || command > Lower)
        return;
    const auto light = [&](int mode) {
        if (selectLight)
            selectLight(mode);
    };
    switch (command) {
    case OpenNimbrel:
        // The workspace's own way back asks about an unsaved gland analysis
        // first; only when it does not take over is the capture left here.
        if (!returnToLive || !returnToLive())
            captureCoordinator->returnToLivePreview();
        break;
    case StartVideo:
        // The recording state is checked first, so saying the command twice does not request a
        // second start; stopping mirrors this.
        if (!toolHost->isRecording())
            toolHost->requestRecordVideo(true);
        break;
    case StopRecording:
        if (toolHost->isRecording())
            toolHost->requestRecordVideo(false);
        break;
    case SlitMode:
        light(0);
        break;
    case DiffusionMode:
        light(1);
        break;
    case MeibographyMode:
        // The light modes are 0 slit, 1 diffusion and 2 meibography, so this command ends in
        // requestIlluminationMode(2).
        light(2);
        break;
    case Left:
        toolHost->setOculusIndex(0);
        break;
    case Right:
        toolHost->setOculusIndex(1);
        break;
    case Upper:
        // The eyelid is set only while its choice is visible. Upper is index 1 and Lower index 0.
        if (toolHost->isEyelidVisible())
            toolHost->setEyelidIndex(1);
        break;
    case Lower:
        if (toolHost->isEyelidVisible())
            toolHost->setEyelidIndex(0);
        break;
    case Capture:
    case TakePicture:
        // Both capture words share this path, and a request made while one is pending is dropped.
        if (!toolHost->isCapturePending())
            toolHost->requestCaptureImage();
        break;
    default:
        break;
    }
}

int chooseQuickCaptureRoute(bool viewVisible, bool hasPatient, const QString& currentExamDevice)
{
    // The exam's device wins over the patient: a visible view with " nimbrel " gives 0 even
    // without a patient. With another device and a patient it gives 1, and a hidden view gives 2
    // in every case.
    if (viewVisible && currentExamDevice.trimmed().compare(kNimbrelDevice, Qt::CaseInsensitive) == 0)
        return 0;
    if (viewVisible && hasPatient)
        return 1;
    return 2;
}

void routeVoiceQuickCapture(const ClinicWorkspaceHooks& hooks, const QWidget* view, const ExamStore* examStore)
{
    // Stays empty when no exam is current or its record is not in the list, which rules out route
    // 0.
    QString device;
    if (examStore && !examStore->currentExamId().isEmpty()) {
        const QString currentId = examStore->currentExamId();
        for (const CommonExamListExamRecord& record : examStore->examRecords()) {
            if (record.examId == currentId) {
                device = record.device;
                break;
            }
        }
    }
    const bool hasPatient = hooks.currentPatientId && !hooks.currentPatientId().isEmpty();
    const bool visible = view && view->isVisible();
    const int route = chooseQuickCaptureRoute(visible, hasPatient, device);
    // A route whose hook is unset falls through to the host port, and from there to the
    // startQuickCapture hook.
    if (route == 0 && hooks.openNimbrelCapture) {
        hooks.openNimbrelCapture();
        return;
    }
    if (route == 1 && hooks.createExamForDevice) {
        hooks.createExamForDevice(kNimbrelDevice);
        return;
    }
    if (ModuleRoot* root = ModuleRoot::instance()) {
        if (MainHostPort* port = root->mainHostPort()) {
            port->startQuickCapture();
            return;
        }
    }
    if (hooks.startQuickCapture)
        hooks.startQuickCapture();
}

void connectClinicVoiceBridge(ClinicVoiceBridge* bridge, const ClinicWorkspaceHooks& hooks, QWidget* view,
                              ExamStore* examStore)
{
    if (!bridge)
        return;
    bridge->setWorkspaceActivator([] {
        if (ModuleRoot* root = ModuleRoot::instance()) {
            if (MainHostPort* port = root->mainHostPort())
                port->showClinicWorkspace();
        }
    });
    bridge->setCaptureExitInterceptor(hooks.interceptCaptureExit);
    QPointer<QWidget> guardedView(view);
    QPointer<ExamStore> guardedStore(examStore);
    // The connection ends with the view when there is one, otherwise with the bridge.
    QObject* context = view ? static_cast<QObject*>(view) : static_cast<QObject*>(bridge);
    // The lambda keeps its own copy of the hooks. Call this function once per bridge, since each
    // call adds another connection.
    QObject::connect(bridge, &ClinicVoiceBridge::quickCaptureRequested, context,
                     [hooks, guardedView, guardedStore] {
                         routeVoiceQuickCapture(hooks, guardedView.data(), guardedStore.data());
                     });
    // Attached last, when the callbacks and the receiver are in place.
    bridge->attach();
}
