#pragma once

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <cstring>
#include <csignal>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tessara::test {

// A daemon the test starts ends with the test process, even when that one
// crashes.
inline void endWithParent(QProcess& process)
{
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
}

// A private PulseAudio daemon for one test process: its own runtime
// folder and socket, no configuration read, a null sink "speaker" as the
// default output. Microphones are pipe sources the test feeds. Must start
// before the process first touches Qt Multimedia, which reads PULSE_SERVER
// once.
class PulseAudioFixture
{
public:
    ~PulseAudioFixture() { stop(); }

    bool start()
    {
        if (!m_dir.isValid())
            return false;
        // A fed pipe whose source was unloaded has no reader any more.
        std::signal(SIGPIPE, SIG_IGN);
        const QString runtime = m_dir.filePath(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        ::chmod(QFile::encodeName(runtime).constData(), 0700);
        m_socket = m_dir.filePath(QStringLiteral("native"));
        const QString script = m_dir.filePath(QStringLiteral("daemon.pa"));
        QFile file(script);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write(QStringLiteral("load-module module-native-protocol-unix socket=%1 auth-anonymous=1\n"
                                  "load-module module-null-sink sink_name=speaker rate=48000\n"
                                  "set-default-sink speaker\n")
                       .arg(m_socket)
                       .toUtf8());
        file.close();
        qputenv("PULSE_SERVER", QByteArray("unix:") + QFile::encodeName(m_socket));
        qputenv("PULSE_RUNTIME_PATH", QFile::encodeName(runtime));
        qputenv("PULSE_STATE_PATH", QFile::encodeName(runtime));
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        endWithParent(m_daemon);
        m_daemon.start(QStringLiteral("pulseaudio"),
                       {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
                        QStringLiteral("--log-target=stderr"), QStringLiteral("-F"), script});
        if (!m_daemon.waitForStarted(5000))
            return false;
        return QTest::qWaitFor([this] { return pactl({QStringLiteral("info")}).exitCode == 0; }, 10000);
    }

    void stop()
    {
        stopFeeding();
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.terminate();
            if (!m_daemon.waitForFinished(3000))
                m_daemon.kill();
            m_daemon.waitForFinished(3000);
        }
    }

    struct Result
    {
        int exitCode = -1;
        QString output;
    };

    Result pactl(const QStringList& args) const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral("pactl"), args);
        Result result;
        if (!process.waitForFinished(10000))
            return result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.output = QString::fromUtf8(process.readAll()).trimmed();
        return result;
    }

    // Loads a pipe source of 32-bit float mono at 48000 Hz; returns the
    // module index or -1.
    int loadPipeSource(const QString& name)
    {
        const QString fifo = m_dir.filePath(name + QStringLiteral(".fifo"));
        const Result result = pactl({QStringLiteral("load-module"), QStringLiteral("module-pipe-source"),
                                     QStringLiteral("source_name=") + name, QStringLiteral("file=") + fifo,
                                     QStringLiteral("format=float32le"), QStringLiteral("rate=48000"),
                                     QStringLiteral("channels=1")});
        bool ok = false;
        const int index = result.output.toInt(&ok);
        if (result.exitCode != 0 || !ok)
            return -1;
        m_fifos[name] = fifo;
        return index;
    }

    // True when the sound server itself lists the source by that name.
    bool listsSource(const QString& name) const
    {
        const Result result = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")});
        if (result.exitCode != 0)
            return false;
        for (const QString& line : result.output.split(QLatin1Char('\n'))) {
            if (line.section(QLatin1Char('\t'), 1, 1) == name)
                return true;
        }
        return false;
    }

    bool unloadModule(int index) const
    {
        return pactl({QStringLiteral("unload-module"), QString::number(index)}).exitCode == 0;
    }

    bool setDefaultSource(const QString& name) const
    {
        return pactl({QStringLiteral("set-default-source"), name}).exitCode == 0;
    }

    // Feeds the pipe source in real time, 10 ms at a time, with samples
    // that climb by one step per frame: value(n) = (n % 4800) / 4800. Each
    // source keeps its feeder until stopFeeding. With burstMs, that much
    // audio goes in at once first, as a sound server hands a new stream
    // what its source had buffered. With blockMs, the audio goes in that
    // much at a time, each block once its time has passed, as a source
    // with a long latency hands it over; totalMs (when not negative) ends
    // the feeding after that much audio, the pipe staying open.
    bool startFeeding(const QString& name, int burstMs = 0, int blockMs = 10, int totalMs = -1)
    {
        if (m_feeders.count(name))
            return true;
        const QString fifo = m_fifos.value(name);
        const int fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        // A small pipe: while nobody records, the fed audio does not pile
        // up into a burst for the next stream.
        ::fcntl(fd, F_SETPIPE_SZ, 4096 + std::max(burstMs, blockMs) * 192);
        auto feeder = std::make_unique<Feeder>();
        Feeder* f = feeder.get();
        f->thread = std::thread([f, fd, burstMs, blockMs, totalMs] {
            qint64 frame = 0;
            auto next = std::chrono::steady_clock::now();
            int burstBlocks = burstMs / 10;
            const int perBlock = std::max(1, blockMs / 10);
            int fedMs = 0;
            while (f->running) {
                if (perBlock > 1) {
                    next += std::chrono::milliseconds(10 * perBlock);
                    std::this_thread::sleep_until(next);
                }
                for (int i = 0; i < perBlock && f->running; ++i) {
                    float block[480];
                    for (float& v : block)
                        v = float(frame++ % 4800) / 4800.0f;
                    const char* p = reinterpret_cast<const char*>(block);
                    size_t left = sizeof block;
                    while (left > 0 && f->running) {
                        const ssize_t n = ::write(fd, p, left);
                        if (n > 0) {
                            p += n;
                            left -= size_t(n);
                        } else {
                            std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        }
                    }
                }
                fedMs += 10 * perBlock;
                while (totalMs >= 0 && fedMs >= totalMs && f->running)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                if (burstBlocks > 0) {
                    --burstBlocks;
                    continue;
                }
                if (perBlock > 1)
                    continue;
                // Real time from here on; time lost on a full pipe is not
                // made up with a burst.
                next = std::max(next + std::chrono::milliseconds(10),
                                std::chrono::steady_clock::now() - std::chrono::milliseconds(20));
                std::this_thread::sleep_until(next);
            }
            ::close(fd);
        });
        m_feeders[name] = std::move(feeder);
        return true;
    }

    void stopFeeding()
    {
        for (auto& [name, feeder] : m_feeders) {
            feeder->running = false;
            feeder->thread.join();
        }
        m_feeders.clear();
    }

    QString daemonLog() { return QString::fromUtf8(m_daemon.readAll()); }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_daemon;
    QHash<QString, QString> m_fifos;
    struct Feeder
    {
        std::atomic_bool running{true};
        std::thread thread;
    };
    std::map<QString, std::unique_ptr<Feeder>> m_feeders;
};

// A private bus used as the system bus, with python3-dbusmock's logind on
// it. Must start before the process first asks for the system bus.
class LogindMockFixture
{
public:
    ~LogindMockFixture()
    {
        for (QProcess* p : {&m_mock, &m_bus}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000))
                    p->kill();
                p->waitForFinished(3000);
            }
        }
    }

    bool start()
    {
        if (!m_dir.isValid())
            return false;
        const QString address = QStringLiteral("unix:path=") + m_dir.filePath(QStringLiteral("system_bus"));
        endWithParent(m_bus);
        endWithParent(m_mock);
        m_bus.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                    QStringLiteral("--nopidfile"), QStringLiteral("--address=") + address});
        if (!m_bus.waitForStarted(5000))
            return false;
        if (!QTest::qWaitFor([this] { return QFile::exists(m_dir.filePath(QStringLiteral("system_bus"))); }, 5000))
            return false;
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
        m_mock.setProcessChannelMode(QProcess::MergedChannels);
        // Debian's interpreter: the module lives in its dist-packages.
        m_mock.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-m"), QStringLiteral("dbusmock"),
                                                          QStringLiteral("--system"), QStringLiteral("--template"),
                                                          QStringLiteral("logind")});
        return m_mock.waitForStarted(5000);
    }

    QString mockLog() { return QString::fromUtf8(m_mock.readAll()); }

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_mock;
};

}  // namespace tessara::test
