#pragma once

#include <QObject>
#include <QPointer>

class ReportModuleHost;

// The report module's listener on the event bus; it comes with the report
// module, which this bridge then forwards to.
class ReportLegacyEventBridge : public QObject
{
    Q_OBJECT
public:
    ReportLegacyEventBridge(ReportModuleHost* report, QObject* parent = nullptr);
    ~ReportLegacyEventBridge() override;

    ReportModuleHost* target() const { return m_target; }

private:
    QPointer<ReportModuleHost> m_target;
};
