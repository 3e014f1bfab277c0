#include "modules/wifi/DeviceWifiResetWidget.h"

#include "app/AppSettings.h"
#include "app/utils/LastingThreadPool.h"
#include "app/utils/UserLogManager.h"
#include "modules/wifi/DeviceFirmwareInfo.h"
#include "modules/wifi/UdpBroadcastSocket.h"
#include "modules/wifi/WizardPages.h"
#include "modules/wifi/WizardWidgets.h"
#include "network/RestClient.h"
#include "network/RestRequest.h"
#include "network/RestResponse.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QStorageInfo>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

DeviceWifiResetWidget::VolumeSource& volumeSource()
{
    static DeviceWifiResetWidget::VolumeSource source;
    return source;
}

int& resetTimeoutMs()
{
    static int value = 90000;
    return value;
}

quint16& announcementPort()
{
    static quint16 port = DeviceWifiResetWidget::kAnnouncementPort;
    return port;
}

const QString kDeviceGroup = QStringLiteral("Device");

void writeUserLog(const QString& action, bool failed)
{
    utils::UserLogManager& log = utils::UserLogManager::instance();
    if (log.isInitialized())
        log.writeLog(action, failed);
}

QString textMember(const QJsonObject& object, const QString& key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// The model code a device's network name holds.
QString modelInName(const QString& ssid)
{
    if (ssid.contains(QLatin1String("ORX100")))
        return QStringLiteral("ORX100");
    if (ssid.contains(QLatin1String("NMB100")))
        return QStringLiteral("NMB100");
    return {};
}

// What one volume scan found.
struct VolumeScan
{
    QStringList roots;            // the volumes mounted now
    QStringList looked;           // roots whose firmware file was looked at
    QList<QVariantMap> devices;   // the rows of the device volumes among them
};

// Volume scans run here, never on the GUI thread: listing the mounts and
// looking at a file on one may wait as long as a hung network mount
// makes it. The pool is never destroyed, so such a scan does not hold up
// the program's exit either.
QThreadPool* volumeScanPool()
{
    static QThreadPool* pool = utils::makeLastingThreadPool(QStringLiteral("VolumeScanPool"), 4);
    return pool;
}

// The Wi-Fi check asks the WLAN service, which may take its whole call
// time-out to answer; it never runs on the GUI thread either.
QThreadPool* wifiCheckPool()
{
    static QThreadPool* pool = utils::makeLastingThreadPool(QStringLiteral("WifiCheckPool"), 2);
    return pool;
}

// Lists the volumes and reads the firmware file of each one not yet read.
VolumeScan scanVolumesOff(const DeviceWifiResetWidget::VolumeSource& source, const QSet<QString>& alreadyRead)
{
    VolumeScan scan;
    scan.roots = source();
    for (const QString& root : std::as_const(scan.roots)) {
        if (alreadyRead.contains(root))
            continue;
        // Only a small regular file is read, and once per volume: a named
        // pipe would block the scan, a huge file fill the memory.
        const QFileInfo found(QDir(root).filePath(QStringLiteral("FirmwareVersion.txt")));
        if (!found.exists())
            continue;
        scan.looked.append(root);
        if (!found.isFile() || found.isSymLink() || found.size() > DeviceWifiResetWidget::kMaxFirmwareFileBytes)
            continue;
        QFile file(found.filePath());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            continue;
        DeviceFirmwareInfo info;
        if (!readFirmwareInfo(decodeTextFile(file.read(DeviceWifiResetWidget::kMaxFirmwareFileBytes)), &info))
            continue;
        qDebug() << "Parsed firmware successfully - Model:" << info.model << "Version:" << info.version.toString()
                 << "Build Time:"
                 << (info.buildTime.isValid() ? info.buildTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString());
        scan.devices.append(QVariantMap{{QStringLiteral("isLocal"), true},
                                        {QStringLiteral("mac"), QStringLiteral("local:") + QDir::cleanPath(root)},
                                        {QStringLiteral("ip"), root},
                                        {QStringLiteral("ssid"), info.displayName},
                                        {QStringLiteral("model"), info.model}});
    }
    return scan;
}

}  // namespace

void DeviceWifiResetWidget::setVolumeSource(VolumeSource source) { volumeSource() = std::move(source); }

void DeviceWifiResetWidget::setResetTimeoutMs(int milliseconds) { resetTimeoutMs() = milliseconds; }

void DeviceWifiResetWidget::setAnnouncementPort(quint16 port) { announcementPort() = port; }

QStringList DeviceWifiResetWidget::systemVolumes()
{
    // The list as the mount table gives it: asking each volume again (a
    // refresh) every scan is what a hung network mount answers slowest.
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            roots.append(volume.rootPath());
    }
    return roots;
}

DeviceWifiResetWidget::DeviceWifiResetWidget(QWidget* parent)
    : CommonWidget<QDialog>(parent)
    , m_scanner(WifiScanner::create())
    , m_resetTimer(new QTimer(this))
    , m_volumeTimer(new QTimer(this))
{
    // The form.
    setFixedSize(610, 350);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("panel"));
    m_panel->setAttribute(Qt::WA_StyledBackground, true);
    m_panel->setStyleSheet(QStringLiteral("#panel{background: white; border: 1px solid #cccccc; border-radius: 10px;}"));
    outer->addWidget(m_panel);
    auto* layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QWidget* title = wifi_wizard::makeTitleBar(m_panel, QLatin1Char(' ') + tr("Data Sync Setting"), &m_close, true);
    m_close->setFixedSize(40, 40);
    layout->addWidget(title);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 10);
    auto* step = new QLabel(tr("Step 2"), m_panel);
    step->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 22px;"));
    body->addWidget(step);
    auto* instruction = new QLabel(tr("Please select the device to be used out of the office"), m_panel);
    instruction->setWordWrap(true);
    instruction->setStyleSheet(QStringLiteral("font-size: 18px;"));
    body->addWidget(instruction);
    m_list = new QListWidget(m_panel);
    m_list->setFixedSize(501, 130);
    body->addWidget(m_list);
    body->addStretch();
    layout->addLayout(body, 1);
    layout->addWidget(wifi_wizard::makeRule(m_panel, QStringLiteral("#cccccc")));
    auto* bottom = new QWidget(m_panel);
    bottom->setFixedHeight(40);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_previous = new QPushButton(tr("Previous"), bottom);
    m_next = new QPushButton(tr("Next"), bottom);
    m_next->setIcon(QIcon(QStringLiteral(":/images/icon_next.png")));
    m_next->setLayoutDirection(Qt::RightToLeft);
    for (QPushButton* button : {m_previous, m_next}) {
        button->setStyleSheet(QStringLiteral("border: none; font-size: 18px;"));
        button->setFixedHeight(40);
        buttons->addWidget(button);
    }
    layout->addWidget(bottom);

    setMovable(true);
    setRoundedFrame(1, 10, 15, true);
    enableShadow(QColor(0, 0, 0, 100));
    m_message = new DeviceWifiMessage(this);
    m_message->setFocusPolicy(Qt::StrongFocus);
    m_message->hide();
    m_resetTimer->setSingleShot(true);
    m_next->setEnabled(false);

    loadSavedDevices();

    WifiScanner* scanner = m_scanner.get();
    m_scannerConnections = {
        connect(scanner, &WifiScanner::networkFound, this, &DeviceWifiResetWidget::onNetworkFound),
        connect(scanner, &WifiScanner::scanCompleted, this, [this] { onScanCompleted(); }),
        connect(scanner, &WifiScanner::connectionFailed, this, &DeviceWifiResetWidget::onConnectionFailed),
        connect(scanner, &WifiScanner::errorOccurred, this,
                [](const QString& text) { qDebug() << "Error occurred" << text; }),
        connect(scanner, &WifiScanner::connectionCompleted, this, &DeviceWifiResetWidget::onConnectionCompleted),
    };
    connect(m_resetTimer, &QTimer::timeout, this, &DeviceWifiResetWidget::onResetTimeout);
    connect(m_close, &QPushButton::clicked, this, [this] { done(0); });
    connect(m_previous, &QPushButton::clicked, this, [this] { done(1); });
    connect(m_message, &DeviceWifiMessage::onMessageSubmitted, this, [this] { done(m_succeeded ? 5 : 6); });
    connect(m_next, &QPushButton::clicked, this, &DeviceWifiResetWidget::onNext);

    m_listener = new UdpBroadcastSocket(this);
    connect(m_listener, &UdpBroadcastSocket::dataReceived, this, &DeviceWifiResetWidget::onAnnouncement);
    connect(m_listener, &UdpBroadcastSocket::networkInterfacesChanged, this, &DeviceWifiResetWidget::onInterfacesChanged);
    if (!m_listener->bind(announcementPort()))
        qDebug() << "UDP Socket 启动失败" << announcementPort();

    connect(m_volumeTimer, &QTimer::timeout, this, &DeviceWifiResetWidget::scanVolumes);
    m_volumeTimer->start(1500);
    scanVolumes();
}

DeviceWifiResetWidget::~DeviceWifiResetWidget()
{
    for (const QMetaObject::Connection& connection : std::as_const(m_scannerConnections))
        disconnect(connection);
}

void DeviceWifiResetWidget::loadSavedDevices()
{
    QSettings settings(AppSettings::instance().userSettingsFilePath(), QSettings::IniFormat);
    settings.beginGroup(kDeviceGroup);
    m_list->clear();
    m_rows.clear();
    m_next->setEnabled(false);
    for (const QString& key : settings.childKeys()) {
        const QJsonDocument document = QJsonDocument::fromJson(settings.value(key).toString().toUtf8());
        if (!document.isObject()) {
            qDebug() << "JSON parse failed for" << key;
            continue;
        }
        const QJsonObject object = document.object();
        const QVariantMap entry{{QStringLiteral("ssid"), textMember(object, QStringLiteral("ssid"))},
                                {QStringLiteral("mac"), textMember(object, QStringLiteral("mac"))},
                                {QStringLiteral("ip"), textMember(object, QStringLiteral("ip"))},
                                {QStringLiteral("isLocal"), false}};
        m_devices.insert(entry.value(QStringLiteral("mac")).toString(), entry);
        qDebug() << "Parsed device info - SSID:" << entry.value(QStringLiteral("ssid")).toString()
                 << "MAC:" << entry.value(QStringLiteral("mac")).toString()
                 << "IP:" << entry.value(QStringLiteral("ip")).toString();
    }
}

void DeviceWifiResetWidget::onAnnouncement(const QByteArray& data, const QHostAddress& sender, quint16 senderPort)
{
    Q_UNUSED(senderPort);
    qDebug() << "收到来自" << sender.toString() << "的消息:" << data;
    const QJsonObject object = QJsonDocument::fromJson(data).object();
    const QString mac = textMember(object, QStringLiteral("mac"));
    const QString ip = textMember(object, QStringLiteral("ip"));
    const QString sn = textMember(object, QStringLiteral("sn"));

    // The reset goes to the announced address, so only a device may name
    // it: the address must be the datagram's own source, not a host that
    // somebody else on the network points the page at.
    QHostAddress announced;
    bool ipv4Literal = announced.setAddress(ip) && announced.protocol() == QAbstractSocket::IPv4Protocol &&
                       announced.toString() == ip;
    bool sameSource = false;
    if (ipv4Literal) {
        bool senderIsIpv4 = false;
        const quint32 senderIpv4 = sender.toIPv4Address(&senderIsIpv4);
        sameSource = senderIsIpv4 && senderIpv4 == announced.toIPv4Address();
    }
    if (!ipv4Literal || !sameSource) {
        qWarning() << "Ignored a device announcement whose address" << ip << "is not its sender"
                   << sender.toString();
        return;
    }

    QVariantMap entry;
    if (m_devices.contains(mac)) {
        entry = m_devices.value(mac);
        entry.insert(QStringLiteral("ip"), ip);
    } else {
        qDebug() << "unknown device " << mac << "ip " << ip;
        entry = QVariantMap{{QStringLiteral("mac"), mac},
                            {QStringLiteral("ip"), ip},
                            {QStringLiteral("ssid"), sn},
                            {QStringLiteral("isLocal"), false}};
        m_devices.insert(mac, entry);
    }
    addToList(entry);
}

void DeviceWifiResetWidget::onInterfacesChanged()
{
    qDebug() << "网络接口发生变化";
    if (m_listener) {
        m_listener->close();
        m_listener->deleteLater();
        m_listener = nullptr;
    }
}

void DeviceWifiResetWidget::addToList(const QVariantMap& entry)
{
    const QString mac = entry.value(QStringLiteral("mac")).toString();
    for (const DeviceWifiItem* row : std::as_const(m_rows)) {
        if (row->deviceInfo().value(QStringLiteral("mac")).toString() == mac)
            return;
    }
    auto* item = new QListWidgetItem;
    auto* row = new DeviceWifiItem;
    row->setSsid(entry.value(QStringLiteral("ssid")).toString());
    row->setDeviceInfo(entry);
    QSize size = row->sizeHint();
    size.setHeight(40);
    item->setSizeHint(size);
    m_list->addItem(item);
    m_list->setItemWidget(item, row);
    m_rows.append(row);
    if (m_rows.size() == 1)
        row->setSelected(true);
    connect(row, &DeviceWifiItem::clicked, this, [this, row] { selectRow(row); });
    m_next->setEnabled(!m_rows.isEmpty());
}

void DeviceWifiResetWidget::selectRow(DeviceWifiItem* clicked)
{
    for (DeviceWifiItem* row : std::as_const(m_rows))
        row->setSelected(row == clicked);
}

void DeviceWifiResetWidget::scanVolumes()
{
    // One scan at a time: while a volume holds one up, the timer starts no
    // other. The watcher goes with the page, so a scan that ends after the
    // page has gone delivers to nobody.
    if (m_volumeScanRunning)
        return;
    m_volumeScanRunning = true;
    const VolumeSource source = volumeSource() ? volumeSource() : VolumeSource(&DeviceWifiResetWidget::systemVolumes);
    auto* watcher = new QFutureWatcher<VolumeScan>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        m_volumeScanRunning = false;
        const VolumeScan scan = watcher->result();
        // A volume that went away is read again when it comes back.
        for (auto it = m_readVolumes.begin(); it != m_readVolumes.end();) {
            if (!scan.roots.contains(*it))
                it = m_readVolumes.erase(it);
            else
                ++it;
        }
        for (const QString& root : scan.looked)
            m_readVolumes.insert(root);
        for (const QVariantMap& entry : scan.devices) {
            m_devices.insert(entry.value(QStringLiteral("mac")).toString(), entry);
            addToList(entry);
        }
    });
    watcher->setFuture(QtConcurrent::run(volumeScanPool(), scanVolumesOff, source, m_readVolumes));
}

QString DeviceWifiResetWidget::selectedModel() const
{
    const QString model = m_selected.value(QStringLiteral("model")).toString();
    return model.isEmpty() ? modelInName(m_selected.value(QStringLiteral("ssid")).toString()) : model;
}

void DeviceWifiResetWidget::onNext()
{
    for (const DeviceWifiItem* row : std::as_const(m_rows)) {
        if (row->isSelected()) {
            m_selected = row->deviceInfo();
            break;
        }
    }
    if (m_selected.isEmpty())
        return;
    if (m_selected.value(QStringLiteral("isLocal")).toBool())
        startCableTransfer();
    else
        startNetworkReset();
}

void DeviceWifiResetWidget::showOverlay(const QString& text, bool busy)
{
    // Only the overlay answers keys: the page under it (Next above all,
    // whose Enter would start another reset) is out of reach until the
    // page ends.
    m_panel->setEnabled(false);
    m_message->setMessage(text);
    m_message->setBusy(busy);
    m_message->setGeometry(m_panel->geometry());
    m_message->show();
    m_message->raise();
    if (busy)
        m_message->setFocus(Qt::OtherFocusReason);
    else
        m_message->okButton()->setFocus(Qt::OtherFocusReason);
}

void DeviceWifiResetWidget::showBusy(const QString& text)
{
    showOverlay(text, true);
}

void DeviceWifiResetWidget::showResult(const QString& text)
{
    showOverlay(text, false);
}

void DeviceWifiResetWidget::startNetworkReset()
{
    m_resetTriesLeft = 10;
    showBusy(tr("Data Sync Setting is in progress, please wait..."));
    // A device told to reset leaves the office network for its own access
    // point, which only this PC's Wi-Fi can then reach: the device is told
    // nothing until the PC is known to have a Wi-Fi interface to scan and
    // join with.
    auto* watcher = new QFutureWatcher<WifiScanner::Readiness>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        onWifiChecked(watcher->result());
    });
    const std::shared_ptr<WifiScanner> scanner = m_scanner;
    watcher->setFuture(QtConcurrent::run(wifiCheckPool(), [scanner] { return scanner->readiness(); }));
}

void DeviceWifiResetWidget::onWifiChecked(WifiScanner::Readiness readiness)
{
    // A page closed during the check starts nothing.
    if (!isVisible())
        return;
    QString reason;
    switch (readiness) {
    case WifiScanner::Readiness::Ready:
        sendResetRequest();
        return;
    case WifiScanner::Readiness::NoService:
        qWarning() << "Device Wi-Fi reset not started: the WLAN service (NetworkManager) does not answer";
        reason = tr("its Wi-Fi service (NetworkManager) is not running");
        break;
    case WifiScanner::Readiness::NoInterface:
        qWarning() << "Device Wi-Fi reset not started: the WLAN service knows no wireless interface";
        reason = tr("no Wi-Fi adapter was found");
        break;
    case WifiScanner::Readiness::InterfaceOff:
        qWarning() << "Device Wi-Fi reset not started: every wireless interface is off or unmanaged";
        reason = tr("its Wi-Fi adapter is switched off or not managed by the system");
        break;
    }
    showResult(tr("This PC has no usable Wi-Fi adapter: %1. The device cannot be set up over the network; "
                  "use Cable Data Sync instead, with the device connected to this PC by its USB cable.")
                   .arg(reason));
    writeUserLog(QStringLiteral("Failed to configure device Wi-Fi"), true);
}

void DeviceWifiResetWidget::sendResetRequest()
{
    if (m_request)
        m_request->deleteLater();
    auto* request = new RestRequest(this);
    m_request = request;
    request->setBaseUrl(QStringLiteral("http://%1:%2").arg(m_selected.value(QStringLiteral("ip")).toString()).arg(kDevicePort));
    request->setTimeout(5000);
    request->setContextCheck(false);
    connect(request, &RestRequest::success, this, [this, request](const QJsonDocument& reply) {
        request->deleteLater();
        onResetReply(reply);
    });
    connect(request, &RestRequest::failed, this, [this, request](int code, const QString& text) {
        request->deleteLater();
        onResetFailed(code, text);
    });
    request->get(QStringLiteral("/ap/reset"));
}

void DeviceWifiResetWidget::onResetReply(const QJsonDocument& reply)
{
    qDebug() << "Request Wi-Fi reset success" << reply.toJson(QJsonDocument::Compact);
    if (reply.object().value(QStringLiteral("success")).toBool(false)) {
        m_resetTimer->start(resetTimeoutMs());
        QTimer::singleShot(1000, this, [this] { m_scanner->startScan(); });
        return;
    }
    if (m_resetTriesLeft > 0) {
        --m_resetTriesLeft;
        QTimer::singleShot(1000, this, &DeviceWifiResetWidget::sendResetRequest);
        return;
    }
    const QString message = textMember(reply.object(), QStringLiteral("message")).trimmed();
    resetFailed(message.isEmpty() ? tr("The device refused to switch to its own network.") : message);
}

void DeviceWifiResetWidget::onResetFailed(int code, const QString& text)
{
    if (m_resetTriesLeft > 0) {
        --m_resetTriesLeft;
        qDebug() << "Request Wi-Fi reset failed, retry" << m_resetTriesLeft;
        QTimer::singleShot(1000, this, &DeviceWifiResetWidget::sendResetRequest);
        return;
    }
    qDebug() << "Request Wi-Fi reset failed" << code << text;
    resetFailed(isTransportFailure(code) ? tr("The device did not answer on the network.")
                                                     : tr("The device answered with error %1.").arg(code));
}

void DeviceWifiResetWidget::resetFailed(const QString& reason)
{
    showResult(tr("Data Sync Setting failed: %1 Please try again.").arg(reason));
    writeUserLog(QStringLiteral("Failed to configure device Wi-Fi"), true);
}

void DeviceWifiResetWidget::onNetworkFound(const WifiScanner::WifiNetwork& network)
{
    qDebug() << "Network found" << network.ssid << network.bssid << network.security << network.signalQuality;
    const QString ssid = m_selected.value(QStringLiteral("ssid")).toString();
    if (network.ssid != ssid)
        return;
    m_networkFound = true;
    qDebug() << "device found " << ssid << "try connect 3 times";
    m_connectTriesLeft = 3;
    connectToDevice();
}

void DeviceWifiResetWidget::connectToDevice()
{
    const QString ssid = m_selected.value(QStringLiteral("ssid")).toString();
    const QString passphrase = deviceApPassphrase(modelInName(ssid));
    if (passphrase.isEmpty()) {
        showResult(tr("Unsupported device"));
        return;
    }
    m_scanner->connectToNetwork(ssid, passphrase);
}

void DeviceWifiResetWidget::onScanCompleted()
{
    qDebug() << "Scan completed";
    if (!m_networkFound && !m_timedOut)
        QTimer::singleShot(1000, this, [this] { m_scanner->startScan(); });
}

void DeviceWifiResetWidget::onConnectionFailed(const QString& text)
{
    if (m_connectTriesLeft > 0) {
        --m_connectTriesLeft;
        qDebug() << "Connection failed, retry" << m_connectTriesLeft;
        QTimer::singleShot(5000, this, &DeviceWifiResetWidget::connectToDevice);
        return;
    }
    qDebug() << "Connection failed" << text;
}

void DeviceWifiResetWidget::onConnectionCompleted(const WifiScanner::WifiNetwork& network)
{
    qDebug() << "Connection completed" << network.ssid << network.bssid << network.signalQuality;
    m_succeeded = true;
    m_resetTimer->stop();
    {
        QSettings settings(AppSettings::instance().userSettingsFilePath(), QSettings::IniFormat);
        settings.beginGroup(kDeviceGroup);
        settings.remove(m_selected.value(QStringLiteral("ssid")).toString());
        settings.endGroup();
        settings.sync();
    }
    loadSavedDevices();
    showResult(tr("Data Sync Setting succeeded. Please restart the device and Tessara App in the phone."));
    writeUserLog(QStringLiteral("Configured device Wi-Fi"), false);
}

void DeviceWifiResetWidget::onResetTimeout()
{
    if (m_succeeded)
        return;
    m_timedOut = true;
    showResult(tr("Data Sync Setting timeout. Please try again."));
    writeUserLog(QStringLiteral("Failed to configure device Wi-Fi"), true);
}

void DeviceWifiResetWidget::startCableTransfer()
{
    const QString source = QDir(AppSettings::instance().applicationDirPath()).filePath(QStringLiteral("drivers/reset_ap"));
    const QString target = QDir(m_selected.value(QStringLiteral("ip")).toString()).filePath(QStringLiteral("reset_ap"));
    if (QFile::exists(target))
        QFile::remove(target);
    if (QFile::copy(source, target)) {
        showBusy(tr("Tessara is transferring the “Cable Data Sync configuration to the device. Please wait..."));
        QTimer::singleShot(3000, Qt::PreciseTimer, this, [this] { done(7); });
        return;
    }
    // A failed copy offers "OK", which takes the wizard back to its first
    // page, so the user can check the cable and try again.
    qWarning() << "Copying the reset file to the device failed:" << source << "->" << target;
    showResult(tr("Failed to transfer the “Cable Data Sync configuration to the device. Please try again."));
}
