/*
 * Adapts the hospital information service to the report module's callbacks, wrapping values in ok
 * or fail results. Observing and pulling name the same table, so the changes a pull brings are the
 * ones the subscribed handlers watch.
 */
#include "modules/report/ReportServiceDataSource.h"

#include "modules/report/ReportSettingsSession.h"
#include "services/HospitalInfoService.h"
#include "sync/ClinicalChangeObserver.h"
#include "sync/ClinicalFocusedPulls.h"

#include <utility>

namespace {
const QString kTable = QStringLiteral("hospital_info");
}  // namespace

void ReportServiceDataSource::refreshSettings(SettingsCallback callback)
{
    HospitalInfoService::instance().loadHospitalInfo(
        [callback = std::move(callback)](const HospitalInfoEntity& info) {
            if (callback)
                callback(UseCaseResult<HospitalInfoEntity>::ok(info));
        });
}

void ReportServiceDataSource::loadSettings(SettingsCallback callback)
{
    HospitalInfoEntity info;
    const bool found = HospitalInfoService::instance().currentHospitalInfo(info);
    if (!callback)
        return;
    // A missing record is reported as a failure, not as an empty entity.
    if (found)
        callback(UseCaseResult<HospitalInfoEntity>::ok(info));
    else
        callback(UseCaseResult<HospitalInfoEntity>::fail(tr("Failed to read report settings")));
}

void ReportServiceDataSource::observeSettingsChanges(QObject* context, ChangeHandler handler)
{
    if (!context || !handler)
        return;
    quordb::ClinicalChangeObserver::subscribe(context, {kTable}, std::move(handler));
}

bool ReportServiceDataSource::requestSettingsPull(QObject* context, bool force)
{
    // False means nothing was requested for lack of a context; true says only that the request was
    // handed over, not that the pull succeeded.
    if (!context)
        return false;
    quordb::requestFocusedPull(
        context, QStringLiteral("hospital-info"), {kTable},
        [](std::function<void(bool ok)> completion) {
            HospitalInfoService::instance().refreshHospitalInfo(std::move(completion));
        },
        force);
    return true;
}

void ReportServiceDataSource::saveSettings(const HospitalInfoEntity& settings, VoidCallback callback)
{
    HospitalInfoService& service = HospitalInfoService::instance();
    // A failed save returns here, before the session's copy is touched.
    if (!service.saveReportSettings(settings)) {
        if (callback)
            callback(UseCaseResult<UseCaseVoid>::fail(tr("Failed to save report settings locally")));
        return;
    }
    // Reads the record back so that the session gets what is stored, not the argument. If nothing
    // is found the session is left alone and the save still reports ok.
    HospitalInfoEntity stored;
    if (service.currentHospitalInfo(stored))
        publishSessionHospitalInfo(stored);
    if (callback)
        callback(UseCaseResult<UseCaseVoid>::ok(UseCaseVoid{}));
}
