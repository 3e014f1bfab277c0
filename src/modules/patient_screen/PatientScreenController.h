#pragma once

#include "modules/patient_screen/PatientScreenDisplayWatcher.h"
#include "modules/patient_screen/PresentationSnapshot.h"

#include <QObject>
#include <QString>

#include <optional>

class PatientScreenTestWindow;
class PatientScreenWindow;

struct PatientScreenOutputState
{
    // Raised at every reset; a snapshot must carry the current one.
    quint64 generation = 0;
    bool accepting = false;
    std::optional<PresentationSnapshot> last;
};

struct PatientScreenResult
{
    bool ok = false;
    QString message;

    static PatientScreenResult success() { return PatientScreenResult{true, QString()}; }
    static PatientScreenResult failure(const QString& message) { return PatientScreenResult{false, message}; }
};

// Decides whether the patient screen runs and on which display, keeps its
// window on that display, runs the three-second monitor test and accepts
// or refuses the presentation snapshots of the workspace. It never shows a
// message itself: what can fail returns a result whose message the caller
// shows. GUI thread only.
class PatientScreenController : public QObject
{
    Q_OBJECT
public:
    // Answers of present().
    enum PresentStatus { Accepted = 0, Stale = 2, NotAccepting = 3, Invalid = 4 };
    static constexpr int testDurationMs = 3000;

    explicit PatientScreenController(QObject* parent = nullptr);
    ~PatientScreenController() override;

    bool isEnabled() const { return m_enabled; }
    bool isRunning() const { return m_running; }
    bool isTestRunning() const { return m_testRunning; }
    bool isHardwareAvailable() const;
    QString configuredMonitor() const;
    QString activeDisplayKey() const;
    QList<PatientScreenMonitor> availableMonitors() const;
    quint64 presentationGeneration() const { return m_output.generation; }

    void setConfiguredMonitor(const QString& key);
    PatientScreenResult start(const QString& key, bool saveChoice);
    PatientScreenResult startTest(const QString& key);
    int present(const PresentationSnapshot& snapshot);
    PatientScreenResult checkTarget(const QString& key) const;

    PatientScreenDisplayWatcher* watcher() const { return m_watcher; }
    PatientScreenWindow* window() const { return m_window; }
    PatientScreenTestWindow* testWindow() const { return m_testWindow; }
    // For tests: a shorter monitor test.
    void setTestDurationMs(int ms) { m_testDurationMs = ms; }

signals:
    void presentationRequested(quint64 generation);
    void hardwareAvailabilityChanged(bool available);
    void runningChanged(bool running);
    void monitorListChanged();
    void testStateChanged(bool running);
    void testInterrupted(const QString& message);

private:
    void setRunning(bool running);
    void resetOutput(bool accepting);
    void reopenOutput();
    void closeOutput();
    void applyState();
    int accept(const PresentationSnapshot& snapshot);
    void onTestTimer(quint64 token);
    void onTopologyChanging();
    void onDisplaySnapshotChanged();
    void migrateMonitorKey();
    void writeMonitorSetting();

    PatientScreenDisplayWatcher* m_watcher = nullptr;
    PatientScreenWindow* m_window = nullptr;
    PatientScreenTestWindow* m_testWindow = nullptr;
    PatientScreenOutputState m_output;
    QString m_activeKey;
    QString m_configuredKey = QStringLiteral("auto");
    QString m_targetKey = QStringLiteral("auto");
    bool m_enabled = false;
    bool m_running = false;
    bool m_testRunning = false;
    bool m_resyncPending = false;
    quint64 m_testToken = 0;
    int m_testDurationMs = testDurationMs;
};
