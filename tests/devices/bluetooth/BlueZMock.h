#pragma once

#include "support/DbusMockBus.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QTest>
#include <QThread>
#include <QVariantMap>

// A private system bus (a dbus-daemon of our own) with python-dbusmock's
// BlueZ template and our light-module additions on it, for the Qt Bluetooth
// backend's tests. The bus must be started before anything in the process
// touches the system bus; the mock can be restarted for every test.
class BlueZMock : public tessara::test::DbusMockBus
{
public:
    BlueZMock() : DbusMockBus(QStringLiteral("org.bluez"), QStringLiteral("BlueZ")) {}

    // Starts the bus and points this process's system bus at it. Returns an
    // empty text on success, else what went wrong.
    QString startBus() { return DbusMockBus::startBus(QStringLiteral(TESSARA_BLUEZ_MOCK_DIR "/system-bus.conf")); }

    QString startMock()
    {
        return DbusMockBus::startMock(QStringLiteral(TESSARA_DBUSMOCK_PYTHON),
                                      QStringLiteral(TESSARA_BLUEZ_MOCK_DIR "/bluez_light.py"));
    }

    // A method of org.bluez.Mock on the root object; the reply, or an error
    // message when the call failed.
    QDBusMessage call(const QString& method, const QVariantList& arguments = {})
    {
        QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                                              QStringLiteral("org.bluez.Mock"), method);
        message.setArguments(arguments);
        return QDBusConnection::systemBus().call(message, QDBus::Block, 5000);
    }

    QVariant property(const QString& path, const QString& interface, const QString& name)
    {
        QDBusMessage message =
            QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), path,
                                           QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        message.setArguments({interface, name});
        const QDBusMessage reply = QDBusConnection::systemBus().call(message, QDBus::Block, 5000);
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return {};
        return reply.arguments().first().value<QDBusVariant>().variant();
    }
};
