/*
 * Scans for Wi-Fi networks and joins one through a WlanService, keeping both jobs off the caller's
 * thread. startScan() and connectToNetwork() open the service with initialize() and start a
 * detached thread that holds a share of the scanner; outcomes come back as signals. The scan
 * worker and the service's notification callback merge what they find into one list, guarded by
 * the lock in Private. closeHandle() clears m_active, which the workers check between steps, and
 * then closes the service.
 */
#include "modules/wifi/WifiScanner.h"

#include <QDebug>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <utility>

using platform::WlanService;

namespace {

const QString kHiddenNetwork = QStringLiteral("隐藏的网络");
const QString kUnknownBssid = QStringLiteral("未知");

// Signals with these types are emitted on worker threads, and a queued delivery to another thread
// needs the types registered. The static initialiser runs once per process.
void registerMetaTypes()
{
    static const bool done = [] {
        qRegisterMetaType<WifiScanner::WifiNetwork>("WifiScanner::WifiNetwork");
        qRegisterMetaType<QList<WifiScanner::WifiNetwork>>("QList<WifiScanner::WifiNetwork>");
        return true;
    }();
    Q_UNUSED(done);
}

// An empty or all-space SSID gives the placeholder; other text is returned untrimmed, because
// spaces belong to the name. connectWorker() and currentConnection() use the decoded SSID without
// this substitution.
QString ssidText(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    return text.trimmed().isEmpty() ? kHiddenNetwork : text;
}

// An ampersand or angle bracket in an SSID or password would otherwise break the profile XML.
QString escapeXml(const QString& text) { return text.toHtmlEscaped(); }

// Starts `work` on a thread of its own that ends (and deletes itself) when
// the work is done.
void runDetached(std::function<void()> work)
{
    QThread* thread = QThread::create(std::move(work));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}

}  // namespace

// State shared by the caller's thread, the workers and the notification callback.
struct WifiScanner::Private
{
    std::shared_ptr<WlanService> service;
    bool open = false;  // guarded by lock
    // Emptied by startScan() and then only added to, so both collectors can merge into it. Read
    // and changed under lock.
    QList<WifiNetwork> networks;
    // Recursive because collectNetworks() emits signals while holding it: a directly connected
    // slot may call initialize(), which locks again on the same thread.
    QRecursiveMutex lock;
};

// Scanners have to be owned by a shared_ptr: shared_from_this() throws without one, and the weak
// pointer given to the notification callback would be empty.
std::shared_ptr<WifiScanner> WifiScanner::create(std::shared_ptr<WlanService> service)
{
    registerMetaTypes();
    if (!service)
        service = platform::createSystemWlanService();
    // The last share may go on a worker thread; the scanner is then deleted
    // on its own thread through the event loop.
    return std::shared_ptr<WifiScanner>(new WifiScanner(std::move(service)), [](WifiScanner* scanner) {
        if (QThread::currentThread() == scanner->thread())
            delete scanner;
        else
            scanner->deleteLater();
    });
}

// No QObject parent, since the shares decide the lifetime and a parent would delete the scanner a
// second time.
WifiScanner::WifiScanner(std::shared_ptr<WlanService> service)
    : QObject(nullptr)
    , d(std::make_unique<Private>())
{
    d->service = std::move(service);
}

// Workers and a running notification callback each hold a share, so none of them is still inside
// the scanner here, and a later notification finds its weak pointer expired. The wait blocks the
// thread that destroys the scanner for closeWaitMs.
WifiScanner::~WifiScanner()
{
    m_scanning = false;
    QThread::msleep(ulong(m_timing.closeWaitMs));
    closeHandle();
}

// Opens the service on first use and returns true at once when it is already open, so callers can
// run it before each operation. The lock makes two threads calling together open it once.
bool WifiScanner::initialize()
{
    QMutexLocker lock(&d->lock);
    if (d->open)
        return true;
    // closeHandle() clears m_active, so a worker that is still finishing cannot open the service
    // again.
    if (!m_active)
        return false;
    const int openError = d->service->open();
    if (openError != WlanService::Success) {
        qDebug() << "WlanOpenHandle failed with error:" << openError;
        return false;
    }
    d->open = true;
    // A weak pointer, because a share kept in the service's callback would form a cycle: the
    // scanner owns the service, and the service would own the scanner.
    const std::weak_ptr<WifiScanner> weak = weak_from_this();
    const int registerError = d->service->registerNotification([weak](int code) {
        if (const std::shared_ptr<WifiScanner> scanner = weak.lock())
            scanner->onNotification(code);
    });
    if (registerError != WlanService::Success) {
        qDebug() << "WlanRegisterNotification failed with error:" << registerError;
        // Released first because closeHandle() must call close() without the lock; as the lock is
        // recursive, this thread would otherwise still hold it there.
        lock.unlock();
        closeHandle();
        return false;
    }
    return true;
}

void WifiScanner::closeHandle()
{
    bool wasOpen = false;
    {
        QMutexLocker lock(&d->lock);
        m_active = false;
        // The exchange lets just one caller see true, so the service is closed once even if two
        // threads arrive here.
        wasOpen = std::exchange(d->open, false);
    }
    // Outside the lock: closing waits for the notification thread, which may
    // be waiting for the lock in a collection.
    if (wasOpen)
        d->service->close();
}

// Tells why a scan could not work, without starting one. Failing to open the service and failing
// to list the interfaces both give NoService, and one usable interface among several is enough for
// Ready.
WifiScanner::Readiness WifiScanner::readiness()
{
    if (!initialize())
        return Readiness::NoService;
    QList<WlanService::Interface> interfaces;
    const int error = d->service->enumInterfaces(&interfaces);
    if (error != WlanService::Success) {
        qDebug() << "Failed to enumerate WLAN interfaces:" << error;
        return Readiness::NoService;
    }
    if (interfaces.isEmpty())
        return Readiness::NoInterface;
    // An interface that is joining or leaving a network now can scan again
    // afterwards; only one that is off (radio off, unmanaged, unavailable)
    // cannot.
    for (const WlanService::Interface& iface : std::as_const(interfaces)) {
        if (iface.state != WlanService::NotReady)
            return Readiness::Ready;
    }
    return Readiness::InterfaceOff;
}

void WifiScanner::startScan()
{
    // A call during a running scan is ignored without a signal; the caller gets the results of the
    // scan already under way.
    if (m_scanning)
        return;
    if (!initialize()) {
        emit errorOccurred(QStringLiteral("Failed to initialize WLAN API"));
        return;
    }
    // Set before the thread starts, so a second call made right away is already turned down.
    m_scanning = true;
    m_resultsCollected = false;
    {
        QMutexLocker lock(&d->lock);
        d->networks.clear();
    }
    emit scanStarted();
    // The share keeps the scanner alive until the worker returns, even if the owner lets go in the
    // meantime.
    std::shared_ptr<WifiScanner> self = shared_from_this();
    runDetached([self] { self->scanWorker(); });
}

// Asks the interfaces to scan, waits, collects and reports. It tries again only when no interface
// accepted the request; a failed or empty interface listing ends the scan with errorOccurred and
// no scanCompleted.
void WifiScanner::scanWorker()
{
    if (!m_active)
        return;
    constexpr int kAttempts = 3;
    int attempt = 0;
    while (m_scanning && m_active) {
        QList<WlanService::Interface> interfaces;
        const int error = d->service->enumInterfaces(&interfaces);
        if (error != WlanService::Success) {
            emit errorOccurred(QStringLiteral("Failed to enumerate WLAN interfaces: %1").arg(error));
            m_scanning = false;
            return;
        }
        if (interfaces.isEmpty()) {
            emit errorOccurred(QStringLiteral("No WLAN interfaces found"));
            m_scanning = false;
            return;
        }
        int started = 0;
        for (const WlanService::Interface& iface : std::as_const(interfaces)) {
            if (!m_scanning || !m_active)
                break;
            // Stricter than readiness(): an interface that is just joining or leaving a network is
            // skipped in this round and may be usable in the next.
            if (iface.state != WlanService::Connected && iface.state != WlanService::Disconnected) {
                qDebug() << "Interface" << iface.index << "is not ready for scanning, state:" << iface.state;
                continue;
            }
            const int scanError = d->service->scan(iface.id);
            if (scanError == WlanService::Success) {
                ++started;
                qDebug() << "Successfully started scan on interface" << iface.index;
            } else if (scanError == WlanService::ErrorNotReady) {
                qDebug() << "Interface" << iface.index << "not ready (error:" << scanError << "), will retry...";
            } else {
                qDebug() << "Failed to start scan on interface" << iface.index << "with error:" << scanError;
            }
        }
        if (started > 0) {
            // A fixed wait rather than one for the notification, so the scan also ends when no
            // notification comes.
            QThread::msleep(ulong(m_timing.scanWaitMs));
            if (m_active) {
                // Runs even if onNotification() has collected already; known BSSIDs are skipped,
                // so the second pass adds only what is new. The flag set next makes later
                // notifications leave the list alone.
                collectNetworks();
                m_resultsCollected = true;
                QMutexLocker lock(&d->lock);
                qDebug() << "Completed scans on" << started << "interface(s), found" << d->networks.size()
                         << "networks";
            }
            break;
        }
        ++attempt;
        // Three failed rounds mean two waits: after the first failure attempt is 1 and the log
        // announces attempt 2 of 3, and after the third the loop ends without waiting.
        if (attempt >= kAttempts)
            break;
        qDebug() << "Scan failed, retrying... (attempt" << attempt + 1 << "of" << kAttempts << ")";
        QThread::msleep(ulong(m_timing.retryWaitMs));
    }
    if (!m_active)
        return;
    // Cleared before scanCompleted is emitted, so a handler may start the next scan straight away.
    m_scanning = false;
    QList<WifiNetwork> copy;
    {
        QMutexLocker lock(&d->lock);
        // Copied under the lock and emitted after its release, so handlers of scanCompleted do not
        // hold up a collection.
        copy = d->networks;
    }
    // An empty list after a collection is a valid result. It is an error only when no scan could
    // be started, and scanCompleted still follows with the empty list.
    if (copy.isEmpty() && !m_resultsCollected)
        emit errorOccurred(QStringLiteral("未能扫描到任何 WiFi 网络，请检查适配器状态"));
    else
        qDebug() << "Scan completed successfully with" << copy.size() << "networks";
    emit scanCompleted(copy);
}

// Merges what the service currently knows into the list, on the worker or the notification thread.
// Holding the lock throughout keeps the two from interleaving and makes a closeHandle() on another
// thread wait, so the service is not closed in the middle.
void WifiScanner::collectNetworks()
{
    QMutexLocker lock(&d->lock);
    if (!m_active || !d->open)
        return;
    QList<WlanService::Interface> interfaces;
    const int error = d->service->enumInterfaces(&interfaces);
    if (error != WlanService::Success) {
        emit errorOccurred(QStringLiteral("Failed to enumerate WLAN interfaces: %1").arg(error));
        return;
    }
    for (const WlanService::Interface& iface : std::as_const(interfaces)) {
        if (!m_active)
            break;
        // Stays empty when the adapter is not connected or the query fails, and then none of its
        // records is marked connected.
        QString connectedBssid;
        WlanService::Association association;
        if (d->service->queryAssociation(iface.id, &association) == WlanService::Success &&
            association.state == WlanService::Connected)
            connectedBssid = association.bssid;
        QList<WlanService::AvailableNetwork> available;
        const int listError = d->service->availableNetworks(iface.id, &available);
        if (listError != WlanService::Success) {
            emit errorOccurred(QStringLiteral("Failed to get available networks on adapter %1: %2")
                                   .arg(iface.index)
                                   .arg(listError));
            // One failing adapter is reported and skipped; the others are still read.
            continue;
        }
        for (const WlanService::AvailableNetwork& network : std::as_const(available)) {
            if (!m_active)
                break;
            QList<WlanService::BssEntry> entries;
            const int bssError = d->service->bssList(iface.id, network.ssid, &entries);
            // Fields common to the whole network. Each access point's record starts as a copy, so
            // all of them carry the network's signal quality, not their own.
            WifiNetwork base;
            base.ssid = ssidText(network.ssid);
            base.signalQuality = network.signalQuality;
            base.secured = network.securityEnabled;
            base.security = securityName(network.defaultAuthentication, network.defaultCipher);
            if (bssError != WlanService::Success || entries.isEmpty()) {
                base.bssid = kUnknownBssid;
                // Such records share the placeholder BSSID, so the SSID has to be compared too; by
                // BSSID alone, only the first of these networks would be kept.
                const bool known = std::any_of(d->networks.cbegin(), d->networks.cend(), [&](const WifiNetwork& n) {
                    return n.ssid == base.ssid && n.bssid == base.bssid;
                });
                if (!known) {
                    d->networks.append(base);
                    emit networkFound(base);
                }
                continue;
            }
            for (const WlanService::BssEntry& entry : std::as_const(entries)) {
                if (!m_active)
                    break;
                WifiNetwork record = base;
                // Upper case throughout, so that the exact comparison below recognises an access
                // point reported in another letter case.
                record.bssid = entry.bssid.toUpper();
                // From kHz to MHz: 2437000 becomes 2437, which channelFromFrequency() turns into
                // channel 6.
                record.frequency = int(entry.frequencyKhz / 1000);
                record.channel = channelFromFrequency(record.frequency);
                record.connected = !connectedBssid.isEmpty() && connectedBssid.compare(record.bssid, Qt::CaseInsensitive) == 0;
                // The BSSID alone identifies an access point, across adapters and passes. The
                // first record stays as it is, and networkFound is emitted once for it per scan.
                const bool known = std::any_of(d->networks.cbegin(), d->networks.cend(),
                                               [&](const WifiNetwork& n) { return n.bssid == record.bssid; });
                if (!known) {
                    d->networks.append(record);
                    emit networkFound(record);
                }
            }
        }
    }
}

// Called through the service's callback. A completed scan is collected early, so networks can show
// up before the worker's wait is over; m_resultsCollected stays false, and the worker collects
// once more. A failed scan is only logged.
void WifiScanner::onNotification(int code)
{
    if (code == WlanService::ScanComplete) {
        if (m_scanning && !m_resultsCollected) {
            qDebug() << "Received scan complete notification from async callback";
            collectNetworks();
        }
    } else if (code == WlanService::ScanFailed) {
        QMutexLocker lock(&d->lock);
        if (m_scanning && d->networks.isEmpty())
            qDebug() << "Scan failed notification received, but will retry automatically";
        else
            qDebug() << "Ignoring scan fail notification (code:" << code << ") - already have" << d->networks.size()
                     << "networks";
    }
}

// True means only that the attempt has started. The outcome arrives later as connectionCompleted
// or connectionFailed.
bool WifiScanner::connectToNetwork(const QString& ssid, const QString& password)
{
    if (!initialize()) {
        emit errorOccurred(QStringLiteral("Failed to initialize WLAN API"));
        return false;
    }
    std::shared_ptr<WifiScanner> self = shared_from_this();
    runDetached([self, ssid, password] { self->connectWorker(ssid, password); });
    return true;
}

void WifiScanner::connectWorker(const QString& ssid, const QString& password)
{
    if (!m_active)
        return;
    QList<WlanService::Interface> interfaces;
    const int error = d->service->enumInterfaces(&interfaces);
    if (error != WlanService::Success) {
        emit connectionFailed(QStringLiteral("Failed to enumerate WLAN interfaces: %1").arg(error));
        return;
    }
    if (interfaces.isEmpty()) {
        emit connectionFailed(QStringLiteral("No WLAN interfaces found"));
        return;
    }
    // Only the first interface is used. currentConnection() also looks at the first one, so the
    // check at the end concerns the same adapter as long as the order holds.
    const QString iface = interfaces.first().id;
    int authentication = 7;
    int cipher = 4;
    QList<WlanService::AvailableNetwork> available;
    bool found = false;
    if (d->service->availableNetworks(iface, &available) == WlanService::Success) {
        for (const WlanService::AvailableNetwork& network : std::as_const(available)) {
            // The first entry with exactly this name supplies the security settings. If there is
            // none, or the list cannot be read, 7 and 4 apply, which securityName() shows as
            // WPA2-PSK (AES).
            if (QString::fromUtf8(network.ssid) == ssid) {
                authentication = network.defaultAuthentication;
                cipher = network.defaultCipher;
                qDebug() << "Found target network with auth:" << authentication << "cipher:" << cipher;
                found = true;
                break;
            }
        }
    }
    if (!found) {
        qDebug() << "Target network not found in scan results, using default WPA2-PSK";
        authentication = 7;
        cipher = 4;
    }
    const WlanService::Profile profile = buildProfile(ssid, password, authentication, cipher);
    int reason = 0;
    const int profileError = d->service->setProfile(iface, profile, &reason);
    if (profileError != WlanService::Success) {
        emit connectionFailed(QStringLiteral("Failed to set profile: %1, reason: %2").arg(profileError).arg(reason));
        return;
    }
    emit connectionStarted(ssid);
    // The profile has to be stored before this call, which refers to it by name alone.
    const int connectError = d->service->connectProfile(iface, profile.name);
    if (connectError != WlanService::Success) {
        emit connectionFailed(QStringLiteral("Failed to connect: %1").arg(connectError));
        return;
    }
    // Success from connectProfile() is not taken as proof of a connection: after this wait the
    // adapter's actual association is compared with the requested SSID. A join that takes longer
    // is reported as failed.
    QThread::msleep(ulong(m_timing.connectWaitMs));
    if (!m_active)
        return;
    const WifiNetwork current = currentConnection();
    if (current.connected && current.ssid == ssid)
        emit connectionCompleted(current);
    else
        emit connectionFailed(QStringLiteral("Connection completed but verification failed"));
}

// Returns a default record when the service, the interface or the association is missing, so
// callers check connected before using the other fields. It runs on the calling thread.
WifiScanner::WifiNetwork WifiScanner::currentConnection()
{
    WifiNetwork record;
    if (!initialize())
        return record;
    QList<WlanService::Interface> interfaces;
    if (d->service->enumInterfaces(&interfaces) != WlanService::Success || interfaces.isEmpty())
        return record;
    WlanService::Association association;
    if (d->service->queryAssociation(interfaces.first().id, &association) == WlanService::Success &&
        association.state == WlanService::Connected) {
        record.ssid = QString::fromUtf8(association.ssid);
        record.bssid = association.bssid.toUpper();
        record.signalQuality = association.signalQuality;
        record.connected = true;
    }
    return record;
}

// Each range maps 5 MHz steps to channel numbers by integer division; a frequency outside all
// ranges gives 0. Numbers repeat between bands, as 2412 and 5955 both give 1, so a channel alone
// does not tell the band.
int WifiScanner::channelFromFrequency(int f)
{
    if (f >= 2412 && f <= 2472)
        return (f - 2412) / 5 + 1;
    // Channel 14 lies 12 MHz above channel 13 (2472), off the 5 MHz grid, so it needs a case of
    // its own.
    if (f == 2484)
        return 14;
    // 5180 gives 10 / 5 + 34 = 36.
    if (f >= 5170 && f <= 5330)
        return (f - 5170) / 5 + 34;
    // 5500 gives 10 / 5 + 98 = 100.
    if (f >= 5490 && f <= 5730)
        return (f - 5490) / 5 + 98;
    // 5745 gives 10 / 5 + 147 = 149. The offset differs from the range below because these
    // channels are shifted by 5 MHz.
    if (f >= 5735 && f <= 5835)
        return (f - 5735) / 5 + 147;
    if (f >= 5955 && f <= 7115)
        return (f - 5955) / 5 + 1;
    return 0;
}

// Joins a name for the authentication and a suffix for the cipher: 7 and 4 give WPA2-PSK (AES). A
// cipher without a case adds nothing, while an unknown authentication still gets its suffix.
QString WifiScanner::securityName(int authentication, int cipher)
{
    QString base;
    switch (authentication) {
    case 1: base = QStringLiteral("Open"); break;
    case 2: base = QStringLiteral("WEP"); break;
    case 3: base = QStringLiteral("WPA"); break;
    case 4: base = QStringLiteral("WPA-PSK"); break;
    case 6: base = QStringLiteral("WPA2"); break;
    case 7: base = QStringLiteral("WPA2-PSK"); break;
    case 8: base = QStringLiteral("WPA3"); break;
    case 9: base = QStringLiteral("WPA3-SAE"); break;
    default: base = QStringLiteral("Unknown"); break;
    }
    switch (cipher) {
    case 1:
    case 5:
    case 257:
        // Keeps the WEP name from becoming WEP (WEP).
        if (base != QLatin1String("WEP"))
            base += QStringLiteral(" (WEP)");
        break;
    case 2: base += QStringLiteral(" (TKIP)"); break;
    case 4: base += QStringLiteral(" (AES)"); break;
    case 8:
    case 9: base += QStringLiteral(" (GCMP)"); break;
    default: break;
    }
    return base;
}

// Turns the authentication number into the terms of a WLAN profile. The cipher matters only for 4,
// where 2 selects TKIP and anything else AES. Numbers without a case, such as 6, are handled like
// 7.
WlanService::Profile WifiScanner::buildProfile(const QString& ssid, const QString& password, int authentication,
                                               int cipher)
{
    WlanService::Profile profile;
    profile.name = ssid;
    profile.ssid = ssid.toUtf8();
    switch (authentication) {
    case 1:
        profile.authentication = QStringLiteral("open");
        profile.encryption = QStringLiteral("none");
        break;
    case 2:
        profile.authentication = QStringLiteral("shared");
        profile.encryption = QStringLiteral("WEP");
        profile.keyType = QStringLiteral("networkKey");
        break;
    case 4:
        profile.authentication = QStringLiteral("WPAPSK");
        profile.encryption = cipher == 2 ? QStringLiteral("TKIP") : QStringLiteral("AES");
        profile.keyType = QStringLiteral("passPhrase");
        break;
    case 9:
        profile.authentication = QStringLiteral("WPA3SAE");
        profile.encryption = QStringLiteral("AES");
        profile.keyType = QStringLiteral("passPhrase");
        break;
    default:
        profile.authentication = QStringLiteral("WPA2PSK");
        profile.encryption = QStringLiteral("AES");
        profile.keyType = QStringLiteral("passPhrase");
        break;
    }
    // Key type and key go together or not at all: an empty password clears the type, and
    // profileXml() then writes no sharedKey block. An open network has no key type, so a password
    // given for it is dropped.
    if (!profile.keyType.isEmpty() && !password.isEmpty())
        profile.keyMaterial = password;
    else
        profile.keyType.clear();
    return profile;
}

// Writes the profile as WLAN profile XML. The elements follow the order the schema expects, so new
// ones cannot simply be appended at the end.
QString WifiScanner::profileXml(const WlanService::Profile& profile)
{
    const QString name = escapeXml(profile.name);
    // The hex element carries the exact SSID bytes, for example 43616665 for Cafe, while the name
    // beside it is their decoded text. Each line fills its own placeholder before the join, so a
    // percent sign in an SSID is not substituted again.
    QStringList lines{
        QStringLiteral("<?xml version=\"1.0\"?>"),
        QStringLiteral("<WLANProfile xmlns=\"http://www.microsoft.com/networking/WLAN/profile/v1\">"),
        QStringLiteral("    <name>%1</name>").arg(name),
        QStringLiteral("    <SSIDConfig>"),
        QStringLiteral("        <SSID>"),
        QStringLiteral("            <hex>%1</hex>").arg(QString::fromLatin1(profile.ssid.toHex().toUpper())),
        QStringLiteral("            <name>%1</name>").arg(escapeXml(QString::fromUtf8(profile.ssid))),
        QStringLiteral("        </SSID>"),
        QStringLiteral("    </SSIDConfig>"),
        QStringLiteral("    <connectionType>ESS</connectionType>"),
        QStringLiteral("    <connectionMode>auto</connectionMode>"),
        QStringLiteral("    <MSM>"),
        QStringLiteral("        <security>"),
        QStringLiteral("            <authEncryption>"),
        QStringLiteral("                <authentication>%1</authentication>").arg(profile.authentication),
        QStringLiteral("                <encryption>%1</encryption>").arg(profile.encryption),
        QStringLiteral("                <useOneX>false</useOneX>"),
        QStringLiteral("            </authEncryption>"),
    };
    if (!profile.keyType.isEmpty()) {
        // With protected set to false the key is given as plain text, so the returned string
        // contains the password.
        lines << QStringLiteral("            <sharedKey>") << QStringLiteral("                <keyType>%1</keyType>").arg(profile.keyType)
              << QStringLiteral("                <protected>false</protected>")
              << QStringLiteral("                <keyMaterial>%1</keyMaterial>").arg(escapeXml(profile.keyMaterial))
              << QStringLiteral("            </sharedKey>");
    }
    lines << QStringLiteral("        </security>") << QStringLiteral("    </MSM>") << QStringLiteral("</WLANProfile>");
    return lines.join(QLatin1Char('\n'));
}
