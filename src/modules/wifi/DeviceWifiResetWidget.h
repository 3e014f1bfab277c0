#pragma once

#include "app/CommonWidget.h"
#include "modules/wifi/WifiScanner.h"

#include <QDialog>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QSet>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class DeviceWifiItem;
class DeviceWifiMessage;
class QListWidget;
class QPushButton;
class QTimer;
class RestRequest;
class UdpBroadcastSocket;

// The data-sync wizard's "Step 2": lists the user's devices, those that
// announce themselves on the office network and those whose USB volume holds
// "FirmwareVersion.txt", and returns the chosen one to its own access point:
// over the network ("/ap/reset", then joining the device's network as the
// proof) or by copying "reset_ap" onto its volume. Ends with 0 (closed),
// 1 (Previous), 5 (succeeded, confirmed), 6 (failed, confirmed) or 7 (the
// reset file was copied).
class DeviceWifiResetWidget : public CommonWidget<QDialog>
{
    Q_OBJECT
public:
    static constexpr quint16 kAnnouncementPort = 6020;
    static constexpr quint16 kDevicePort = 6010;
    // A "FirmwareVersion.txt" longer than this is no device's.
    static constexpr qint64 kMaxFirmwareFileBytes = 64 * 1024;

    // The root folders of the PC's mounted, ready volumes. The page asks
    // for them, and reads their firmware files, on a worker thread.
    using VolumeSource = std::function<QStringList()>;
    static void setVolumeSource(VolumeSource source);
    static QStringList systemVolumes();
    // How long the page waits for the device's network after a positive
    // reply (90 s); tests shorten it.
    static void setResetTimeoutMs(int milliseconds);
    // The UDP port the page hears the announcements on (kAnnouncementPort);
    // tests that run beside other test runs on one machine take a free one,
    // since only one of several sockets sharing a port hears a datagram.
    static void setAnnouncementPort(quint16 port);

    explicit DeviceWifiResetWidget(QWidget* parent = nullptr);
    ~DeviceWifiResetWidget() override;

    QListWidget* deviceList() const { return m_list; }
    const QList<DeviceWifiItem*>& rows() const { return m_rows; }
    // The model code ("ORX100", "NMB100") of the device chosen with Next:
    // a volume's firmware model, else the one in the device's name; empty
    // when neither names one.
    QString selectedModel() const;
    QPushButton* nextButton() const { return m_next; }
    QPushButton* previousButton() const { return m_previous; }
    QPushButton* closeButton() const { return m_close; }
    DeviceWifiMessage* messageOverlay() const { return m_message; }
    UdpBroadcastSocket* listener() const { return m_listener; }

private:
    void loadSavedDevices();
    void onAnnouncement(const QByteArray& data, const QHostAddress& sender, quint16 senderPort);
    void onInterfacesChanged();
    void addToList(const QVariantMap& entry);
    void selectRow(DeviceWifiItem* row);
    void scanVolumes();
    void onNext();
    void startNetworkReset();
    void onWifiChecked(WifiScanner::Readiness readiness);
    void sendResetRequest();
    void onResetReply(const QJsonDocument& reply);
    void onResetFailed(int code, const QString& text);
    void resetFailed(const QString& reason);
    void connectToDevice();
    void onNetworkFound(const WifiScanner::WifiNetwork& network);
    void onScanCompleted();
    void onConnectionFailed(const QString& text);
    void onConnectionCompleted(const WifiScanner::WifiNetwork& network);
    void onResetTimeout();
    void startCableTransfer();
    void showResult(const QString& text);
    void showBusy(const QString& text);
    void showOverlay(const QString& text, bool busy);

    QMap<QString, QVariantMap> m_devices;
    QSet<QString> m_readVolumes;  // roots whose firmware file was looked at
    bool m_volumeScanRunning = false;
    QList<DeviceWifiItem*> m_rows;
    QVariantMap m_selected;
    QPointer<RestRequest> m_request;
    int m_resetTriesLeft = 0;
    int m_connectTriesLeft = 0;
    bool m_networkFound = false;
    bool m_succeeded = false;
    bool m_timedOut = false;
    std::shared_ptr<WifiScanner> m_scanner;
    QList<QMetaObject::Connection> m_scannerConnections;
    UdpBroadcastSocket* m_listener = nullptr;
    QTimer* m_resetTimer;
    QTimer* m_volumeTimer;
    DeviceWifiMessage* m_message;
    QWidget* m_panel;
    QListWidget* m_list;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_close = nullptr;
};
