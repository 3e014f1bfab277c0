#pragma once

#include "app/ports/ToolsHostPort.h"

#include <QList>
#include <QObject>

#include <memory>

class BindingModuleHost;
class DatabaseBackupModuleHost;
class DiagnosticTemplateModuleHost;
class FavoriteLegacyEventBridge;
class FavoriteModuleHost;
class NetworkModuleHost;
class PreferencesIdleService;
class PreferencesModuleHost;
class ReportLegacyEventBridge;
class ReportModuleHost;
class RndisDeviceService;
class RndisLegacyEventBridge;
class TemplateLegacyEventBridge;
class VersionCheckService;
class VersionLegacyEventBridge;
class VersionModuleHost;
class WifiModuleHost;

// The module host of the feature windows that the title-bar menus open. It
// creates their module hosts, services and event-bus bridges at start-up in a
// fixed order (hosts and services first, then the bridges), deletes them in
// the reverse order, and starts the idle watch last. The menus, the
// dashboard and the capture page open a tool through ToolsHostPort.
class ToolsModuleHost : public QObject, public ToolsHostPort
{
    Q_OBJECT
public:
    explicit ToolsModuleHost(QObject* parent = nullptr);
    ~ToolsModuleHost() override;

    void openTool(ToolTipsActionType action) override;
    void openNetworkSettings() override;

    // Runs the driver setup program of the installation elevated, without
    // waiting for it; a missing program or a refused start is told to the
    // user and logged.
    void launchDriverSetup();

    // The owned objects in creation order.
    QList<QObject*> ownedObjects() const;

    FavoriteModuleHost* favoriteHost() const { return m_favoriteHost.get(); }
    DiagnosticTemplateModuleHost* templateHost() const { return m_templateHost.get(); }
    PreferencesIdleService* idleService() const { return m_idleService.get(); }
    PreferencesModuleHost* preferencesHost() const { return m_preferencesHost.get(); }
    VersionCheckService* versionService() const { return m_versionService.get(); }
    VersionModuleHost* versionHost() const { return m_versionHost.get(); }
    ReportModuleHost* reportHost() const { return m_reportHost.get(); }
    RndisDeviceService* rndisService() const { return m_rndisService.get(); }
    BindingModuleHost* bindingHost() const { return m_bindingHost.get(); }
    DatabaseBackupModuleHost* databaseHost() const { return m_databaseHost.get(); }
    WifiModuleHost* wifiHost() const { return m_wifiHost.get(); }
    NetworkModuleHost* networkHost() const { return m_networkHost.get(); }
    FavoriteLegacyEventBridge* favoriteBridge() const { return m_favoriteBridge.get(); }
    TemplateLegacyEventBridge* templateBridge() const { return m_templateBridge.get(); }
    VersionLegacyEventBridge* versionBridge() const { return m_versionBridge.get(); }
    ReportLegacyEventBridge* reportBridge() const { return m_reportBridge.get(); }
    RndisLegacyEventBridge* rndisBridge() const { return m_rndisBridge.get(); }

private:
    std::unique_ptr<FavoriteModuleHost> m_favoriteHost;
    std::unique_ptr<DiagnosticTemplateModuleHost> m_templateHost;
    std::unique_ptr<PreferencesIdleService> m_idleService;
    std::unique_ptr<PreferencesModuleHost> m_preferencesHost;
    std::unique_ptr<VersionCheckService> m_versionService;
    std::unique_ptr<VersionModuleHost> m_versionHost;
    std::unique_ptr<ReportModuleHost> m_reportHost;
    std::unique_ptr<RndisDeviceService> m_rndisService;
    std::unique_ptr<BindingModuleHost> m_bindingHost;
    std::unique_ptr<DatabaseBackupModuleHost> m_databaseHost;
    std::unique_ptr<WifiModuleHost> m_wifiHost;
    std::unique_ptr<NetworkModuleHost> m_networkHost;
    std::unique_ptr<FavoriteLegacyEventBridge> m_favoriteBridge;
    std::unique_ptr<TemplateLegacyEventBridge> m_templateBridge;
    std::unique_ptr<VersionLegacyEventBridge> m_versionBridge;
    std::unique_ptr<ReportLegacyEventBridge> m_reportBridge;
    std::unique_ptr<RndisLegacyEventBridge> m_rndisBridge;
};
