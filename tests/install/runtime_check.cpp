// Opens what the shipped features open at run time, with only the Qt
// plugins of a given folder: stills through Qt's image readers, videos and
// sounds through Qt's media player (whose GStreamer elements come from
// GStreamer's own plugin path), Qt's SQLite driver ("qt:sqlite"), its TLS
// backend ("qt:tls"), the platform plugin of a desktop session ("qt:xcb")
// and the printing of the reports ("qt:cups"; these two read, not loaded:
// no display or printer here). One line per check, "ok"
// or "FAIL" with the reason; the exit code is the number of failed checks.
//
//   runtime_check --make-stills FOLDER TYPE ...   writes one small still of
//                                                 each type, with Qt's
//                                                 default plugins
//   runtime_check PLUGINS KIND:VALUE ...          KIND: still, video or
//                                                 sound (VALUE a file), qt
#include <QAudioOutput>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QMediaPlayer>
#include <QPluginLoader>
#include <QSqlDatabase>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <cstdio>

namespace {

int g_failed = 0;

void report(bool ok, const QString& what, const QString& why = QString())
{
    if (!ok)
        ++g_failed;
    std::printf("%s %s%s\n", ok ? "ok" : "FAIL", qPrintable(what),
                ok || why.isEmpty() ? "" : qPrintable(": " + why));
    std::fflush(stdout);
}

void checkStill(const QString& file)
{
    QImageReader reader(file);
    const QImage image = reader.read();
    report(!image.isNull(), QStringLiteral("still %1").arg(QFileInfo(file).fileName()), reader.errorString());
}

// Plays the file to its end through an audio output (as the players of the
// program do); a video must show frames on the way.
void checkPlayback(const QString& file, bool video)
{
    QMediaPlayer player;
    QAudioOutput output;
    QVideoSink sink;
    player.setAudioOutput(&output);
    int frames = 0;
    if (video) {
        player.setVideoSink(&sink);
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, [&](const QVideoFrame& frame) {
            if (frame.isValid())
                ++frames;
        });
    }
    QString failure;
    bool ended = false;
    QEventLoop loop;
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, [&](QMediaPlayer::Error, const QString& text) {
        failure = text;
        loop.quit();
    });
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) {
            ended = true;
            loop.quit();
        } else if (status == QMediaPlayer::InvalidMedia) {
            failure = QStringLiteral("invalid media");
            loop.quit();
        }
    });
    QTimer::singleShot(60000, &loop, [&] {
        failure = QStringLiteral("did not end within 60 s");
        loop.quit();
    });
    player.setSource(QUrl::fromLocalFile(file));
    player.play();
    loop.exec();
    if (failure.isEmpty() && video && frames == 0)
        failure = QStringLiteral("no frame shown");
    report(ended && failure.isEmpty(),
           QStringLiteral("%1 %2").arg(video ? "video" : "sound", QFileInfo(file).fileName()), failure);
}

// Whether a plugin of the kind (a folder of the plugins) names the key.
bool hasPlugin(const QString& plugins, const QString& kind, const QString& name)
{
    const QDir folder(plugins + QLatin1Char('/') + kind);
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.so")}, QDir::Files)) {
        const QJsonObject data = QPluginLoader(file.absoluteFilePath()).metaData().value("MetaData").toObject();
        if (data.value("Keys").toArray().contains(name))
            return true;
    }
    return false;
}

int makeStills(const QString& folder, const QStringList& types)
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(QColor(40, 110, 170));
    for (const QString& type : types) {
        const QString file = folder + QStringLiteral("/still.") + type;
        QImageWriter writer(file);
        report(writer.write(image), QStringLiteral("made %1").arg(file), writer.errorString());
    }
    return g_failed;
}

}  // namespace

int main(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    if (arguments.size() >= 2 && arguments.first() == QLatin1String("--make-stills")) {
        QGuiApplication app(argc, argv);
        return makeStills(arguments.at(1), arguments.mid(2));
    }
    if (arguments.isEmpty()) {
        std::fprintf(stderr, "usage: runtime_check PLUGINS KIND:FILE ... | --make-stills FOLDER TYPE ...\n");
        return 100;
    }
    // Only the given plugins, from the start (the platform plugin too).
    const QString plugins = arguments.takeFirst();
    QCoreApplication::setLibraryPaths({plugins});
    QGuiApplication app(argc, argv);

    for (const QString& argument : std::as_const(arguments)) {
        const QString kind = argument.section(QLatin1Char(':'), 0, 0);
        const QString file = argument.section(QLatin1Char(':'), 1);
        if (kind == QLatin1String("still"))
            checkStill(file);
        else if (kind == QLatin1String("video") || kind == QLatin1String("sound"))
            checkPlayback(file, kind == QLatin1String("video"));
        else if (argument == QLatin1String("qt:sqlite"))
            report(QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")), QStringLiteral("Qt SQLite driver"));
        else if (argument == QLatin1String("qt:tls"))
            report(QSslSocket::availableBackends().contains(QStringLiteral("openssl")),
                   QStringLiteral("Qt TLS backend"), QSslSocket::availableBackends().join(QLatin1Char(' ')));
        else if (argument == QLatin1String("qt:xcb"))
            report(hasPlugin(plugins, QStringLiteral("platforms"), QStringLiteral("xcb")),
                   QStringLiteral("Qt platform plugin xcb"));
        else if (argument == QLatin1String("qt:cups"))
            report(hasPlugin(plugins, QStringLiteral("printsupport"), QStringLiteral("cupsprintersupport")),
                   QStringLiteral("Qt printing through CUPS (the reports)"));
        else
            report(false, argument, QStringLiteral("unknown check"));
    }
    return g_failed;
}
