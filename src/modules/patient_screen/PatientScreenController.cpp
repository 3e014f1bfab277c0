/*
 * Ties the patient screen to the state of the displays: the watcher reports changes, applyState()
 * compares the wish (m_enabled, m_targetKey) with what checkTarget() allows, and shows the window
 * to match. Content comes in through present() and is taken only for the current output
 * generation; reopenOutput() starts a new generation and asks for fresh content by signal. A test
 * and a display change both shut the output. m_enabled outlives a display change, so the screen
 * can come back by itself after the next refresh.
 */
#include "modules/patient_screen/PatientScreenController.h"

#include "app/AppSettings.h"
#include "app/utils/UserLogManager.h"
#include "modules/patient_screen/PatientScreenWindow.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPatientPresentation, "tessara.patient.presentation")

namespace {

const QString kEnabledKey = QStringLiteral("user_patient_screen_enabled_v4");
const QString kMonitorKey = QStringLiteral("user_patient_screen_monitor");

QString orAuto(const QString& key)
{
    return key.isEmpty() ? QStringLiteral("auto") : key;
}

}  // namespace

PatientScreenController::PatientScreenController(QObject* parent)
    : QObject(parent)
{
    m_watcher = new PatientScreenDisplayWatcher(this);
    m_enabled = AppSettings::instance().value(kEnabledKey, false).toBool();
    m_configuredKey = orAuto(AppSettings::instance().value(kMonitorKey, QStringLiteral("auto")).toString());
    m_targetKey = m_configuredKey;
    m_watcher->setTargetKey(m_targetKey);
    connect(m_watcher, &PatientScreenDisplayWatcher::topologyChanging, this,
            &PatientScreenController::onTopologyChanging);
    connect(m_watcher, &PatientScreenDisplayWatcher::snapshotChanged, this,
            &PatientScreenController::onDisplaySnapshotChanged);
    connect(m_watcher, &PatientScreenDisplayWatcher::availabilityChanged, this,
            &PatientScreenController::hardwareAvailabilityChanged);
    // The watcher took its first display picture in its own constructor, before the connections
    // above existed, so the steps of onDisplaySnapshotChanged() are run by hand.
    migrateMonitorKey();
    applyState();
}

PatientScreenController::~PatientScreenController()
{
    delete m_window;
    delete m_testWindow;
}

bool PatientScreenController::isHardwareAvailable() const
{
    return m_watcher && m_watcher->isAvailable();
}

QString PatientScreenController::configuredMonitor() const
{
    return orAuto(m_configuredKey);
}

QString PatientScreenController::activeDisplayKey() const
{
    return m_running && m_watcher ? m_watcher->canonicalKey(m_targetKey) : QString();
}

QList<PatientScreenMonitor> PatientScreenController::availableMonitors() const
{
    return m_watcher ? m_watcher->secondaryDisplays() : QList<PatientScreenMonitor>();
}

// Tests from the general to the particular, so the message names the first obstacle. If the
// display query failed but Qt lists two screens, the hardware counts as available and the answer
// is that the mode could not be detected.
PatientScreenResult PatientScreenController::checkTarget(const QString& key) const
{
    if (!m_watcher || m_watcher->isChanging())
        return PatientScreenResult::failure(tr("The display configuration is changing. Please try again."));
    if (!m_watcher->isAvailable())
        return PatientScreenResult::failure(tr("Connect a second display to use Patient Screen."));
    if (!m_watcher->isDisplayModeKnown())
        return PatientScreenResult::failure(tr("The display mode could not be detected. Please try again."));
    if (!m_watcher->isExtendMode())
        return PatientScreenResult::failure(
            tr("The displays must be set to extend the desktop (not mirror) before using Patient Screen."));
    QScreen* screen = m_watcher->screenForKey(key);
    if (!screen)
        return PatientScreenResult::failure(tr("The selected display is no longer available. Please select it again."));
    if (screen == QGuiApplication::primaryScreen())
        return PatientScreenResult::failure(tr("The primary display cannot be used as the Patient Screen."));
    return PatientScreenResult::success();
}

// Does nothing when the state stays the same, so the log line and the signal mark real changes
// only.
void PatientScreenController::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (utils::UserLogManager::instance().isInitialized())
        utils::UserLogManager::instance().writeLog(
            running ? QStringLiteral("Started patient screen") : QStringLiteral("Stopped patient screen"), false);
    emit runningChanged(running);
}

// The higher generation makes snapshots built for the former output stale, and clearing last lets
// the new output begin at any sequence number. After a step from 4 to 5, a snapshot carrying 4 is
// refused.
void PatientScreenController::resetOutput(bool accepting)
{
    m_output.accepting = accepting;
    m_output.last.reset();
    ++m_output.generation;
}

void PatientScreenController::reopenOutput()
{
    if (m_window)
        m_window->clearContent();
    resetOutput(m_running && !m_testRunning);
    m_resyncPending = false;
    m_activeKey = m_running ? m_watcher->canonicalKey(m_targetKey) : QString();
    // Emitted last: a slot may call present() directly, and the output has to be accepting by
    // then.
    if (m_running && !m_testRunning)
        emit presentationRequested(m_output.generation);
}

void PatientScreenController::closeOutput()
{
    resetOutput(false);
    m_activeKey.clear();
    if (m_window) {
        m_window->clearContent();
        m_window->hideOutput();
    }
}

void PatientScreenController::applyState()
{
    if (!m_watcher) {
        m_activeKey.clear();
        setRunning(false);
        return;
    }
    m_watcher->setTargetKey(m_targetKey);
    const PatientScreenResult result = checkTarget(m_targetKey);
    if (!m_enabled || m_watcher->isChanging() || !result.ok) {
        m_activeKey.clear();
        setRunning(false);
        return;
    }
    // Read before setRunning(), which would make it true in either case. A screen that keeps
    // running on the same display skips reopenOutput() and so keeps its content and generation.
    const bool wasRunning = m_running;
    setRunning(true);
    if (!m_window)
        m_window = new PatientScreenWindow(m_watcher);
    m_window->showOnTarget();
    if (!wasRunning || m_activeKey != activeDisplayKey())
        reopenOutput();
}

void PatientScreenController::writeMonitorSetting()
{
    AppSettings::instance().setValue(kMonitorKey, m_configuredKey);
}

void PatientScreenController::setConfiguredMonitor(const QString& key)
{
    m_configuredKey = orAuto(key);
    writeMonitorSetting();
    // While the screen runs, the new choice is only saved; the display in use stays the target.
    if (m_running)
        return;
    m_targetKey = m_configuredKey;
    m_watcher->setTargetKey(m_targetKey);
    applyState();
}

PatientScreenResult PatientScreenController::start(const QString& key, bool saveChoice)
{
    const QString k = orAuto(key);
    // refresh() would cut short the wait for further display changes, so a change in progress is
    // answered with the failure from checkTarget().
    if (m_watcher->isChanging())
        return checkTarget(k);
    m_watcher->refresh();
    const PatientScreenResult result = checkTarget(k);
    if (!result.ok)
        return result;
    // Moving to another display counts as a stop and a start: the old output is closed here, and
    // applyState() then finds a stopped screen and opens a new generation.
    if (m_running && m_watcher->canonicalKey(k) != m_activeKey) {
        closeOutput();
        setRunning(false);
    }
    m_targetKey = k;
    m_watcher->setTargetKey(k);
    if (saveChoice) {
        // "auto" is stored as the word, so it goes on meaning the first secondary display. Another
        // key is stored in its stable form: "B|1920x1080@1920,0" becomes the "v2:" key of that
        // display.
        m_configuredKey = k == QLatin1String("auto") ? k : m_watcher->canonicalKey(k);
        writeMonitorSetting();
    }
    m_enabled = true;
    AppSettings::instance().setValue(kEnabledKey, true);
    applyState();
    if (m_running)
        return PatientScreenResult::success();
    return PatientScreenResult::failure(tr("Patient Screen could not be started on the selected display."));
}

PatientScreenResult PatientScreenController::startTest(const QString& key)
{
    if (m_testRunning)
        return PatientScreenResult::failure(tr("A Patient Screen test is already running."));
    const QString k = orAuto(key);
    if (m_watcher->isChanging())
        return checkTarget(k);
    m_watcher->refresh();
    const PatientScreenResult result = checkTarget(k);
    if (!result.ok)
        return result;
    QScreen* screen = m_watcher->screenForKey(k);
    if (!screen)
        return PatientScreenResult::failure(tr("The selected display is no longer available."));
    if (!m_testWindow)
        m_testWindow = new PatientScreenTestWindow;
    // Set before reopenOutput(), which then clears the window but keeps the output shut until the
    // test is over.
    m_testRunning = true;
    reopenOutput();
    const quint64 token = ++m_testToken;
    m_testWindow->showOn(screen);
    QTimer::singleShot(m_testDurationMs, this, [this, token] { onTestTimer(token); });
    emit testStateChanged(true);
    return PatientScreenResult::success();
}

int PatientScreenController::accept(const PresentationSnapshot& s)
{
    if (!m_output.accepting)
        return NotAccepting;
    if (s.generation != m_output.generation) {
        qCDebug(lcPatientPresentation) << "stale-output" << s.generation << m_output.generation;
        return Stale;
    }
    if (m_output.last) {
        const PresentationSnapshot& last = *m_output.last;
        // Epoch and scene may repeat but not fall, while the sequence must rise. After sequence 7
        // a second 7 is stale and 8 goes on to the next check.
        if (s.epoch < last.epoch || s.scene < last.scene || s.sequence <= last.sequence)
            return Stale;
    }
    // An invalid snapshot is not kept as last, so a corrected one may use the same sequence
    // number.
    if (!s.isValid()) {
        qCWarning(lcPatientPresentation) << "invalid-snapshot" << s.generation << s.sequence << s.kind;
        return Invalid;
    }
    if (!m_output.last || m_output.last->scene != s.scene)
        qCDebug(lcPatientPresentation) << "scene" << s.generation << s.epoch << s.scene << s.sequence << s.kind
                                       << s.items.size();
    m_output.last = s;
    return Accepted;
}

int PatientScreenController::present(const PresentationSnapshot& snapshot)
{
    const int code = accept(snapshot);
    if (code == Accepted) {
        m_resyncPending = false;
        if (m_window)
            m_window->render(snapshot);
    } else if (code == Invalid && !m_resyncPending) {
        // One request is enough until an accepted snapshot or a reopened output clears the flag;
        // otherwise a sender that keeps giving invalid snapshots would be asked again and again.
        m_resyncPending = true;
        const quint64 generation = m_output.generation;
        // The zero timer lets present() return Invalid before the request goes out. The request is
        // dropped if the output was reset, stopped or taken by a test meanwhile.
        QTimer::singleShot(0, this, [this, generation] {
            if (generation == m_output.generation && m_running && !m_testRunning)
                emit presentationRequested(generation);
        });
    }
    return code;
}

// The token ties a timer to its test. If test 1 is interrupted by a display change, the token
// becomes 2 and the next test gets 3, so the late timer of test 1 ends nothing.
void PatientScreenController::onTestTimer(quint64 token)
{
    if (!m_testRunning || token != m_testToken)
        return;
    m_testRunning = false;
    if (m_testWindow)
        m_testWindow->hideTest();
    if (m_running)
        reopenOutput();
    emit testStateChanged(false);
}

void PatientScreenController::onTopologyChanging()
{
    if (m_testRunning) {
        m_testRunning = false;
        ++m_testToken;
        if (m_testWindow)
            m_testWindow->hideTest();
        emit testStateChanged(false);
        emit testInterrupted(tr("The Patient Screen test ended because the display configuration changed."));
    }
    // m_enabled stays as it is, which lets applyState() start the screen again after the refresh.
    closeOutput();
    setRunning(false);
}

void PatientScreenController::onDisplaySnapshotChanged()
{
    migrateMonitorKey();
    applyState();
    emit monitorListChanged();
}

// Replaces a saved geometry signature by the stable key of its display. Without a match, for
// example while that display is unplugged, the old text is kept and tried again at the next
// snapshot.
void PatientScreenController::migrateMonitorKey()
{
    if (m_configuredKey.isEmpty() || m_configuredKey == QLatin1String("auto")
        || m_configuredKey.startsWith(QLatin1String("v2:")))
        return;
    const QString k = m_watcher->canonicalKey(m_configuredKey);
    if (k.isEmpty())
        return;
    const QString old = m_configuredKey;
    m_configuredKey = k;
    writeMonitorSetting();
    // start() may have set another target without saving it; such a target is left alone.
    if (m_targetKey == old) {
        m_targetKey = k;
        m_watcher->setTargetKey(k);
    }
}
