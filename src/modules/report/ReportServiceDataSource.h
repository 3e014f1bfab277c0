#pragma once

#include "modules/report/ReportDataSource.h"

#include <QCoreApplication>

// The report settings over the hospital-information record service, the
// change observer and the focused pulls. Keeps nothing.
class ReportServiceDataSource : public ReportDataSource
{
    Q_DECLARE_TR_FUNCTIONS(ReportServiceDataSource)
public:
    void refreshSettings(SettingsCallback callback) override;
    void loadSettings(SettingsCallback callback) override;
    void observeSettingsChanges(QObject* context, ChangeHandler handler) override;
    bool requestSettingsPull(QObject* context, bool force) override;
    void saveSettings(const HospitalInfoEntity& settings, VoidCallback callback) override;
};
