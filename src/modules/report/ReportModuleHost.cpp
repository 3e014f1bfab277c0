/*
 * Wires the data source into the use cases and those, with the store, into the coordinator, then
 * runs the settings dialog against that chain. Prefetches pass straight to the coordinator.
 */
#include "modules/report/ReportModuleHost.h"

#include "modules/report/ReportCoordinator.h"
#include "modules/report/ReportServiceDataSource.h"
#include "modules/report/ReportSettingView.h"
#include "modules/report/ReportStore.h"
#include "modules/report/ServiceReportUseCases.h"

ReportModuleHost::ReportModuleHost(QObject* parent)
    : QObject(parent)
    , m_store(new ReportStore(this))
    , m_dataSource(std::make_unique<ReportServiceDataSource>())
    , m_useCases(new ServiceReportUseCases(m_dataSource.get(), this))
    , m_coordinator(new ReportCoordinator(m_store, m_useCases, this))
{
}

ReportModuleHost::~ReportModuleHost()
{
    // The use cases still point at the data source; they go with the
    // host's children right after, and nothing calls them in between.
    m_dataSource.reset();
}

void ReportModuleHost::openReportSettings()
{
    // exec() below runs a nested event loop, so a second request can arrive while the dialog is
    // open.
    if (m_dialog) {
        m_dialog->raise();
        m_dialog->activateWindow();
        return;
    }
    QPointer<ReportSettingView> dialog = new ReportSettingView;
    m_dialog = dialog;
    dialog->loadSettings();
    if (m_coordinator) {
        // Connected before exec() because the dialog emits its edits while closing, before exec()
        // returns.
        connect(dialog, &ReportSettingView::signalSaveSettings, m_coordinator, &ReportCoordinator::saveSettings);
        m_coordinator->loadSettings();
    }
    dialog->exec();
    // The pointer is null if the dialog was already destroyed during exec(), and deleting null
    // does nothing.
    delete dialog.data();
}

void ReportModuleHost::prefetchSettings()
{
    if (m_coordinator)
        m_coordinator->prefetchSettings();
}

ReportSettingView* ReportModuleHost::dialog() const
{
    return m_dialog;
}
