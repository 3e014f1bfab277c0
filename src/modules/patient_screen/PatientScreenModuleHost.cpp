/*
 * Stands in front of a PatientScreenController that it creates and deletes: the controller's
 * signals are passed on one to one, calls are handed through, and each call also has an answer for
 * a null controller. The rules for running, testing and accepting content stay in the controller.
 */
#include "modules/patient_screen/PatientScreenModuleHost.h"

PatientScreenModuleHost::PatientScreenModuleHost(QObject* parent)
    : QObject(parent)
    , m_controller(new PatientScreenController(this))
{
    // The controller may already have started the screen in its constructor, before these
    // connections exist. Its first runningChanged and presentationRequested are then not passed
    // on, and the state has to be read through isRunning(), canPresent() and
    // presentationGeneration().
    connect(m_controller, &PatientScreenController::presentationRequested, this,
            &PatientScreenModuleHost::presentationRequested);
    connect(m_controller, &PatientScreenController::hardwareAvailabilityChanged, this,
            &PatientScreenModuleHost::hardwareAvailabilityChanged);
    connect(m_controller, &PatientScreenController::runningChanged, this, &PatientScreenModuleHost::runningChanged);
    connect(m_controller, &PatientScreenController::monitorListChanged, this,
            &PatientScreenModuleHost::monitorListChanged);
    connect(m_controller, &PatientScreenController::testStateChanged, this,
            &PatientScreenModuleHost::testStateChanged);
    connect(m_controller, &PatientScreenController::testInterrupted, this,
            &PatientScreenModuleHost::testInterrupted);
}

PatientScreenModuleHost::~PatientScreenModuleHost()
{
    // Deleted here and not left to ~QObject as a child, so the controller goes while this object
    // is still whole. The null then sends the other methods to their fallback answers.
    delete m_controller;
    m_controller = nullptr;
}

bool PatientScreenModuleHost::canPresent() const
{
    // The same condition under which the controller's reopenOutput() lets the output accept
    // snapshots.
    return m_controller && m_controller->isRunning() && !m_controller->isTestRunning();
}

quint64 PatientScreenModuleHost::presentationGeneration() const
{
    return m_controller ? m_controller->presentationGeneration() : 0;
}

int PatientScreenModuleHost::present(const PresentationSnapshot& snapshot)
{
    // Without a controller the sender gets the same answer as from a shut output.
    return m_controller ? m_controller->present(snapshot) : int(PatientScreenController::NotAccepting);
}

bool PatientScreenModuleHost::isHardwareAvailable() const
{
    return m_controller && m_controller->isHardwareAvailable();
}

bool PatientScreenModuleHost::isRunning() const
{
    return m_controller && m_controller->isRunning();
}

bool PatientScreenModuleHost::isTestRunning() const
{
    return m_controller && m_controller->isTestRunning();
}

bool PatientScreenModuleHost::isEnabled() const
{
    return m_controller && m_controller->isEnabled();
}

QString PatientScreenModuleHost::activeDisplayKey() const
{
    return m_controller ? m_controller->activeDisplayKey() : QString();
}

QString PatientScreenModuleHost::configuredMonitor() const
{
    return m_controller ? m_controller->configuredMonitor() : QString();
}

QList<PatientScreenMonitor> PatientScreenModuleHost::availableMonitors() const
{
    return m_controller ? m_controller->availableMonitors() : QList<PatientScreenMonitor>();
}

void PatientScreenModuleHost::setConfiguredMonitor(const QString& key)
{
    // There is no result to return, so without a controller the choice is dropped silently.
    if (m_controller)
        m_controller->setConfiguredMonitor(key);
}

PatientScreenResult PatientScreenModuleHost::start(const QString& key, bool saveChoice)
{
    // The failure has the same form as the controller's own, so a caller can show either message
    // the same way.
    if (!m_controller)
        return PatientScreenResult::failure(tr("Patient Screen is not available."));
    return m_controller->start(key, saveChoice);
}

PatientScreenResult PatientScreenModuleHost::startTest(const QString& key)
{
    if (!m_controller)
        return PatientScreenResult::failure(tr("Patient Screen is not available."));
    return m_controller->startTest(key);
}
