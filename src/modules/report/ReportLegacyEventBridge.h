#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class ReportModuleHost;

// The report module's listener on the event bus: "EVENT_SHOW_MAIN"
// prefetches the report settings.
class ReportLegacyEventBridge : public QObject
{
    Q_OBJECT
public:
    ReportLegacyEventBridge(ReportModuleHost* report, QObject* parent = nullptr);
    ~ReportLegacyEventBridge() override;

    ReportModuleHost* target() const { return m_target; }

    void onEvent(const QString& event, const QVariant& data);

private:
    QPointer<ReportModuleHost> m_target;
};
