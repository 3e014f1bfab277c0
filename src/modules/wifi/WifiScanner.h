#pragma once

#include "platform/WlanService.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

// Lists the wireless networks the PC's WLAN interfaces can see and joins the
// PC to one of them. Every operation returns at once: each scan and each
// join runs on a thread of its own (with its fixed waits), and the outcome
// arrives as signals, from those threads. Always create a scanner through
// create(): every worker holds a share of it, so it lives until its last
// worker has finished, also when the page that made it is gone.
class WifiScanner : public QObject, public std::enable_shared_from_this<WifiScanner>
{
    Q_OBJECT
public:
    struct WifiNetwork
    {
        QString ssid;
        QString bssid;
        int signalQuality = 0;
        bool secured = false;
        QString security;
        int frequency = 0;  // MHz
        int channel = 0;
        bool connected = false;
    };

    // The fixed waits; tests may shorten them.
    struct Timing
    {
        int scanWaitMs = 3000;
        int retryWaitMs = 1000;
        int connectWaitMs = 3000;
        int closeWaitMs = 100;
    };

    // Whether this PC can scan for and join a wireless network now.
    enum class Readiness {
        Ready,
        NoService,       // the WLAN service does not answer (NetworkManager not running)
        NoInterface,     // the service knows no wireless interface
        InterfaceOff,    // every wireless interface is switched off or not managed
    };

    static std::shared_ptr<WifiScanner> create(std::shared_ptr<platform::WlanService> service = {});
    ~WifiScanner() override;

    void setTiming(const Timing& timing) { m_timing = timing; }

    // Asks the WLAN service for a usable wireless interface. Blocks (a
    // service that does not answer holds it up to its call time-out); may
    // be called from any thread.
    Readiness readiness();

    void startScan();
    bool connectToNetwork(const QString& ssid, const QString& password);
    // The current connection of the first wireless interface; any thread.
    WifiNetwork currentConnection();

    static int channelFromFrequency(int frequencyMhz);
    static QString securityName(int authentication, int cipher);
    // The stored profile for joining `ssid` with the given security numbers.
    static platform::WlanService::Profile buildProfile(const QString& ssid, const QString& password,
                                                       int authentication, int cipher);
    // The profile as the classic WLAN profile text (version 1 schema).
    static QString profileXml(const platform::WlanService::Profile& profile);

signals:
    void scanStarted();
    void scanCompleted(const QList<WifiScanner::WifiNetwork>& networks);
    void networkFound(const WifiScanner::WifiNetwork& network);
    void errorOccurred(const QString& message);
    void connectionStarted(const QString& ssid);
    void connectionCompleted(const WifiScanner::WifiNetwork& network);
    void connectionFailed(const QString& message);
    void disconnected();

private:
    explicit WifiScanner(std::shared_ptr<platform::WlanService> service);

    bool initialize();
    void closeHandle();
    void scanWorker();
    void connectWorker(const QString& ssid, const QString& password);
    void collectNetworks();
    void onNotification(int code);

    struct Private;
    std::unique_ptr<Private> d;
    Timing m_timing;
    std::atomic_bool m_scanning{false};
    std::atomic_bool m_active{true};
    std::atomic_bool m_resultsCollected{false};
};

Q_DECLARE_METATYPE(WifiScanner::WifiNetwork)
