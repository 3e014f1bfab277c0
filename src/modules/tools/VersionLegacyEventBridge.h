#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class VersionCheckService;
class VersionModuleHost;

// The update feature on the event bus: "EVENT_CHECK_FOR_UPDATE" (the
// dashboard's update button) shows the program version view.
class VersionLegacyEventBridge : public QObject
{
    Q_OBJECT
public:
    VersionLegacyEventBridge(VersionCheckService* service, VersionModuleHost* host, QObject* parent = nullptr);
    ~VersionLegacyEventBridge() override;

    VersionCheckService* service() const { return m_service; }
    VersionModuleHost* host() const { return m_host; }

private:
    void onCheckForUpdate(const QString& eventName, const QVariant& data);

    QPointer<VersionCheckService> m_service;
    QPointer<VersionModuleHost> m_host;
};
