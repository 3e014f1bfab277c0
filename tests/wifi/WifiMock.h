/*
 * Drives a mocked NetworkManager over D-Bus: some helpers set up devices and access points, others
 * read back what the mock has stored. The set-up helpers go through call(), which blocks on the
 * mock's control interface, while the connection readers use NetworkManager's own Settings
 * interface. Failures do not assert; they come back as an empty string, false, -1, an empty map or
 * a lower count, so the test has to check the result. startBus() comes first, then startMock(),
 * and only then the other calls.
 */
#pragma once

#include "support/DbusMockBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QMap>
#include <QString>
#include <QVariantMap>

// python-dbusmock's NetworkManager template with our Wi-Fi additions
// (tests/wifi/nm_wifi.py) on a private system bus. Start the bus before
// anything in the process touches the system bus; restart the mock per test.
class WifiMock : public tessara::test::DbusMockBus
{
public:
    using Settings = QMap<QString, QVariantMap>;

    // NetworkManager's access-point security flags.
    static constexpr uint kPairTkip = 0x4;
    static constexpr uint kPairCcmp = 0x8;
    // These bits are combined by OR with the pairwise cipher bits above: kPsk | kPairCcmp is 0x100
    // | 0x8 = 0x108, the default security of addAccessPoint.
    static constexpr uint kPsk = 0x100;
    static constexpr uint k8021x = 0x200;
    static constexpr uint kSae = 0x400;

    WifiMock() : DbusMockBus(QStringLiteral("org.freedesktop.NetworkManager"), QStringLiteral("NetworkManager")) {}

    QString startBus() { return DbusMockBus::startBus(QStringLiteral(TESSARA_BUS_CONFIG)); }
    QString startMock()
    {
        return DbusMockBus::startMock(QStringLiteral(TESSARA_DBUSMOCK_PYTHON), QStringLiteral(TESSARA_WIFI_MOCK));
    }

    // Returns the raw reply, which may be an error message, so callers look at its type before
    // they trust the arguments. The QVariant types in `arguments` decide the D-Bus signature that
    // is sent.
    QDBusMessage call(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service(), QStringLiteral("/org/freedesktop"),
                                                              QStringLiteral("org.freedesktop.DBus.Mock"), method);
        message.setArguments(arguments);
        // systemBus() is one shared connection for the whole process, opened on first use; this is
        // why the private bus has to be up before that.
        return QDBusConnection::systemBus().call(message, QDBus::Block, 5000);
    }

    // An error and a reply without arguments both give an empty string, since value(0) of an empty
    // list is an invalid QVariant.
    static QString text(const QDBusMessage& reply)
    {
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString() : QString();
    }

    // NetworkManager device states: 100 activated, 30 disconnected, 20 unavailable.
    QString addDevice(const QString& name, const QString& iface, uint state = 30)
    {
        return text(call(QStringLiteral("AddScanningWiFiDevice"), {name, iface, state}));
    }
    QString addEthernet(const QString& name, const QString& iface)
    {
        // The device starts as activated (100). The cast matters: a plain 100 would go out as a
        // signed integer.
        return text(call(QStringLiteral("AddEthernetDevice"), {name, iface, uint(100)}));
    }
    // `security` 0: an open network; else the flags for both WPA and RSN.
    QString addAccessPoint(const QString& device, const QString& name, const QString& ssid, const QString& bssid,
                           uint frequency = 2437, uchar strength = 70, uint security = kPsk | kPairCcmp)
    {
        // fromValue keeps `strength` a uchar, which D-Bus sends as a byte; put in the list
        // directly it would become an int and change the signature.
        return text(call(QStringLiteral("AddAccessPoint"), {device, name, ssid, bssid, uint(2), frequency, uint(54000),
                                                            QVariant::fromValue(strength), security}));
    }
    // Takes the two flag sets separately, unlike addAccessPoint: setSecurity(ap, 0, kPsk |
    // kPairCcmp) leaves WPA empty and sets RSN to 0x108.
    bool setSecurity(const QString& ap, uint wpa, uint rsn)
    {
        return call(QStringLiteral("SetAccessPointSecurity"), {ap, wpa, rsn}).type() == QDBusMessage::ReplyMessage;
    }
    bool setDeviceState(const QString& device, uint state)
    {
        return call(QStringLiteral("SetDeviceState"), {device, state}).type() == QDBusMessage::ReplyMessage;
    }
    int scanRequests(const QString& device)
    {
        const QDBusMessage reply = call(QStringLiteral("ScanRequests"), {device});
        // -1 keeps a failed call apart from a real count of 0.
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toInt() : -1;
    }

    // The stored connection named `id`; empty when there is none.
    Settings connection(const QString& id)
    {
        // Repeated registration has no further effect, so the method needs no set-up by the test.
        qDBusRegisterMetaType<Settings>();
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();
        const QDBusMessage list = QDBusConnection::systemBus().call(
            QDBusMessage::createMethodCall(service(), QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
                                           QStringLiteral("org.freedesktop.NetworkManager.Settings"),
                                           QStringLiteral("ListConnections")),
            QDBus::Block, 5000);
        QList<QDBusObjectPath> paths;
        // The array arrives as an undecoded QDBusArgument and is unpacked here. After a failed
        // call `paths` stays empty, the loop does not run and the result is an empty map.
        if (list.type() == QDBusMessage::ReplyMessage && !list.arguments().isEmpty())
            list.arguments().first().value<QDBusArgument>() >> paths;
        for (const QDBusObjectPath& path : paths) {
            const QDBusMessage reply = QDBusConnection::systemBus().call(
                QDBusMessage::createMethodCall(service(), path.path(),
                                               QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"),
                                               QStringLiteral("GetSettings")),
                QDBus::Block, 5000);
            // A connection that cannot be read, for example one removed since the listing, is
            // passed over and the search goes on.
            if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                continue;
            Settings settings;
            reply.arguments().first().value<QDBusArgument>() >> settings;
            if (settings.value(QStringLiteral("connection")).value(QStringLiteral("id")).toString() == id)
                return settings;
        }
        return {};
    }
    // Counts every match, so a test can detect duplicates that connection() hides by stopping at
    // the first one. A failed listing also gives 0.
    int connectionCount(const QString& id)
    {
        qDBusRegisterMetaType<Settings>();
        qDBusRegisterMetaType<QList<QDBusObjectPath>>();
        const QDBusMessage list = QDBusConnection::systemBus().call(
            QDBusMessage::createMethodCall(service(), QStringLiteral("/org/freedesktop/NetworkManager/Settings"),
                                           QStringLiteral("org.freedesktop.NetworkManager.Settings"),
                                           QStringLiteral("ListConnections")),
            QDBus::Block, 5000);
        QList<QDBusObjectPath> paths;
        if (list.type() == QDBusMessage::ReplyMessage && !list.arguments().isEmpty())
            list.arguments().first().value<QDBusArgument>() >> paths;
        int count = 0;
        for (const QDBusObjectPath& path : paths) {
            const QDBusMessage reply = QDBusConnection::systemBus().call(
                QDBusMessage::createMethodCall(service(), path.path(),
                                               QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"),
                                               QStringLiteral("GetSettings")),
                QDBus::Block, 5000);
            // Fresh for each path: after a failed reply it stays empty and its id reads as an
            // empty string, instead of the previous connection being counted twice.
            Settings settings;
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
                reply.arguments().first().value<QDBusArgument>() >> settings;
            if (settings.value(QStringLiteral("connection")).value(QStringLiteral("id")).toString() == id)
                ++count;
        }
        return count;
    }
};
