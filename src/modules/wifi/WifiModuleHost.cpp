/*
 * Runs the wizard as a loop between two objects: the coordinator stores a step and emits
 * stepChanged, the host answers by scheduling the matching page, and the page's result code goes
 * back to the coordinator to pick the next step. The loop ends when a result leads to Closed,
 * which clears m_running.
 */
#include "modules/wifi/WifiModuleHost.h"

#include "modules/wifi/DeviceWifiResetWidget.h"
#include "modules/wifi/WizardPages.h"

#include <QPointer>
#include <QTimer>

WifiSetupCoordinator::WifiSetupCoordinator(QObject* parent)
    : QObject(parent)
{
    static const int registered = qRegisterMetaType<WifiSetupStep>("WifiSetupStep");
    Q_UNUSED(registered);
}

void WifiSetupCoordinator::setStep(WifiSetupStep step)
{
    // Stored before the signal, so a slot that calls step() already sees the new step.
    m_step = step;
    emit stepChanged(step);
}

void WifiSetupCoordinator::start() { setStep(WifiSetupStep::DataSyncSetting); }

void WifiSetupCoordinator::onDataSyncSettingFinished(int result)
{
    setStep(result == 3 ? WifiSetupStep::DeviceReset : WifiSetupStep::Closed);
}

void WifiSetupCoordinator::onDeviceResetFinished(int result)
{
    // Codes 1 and 6 lead back to the first page and 7 on to the success page; any other code, 0
    // included, ends the wizard.
    if (result == 1 || result == 6)
        setStep(WifiSetupStep::DataSyncSetting);
    else if (result == 7)
        setStep(WifiSetupStep::LocalSuccess);
    else
        setStep(WifiSetupStep::Closed);
}

void WifiSetupCoordinator::onLocalSuccessClosed() { setStep(WifiSetupStep::Closed); }

WifiModuleHost::WifiModuleHost(QObject* parent)
    : QObject(parent)
    , m_coordinator(new WifiSetupCoordinator(this))
{
    connect(m_coordinator, &WifiSetupCoordinator::stepChanged, this, &WifiModuleHost::onStepChanged);
}

WifiModuleHost::~WifiModuleHost() = default;

void WifiModuleHost::openWizard()
{
    // Must precede start(), which emits stepChanged synchronously; onStepChanged() ignores steps
    // while m_running is false.
    m_running = true;
    m_coordinator->start();
}

void WifiModuleHost::onStepChanged(WifiSetupStep step)
{
    if (!m_running)
        return;
    if (step == WifiSetupStep::Closed) {
        m_running = false;
        return;
    }
    // The next page comes once the page that ended has gone and control is
    // back in the event loop.
    QTimer::singleShot(50, this, &WifiModuleHost::showCurrentStep);
}

void WifiModuleHost::showCurrentStep()
{
    // Each page runs its own event loop; the host may go (the tools module
    // closing) before the page returns.
    const QPointer<WifiModuleHost> self(this);
    switch (m_coordinator->step()) {
    case WifiSetupStep::DataSyncSetting: {
        CableDataSyncWidget page;
        const int result = page.exec();
        if (self)
            m_coordinator->onDataSyncSettingFinished(result);
        break;
    }
    case WifiSetupStep::DeviceReset: {
        DeviceWifiResetWidget page;
        const int result = page.exec();
        if (!self)
            break;
        // Read while the page still exists, as it is local to this case, and before the
        // coordinator moves on to the step that may need it.
        m_chosenModel = page.selectedModel();
        m_coordinator->onDeviceResetFinished(result);
        break;
    }
    case WifiSetupStep::LocalSuccess: {
        DeviceWifiLocalSuccessWidget page;
        page.setDeviceModel(m_chosenModel);
        page.exec();
        if (self)
            m_coordinator->onLocalSuccessClosed();
        break;
    }
    case WifiSetupStep::Closed:
        m_running = false;
        break;
    }
}
