#pragma once

#include <QMetaType>
#include <QObject>

// The steps of the data-sync wizard.
enum class WifiSetupStep : int {
    DataSyncSetting = 0,
    DeviceReset = 1,
    LocalSuccess = 4,
    Closed = 5,
};
Q_DECLARE_METATYPE(WifiSetupStep)

// Holds the wizard's step and turns the result code a page ends with into
// the next step.
class WifiSetupCoordinator : public QObject
{
    Q_OBJECT
public:
    explicit WifiSetupCoordinator(QObject* parent = nullptr);

    WifiSetupStep step() const { return m_step; }
    void start();
    void onDataSyncSettingFinished(int result);
    void onDeviceResetFinished(int result);
    void onLocalSuccessClosed();

signals:
    void stepChanged(WifiSetupStep step);

private:
    void setStep(WifiSetupStep step);

    WifiSetupStep m_step = WifiSetupStep::Closed;
};

// The data-sync wizard of the tools module (tools action 12): shows the page
// of the current step, one modal page at a time, 50 ms after the previous
// page has gone.
class WifiModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit WifiModuleHost(QObject* parent = nullptr);
    ~WifiModuleHost() override;

    void openWizard();

    WifiSetupCoordinator* coordinator() const { return m_coordinator; }
    bool isRunning() const { return m_running; }

private slots:
    void showCurrentStep();

private:
    void onStepChanged(WifiSetupStep step);

    WifiSetupCoordinator* m_coordinator;
    bool m_running = false;
    // The model of the device the reset page ended with, for the last page.
    QString m_chosenModel;
};
