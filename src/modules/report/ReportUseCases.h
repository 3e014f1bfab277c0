#pragma once

#include "modules/report/ReportDataSource.h"

#include <QObject>

// The report settings operations the coordinator calls; the same five as
// the data source, with the same timing.
class ReportUseCases : public QObject
{
    Q_OBJECT
public:
    using SettingsCallback = ReportDataSource::SettingsCallback;
    using VoidCallback = ReportDataSource::VoidCallback;
    using Completion = ReportDataSource::Completion;
    using ChangeHandler = ReportDataSource::ChangeHandler;

    explicit ReportUseCases(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    virtual void refreshSettings(SettingsCallback callback) = 0;
    virtual void loadSettings(SettingsCallback callback) = 0;
    virtual void observeSettingsChanges(QObject* context, ChangeHandler handler) = 0;
    virtual bool requestSettingsPull(QObject* context, bool force) = 0;
    virtual void saveSettings(const HospitalInfoEntity& settings, VoidCallback callback) = 0;
};
