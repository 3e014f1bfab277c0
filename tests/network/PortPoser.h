#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <grp.h>
#include <unistd.h>

namespace tessara::test {

// A program of another account (a throw-away user id with no home) that
// holds a port on a loopback address and answers whatever it is asked as a
// healthy server would: the fixture in its "poser" mode. Only root can
// start it, as the suite runs.
class PortPoser
{
public:
    static constexpr unsigned int kAccount = 4242;

    PortPoser(quint16 port, const QString& host = QStringLiteral("127.0.0.1"), unsigned int account = kAccount)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TESSARA_FIXTURE_MODE"), QStringLiteral("poser"));
        environment.insert(QStringLiteral("TESSARA_FIXTURE_HOST"), host);
        environment.insert(QStringLiteral("TESSARA_FIXTURE_PORT"), QString::number(port));
        m_process.setProcessEnvironment(environment);
        m_process.setProgram(QStringLiteral(LOCAL_SERVER_FIXTURE));
        m_process.setWorkingDirectory(QStringLiteral("/"));
        m_process.setChildProcessModifier([account] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(account) != 0 || ::setuid(account) != 0)
                ::_exit(126);
        });
    }
    ~PortPoser()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    PortPoser(const PortPoser&) = delete;
    PortPoser& operator=(const PortPoser&) = delete;

    // True once it listens.
    bool start()
    {
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return false;
        const QDeadlineTimer deadline(5000);
        while (!m_output.contains("listening\n") && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(100);
            m_output += m_process.readAllStandardOutput();
        }
        return m_output.contains("listening\n");
    }

    // The first lines of the requests it was sent.
    QStringList requests()
    {
        m_process.waitForReadyRead(50);
        m_output += m_process.readAllStandardOutput();
        QStringList lines;
        for (const QByteArray& line : m_output.split('\n')) {
            if (line.startsWith("request "))
                lines << QString::fromUtf8(line.mid(8));
        }
        return lines;
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

}  // namespace tessara::test
