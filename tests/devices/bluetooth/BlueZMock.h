#pragma once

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
class BlueZMock
{
public:
    ~BlueZMock()
    {
        stopMock();
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.kill();
            m_bus.waitForFinished(3000);
        }
    }

    // Starts the bus and points this process's system bus at it. Returns an
    // empty text on success, else what went wrong.
    QString startBus()
    {
        m_bus.setProgram(QStringLiteral("dbus-daemon"));
        m_bus.setArguments({QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                            QStringLiteral("--config-file=" TESSARA_BLUEZ_MOCK_DIR "/system-bus.conf")});
        m_bus.start();
        if (!m_bus.waitForStarted(5000))
            return QStringLiteral("dbus-daemon could not be started: ") + m_bus.errorString();
        QByteArray address;
        QDeadlineTimer deadline(5000);
        while (!address.contains('\n') && !deadline.hasExpired()) {
            m_bus.waitForReadyRead(100);
            address += m_bus.readAllStandardOutput();
        }
        address = address.trimmed();
        if (address.isEmpty())
            return QStringLiteral("dbus-daemon printed no address");
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
        if (!QDBusConnection::systemBus().isConnected())
            return QStringLiteral("cannot connect to the private system bus at ") + QString::fromLatin1(address);
        return {};
    }

    QString startMock()
    {
        stopMock();
        m_mock.setProgram(QStringLiteral(TESSARA_DBUSMOCK_PYTHON));
        m_mock.setArguments({QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                             QStringLiteral("-t"), QStringLiteral(TESSARA_BLUEZ_MOCK_DIR "/bluez_light.py")});
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.start();
        if (!m_mock.waitForStarted(5000))
            return QStringLiteral("python3 -m dbusmock could not be started: ") + m_mock.errorString();
        QDeadlineTimer deadline(10000);
        while (!QDBusConnection::systemBus().interface()->isServiceRegistered(QStringLiteral("org.bluez"))) {
            if (m_mock.state() == QProcess::NotRunning)
                return QStringLiteral("the BlueZ mock exited at start (is python3-dbusmock installed?)");
            if (deadline.hasExpired())
                return QStringLiteral("the BlueZ mock did not take the name org.bluez");
            QTest::qWait(20);
        }
        return {};
    }

    void stopMock()
    {
        if (m_mock.state() == QProcess::NotRunning)
            return;
        m_mock.terminate();
        if (!m_mock.waitForFinished(3000)) {
            m_mock.kill();
            m_mock.waitForFinished(3000);
        }
        QDeadlineTimer deadline(3000);
        while (QDBusConnection::systemBus().interface()->isServiceRegistered(QStringLiteral("org.bluez"))
               && !deadline.hasExpired())
            QTest::qWait(10);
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

private:
    QProcess m_bus;
    QProcess m_mock;
};
