#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QTest>

#include <csignal>
#include <sys/prctl.h>

namespace tessara::test {

// A private system bus (a dbus-daemon of our own) with one python-dbusmock
// template on it, for tests of code that talks to a system service. The bus
// must be started before anything in the process touches the system bus;
// the mock can be restarted for every test. Child processes find the bus
// through DBUS_SYSTEM_BUS_ADDRESS, which startBus sets. Both processes end
// with the test process, also when it crashes.
class DbusMockBus
{
public:
    // `service` is the bus name the template takes; `what` names the mock in
    // failure texts.
    DbusMockBus(QString service, QString what) : m_service(std::move(service)), m_what(std::move(what)) {}

    ~DbusMockBus()
    {
        stopMock();
        if (m_bus.state() != QProcess::NotRunning) {
            m_bus.kill();
            m_bus.waitForFinished(3000);
        }
    }

    // Empty on success, else what went wrong.
    QString startBus(const QString& configFile)
    {
        endWithParent(m_bus);
        m_bus.setProgram(QStringLiteral("dbus-daemon"));
        m_bus.setArguments({QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                            QStringLiteral("--config-file=") + configFile});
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
        m_address = address;
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
        if (!QDBusConnection::systemBus().isConnected())
            return QStringLiteral("cannot connect to the private system bus at ") + QString::fromLatin1(address);
        return {};
    }

    QByteArray busAddress() const { return m_address; }

    // Starts `python -m dbusmock --system -t <template>` and waits until the
    // template took its name. Empty on success, else what went wrong.
    QString startMock(const QString& python, const QString& templateFile)
    {
        stopMock();
        endWithParent(m_mock);
        m_mock.setProgram(python);
        m_mock.setArguments({QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                             QStringLiteral("-t"), templateFile});
        m_mock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_mock.start();
        if (!m_mock.waitForStarted(5000))
            return QStringLiteral("python3 -m dbusmock could not be started: ") + m_mock.errorString();
        QDeadlineTimer deadline(10000);
        while (!QDBusConnection::systemBus().interface()->isServiceRegistered(m_service)) {
            if (m_mock.state() == QProcess::NotRunning)
                return QStringLiteral("the %1 mock exited at start (is python3-dbusmock installed?)").arg(m_what);
            if (deadline.hasExpired())
                return QStringLiteral("the %1 mock did not take the name %2").arg(m_what, m_service);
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
        while (QDBusConnection::systemBus().interface()->isServiceRegistered(m_service) && !deadline.hasExpired())
            QTest::qWait(10);
    }

    QString service() const { return m_service; }

private:
    static void endWithParent(QProcess& process)
    {
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    }

    QString m_service;
    QString m_what;
    QProcess m_bus;
    QProcess m_mock;
    QByteArray m_address;
};

}  // namespace tessara::test
