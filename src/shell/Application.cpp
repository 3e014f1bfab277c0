#include "shell/Application.h"

#include "app/AppSettings.h"
#include "app/ApplicationSetupView.h"
#include "app/CommonMessageBox.h"
#include "audio/MicrophoneCaptureService.h"
#include "audio/VoiceControlManager.h"
#include "app/EventManager.h"
#include "app/LanguageManager.h"
#include "app/ModuleRoot.h"
#include "app/WindowActivation.h"
#include "app/ports/LoginHostPort.h"
#include "app/ports/MainHostPort.h"
#include "app/GlobalConfig.h"
#include "app/utils/CrashManager.h"
#include "app/utils/DeveloperLog.h"
#include "app/utils/SharedMemoryManager.h"
#include "app/utils/UserLogManager.h"
#include "devices/PellixDeviceService.h"
#include "imaging/MeiboAnalysisService.h"
#include "media/LivePlayer.h"
#include "modules/login/FirstAdministratorDialog.h"
#include "network/ExtraCaCertificates.h"
#include "network/LocalServerManager.h"
#include "services/ServicePulls.h"
#include "usbproxy/UsbProxyService.h"

#include <QDebug>
#include <QFileInfo>
#include <QTimer>

namespace {
const QString kQuitEvent = QStringLiteral("EVENT_QUIT_APP");
const QString kActivateMessage = QStringLiteral("activate");
// The media library keeps five files of at most 10 MiB each.
constexpr int kMediaLogMaxFileSize = 10485760;
constexpr int kMediaLogFileCount = 5;
constexpr qint64 kUserLogMaxFileSize = 512000;
constexpr int kUserLogRetentionDays = 7;
}  // namespace

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

Application::~Application()
{
    // The hosts and bridges go before the Qt application object.
    m_moduleRoot.reset();
    unsubscribeEvent(kQuitEvent, this, &Application::onQuitRequested);
}

QString Application::globalStyleSheet()
{
    return QStringLiteral(
        "QWidget{font-family:\"Microsoft YaHei\";}"
        "QToolTip{font-family:\"Microsoft YaHei\";font-size:14px;padding-left:5px;padding-right:5px;"
        "padding-top:2px;padding-bottom:2px;background-color:white;color:#666666;border:1px solid #ccc;}"
        "QScrollBar:vertical{border:none;background:#F5F5F5;width:8px;}"
        "QScrollBar::handle:vertical{background:#CCCCCC;min-height:20px;border-radius:4px;margin-left:2px;"
        "width:8px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}");
}

LoginHostPort* Application::loginHostPort() const
{
    return m_moduleRoot ? m_moduleRoot->loginHostPort() : nullptr;
}

bool Application::initialize()
{
    if (!ensureSingleInstance())
        return false;

    setStyleSheet(globalStyleSheet());

    AppSettings& settings = AppSettings::instance();
    const QString logs = settings.logsPath();
    // From here on the developer messages are in "Tessara.log" as well,
    // where the IT person of an installed PC finds them.
    utils::DeveloperLog::install(logs);
    qInfo().noquote() << "Tessara" << GlobalConfig::clientVersion() << GlobalConfig::clientBuildDate()
                      << "started from" << QCoreApplication::applicationFilePath();
    media::LivePlayer::setLogDir(logs, kMediaLogMaxFileSize, kMediaLogFileCount, false);
    utils::CrashManager::instance().initialize(logs, QString());
    utils::UserLogManager::instance().initialize(logs, kUserLogMaxFileSize, kUserLogRetentionDays);
    LanguageManager::instance()->setLanguage(settings.language());
    // The analysis library is loaded at the first analysis; whether the
    // installation carries it shows at the start.
    const QString analysisLibrary = MeiboAnalysisService::defaultLibraryPath();
    qInfo().noquote() << "Gland analysis library:" << analysisLibrary
                      << (QFileInfo::exists(analysisLibrary) ? "found" : "missing");
    // Before the first connection: servers signed by an authority that this
    // installation names (a clinic's own content server) are trusted.
    ExtraCaCertificates::install();

    // The sync engine's background scan and manual refresh read through the
    // record services; they are handed over before the first cache opens.
    installServicePulls();
    // A server PC's own server gets its first administrator from the
    // installing user, asked when the server first starts without one.
    setLocalServerAdminPasswordPrompt(
        [](const QString& account) { return FirstAdministratorDialog::ask(account, nullptr); });

    m_moduleRoot.reset();
    m_moduleRoot = std::make_unique<ModuleRoot>();
    m_moduleRoot->initialize();

    return start();
}

bool Application::start()
{
    ApplicationSetupView dialog;
    StartupState state;
    state.dialog = &dialog;
    m_startup = &state;

    QTimer::singleShot(0, [this]() { runStartupTasks(); });
    connect(&dialog, &ApplicationSetupView::signalInitialized, this, [this]() {
        if (!m_startup)
            return;
        m_startup->setupInitialized = true;
        qInfo().noquote().nospace() << "setup signalInitialized: " << int(m_startup->setupInitialized);
        closeSetupWhenReady();
    });
    QTimer::singleShot(m_autoLoginWatchdogMs, Qt::PreciseTimer, &dialog, [this]() { onAutoLoginTimeout(); });

    dialog.exec();

    if (!state.autoLoginFinished) {
        // Closed by the user while the sign-in was still running: the
        // completion refers to this run's flags and must never come.
        if (LoginHostPort* login = loginHostPort())
            login->cancelAutoLogin();
        state.autoLoginFinished = true;
        state.signedIn = false;
    }
    m_startup = nullptr;

    if (!state.serverReady) {
        const QString text = tr("Update server failed, please restart the application.");
        qWarning().noquote() << "Start-up failed:" << text;
        CommonMessageBox::information(nullptr, tr("Tessara"), text, QString(), CommonMessageBox::AcceptButton);
        return false;
    }
    if (!state.serverNotice.isEmpty())
        CommonMessageBox::information(nullptr, tr("Tessara"), state.serverNotice, QString(),
                                      CommonMessageBox::AcceptButton);
    if (state.signedIn)
        EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_MAIN"), QVariant());
    else
        EventManager::instance().postEvent(QStringLiteral("EVENT_SHOW_LOGIN"), QVariant(true));
    return true;
}

void Application::runStartupTasks()
{
    if (!m_startup)
        return;
    const bool serverPc = AppSettings::instance().computerRole() == QLatin1String("server");
    const QString serverAccount = serverPc ? localServerOtherAccount() : QString();
    const bool accountMissing = serverPc && serverAccount.isEmpty() && localServerAccountMissing();
    // Who really listens on the server's port, which no process name or
    // command line can fake.
    const LocalServerPortHolder holder = serverPc ? localServerPortHolder() : LocalServerPortHolder();
    if (!serverAccount.isEmpty() || accountMissing) {
        // An automatic start this account still has (one written before
        // the server became another's, or nobody's) would only end again at
        // every log-in: it goes.
        setLocalServerAutoStart(false);
    }
    if (holder.state == LocalServerPortHolder::OtherAccount && !accountMissing) {
        // Neither the clinic's server nor one this account could start:
        // nothing is started or sent there, and the user is told plainly.
        qWarning().noquote() << "QuorServer auto-start skipped: a program of the account" << holder.account
                             << "holds the local server's port";
        m_startup->serverReady = true;
        m_startup->serverNotice = localServerPortTakenNotice(holder.account);
    } else if (!serverAccount.isEmpty()) {
        // The clinic's server is another account's: this account goes on
        // with it as it runs, and is told why it does not start its own,
        // or that it does not run yet.
        qInfo().noquote() << "QuorServer auto-start skipped: the local server belongs to the account" << serverAccount;
        m_startup->serverReady = true;
        m_startup->serverNotice = holder.state == LocalServerPortHolder::Nobody
                                      ? localServerNotRunningNotice(serverAccount)
                                      : localServerOtherAccountNotice(serverAccount);
    } else if (accountMissing) {
        // Nobody's yet: a server of this account's own would hold a clinic
        // of its own. The login window follows, and the user is told how
        // the installation names the server's account.
        qInfo().noquote() << "QuorServer auto-start skipped: this server PC names no server account";
        m_startup->serverReady = true;
        m_startup->serverNotice = localServerNoAccountNotice();
    } else if (serverPc) {
        // Blocks while the local server starts and answers its health check.
        const bool ready = startLocalServer(QString(), true);
        watchLocalServerLog(this);
        if (!m_startup)
            return;
        m_startup->serverReady = ready;
    } else {
        m_startup->serverReady = true;
        qInfo().noquote() << "QuorServer auto-start skipped: client computer role selected";
    }

    UsbProxyService::instance().initialize();

    if (!m_startup)
        return;
    if (m_startup->autoLoginFinished) {
        // The watchdog already gave up during the server wait; a sign-in
        // started now could no longer change the start-up.
        return;
    }
    if (LoginHostPort* login = loginHostPort()) {
        login->tryAutoLogin([this](bool signedIn) { onAutoLoginCompleted(signedIn); });
    } else {
        m_startup->autoLoginFinished = true;
        m_startup->signedIn = false;
        closeSetupWhenReady();
    }
}

void Application::onAutoLoginCompleted(bool signedIn)
{
    // A completion after the start-up dialog has gone changes nothing.
    if (!m_startup || m_startup->autoLoginFinished)
        return;
    m_startup->autoLoginFinished = true;
    m_startup->signedIn = signedIn;
    qInfo().noquote() << "login tryAutoLogin:" << int(m_startup->autoLoginFinished) << int(m_startup->signedIn);
    closeSetupWhenReady();
}

void Application::closeSetupWhenReady()
{
    if (m_startup && m_startup->autoLoginFinished && m_startup->setupInitialized)
        m_startup->dialog->accept();
}

void Application::onAutoLoginTimeout()
{
    if (!m_startup || m_startup->autoLoginFinished)
        return;
    qWarning().noquote() << "auto login watchdog: no completion in 30s, falling back to login window";
    if (LoginHostPort* login = loginHostPort())
        login->cancelAutoLogin();
    m_startup->autoLoginFinished = true;
    m_startup->signedIn = false;
    m_startup->dialog->accept();
}

void Application::onQuitRequested(const QString&, const QVariant&)
{
    if (m_moduleRoot) {
        if (MainHostPort* main = m_moduleRoot->mainHostPort()) {
            main->allowMainViewClose();
            qInfo().noquote() << "Quit: main view may close without confirmation";
        }
    }
    PellixDeviceService::instance().shutdown();
    qInfo().noquote() << "Quit: light device service shut down";
    UsbProxyService::instance().shutdown();
    qInfo().noquote() << "Quit: phone proxy cleaned up";
    VoiceControlManager::destroyInstance();
    MicrophoneCaptureService::destroyInstance();
    qInfo().noquote() << "Quit: voice control and microphone capture ended";
    utils::CrashManager::instance().shutdown();
    qInfo().noquote() << "Quit: crash collector shut down";
    utils::SharedMemoryManager::instance().release();
    qInfo().noquote() << "Quit: single-instance server released";
    QCoreApplication::quit();
}

bool Application::ensureSingleInstance()
{
    utils::SharedMemoryManager& instance = utils::SharedMemoryManager::instance();
    if (instance.tryBecomePrimary()) {
        connect(&instance, &utils::SharedMemoryManager::activationRequested, this, &Application::activateMainWindow,
                Qt::UniqueConnection);
        return true;
    }
    qInfo().noquote() << "Secondary instance forwarding payload:" << kActivateMessage;
    instance.sendToPrimary(kActivateMessage);
    return false;
}

void Application::activateMainWindow()
{
    QWidget* target = pickActivationTarget(QApplication::activeModalWidget(), QApplication::topLevelWidgets());
    if (bringWindowToFront(target)) {
        m_activationRetryPending = false;
        qInfo().noquote() << "Activated current application window:" << target->metaObject()->className()
                          << target->windowTitle();
        return;
    }
    if (m_activationRetryPending)
        return;
    m_activationRetryPending = true;
    QTimer::singleShot(kActivationRetryMs, this, &Application::retryActivation);
}

void Application::retryActivation()
{
    m_activationRetryPending = false;
    QWidget* target = pickActivationTarget(QApplication::activeModalWidget(), QApplication::topLevelWidgets());
    if (bringWindowToFront(target)) {
        qInfo().noquote() << "Activated current application window after retry:" << target->metaObject()->className()
                          << target->windowTitle();
        return;
    }
    qWarning().noquote() << "Activation request ignored: no visible application window target";
}
