// CameraSim: a stand-in for the NMB camera on this machine. Serves the live
// stream over RTSP, stills on the snapshot port and the CGI pages on the web
// port, and takes orders from tests over a local control socket.
#include "CameraSimulator.h"

#include <QCommandLineParser>
#include <QDir>
#include <QGuiApplication>
#include <QJsonDocument>

#include <gst/gst.h>

#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// SIGTERM and SIGINT end the event loop, so the control socket's file is
// removed and the stream closed as on a normal exit.
int quitPipe[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions. write is one, QCoreApplication::quit
// is not, so the handler just makes the other end of the pair readable and the event loop does the
// rest.
void onQuitSignal(int)
{
    const char byte = 1;
    // The result is dropped on purpose: a signal handler has no useful way to react to a failed
    // write.
    [[maybe_unused]] const auto written = ::write(quitPipe[1], &byte, 1);
}

}  // namespace

// Exits with 2 for a bad port or address, with 1 when the simulator cannot start, and otherwise
// with the event loop's result.
int main(int argc, char** argv)
{
    // The still is painted with fonts; no display is needed for that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Takes GStreamer's own options out of argv, so that the parser below does not reject them as
    // unknown.
    gst_init(&argc, &argv);
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("CameraSim"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Camera simulator: RTSP stream, snapshot and CGI pages."));
    parser.addHelpOption();
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Address to bind (127.0.0.1)."),
                                  QStringLiteral("address"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption rtspPort(QStringLiteral("rtsp-port"), QStringLiteral("RTSP port, 0 picks one (554)."),
                                      QStringLiteral("port"), QStringLiteral("554"));
    const QCommandLineOption snapPort(QStringLiteral("snap-port"), QStringLiteral("Snapshot port, 0 picks one (6010)."),
                                      QStringLiteral("port"), QStringLiteral("6010"));
    const QCommandLineOption cgiPort(QStringLiteral("cgi-port"), QStringLiteral("CGI port, 0 picks one (80)."),
                                     QStringLiteral("port"), QStringLiteral("80"));
    const QCommandLineOption suffix(QStringLiteral("rtsp-suffix"),
                                    QStringLiteral("A second stream path beside \"/\", such as \"live\"."),
                                    QStringLiteral("path"));
    // applicationDirPath needs the application object, so this default can be built only after app
    // exists.
    const QCommandLineOption clip(QStringLiteral("clip"), QStringLiteral("H.264 byte stream to loop."),
                                  QStringLiteral("file"),
                                  QCoreApplication::applicationDirPath() + QStringLiteral("/camera_sim/clip_640x360.h264"));
    const QCommandLineOption control(QStringLiteral("control"), QStringLiteral("Name of the local control socket."),
                                     QStringLiteral("name"));
    const QCommandLineOption reboot(QStringLiteral("reboot-ms"),
                                    QStringLiteral("Silence after a firmware upload, in ms (5000)."),
                                    QStringLiteral("ms"), QStringLiteral("5000"));
    const QCommandLineOption handoverLog(
        QStringLiteral("handover-log"),
        QStringLiteral("Write \"stream sequence picture us\" per picture handed to the RTSP server (monotonic clock)."),
        QStringLiteral("file"));
    parser.addOptions({host, rtspPort, snapPort, cgiPort, suffix, clip, control, reboot, handoverLog});
    // Ends the program itself on --help or an unknown option.
    parser.process(app);

    // Reads a port option or ends the program. "0" passes, "abc" and "-1" fail to parse, and
    // "70000" parses but is above 65535, which quint16 would otherwise cut to 4464.
    auto port = [&](const QCommandLineOption& option) {
        bool ok = false;
        const uint value = parser.value(option).toUInt(&ok);
        if (!ok || value > 65535) {
            std::fprintf(stderr, "CameraSim: bad port \"%s\"\n", qPrintable(parser.value(option)));
            std::exit(2);
        }
        return quint16(value);
    };
    CameraSimulator::Options options;
    // Takes literal addresses only and looks up no names, so "localhost" is refused as a bad
    // address.
    options.host = QHostAddress(parser.value(host));
    if (options.host.isNull()) {
        std::fprintf(stderr, "CameraSim: bad address \"%s\"\n", qPrintable(parser.value(host)));
        return 2;
    }
    options.rtspPort = port(rtspPort);
    options.snapPort = port(snapPort);
    options.cgiPort = port(cgiPort);
    options.rtspSuffix = parser.value(suffix);
    // "/live" and "//live" both become "live", and "/" becomes empty, the same as leaving the
    // option out.
    while (options.rtspSuffix.startsWith(QLatin1Char('/')))
        options.rtspSuffix.remove(0, 1);
    options.clipPath = parser.value(clip);
    options.controlName = parser.value(control);
    options.rebootMs = parser.value(reboot).toInt();
    options.handoverLog = parser.value(handoverLog);

    // The pair must exist before the handlers are installed, as they write to it. If it cannot be
    // made, both signals keep their default action and end the process at once.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, quitPipe) == 0) {
        auto* notifier = new QSocketNotifier(quitPipe[0], QSocketNotifier::Read, &app);
        // A signal that arrives before exec is not lost: its byte waits in the socket and the
        // notifier fires once the loop runs.
        QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
        std::signal(SIGTERM, onQuitSignal);
        std::signal(SIGINT, onQuitSignal);
    }

    // Declared after app, so it is destroyed first, while the application object still exists.
    CameraSimulator simulator(options);
    QString error;
    if (!simulator.start(&error)) {
        std::fprintf(stderr, "CameraSim: %s\n", qPrintable(error));
        return 1;
    }
    // One line that says the camera is ready and where it listens.
    std::printf("%s\n", QJsonDocument(simulator.readyInfo()).toJson(QJsonDocument::Compact).constData());
    // Output to a pipe is held in a buffer, and exec blocks from here on: without the flush a
    // program waiting for this line might not see it until exit.
    std::fflush(stdout);
    return app.exec();
}
