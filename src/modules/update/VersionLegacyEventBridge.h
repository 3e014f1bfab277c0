#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class VersionCheckService;
class VersionModuleHost;

// The update feature on the event bus: every "EVENT_SHOW_MAIN" runs the
// version check, "EVENT_CHECK_FOR_UPDATE" (the dashboard's update button)
// opens the update window.
class VersionLegacyEventBridge : public QObject
{
    Q_OBJECT
public:
    VersionLegacyEventBridge(VersionCheckService* service, VersionModuleHost* host, QObject* parent = nullptr);
    ~VersionLegacyEventBridge() override;

    VersionCheckService* service() const { return m_service; }
    VersionModuleHost* host() const { return m_host; }

    void onShowMain(const QString& eventName, const QVariant& data);
    void onCheckForUpdate(const QString& eventName, const QVariant& data);

private:
    QPointer<VersionCheckService> m_service;
    QPointer<VersionModuleHost> m_host;
};
