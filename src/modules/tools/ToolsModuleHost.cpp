#include "modules/tools/ToolsModuleHost.h"

#include "app/CommonMessageBox.h"
#include "app/utils/UserLogManager.h"
#include "modules/network/NetworkIpSettingsDialog.h"
#include "modules/network/NetworkModuleHost.h"
#include "modules/preferences/PreferencesIdleService.h"
#include "modules/preferences/PreferencesModuleHost.h"
#include "modules/update/AboutWidget.h"
#include "modules/binding/BindingModuleHost.h"
#include "modules/backup/DatabaseBackupModuleHost.h"
#include "modules/template/DiagnosticTemplateModuleHost.h"
#include "modules/favorite/FavoriteLegacyEventBridge.h"
#include "modules/favorite/FavoriteModuleHost.h"
#include "modules/update/InstructionForUseWidget.h"
#include "modules/update/NimbrelUpgradeWidget.h"
#include "modules/update/ProgramVersionDialog.h"
#include "modules/update/QuickGuideWidget.h"
#include "modules/report/ReportLegacyEventBridge.h"
#include "modules/report/ReportModuleHost.h"
#include "devices/RndisDeviceService.h"
#include "devices/RndisLegacyEventBridge.h"
#include "modules/template/TemplateLegacyEventBridge.h"
#include "modules/update/VersionCheckService.h"
#include "modules/update/VersionLegacyEventBridge.h"
#include "modules/update/VersionModuleHost.h"
#include "modules/wifi/WifiModuleHost.h"
#include "network/DriverPrerequisites.h"

namespace {
void writeUserLog(const QString& action, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(action, failed, QString());
}

// Runs a modal help window made anew, then lets it go on the next turn.
template <typename Dialog>
void runModalThenDeleteLater()
{
    auto* dialog = new Dialog(nullptr);
    dialog->exec();
    dialog->deleteLater();
}
}  // namespace

ToolsModuleHost::ToolsModuleHost(QObject* parent)
    : QObject(parent)
{
    m_favoriteHost = std::make_unique<FavoriteModuleHost>(this);
    m_templateHost = std::make_unique<DiagnosticTemplateModuleHost>(this);
    m_idleService = std::make_unique<PreferencesIdleService>(this);
    m_preferencesHost = std::make_unique<PreferencesModuleHost>(m_idleService.get(), this);
    m_versionService = std::make_unique<VersionCheckService>(this);
    m_versionHost = std::make_unique<VersionModuleHost>(this);
    m_reportHost = std::make_unique<ReportModuleHost>(this);
    m_rndisService = std::make_unique<RndisDeviceService>(this);
    m_bindingHost = std::make_unique<BindingModuleHost>(this);
    m_databaseHost = std::make_unique<DatabaseBackupModuleHost>(this);
    m_wifiHost = std::make_unique<WifiModuleHost>(this);
    m_networkHost = std::make_unique<NetworkModuleHost>(this);

    m_favoriteBridge = std::make_unique<FavoriteLegacyEventBridge>(m_favoriteHost.get(), this);
    m_templateBridge = std::make_unique<TemplateLegacyEventBridge>(m_templateHost.get(), this);
    m_versionBridge = std::make_unique<VersionLegacyEventBridge>(m_versionService.get(), m_versionHost.get(), this);
    m_reportBridge = std::make_unique<ReportLegacyEventBridge>(m_reportHost.get(), this);
    m_rndisBridge = std::make_unique<RndisLegacyEventBridge>(m_rndisService.get(), this);

    m_versionService->setModuleHost(m_versionHost.get());
    m_idleService->start();
}

ToolsModuleHost::~ToolsModuleHost()
{
    // The bridges first, each before the host it forwards to, then the hosts
    // and services in the reverse order of their creation.
    m_rndisBridge.reset();
    m_reportBridge.reset();
    m_versionBridge.reset();
    m_templateBridge.reset();
    m_favoriteBridge.reset();
    m_networkHost.reset();
    m_wifiHost.reset();
    m_databaseHost.reset();
    m_bindingHost.reset();
    m_rndisService.reset();
    m_reportHost.reset();
    m_versionHost.reset();
    m_versionService.reset();
    m_preferencesHost.reset();
    m_idleService.reset();
    m_templateHost.reset();
    m_favoriteHost.reset();
}

QList<QObject*> ToolsModuleHost::ownedObjects() const
{
    QList<QObject*> objects{m_favoriteHost.get(),   m_templateHost.get(),   m_idleService.get(),
                            m_preferencesHost.get(), m_versionService.get(), m_versionHost.get(),
                            m_reportHost.get(),     m_rndisService.get(),   m_bindingHost.get(),
                            m_databaseHost.get(),   m_wifiHost.get(),       m_networkHost.get(),
                            m_favoriteBridge.get(), m_templateBridge.get(), m_versionBridge.get(),
                            m_reportBridge.get(),   m_rndisBridge.get()};
    objects.removeAll(nullptr);
    return objects;
}

void ToolsModuleHost::openTool(ToolTipsActionType action)
{
    switch (action) {
    case ToolTipsActionType::Preferences:
        if (m_preferencesHost)
            m_preferencesHost->showPreferences();
        break;
    case ToolTipsActionType::DiagnosticTemplates:
        if (m_templateHost)
            m_templateHost->openTemplateList();
        break;
    case ToolTipsActionType::ReportSettings:
        if (m_reportHost)
            m_reportHost->openReportSettings();
        break;
    case ToolTipsActionType::DatabaseManagement:
        if (m_databaseHost)
            m_databaseHost->openDatabaseManager();
        break;
    case ToolTipsActionType::FirmwareUpgrade: {
        NimbrelUpgradeWidget upgrade;
        upgrade.exec();
        break;
    }
    case ToolTipsActionType::DataSyncSettings:
        if (m_wifiHost)
            m_wifiHost->openWizard();
        break;
    case ToolTipsActionType::Favorites:
        if (m_favoriteHost)
            m_favoriteHost->openFavoriteList();
        break;
    case ToolTipsActionType::InstructionForUse:
        runModalThenDeleteLater<InstructionForUseWidget>();
        break;
    case ToolTipsActionType::CheckForUpdate:
        if (m_versionHost)
            showProgramVersionDialog();
        break;
    case ToolTipsActionType::About:
        runModalThenDeleteLater<AboutWidget>();
        break;
    case ToolTipsActionType::DataSyncGuide:
        runModalThenDeleteLater<QuickGuideWidget>();
        break;
    case ToolTipsActionType::InstallDrivers:
        launchDriverSetup();
        break;
    case ToolTipsActionType::DeviceBinding:
        if (m_bindingHost)
            m_bindingHost->openBindingDialog();
        break;
    case ToolTipsActionType::NetworkSettings:
        openNetworkSettings();
        break;
    default:
        // Patients, users, the account and the quick capture are handled
        // before the tools module; other values mean nothing.
        break;
    }
}

void ToolsModuleHost::openNetworkSettings()
{
    if (m_networkHost)
        showNetworkIpSettingsDialog();
}

void ToolsModuleHost::launchDriverSetup()
{
    const QString title = tr("Install Drivers");
    if (prerequisitesSetupPath().isEmpty()) {
        writeUserLog(QStringLiteral("Failed to install device driver"), true);
        CommonMessageBox::information(
            nullptr, title, tr("Tessara Prerequisites Setup was not found. Please reinstall Tessara or contact IT."),
            tr("OK"), CommonMessageBox::AcceptButton);
        return;
    }
    if (launchPrerequisitesSetup()) {
        writeUserLog(QStringLiteral("Installed device driver"), false);
        return;
    }
    writeUserLog(QStringLiteral("Failed to install device driver"), true);
    CommonMessageBox::information(nullptr, title,
                                  tr("Failed to start Tessara Prerequisites Setup with administrator privileges."),
                                  tr("OK"), CommonMessageBox::AcceptButton);
}
