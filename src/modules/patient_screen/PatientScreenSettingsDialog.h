#pragma once

#include "app/CommonWidget.h"

#include <QDialog>
#include <QPointer>

class PatientScreenModuleHost;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// Lets the examiner choose the patient's display, test it, and start or
// stop presenting ("sync"). Everything about displays goes through the
// module host; the dialog keeps only the sync flag.
class PatientScreenSettingsDialog : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    PatientScreenSettingsDialog(PatientScreenModuleHost* host, bool syncing, QWidget* parent = nullptr);

    QString selectedMonitorKey() const;
    bool isSyncing() const { return m_syncing; }

    QComboBox* monitorComboBox() const { return m_monitors; }
    QPushButton* testButton() const { return m_test; }
    QCheckBox* useDefaultCheckBox() const { return m_useDefault; }
    QLabel* hintLabel() const { return m_hint; }
    QPushButton* actionButton() const { return m_action; }

signals:
    void patientScreenStarted();
    void patientScreenStopped();

private:
    void refreshMonitors();
    void updateState();
    void onActionClicked();
    void onTestClicked();
    void onTestInterrupted(const QString& message);
    void showError(const QString& message);

    QPointer<PatientScreenModuleHost> m_host;
    bool m_syncing = false;
    QComboBox* m_monitors = nullptr;
    QPushButton* m_test = nullptr;
    QCheckBox* m_useDefault = nullptr;
    QLabel* m_hint = nullptr;
    QPushButton* m_action = nullptr;
};
