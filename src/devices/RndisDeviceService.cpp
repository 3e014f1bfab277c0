/*
 * Checks that a camera attached over USB is usable and tells the user when it is not. The
 * connection checker reports presence and a driver verdict; a good verdict leads to a shell probe
 * of the network interface, and a good probe to a request for the device's information. A bad
 * verdict or probe schedules a recheck, and when those are used up a prompt is shown, which may
 * launch the driver setup. Both kinds of failure draw on the same retry count, which a successful
 * probe, an unplugged device or the end of a setup starts afresh.
 */
#include "devices/RndisDeviceService.h"

#include "app/CommonMessageBox.h"
#include "devices/DeviceBindingLink.h"
#include "network/DriverPrerequisites.h"
#include "platform/UsbDeviceTree.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcRndis, "tessara.devices.rndis")

namespace {
// The four waits add up to 35 seconds. If RecheckCount were raised above four without adding
// values, the extra entries would be 0 and those rechecks would follow at once.
const int kRecheckDelaysMs[RndisDeviceService::RecheckCount] = {5000, 5000, 10000, 15000};
// With -c, the shell takes the first word after the script as $0; this fills that place so that
// the interface name becomes $1.
const char kProbeArgZero[] = "tessara-link-probe";
}  // namespace

int RndisDeviceService::recheckDelayMs(int retry)
{
    // Clamped to the table: 2 gives 10000 ms, and a retry past the end gives the last entry.
    return kRecheckDelaysMs[qBound(0, retry, RecheckCount - 1)];
}

// grep -F takes the dots of the address literally, and the slash after it stops a longer address
// from matching, such as one ending in 25 when 2 is wanted. The interface name is passed as a
// quoted argument, not pasted into the script.
QString RndisDeviceService::probeScript()
{
    // Exit 0 only when the interface is up and holds the address; anything
    // else, a failing ip included, is 1.
    return QStringLiteral("if ip -4 -o addr show dev \"$1\" up | grep -qF ' inet %1/'; then exit 0; else exit 1; fi")
        .arg(QLatin1String(LinkAddress));
}

RndisDeviceService::RndisDeviceService(QObject* parent, std::unique_ptr<UsbDeviceTree> tree)
    : QObject(parent)
    , m_checker(new UsbConnectionChecker(this, std::move(tree)))
    , m_setupWatchTimer(new QTimer(this))
    , m_recheckTimer(new QTimer(this))
    , m_probeTimer(new QTimer(this))
{
    m_setupWatchTimer->setInterval(SetupWatchIntervalMs);
    m_recheckTimer->setSingleShot(true);
    m_probeTimer->setSingleShot(true);
    m_probeTimer->setInterval(ProbeTimeoutMs);
    connect(m_checker, &UsbConnectionChecker::devicePresenceUpdated, this,
            &RndisDeviceService::onDevicePresenceUpdated);
    connect(m_recheckTimer, &QTimer::timeout, this, &RndisDeviceService::onRecheckTimeout);
    connect(m_setupWatchTimer, &QTimer::timeout, this, &RndisDeviceService::onSetupWatchTick);
    connect(m_probeTimer, &QTimer::timeout, this, &RndisDeviceService::onProbeTimeout);
}

RndisDeviceService::~RndisDeviceService()
{
    // A probe still running is ended here rather than waited for.
    if (QProcess* probe = m_probe.data()) {
        // Disconnected before the kill, so that the end of the process cannot call handlers of a
        // service being destroyed.
        probe->disconnect(this);
        probe->kill();
        probe->waitForFinished(1000);
    }
}

void RndisDeviceService::start()
{
    if (m_started)
        return;
    m_started = true;
    m_checker->start();
}

bool RndisDeviceService::setupBusy() const
{
    // The flag covers the time after a launch in which the setup may not yet be seen running; the
    // watch timer clears it.
    return m_setupLaunched || isPrerequisitesSetupRunning();
}

void RndisDeviceService::resetSequence()
{
    m_recheckTimer->stop();
    m_retryCount = 0;
    // Lets a prompt that was already shown appear again in the next sequence.
    m_promptShown = false;
}

void RndisDeviceService::scheduleRecheck()
{
    // The delay is read before the count goes up, so the first failure waits 5000 ms (entry 0) and
    // the third 10000 ms (entry 2).
    m_recheckTimer->start(recheckDelayMs(m_retryCount));
    ++m_retryCount;
}

void RndisDeviceService::onDevicePresenceUpdated(bool deviceConnected, RndisDriverStatus::DeviceVerdict verdict)
{
    if (!deviceConnected) {
        resetSequence();
        DeviceBindingLink::current()->clearNmbPromptHandled();
        return;
    }
    // The retry count is kept here: a working driver does not yet prove the link, and a failing
    // probe goes on counting from where the driver checks stopped.
    if (verdict == RndisDriverStatus::DriverOk) {
        runNetworkProbe();
        return;
    }
    // No recheck is scheduled during a setup; onSetupWatchTick() starts one when it ends.
    if (setupBusy())
        return;
    if (m_retryCount >= RecheckCount) {
        // showPrompt() has no text of its own for these two verdicts, so they are shown as the
        // nearest problem that a driver install can address.
        int code = verdict;
        if (verdict == RndisDriverStatus::DeviceNotFound)
            code = RndisDriverStatus::DriverNotInstalled;
        else if (verdict == RndisDriverStatus::DriverNotLoaded)
            code = RndisDriverStatus::DriverProblem;
        showPrompt(code);
        return;
    }
    scheduleRecheck();
}

void RndisDeviceService::onRecheckTimeout()
{
    if (m_checker->isRunning())
        m_checker->checkNow();
}

void RndisDeviceService::runNetworkProbe()
{
    if (m_probeRunning || setupBusy())
        return;
    m_probeRunning = true;
    auto* process = new QProcess(this);
    // Marks this process as the current probe; the handlers pass their own process along so that
    // takeProbe() can tell a stale one.
    m_probe = process;
    connect(process, &QProcess::finished, this,
            [this, process](int exitCode, QProcess::ExitStatus status) { onProbeFinished(process, exitCode, status); });
    connect(process, &QProcess::errorOccurred, this,
            [this, process](QProcess::ProcessError error) { onProbeError(process, error); });
    // Started before the process, so that an error raised from within start() finds a timer it can
    // stop.
    m_probeTimer->start();
    process->start(m_probeShell, {QStringLiteral("-c"), probeScript(), QLatin1String(kProbeArgZero),
                                  m_checker->gadgetLinkInterface()});
}

// Claims the end of the current probe. A finish, an error and a timeout can all report the same
// process; the first gets true and the others false, so one probe counts as one result.
bool RndisDeviceService::takeProbe(QProcess* process)
{
    if (!process || m_probe.data() != process)
        return false;
    // The process's further signals (a finish after a crash report, the
    // end of a killed probe) must not count again.
    process->disconnect(this);
    m_probe = nullptr;
    m_probeTimer->stop();
    m_probeRunning = false;
    // Deleting a QProcess that still runs would block until it ends, so a running one is killed
    // and deletes itself on its finished signal.
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
    } else {
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        process->kill();
    }
    return true;
}

void RndisDeviceService::onProbeFinished(QProcess* process, int exitCode, QProcess::ExitStatus status)
{
    if (!takeProbe(process))
        return;
    // Tested first because the exit code means nothing after a crash.
    if (status == QProcess::CrashExit) {
        probeFailed(NetworkCheckFailed);
        return;
    }
    if (exitCode == 0) {
        qCInfo(lcRndis) << "camera USB link ready";
        resetSequence();
        DeviceBindingLink::current()->requestNmbDeviceInfo();
        return;
    }
    probeFailed(AddressNotConfigured);
}

// A process that could not be started sends no finished signal, so without this handler such a
// probe would be noticed only at the timeout.
void RndisDeviceService::onProbeError(QProcess* process, QProcess::ProcessError error)
{
    qCWarning(lcRndis) << "camera USB link probe failed:" << error;
    if (!takeProbe(process))
        return;
    probeFailed(NetworkCheckFailed);
}

void RndisDeviceService::onProbeTimeout()
{
    QProcess* process = m_probe.data();
    qCWarning(lcRndis) << "camera USB link probe did not finish within" << ProbeTimeoutMs << "ms";
    if (!takeProbe(process))
        return;
    probeFailed(NetworkCheckFailed);
}

void RndisDeviceService::probeFailed(int promptCode)
{
    if (setupBusy())
        return;
    // If all four delays are used, the fifth failure in a row is the one that prompts.
    if (m_retryCount >= RecheckCount) {
        showPrompt(promptCode);
        return;
    }
    scheduleRecheck();
}

void RndisDeviceService::showPrompt(int code)
{
    // Relies on the order of the codes: DriverNotInstalled must stay the lowest and
    // NetworkCheckFailed the highest, or valid prompts are dropped.
    if (code < RndisDriverStatus::DriverNotInstalled || code > NetworkCheckFailed)
        return;
    // The same problem is shown once per sequence, while a different code still gets through.
    if (m_promptShown && code == m_lastPromptCode)
        return;
    // Recorded before the box opens, because its nested event loop can deliver another failure
    // with the same code, which would open a second box.
    m_promptShown = true;
    m_lastPromptCode = code;

    const QString installTitle = tr("Nimbrel driver install");
    const QString driverTitle = tr("Nimbrel driver");
    QString text;
    bool question = true;
    QString title = installTitle;
    QString acceptText = tr("Install");
    switch (code) {
    case RndisDriverStatus::DriverNotInstalled:
        text = tr("The Nimbrel driver is not installed, so Nimbrel cannot be used. Please install the driver.");
        break;
    case RndisDriverStatus::DriverProblem:
        text = tr("The Nimbrel driver is installed but not working, so Nimbrel cannot be used. Please reinstall "
                  "the driver.");
        break;
    case RndisDriverStatus::GenericRndisDriver:
        text = tr("The Nimbrel device is running a generic system RNDIS driver instead of the Tessara driver, so "
                  "Nimbrel cannot be used. Install the Tessara driver to switch the device over.");
        break;
    case RndisDriverStatus::DeviceDisabled:
        question = false;
        title = driverTitle;
        text = tr("The Nimbrel network device is disabled. Please allow it on this computer, then reconnect the "
                  "device.");
        break;
    case RndisDriverStatus::RestartRequired:
        question = false;
        title = driverTitle;
        text = tr("The Nimbrel driver installation requires a restart to take effect. Please restart this "
                  "computer.");
        break;
    case AddressNotConfigured:
        title = tr("Nimbrel network");
        acceptText = tr("Repair");
        text = tr("The Nimbrel driver is working, but its network address is not configured, so the device "
                  "cannot be reached. Run the driver setup to repair the network configuration.");
        break;
    default:  // NetworkCheckFailed
        question = false;
        title = driverTitle;
        text = tr("Unable to check the Nimbrel network status on this computer. Please run the driver setup "
                  "manually or contact IT.");
        break;
    }
    // This too depends on the order of the codes; the setup's status message is added only for
    // those from DriverNotInstalled to GenericRndisDriver.
    if (code >= RndisDriverStatus::DriverNotInstalled && code <= RndisDriverStatus::GenericRndisDriver) {
        const QString status = prerequisitesStatusMessage();
        if (!status.isEmpty())
            text += QStringLiteral("\n\n") + status;
    }

    // The boxes run a nested event loop; the service may be gone after it.
    QPointer<RndisDeviceService> self(this);
    if (!question) {
        CommonMessageBox::information(nullptr, title, text, tr("OK"), CommonMessageBox::AcceptButton);
        return;
    }
    const int answer = CommonMessageBox::question(nullptr, title, text, acceptText, tr("Later"),
                                                  CommonMessageBox::AcceptButton | CommonMessageBox::RejectButton);
    if (self && answer == CommonMessageBox::AcceptButton)
        startDriverSetup();
}

void RndisDeviceService::startDriverSetup()
{
    if (prerequisitesSetupPath().isEmpty()) {
        CommonMessageBox::information(nullptr, tr("Install Drivers"),
                                      tr("Tessara Prerequisites Setup was not found. Please reinstall Tessara or "
                                         "contact IT."),
                                      tr("OK"), CommonMessageBox::AcceptButton);
        return;
    }
    // The launch does not wait for the setup to end, so the watch timer polls for that.
    if (launchPrerequisitesSetup()) {
        m_setupLaunched = true;
        if (!m_setupWatchTimer->isActive())
            m_setupWatchTimer->start();
        return;
    }
    CommonMessageBox::information(nullptr, tr("Install Drivers"),
                                  tr("Failed to start Tessara Prerequisites Setup with administrator privileges."),
                                  tr("OK"), CommonMessageBox::AcceptButton);
}

void RndisDeviceService::onSetupWatchTick()
{
    if (isPrerequisitesSetupRunning())
        return;
    m_setupWatchTimer->stop();
    // Must be cleared before the recheck fires, or setupBusy() would discard its result.
    m_setupLaunched = false;
    m_retryCount = 0;
    m_promptShown = false;
    m_recheckTimer->start(SetupEndRecheckMs);
    // The recheck just started counts as the first, so later failures wait 5000, 10000 and 15000
    // ms before the prompt.
    m_retryCount = 1;
}
