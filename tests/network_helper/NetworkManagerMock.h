#pragma once

#include "support/DbusMockBus.h"

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariantMap>

// A private system bus (a dbus-daemon of our own) with python-dbusmock's
// NetworkManager template and our IPv4 profile additions on it. The bus must
// be started before anything in the process touches the system bus; the
// mock can be restarted for every test. Child processes (the helper) find
// the bus through DBUS_SYSTEM_BUS_ADDRESS, which startBus sets.
class NetworkManagerMock : public tessara::test::DbusMockBus
{
public:
    struct Adapter
    {
        QString name;  // object name of the device and its profile
        QString iface;
        QString product;
        QString uuid;
        QString connectionId;
        QString method = QStringLiteral("manual");
        QStringList addresses;  // "a.b.c.d/prefix"
        QString gateway;
        QStringList dns;
        uint state = 100;
        bool isDefault = false;
    };

    NetworkManagerMock() : DbusMockBus(kService, QStringLiteral("NetworkManager")) {}

    QString startBus() { return DbusMockBus::startBus(QStringLiteral(TESSARA_NM_MOCK_DIR "/system-bus.conf")); }

    QString startMock()
    {
        return DbusMockBus::startMock(QStringLiteral(TESSARA_DBUSMOCK_PYTHON),
                                      QStringLiteral(TESSARA_NM_MOCK_DIR "/nm_ipconfig.py"));
    }

    // A method of the mock interface on the template's main object; the reply, or
    // an error message when the call failed.
    QDBusMessage call(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop"),
                                                              QStringLiteral("org.freedesktop.DBus.Mock"), method);
        message.setArguments(arguments);
        return QDBusConnection::systemBus().call(message, QDBus::Block, 5000);
    }

    // Empty on success, else the error.
    QString addAdapter(const Adapter& a)
    {
        const QDBusMessage reply = call(QStringLiteral("AddIpAdapter"),
                                        {a.name, a.iface, a.product, a.uuid, a.connectionId, a.method, a.addresses,
                                         a.gateway, a.dns, a.state, a.isDefault});
        return reply.type() == QDBusMessage::ReplyMessage ? QString()
                                                          : reply.errorName() + QLatin1String(": ") + reply.errorMessage();
    }

    // A further wired device on which the profile of adapter `source` is
    // available too (the profile is then tied to no interface); with state
    // 100 the profile is active on it. Empty on success, else the error.
    QString addProfileDevice(const QString& name, const QString& iface, const QString& product,
                             const QString& source, uint state)
    {
        const QDBusMessage reply = call(QStringLiteral("AddProfileDevice"), {name, iface, product, source, state});
        return reply.type() == QDBusMessage::ReplyMessage ? QString()
                                                          : reply.errorName() + QLatin1String(": ") + reply.errorMessage();
    }

    QString setRefusal(const QString& name, const QString& what)
    {
        const QDBusMessage reply = call(QStringLiteral("SetRefusal"), {name, what});
        return reply.type() == QDBusMessage::ReplyMessage ? QString() : reply.errorMessage();
    }

    QString setReapplyState(const QString& name, uint state)
    {
        const QDBusMessage reply = call(QStringLiteral("SetReapplyState"), {name, state});
        return reply.type() == QDBusMessage::ReplyMessage ? QString() : reply.errorMessage();
    }

    int updateCount(const QString& name)
    {
        const QDBusMessage reply = call(QStringLiteral("UpdateCount"), {name});
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toInt() : -1;
    }

    // The "ipv4" settings of a profile as stored: method, addresses
    // ("a.b.c.d/prefix"), gateway.
    struct Ipv4Profile
    {
        bool ok = false;
        QString method;
        QStringList addresses;
        QString gateway;
        QList<uint> dns;
    };
    Ipv4Profile profile(const QString& name)
    {
        using Settings = QMap<QString, QVariantMap>;
        qDBusRegisterMetaType<Settings>();
        qDBusRegisterMetaType<QList<QVariantMap>>();
        qDBusRegisterMetaType<QList<uint>>();
        const QDBusMessage reply = QDBusConnection::systemBus().call(
            QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/NetworkManager/Settings/") + name,
                                           QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection"),
                                           QStringLiteral("GetSettings")),
            QDBus::Block, 5000);
        Ipv4Profile out;
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return out;
        Settings settings;
        reply.arguments().first().value<QDBusArgument>() >> settings;
        const QVariantMap ipv4 = settings.value(QStringLiteral("ipv4"));
        out.ok = true;
        out.method = ipv4.value(QStringLiteral("method")).toString();
        out.gateway = ipv4.value(QStringLiteral("gateway")).toString();
        const QVariant data = ipv4.value(QStringLiteral("address-data"));
        if (data.canConvert<QDBusArgument>()) {
            QList<QVariantMap> entries;
            data.value<QDBusArgument>() >> entries;
            for (const QVariantMap& e : entries)
                out.addresses << e.value(QStringLiteral("address")).toString() + QLatin1Char('/')
                                     + QString::number(e.value(QStringLiteral("prefix")).toUInt());
        }
        const QVariant dns = ipv4.value(QStringLiteral("dns"));
        if (dns.canConvert<QDBusArgument>())
            dns.value<QDBusArgument>() >> out.dns;
        return out;
    }

private:
    inline static const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
};
