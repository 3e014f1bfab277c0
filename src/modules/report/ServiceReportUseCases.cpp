/*
 * Forwards the settings operations to the data source given at construction and keeps no results
 * of its own. Callbacks and handlers are moved along, not copied.
 */
#include "modules/report/ServiceReportUseCases.h"

#include <utility>

// The pointer is kept raw, so the data source must outlive this object.
ServiceReportUseCases::ServiceReportUseCases(ReportDataSource* dataSource, QObject* parent)
    : ReportUseCases(parent)
    , m_dataSource(dataSource)
{
}

void ServiceReportUseCases::refreshSettings(SettingsCallback callback)
{
    if (m_dataSource)
        m_dataSource->refreshSettings(std::move(callback));
}

void ServiceReportUseCases::loadSettings(SettingsCallback callback)
{
    if (m_dataSource)
        m_dataSource->loadSettings(std::move(callback));
}

void ServiceReportUseCases::observeSettingsChanges(QObject* context, ChangeHandler handler)
{
    if (m_dataSource)
        m_dataSource->observeSettingsChanges(context, std::move(handler));
}

bool ServiceReportUseCases::requestSettingsPull(QObject* context, bool force)
{
    // The null test short-circuits, so false can mean either no data source or a pull it declined.
    return m_dataSource && m_dataSource->requestSettingsPull(context, force);
}

void ServiceReportUseCases::saveSettings(const HospitalInfoEntity& settings, VoidCallback callback)
{
    if (m_dataSource)
        m_dataSource->saveSettings(settings, std::move(callback));
}
