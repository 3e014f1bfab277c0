#pragma once

#include "modules/report/ReportUseCases.h"

// The report use cases over a data source (not owned). Without one a call
// is dropped with its callback unanswered and no pull is requested.
class ServiceReportUseCases : public ReportUseCases
{
    Q_OBJECT
public:
    explicit ServiceReportUseCases(ReportDataSource* dataSource, QObject* parent = nullptr);

    void refreshSettings(SettingsCallback callback) override;
    void loadSettings(SettingsCallback callback) override;
    void observeSettingsChanges(QObject* context, ChangeHandler handler) override;
    bool requestSettingsPull(QObject* context, bool force) override;
    void saveSettings(const HospitalInfoEntity& settings, VoidCallback callback) override;

private:
    ReportDataSource* m_dataSource = nullptr;
};
