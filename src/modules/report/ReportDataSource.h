#pragma once

#include "app/UseCaseResult.h"
#include "database/entities/HospitalInfoEntity.h"

#include <functional>

class QObject;

// The report settings as the report module reads and saves them. Local
// reads and saves answer before they return; a pull answers later through
// the change observer.
class ReportDataSource
{
public:
    using SettingsCallback = std::function<void(UseCaseResult<HospitalInfoEntity> result)>;
    using VoidCallback = std::function<void(UseCaseResult<UseCaseVoid> result)>;
    using Completion = std::function<void(bool ok)>;
    using ChangeHandler = std::function<void(Completion completion)>;

    virtual ~ReportDataSource() = default;

    virtual void refreshSettings(SettingsCallback callback) = 0;
    virtual void loadSettings(SettingsCallback callback) = 0;
    virtual void observeSettingsChanges(QObject* context, ChangeHandler handler) = 0;
    virtual bool requestSettingsPull(QObject* context, bool force) = 0;
    virtual void saveSettings(const HospitalInfoEntity& settings, VoidCallback callback) = 0;
};
