#pragma once

#include "app/ports/PatientScreenHostPort.h"
#include "modules/patient_screen/PatientScreenController.h"

#include <QObject>

// The patient screen module as the rest of the program reaches it: the port
// for the workspace's presentations, and the operations of the settings
// dialog and the preferences window (which cast the port to this host and
// treat the patient screen as absent when that fails).
class PatientScreenModuleHost : public QObject, public PatientScreenHostPort
{
    Q_OBJECT
public:
    explicit PatientScreenModuleHost(QObject* parent = nullptr);
    ~PatientScreenModuleHost() override;

    bool canPresent() const override;
    quint64 presentationGeneration() const override;
    int present(const PresentationSnapshot& snapshot) override;

    bool isHardwareAvailable() const;
    bool isRunning() const;
    bool isTestRunning() const;
    bool isEnabled() const;
    QString activeDisplayKey() const;
    QString configuredMonitor() const;
    QList<PatientScreenMonitor> availableMonitors() const;
    void setConfiguredMonitor(const QString& key);
    PatientScreenResult start(const QString& key, bool saveChoice);
    PatientScreenResult startTest(const QString& key);

    PatientScreenController* controller() const { return m_controller; }

signals:
    void presentationRequested(quint64 generation);
    void hardwareAvailabilityChanged(bool available);
    void runningChanged(bool running);
    void monitorListChanged();
    void testStateChanged(bool running);
    void testInterrupted(const QString& message);

private:
    PatientScreenController* m_controller = nullptr;
};
