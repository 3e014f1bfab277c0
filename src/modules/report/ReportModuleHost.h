#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class ReportCoordinator;
class ReportServiceDataSource;
class ReportSettingView;
class ReportStore;
class ServiceReportUseCases;

// The report settings module: builds and owns its store, data source, use
// cases and coordinator, and runs the report settings dialog.
class ReportModuleHost : public QObject
{
    Q_OBJECT
public:
    explicit ReportModuleHost(QObject* parent = nullptr);
    ~ReportModuleHost() override;

    // Runs the dialog modally; returns when it closed. Raises it when open.
    void openReportSettings();
    void prefetchSettings();

    ReportStore* store() const { return m_store; }
    ReportCoordinator* coordinator() const { return m_coordinator; }
    ReportSettingView* dialog() const;

private:
    ReportStore* m_store = nullptr;
    std::unique_ptr<ReportServiceDataSource> m_dataSource;
    ServiceReportUseCases* m_useCases = nullptr;
    ReportCoordinator* m_coordinator = nullptr;
    QPointer<ReportSettingView> m_dialog;
};
