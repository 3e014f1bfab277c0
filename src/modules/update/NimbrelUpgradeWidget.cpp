#include "modules/update/NimbrelUpgradeWidget.h"

#include "app/AppSettings.h"
#include "app/LanguageManager.h"
#include "app/utils/Clock.h"
#include "app/utils/UserLogManager.h"
#include "devices/DeviceBindingLink.h"
#include "modules/update/CloudStorage.h"
#include "modules/update/FirmwareVersion.h"
#include "modules/update/NimbrelUpgrader.h"
#include "modules/update/UpdateWindowFrame.h"
#include "network/RestApi.h"
#include "network/RestRequest.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kDeviceInfoPath = QStringLiteral("cgi-bin/camnet/getdeviceinfo.cgi");

QString cameraBase()
{
    return QStringLiteral("http://%1/").arg(DeviceBindingLink::current()->activeNmbAddress());
}

QStringList textsOf(const QJsonValue& value)
{
    QStringList texts;
    for (const QJsonValue& entry : value.toArray())
        texts.append(entry.toString());
    return texts;
}

QLabel* pageLabel(QWidget* page, QVBoxLayout* layout, const char* name, const QString& text, int pixelSize, bool bold)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("font-size: %1px;%2").arg(pixelSize).arg(bold ? " font-weight: bold;" : ""));
    layout->addWidget(label);
    return label;
}

void writeUserLog(const QString& operation, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(operation, failed);
}

}  // namespace

NimbrelUpgradeWidget::NimbrelUpgradeWidget(QWidget* parent) : CommonWidget<QDialog>(parent)
{
    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 50));
    setFixedSize(800, 400);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* rootView = new QWidget(this);
    rootView->setObjectName(QStringLiteral("rootView"));
    rootView->setAttribute(Qt::WA_StyledBackground, true);
    rootView->setStyleSheet(QStringLiteral("#rootView { background: white; border-radius: 10px;"
                                           " border: 1px solid #cccccc; }"));
    outer->addWidget(rootView);
    auto* root = new QVBoxLayout(rootView);
    root->setContentsMargins(0, 0, 0, 0);
    QPushButton* close = nullptr;
    root->addWidget(updatewindow::buildTitleBar(rootView, tr("Nimbrel Update"), &close));
    m_stack = new QStackedWidget(rootView);
    m_stack->setObjectName(QStringLiteral("stakedWidget"));
    root->addWidget(m_stack, 1);

    auto addPage = [this](const char* name) {
        auto* page = new QWidget(m_stack);
        page->setObjectName(QString::fromLatin1(name));
        auto* row = new QHBoxLayout(page);
        auto* picture = new QLabel(page);
        picture->setFixedWidth(41);
        picture->setPixmap(QPixmap(QStringLiteral(":/images/icon_nimbrel_light.png")));
        row->addWidget(picture, 0, Qt::AlignTop);
        auto* column = new QVBoxLayout;
        row->addLayout(column, 1);
        m_stack->addWidget(page);
        return std::make_pair(page, column);
    };
    const QString keepOn = tr("Important: Keep the device turned on during the \nfirmware update.");
    {
        auto [page, column] = addPage("pageDownload");
        m_labelDownload = pageLabel(page, column, "labelVer_2", QString(), 20, true);
        pageLabel(page, column, "labelVer_3", keepOn, 20, true);
    }
    {
        auto [page, column] = addPage("pageCheckDevice");
        pageLabel(page, column, "labelVer_11", tr("Searching for your device.."), 20, true);
        pageLabel(page, column, "labelVer_12", tr("Please wait while we search for available devices..."), 16, false);
    }
    {
        auto [page, column] = addPage("pageNoUpdate");
        pageLabel(page, column, "labelVer_9", tr("You're up to date"), 20, true);
        m_labelNoUpdate = pageLabel(page, column, "labelVer_10", QString(), 16, false);
    }
    {
        auto [page, column] = addPage("pageDeviceNotFound");
        pageLabel(page, column, "labelVer_8", tr("Device not found"), 20, true);
        pageLabel(page, column, "labelVer_7",
                  tr("We couldn't find your device.\nPlease turn it on and connect it to your computer, then try again."),
                  16, false);
    }
    {
        auto [page, column] = addPage("pageUpgrade");
        m_labelDownloaded = pageLabel(page, column, "labelVer_4", QString(), 20, true);
        m_labelInstalling = pageLabel(page, column, "labelVer_5", QString(), 20, true);
        pageLabel(page, column, "labelVer_6", keepOn, 20, true);
    }
    {
        auto [page, column] = addPage("pageFinish");
        m_labelDownloadResult = pageLabel(page, column, "labelDownloadFailed", QString(), 20, true);
        m_labelInstallResult = pageLabel(page, column, "labelInstallFailed", QString(), 20, true);
    }
    {
        auto [page, column] = addPage("pageVersion");
        m_labelOffer = pageLabel(page, column, "labelVer", QString(), 20, true);
        m_labelNotes = pageLabel(page, column, "labelVersionInfo", QString(), 12, false);
        m_labelNotes->setStyleSheet(QStringLiteral("font-size: 12px; border: 1px solid black; border-radius: 3px;"));
        m_labelNotes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    auto* buttons = new QWidget(rootView);
    buttons->setObjectName(QStringLiteral("horizontalWidget"));
    buttons->setMinimumHeight(60);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setSpacing(50);
    buttonRow->setContentsMargins(0, 0, 20, 0);
    buttonRow->addStretch();
    const QString buttonStyle = QStringLiteral("QPushButton { background: rgba(49, 133, 199, 1); color: white;"
                                               " font-size: 18px; border-radius: 25px; }"
                                               " QPushButton:disabled { background: rgba(49, 133, 199, 0.5); }");
    m_btnCancel = new QPushButton(tr("Cancel"), buttons);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnYes = new QPushButton(buttons);
    m_btnYes->setObjectName(QStringLiteral("btnYes"));
    for (QPushButton* button : {m_btnCancel, m_btnYes}) {
        button->setMinimumSize(200, 50);
        button->setStyleSheet(buttonStyle);
        buttonRow->addWidget(button);
    }
    root->addWidget(buttons);

    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnYes, &QPushButton::clicked, this, &NimbrelUpgradeWidget::onActionClicked);

    requestDeviceVersion();
    requestFirmwareVersion();
    showSearching();
}

NimbrelUpgradeWidget::~NimbrelUpgradeWidget() = default;

QString NimbrelUpgradeWidget::currentPage() const
{
    return m_stack->currentWidget() ? m_stack->currentWidget()->objectName() : QString();
}

void NimbrelUpgradeWidget::showPage(const char* name)
{
    if (auto* page = m_stack->findChild<QWidget*>(QString::fromLatin1(name)))
        m_stack->setCurrentWidget(page);
}

void NimbrelUpgradeWidget::requestDeviceVersion()
{
    auto* request = new RestRequest(this);
    request->setContextCheck(false);
    request->setBaseUrl(cameraBase());
    request->setTimeout(3000);
    connect(request, &RestRequest::success, this, [this, request](const QJsonDocument& document) {
        request->deleteLater();
        onNimbrelDeviceVersion(document);
    });
    connect(request, &RestRequest::failed, this, [this, request](int code, const QString& message) {
        request->deleteLater();
        onQueryFailed("NimbrelUpgradeWidget::onNimbrelDeviceVersionFailed", code, message);
    });
    request->get(kDeviceInfoPath);
}

void NimbrelUpgradeWidget::requestFirmwareVersion()
{
    const QString base = QStringLiteral("%1/%2").arg(cloudStorageBaseUrl(), firmwareUpdateFolder());
    RestRequest* request = RestApi::getFromUrl(base, versionFilePath(utils::Clock::now()));
    request->setParent(this);
    connect(request, &RestRequest::success, this, [this, request](const QJsonDocument& document) {
        request->deleteLater();
        onNimbrelFirmwareVersion(document);
    });
    connect(request, &RestRequest::failed, this, [this, request](int code, const QString& message) {
        request->deleteLater();
        onQueryFailed("NimbrelUpgradeWidget::onNimbrelFirmwareVersionFailed", code, message);
    });
}

void NimbrelUpgradeWidget::onNimbrelDeviceVersion(const QJsonDocument& document)
{
    const DeviceFirmware firmware =
        parseDeviceFirmware(document.object().value(QLatin1String("version")).toString());
    m_deviceVersion = firmware.version;
    m_deviceDate = firmware.date;
    evaluateVersions();
}

void NimbrelUpgradeWidget::onNimbrelFirmwareVersion(const QJsonDocument& document)
{
    qDebug() << "VersionController::getVersion success" << document.toJson(QJsonDocument::Compact);
    const QJsonObject object = document.object();
    m_cloudVersion = object.value(QLatin1String("version")).toString();
    m_cloudBuildTime = object.value(QLatin1String("buildTime")).toString();
    m_cloudPath = object.value(QLatin1String("path")).toString();
    const QJsonValue size = object.value(QLatin1String("size"));
    m_cloudSize = size.isDouble() ? size.toInteger(-1) : -1;
    m_cloudSha256 = object.value(QLatin1String("sha256")).toString().trimmed().toLower();
    m_chineseNotes += textsOf(object.value(QLatin1String("zhCNchanges")));
    m_englishNotes += textsOf(object.value(QLatin1String("enUSchanges")));
    evaluateVersions();
}

void NimbrelUpgradeWidget::onQueryFailed(const char* what, int code, const QString& message)
{
    qDebug() << what << code << message;
    showPage("pageDeviceNotFound");
    m_btnYes->setEnabled(true);
    m_btnYes->setVisible(true);
    m_btnYes->setText(tr("Retry"));
    m_btnCancel->setVisible(true);
}

void NimbrelUpgradeWidget::evaluateVersions()
{
    if (m_cloudVersion.isEmpty() || m_deviceVersion.isEmpty())
        return;
    if (isNewerFirmware(m_cloudVersion, m_cloudBuildTime, m_deviceVersion, m_deviceDate)) {
        showPage("pageVersion");
        m_btnCancel->hide();
        m_btnYes->setVisible(true);
        m_btnYes->setEnabled(true);
        m_btnYes->setText(tr("Upgrade"));
        m_labelOffer->setText(tr("New version %1 %2 is available. You have %3 %4.")
                                  .arg(m_cloudVersion, m_cloudBuildTime, m_deviceVersion, m_deviceDate));
        const bool chinese = LanguageManager::instance()->currentLanguage() == QLatin1String("zh_CN");
        m_labelNotes->setText((chinese ? m_chineseNotes : m_englishNotes).join(QLatin1Char('\n')));
    } else {
        showPage("pageNoUpdate");
        m_labelNoUpdate->setText(tr("Version %1 %2 is currently the latest Nimbrel firmware available.")
                                     .arg(m_deviceVersion, m_deviceDate));
        m_btnYes->setVisible(true);
        m_btnYes->setEnabled(true);
        m_btnYes->setText(tr("OK"));
        m_btnCancel->hide();
    }
}

void NimbrelUpgradeWidget::showSearching()
{
    showPage("pageCheckDevice");
    m_btnCancel->setVisible(true);
    m_btnYes->hide();
}

void NimbrelUpgradeWidget::onActionClicked()
{
    const QString page = currentPage();
    if (page == QLatin1String("pageVersion")) {
        startDownload();
    } else if (page == QLatin1String("pageDeviceNotFound")) {
        // Only the query that has no answer yet is asked again.
        if (m_deviceVersion.isEmpty())
            requestDeviceVersion();
        if (m_cloudVersion.isEmpty())
            requestFirmwareVersion();
        showSearching();
    } else {
        accept();
    }
}

void NimbrelUpgradeWidget::startDownload()
{
    m_labelDownload->setText(tr("Downloading Nimbrel firmware new version %1.\nPlease wait...").arg(m_cloudVersion));
    m_btnYes->setEnabled(false);
    showPage("pageDownload");
    const QString name = safeDownloadFileName(m_cloudPath);
    if (name.isEmpty()) {
        // A name that is no single file name could reach outside the
        // temporary folder, where this wizard also deletes.
        showFinished(true, false);
        return;
    }
    const QString base = m_cloudPath.left(m_cloudPath.lastIndexOf(QLatin1Char('/')) + 1);
    const QString folder = AppSettings::instance().ensureDirectory(AppSettings::instance().tempPath());
    m_localFirmwareFile = folder + QLatin1Char('/') + name;
    QFile::remove(m_localFirmwareFile);
    RestRequest* request =
        RestApi::downloadFromUrl(base, QString::fromLatin1(QUrl::toPercentEncoding(name)), m_localFirmwareFile);
    request->setParent(this);
    connect(request, &RestRequest::downloadFinished, this, [this, request](const QString&, const RestRequest::TextPairs&) {
        request->deleteLater();
        if (!fileMatchesVersionFile()) {
            qWarning() << "Firmware file does not match its version file; not pushed";
            showFinished(true, false);
            return;
        }
        startInstall();
    });
    connect(request, &RestRequest::downloadFailed, this, [this, request](int, const QString&) {
        request->deleteLater();
        showFinished(true, false);
    });
}

bool NimbrelUpgradeWidget::fileMatchesVersionFile() const
{
    if (m_cloudSize <= 0 || m_cloudSha256.size() != 64)
        return false;
    QFile file(m_localFirmwareFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() != m_cloudSize)
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return false;
    return QString::fromLatin1(hash.result().toHex()) == m_cloudSha256;
}

void NimbrelUpgradeWidget::startInstall()
{
    m_labelDownloaded->setText(tr("Nimbrel firmware new version %1 downloaded.").arg(m_cloudVersion));
    m_labelInstalling->setText(tr("Installing Nimbrel firmware new version %1. \nPlease wait...\n").arg(m_cloudVersion));
    showPage("pageUpgrade");
    const QString softVersion = m_cloudVersion + QLatin1Char('.') + m_cloudBuildTime;
    m_uploader = new NimbrelUpgrader(this);
    m_uploader->setDeviceAddress(DeviceBindingLink::current()->activeNmbAddress());
    connect(m_uploader, &NimbrelUpgrader::pushSuccess, this, &NimbrelUpgradeWidget::onPushSuccess);
    connect(m_uploader, &NimbrelUpgrader::pushFailed, this, [this](int, const QString&) { showFinished(false, true); });
    m_uploader->pushFirmwareUpgradeInfo(m_localFirmwareFile, QStringLiteral("NMB"), softVersion);
}

void NimbrelUpgradeWidget::onPushSuccess(const QJsonDocument& document)
{
    qDebug() << "DeviceUpgradeWidget::onPushSuccess" << document.toJson(QJsonDocument::Compact);
    m_sincePush.start();
    if (document.object().value(QLatin1String("result")).toInt(0) != 0) {
        showFinished(false, true);
        return;
    }
    QTimer::singleShot(m_waits.afterPushMs, this, &NimbrelUpgradeWidget::verifyInstalled);
}

void NimbrelUpgradeWidget::verifyInstalled()
{
    if (m_sincePush.elapsed() > m_waits.limitMs) {
        showFinished(false, true);
        return;
    }
    auto* request = new RestRequest(this);
    request->setContextCheck(false);
    request->setBaseUrl(cameraBase());
    request->setTimeout(m_waits.retryMs);
    auto again = [this] { QTimer::singleShot(m_waits.retryMs, this, &NimbrelUpgradeWidget::verifyInstalled); };
    connect(request, &RestRequest::success, this, [this, request, again](const QJsonDocument& document) {
        request->deleteLater();
        // Installed only when the camera runs the pushed version of that
        // date; an answer of the old firmware means it is still at work.
        const DeviceFirmware running =
            parseDeviceFirmware(document.object().value(QLatin1String("version")).toString());
        if (running.version == m_cloudVersion && running.date == m_cloudBuildTime)
            showInstalled();
        else
            again();
    });
    connect(request, &RestRequest::failed, this, [request, again](int, const QString&) {
        request->deleteLater();
        again();
    });
    request->get(kDeviceInfoPath);
}

void NimbrelUpgradeWidget::showFinished(bool downloadFailed, bool installFailed)
{
    showPage("pageFinish");
    m_labelDownloadResult->setText(downloadFailed
                                       ? tr("Failed to download Nimbrel firmware new version %1.").arg(m_cloudVersion)
                                       : tr("Nimbrel firmware new version %1 downloaded.").arg(m_cloudVersion));
    if (installFailed) {
        m_labelInstallResult->setText(tr("Failed to install Nimbrel firmware new version %1.").arg(m_cloudVersion));
        writeUserLog(QStringLiteral("Failed to update device firmware"), true);
    } else {
        m_labelInstallResult->setText(tr("Nimbrel firmware new version %1 installed.").arg(m_cloudVersion));
    }
    m_labelInstallResult->setVisible(installFailed);
    m_btnYes->setEnabled(true);
    m_btnYes->setVisible(true);
    m_btnYes->setText(tr("OK"));
}

void NimbrelUpgradeWidget::showInstalled()
{
    m_labelDownloadResult->setText(tr("Nimbrel firmware new version %1 downloaded.").arg(m_cloudVersion));
    m_labelInstallResult->setText(tr("Nimbrel firmware new version %1 installed.").arg(m_cloudVersion));
    m_labelInstallResult->setVisible(true);
    writeUserLog(QStringLiteral("Updated device firmware"), false);
    showPage("pageFinish");
    m_btnYes->setEnabled(true);
    m_btnYes->setVisible(true);
    m_btnYes->setText(tr("Finish"));
}
