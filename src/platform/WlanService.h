#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

// The PC's wireless LAN service as the WLAN scanner uses it: interfaces,
// scan requests, the networks and access points seen, the current
// association, stored connection profiles and connecting with one. Codes and
// numbers follow the classic WLAN client interface (0 success, 8 "not
// ready"; interface states 1 connected, 4 disconnected; authentication and
// cipher numbers as the scanner's security names list them), so the scanner
// stays the same whatever service is behind it. Every call blocks and may be
// made from any thread.
class WlanService
{
public:
    enum : int {
        Success = 0,
        ErrorNotReady = 8,
        ErrorNotFound = 1168,
        ErrorServiceUnavailable = 1062,
        ErrorFailed = 1,
    };

    enum InterfaceState : int {
        NotReady = 0,
        Connected = 1,
        AdHocFormed = 2,
        Disconnecting = 3,
        Disconnected = 4,
        Associating = 5,
        Discovering = 6,
        Authenticating = 7,
    };

    // Notification codes of the auto-configuration module.
    enum Notification : int { ScanComplete = 7, ScanFailed = 8 };

    struct Interface
    {
        QString id;  // the service's handle of the interface
        int index = 0;
        int state = NotReady;
    };

    struct AvailableNetwork
    {
        QByteArray ssid;
        int signalQuality = 0;  // 0..100
        bool securityEnabled = false;
        int defaultAuthentication = 1;
        int defaultCipher = 0;
    };

    struct BssEntry
    {
        QString bssid;  // "AA:BB:CC:DD:EE:FF"
        qint64 frequencyKhz = 0;
    };

    struct Association
    {
        int state = NotReady;
        QByteArray ssid;
        QString bssid;
        int signalQuality = 0;
    };

    // A stored connection for one network, named `name`, usable by every
    // user of the PC. `keyType` empty: no key is stored.
    struct Profile
    {
        QString name;
        QByteArray ssid;
        QString authentication;  // "open", "shared", "WPAPSK", "WPA2PSK", "WPA3SAE"
        QString encryption;      // "none", "WEP", "TKIP", "AES"
        QString keyType;         // "", "networkKey", "passPhrase"
        QString keyMaterial;
    };

    using NotificationCallback = std::function<void(int code)>;

    virtual ~WlanService() = default;

    // Opens the client; 0 on success.
    virtual int open() = 0;
    virtual void close() = 0;
    // The callback runs on a thread of the service's own.
    virtual int registerNotification(NotificationCallback callback) = 0;

    virtual int enumInterfaces(QList<Interface>* interfaces) = 0;
    virtual int scan(const QString& interfaceId) = 0;
    virtual int availableNetworks(const QString& interfaceId, QList<AvailableNetwork>* networks) = 0;
    virtual int bssList(const QString& interfaceId, const QByteArray& ssid, QList<BssEntry>* entries) = 0;
    virtual int queryAssociation(const QString& interfaceId, Association* association) = 0;
    // Stores the profile, replacing one of the same name; `reason` gets the
    // service's reason code of a refusal.
    virtual int setProfile(const QString& interfaceId, const Profile& profile, int* reason) = 0;
    virtual int connectProfile(const QString& interfaceId, const QString& profileName) = 0;
};

// The PC's own service: NetworkManager on the system bus.
std::shared_ptr<WlanService> createSystemWlanService();

}  // namespace platform
