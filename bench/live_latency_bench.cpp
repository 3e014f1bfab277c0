// The examiner's live picture: how long after the camera hands a picture to
// its RTSP server the live view paints it, with the real media::LivePlayer
// over the camera simulator's numbered clip (every picture carries its frame
// number as a row of black and white blocks, read back from the painted
// view, not from the decoder). Also the still button to the still's
// thumbnail in the capture page's session strip, with the capture stored in
// a real cache on the way, and a recording's start to its first written
// frame. Prints its figures; not a test.
//
//     live_latency_bench [--size 1920x1080|640x360] [--seconds 20] [--stills 20] [--slow-ms 60]
#include "TestClips.h"
#include "database/ClinicalFixture.h"
#include "database/entities/CaptureEntity.h"
#include "devices/DeviceBindingLink.h"
#include "exam_views/CommonExamList.h"
#include "exam_views/CommonExamListModel.h"
#include "media/LivePlayer.h"
#include "media/MediaPlayer.h"
#include "modules/capture/CaptureCoordinator.h"
#include "modules/capture/CaptureLivePanel.h"
#include "modules/capture/CapturePageWidget.h"
#include "modules/capture/CaptureServiceDataSource.h"
#include "modules/capture/CaptureSessionMediaList.h"
#include "modules/capture/CaptureUiBinder.h"
#include "modules/capture/ExamListThumbnails.h"
#include "modules/capture/ServiceCaptureUseCases.h"
#include "modules/clinic/CaptureStore.h"
#include "modules/clinic/ClinicMediaToolHost.h"
#include "modules/clinic/ExamStore.h"
#include "support/CameraSimProcess.h"
#include "support/TestProfile.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <time.h>

using tessara::test::CameraSimProcess;

namespace {

// CLOCK_MONOTONIC, the clock of the simulator's hand-over record.
qint64 monotonicUs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

bool waitFor(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    return done();
}

void pause(int ms)
{
    waitFor([] { return false; }, ms);
}

// The live view as the capture page shows it, with the bench's hook after
// each paint: an optional slow paint, then the time the picture stands
// painted and the frame number read back from the window's painted image.
class MeasuredView : public media::LivePlayer
{
public:
    struct Paint
    {
        qint64 us;
        int number;
    };
    int slowMs = 0;
    bool recording = false;
    std::vector<Paint> paints;
    qint64 firstNumberedUs = -1;  // the first paint of a numbered picture

protected:
    void paintEvent(QPaintEvent* event) override
    {
        media::LivePlayer::paintEvent(event);
        if (slowMs > 0)
            QThread::msleep(slowMs);
        const qint64 at = monotonicUs();
        if (!recording && firstNumberedUs >= 0)
            return;
        const QImage painted = screen()->grabWindow(winId()).toImage();
        const int number = mediatest::frameNumberOf(painted);
        if (firstNumberedUs < 0 && number >= 0)
            firstNumberedUs = at;
        if (recording)
            paints.push_back({at, number});
    }
};

struct Handovers
{
    int clipPictures = 0;
    // Per stream: picture index in the clip → (hand-over µs, sequence), in order.
    std::map<int, std::map<int, std::vector<std::pair<qint64, qint64>>>> byStream;
    std::map<int, std::vector<qint64>> timesByStream;  // indexed by sequence
};

Handovers readHandovers(CameraSimProcess& camera)
{
    Handovers result;
    const QJsonObject reply = camera.command(QJsonObject{{"cmd", "handovers"}, {"from", 0}}, 10000);
    result.clipPictures = reply.value("clipPictures").toInt();
    for (const QJsonValue& value : reply.value("handovers").toArray()) {
        const QJsonArray e = value.toArray();
        const int stream = e.at(0).toInt();
        const qint64 sequence = qint64(e.at(1).toDouble());
        const qint64 us = qint64(e.at(3).toDouble());
        result.byStream[stream][e.at(2).toInt()].push_back({us, sequence});
        auto& times = result.timesByStream[stream];
        if (qint64(times.size()) == sequence)
            times.push_back(us);
    }
    return result;
}

qint64 percentile(std::vector<qint64> values, double p)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return values[index];
}

QString loadLine()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

struct LiveFigures
{
    qint64 medianMs = -1, p95Ms = -1, maxMs = -1;
    double picturesPerSecond = 0;
    double paintsPerSecond = 0;
    qint64 dropped = 0;
    qint64 handedOver = 0;
    int unreadable = 0;
    qint64 openMs = -1;  // open() to the first painted picture
};

LiveFigures measureLive(CameraSimProcess& camera, const QString& url, int seconds, int slowMs)
{
    LiveFigures figures;
    MeasuredView view;
    view.resize(960, 540);
    view.show();
    bool opened = false;
    QObject::connect(&view, &media::LivePlayer::onOpenSuccess, [&] { opened = true; });
    const qint64 openUs = monotonicUs();
    view.open(url);
    if (!waitFor([&] { return opened && view.firstNumberedUs >= 0; }, 10000)) {
        std::fprintf(stderr, "the stream did not open\n");
        return figures;
    }
    // The pictures queued before the first one showed are not steady state.
    figures.openMs = (view.firstNumberedUs - openUs) / 1000;
    pause(2000);
    view.slowMs = slowMs;
    pause(200);
    view.recording = true;
    const qint64 startUs = monotonicUs();
    pause(seconds * 1000);
    view.recording = false;
    const qint64 endUs = monotonicUs();
    view.close();

    const Handovers handovers = readHandovers(camera);
    if (handovers.byStream.empty()) {
        std::fprintf(stderr, "no hand-overs recorded\n");
        return figures;
    }
    // The view's stream is the newest one.
    const int stream = handovers.byStream.rbegin()->first;
    const auto& pictures = handovers.byStream.at(stream);
    const auto& times = handovers.timesByStream.at(stream);
    std::vector<qint64> delays;
    std::set<qint64> shown;
    for (const MeasuredView::Paint& paint : view.paints) {
        const auto it = pictures.find(paint.number);
        if (paint.number < 0 || it == pictures.end()) {
            ++figures.unreadable;
            continue;
        }
        // The newest hand-over of that picture before the paint (the clip loops).
        const std::pair<qint64, qint64>* match = nullptr;
        for (const auto& entry : it->second) {
            if (entry.first <= paint.us)
                match = &entry;
        }
        if (!match) {
            ++figures.unreadable;
            continue;
        }
        delays.push_back(paint.us - match->first);
        shown.insert(match->second);
    }
    const qint64 windowSeconds = (endUs - startUs);
    qint64 handedOver = 0;
    for (qint64 us : times) {
        if (us >= startUs && us < endUs)
            ++handedOver;
    }
    figures.handedOver = handedOver;
    if (!shown.empty()) {
        const qint64 span = *shown.rbegin() - *shown.begin() + 1;
        figures.dropped = span - qint64(shown.size());
    }
    figures.medianMs = percentile(delays, 0.5) / 1000;
    figures.p95Ms = percentile(delays, 0.95) / 1000;
    figures.maxMs = percentile(delays, 1.0) / 1000;
    figures.picturesPerSecond = double(shown.size()) * 1e6 / double(windowSeconds);
    figures.paintsPerSecond = double(view.paints.size()) * 1e6 / double(windowSeconds);
    return figures;
}

void printLive(const char* label, const LiveFigures& f)
{
    std::printf("%s: delay hand-over to paint median %lld ms, p95 %lld ms, max %lld ms; %.1f pictures painted/s"
                " (%.1f paints/s), %lld of %lld pictures dropped, %d paints unread; open to first picture %lld ms"
                " (load %s)\n",
                label, f.medianMs, f.p95Ms, f.maxMs, f.picturesPerSecond, f.paintsPerSecond, f.dropped, f.handedOver,
                f.unreadable, f.openMs, qPrintable(loadLine()));
}

// The binding link as the device binding service answers with the camera
// bound: the simulator's address.
class BenchLink : public DeviceBindingLink
{
public:
    QString address;
    QString activeNmbAddress() const override { return address; }
};

} // namespace

int main(int argc, char** argv)
{
    tessara::test::isolateProfile();
    QApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption sizeOption("size", "Stream size: 1920x1080 or 640x360.", "size", "1920x1080");
    const QCommandLineOption secondsOption("seconds", "Seconds of stream measured per run (20).", "s", "20");
    const QCommandLineOption stillsOption("stills", "Stills timed (20).", "n", "20");
    const QCommandLineOption slowOption("slow-ms", "The slow paint's time (60).", "ms", "60");
    const QCommandLineOption hostOption("host", "Loopback address of the simulator (127.0.90.1).", "address",
                                        "127.0.90.1");
    parser.addOptions({sizeOption, secondsOption, stillsOption, slowOption, hostOption});
    parser.addHelpOption();
    parser.process(app);
    const QString size = parser.value(sizeOption);
    const int seconds = qMax(1, parser.value(secondsOption).toInt());
    const int stills = qMax(1, parser.value(stillsOption).toInt());
    const int slowMs = parser.value(slowOption).toInt();

    qputenv("TESSARA_BIN_DIR", QFile::encodeName(QCoreApplication::applicationDirPath()));
    CameraSimProcess::Options options;
    options.host = parser.value(hostOption);
    // The capture page asks for the camera's own ports (RTSP 554, snapshot 6010).
    options.fixedPorts = true;
    options.clipPath = CameraSimProcess::numberedClipPath(size);
    if (!QFileInfo::exists(options.clipPath)) {
        std::fprintf(stderr, "no numbered clip %s (build camera_sim_numbered_clips)\n", qPrintable(options.clipPath));
        return 1;
    }
    CameraSimProcess camera(options);
    if (!camera.start()) {
        std::fprintf(stderr, "CameraSim: %s\n", qPrintable(camera.errorString()));
        return 1;
    }
    const QString url = camera.rtspUrl();
    std::printf("live stream %s, 25 pictures/s, a key frame a second, %s; %d s per run\n", qPrintable(size),
                qPrintable(url), seconds);
    std::fflush(stdout);

    printLive("paint as fast as it comes", measureLive(camera, url, seconds, 0));
    std::fflush(stdout);
    const QByteArray slowLabel = QByteArray("paint taking ") + QByteArray::number(slowMs) + " ms";
    printLive(slowLabel.constData(), measureLive(camera, url, seconds, slowMs));
    std::fflush(stdout);

    // The still through the program's own chain, on a quick capture over a
    // real cache in a temporary folder: the tool bar's still button, the
    // binder's request to the capture page, the snapshot service, the file in
    // the session folder, the coordinator storing the capture in the cache,
    // the binder handing the session's captures to the strip, and the
    // thumbnail loaded and painted.
    registerExamListThumbnailSource();
    BenchLink link;
    link.address = options.host;
    DeviceBindingLink::registerLink(&link);
    QTemporaryDir cacheDir;
    if (!cacheDir.isValid() || !clinicalfixture::openOwnedCache(cacheDir.path())) {
        std::fprintf(stderr, "the cache could not be opened in a temporary folder\n");
        return 1;
    }
    {
        CaptureStore store;
        ExamStore examStore;
        CaptureServiceDataSource source;
        ServiceCaptureUseCases useCases(&source);
        CaptureCoordinator coordinator(&store, &useCases);
        CapturePageWidget page;
        ClinicMediaToolHost tools;
        CaptureUiBinder binder(&page, &tools, &store, &examStore, &coordinator, nullptr, nullptr, nullptr);
        page.resize(1600, 900);
        page.show();
        bool live = false;
        QObject::connect(page.livePanel()->livePlayer(), &media::LivePlayer::onOpenSuccess, [&] { live = true; });
        binder.bind();
        coordinator.startQuickCapture();
        if (!waitFor([&] { return live; }, 10000))
            std::fprintf(stderr, "the capture page's stream did not open\n");
        pause(1000);

        // The capture the coordinator stored last, once it is in the store.
        QSet<QString> knownCaptures;
        QString pendingItem;
        qint64 shownAtUs = -1;
        bool stripPainted = false;
        CommonExamList* strip = page.mediaList()->list();
        QObject::connect(&store, &CaptureStore::pendingCapturesChanged, [&] {
            for (const CaptureEntity& capture : store.pendingCaptures()) {
                if (!knownCaptures.contains(capture.id())) {
                    knownCaptures.insert(capture.id());
                    pendingItem = capture.id();
                }
            }
        });
        QObject::connect(strip->model(), &CommonExamListModel::thumbnailReady,
                         [&](const QString& itemId, bool success) {
                             if (success && itemId == pendingItem && shownAtUs < 0) {
                                 shownAtUs = monotonicUs();
                                 stripPainted = false;
                                 strip->update();
                             }
                         });
        struct PaintSeen : QObject
        {
            bool* seen;
            qint64* shown;
            qint64 paintedUs = -1;
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == QEvent::Paint && *shown >= 0 && !*seen) {
                    *seen = true;
                    paintedUs = monotonicUs();
                }
                return false;
            }
        } paintSeen;
        paintSeen.seen = &stripPainted;
        paintSeen.shown = &shownAtUs;
        const QList<QWidget*> stripWidgets = strip->findChildren<QWidget*>();
        for (QWidget* w : stripWidgets)
            w->installEventFilter(&paintSeen);

        std::vector<qint64> times;
        for (int i = 0; i < stills; ++i) {
            shownAtUs = -1;
            stripPainted = false;
            pendingItem.clear();
            const qint64 askedUs = monotonicUs();
            tools.requestCaptureImage();
            if (!store.stillCaptureInFlight()) {
                std::fprintf(stderr, "still %d refused\n", i + 1);
                break;
            }
            if (!waitFor([&] { return stripPainted; }, 10000)) {
                std::fprintf(stderr, "still %d: no thumbnail in the strip\n", i + 1);
                continue;
            }
            times.push_back(paintSeen.paintedUs - askedUs);
            waitFor([&] { return !tools.isCapturePending(); }, 5000);
            pause(100);
        }
        // Each timed still is a row of the cache's captures table.
        std::printf("still request to thumbnail in the session strip: median %lld ms, max %lld ms over %zu,"
                    " %lld captures stored in the cache (load %s)\n",
                    percentile(times, 0.5) / 1000, percentile(times, 1.0) / 1000, times.size(),
                    cachefixture::rowCount(QStringLiteral("captures")), qPrintable(loadLine()));
        std::fflush(stdout);

        // A recording's start to its first frame on disk, and which
        // picture the file starts with against the press.
        std::vector<qint64> firstBytes;
        std::vector<qint64> startOffsets;
        QString recorded;
        QObject::connect(&page, &CapturePageWidget::videoRecorded,
                         [&](const QString& path, const QString&, const QString&) { recorded = path; });
        for (int i = 0; i < 5; ++i) {
            recorded.clear();
            const qint64 startUs = monotonicUs();
            if (!page.startRecording(QStringLiteral("OD"), QStringLiteral("U"))) {
                std::fprintf(stderr, "recording %d refused\n", i + 1);
                break;
            }
            // The file the recorder makes is the one the folder did not hold.
            const QDir folder(QDir(page.livePanel()->sessionFolder()).filePath(QStringLiteral("videos")));
            const QStringList before = folder.entryList({QStringLiteral("*.mp4")}, QDir::Files);
            qint64 firstBytesUs = -1;
            waitFor(
                [&] {
                    for (const QString& name : folder.entryList({QStringLiteral("*.mp4")}, QDir::Files)) {
                        if (!before.contains(name) && QFileInfo(folder.filePath(name)).size() > 0) {
                            firstBytesUs = monotonicUs();
                            return true;
                        }
                    }
                    return false;
                },
                5000);
            pause(1500);
            page.stopRecording();
            waitFor([&] { return !recorded.isEmpty(); }, 3000);
            if (firstBytesUs >= 0)
                firstBytes.push_back(firstBytesUs - startUs);
            // The file's first picture and when the camera handed it over.
            if (!recorded.isEmpty()) {
                const QImage first = media::MediaPlayer::extractThumbnailToImage(recorded, 0, 0);
                const int number = mediatest::frameNumberOf(first);
                const Handovers handovers = readHandovers(camera);
                const auto& pictures = handovers.byStream.rbegin()->second;
                const auto it = pictures.find(number);
                if (it != pictures.end()) {
                    qint64 best = -1;
                    for (const auto& entry : it->second) {
                        if (entry.first <= startUs + 2000000)
                            best = entry.first;
                    }
                    if (best >= 0)
                        startOffsets.push_back(best - startUs);
                }
            }
            pause(500);
        }
        std::printf("recording start to its first frame on disk: median %lld ms, max %lld ms over %zu;"
                    " the file's first picture was handed over %lld ms from the start (median; negative: before)"
                    " (load %s)\n",
                    percentile(firstBytes, 0.5) / 1000, percentile(firstBytes, 1.0) / 1000, firstBytes.size(),
                    percentile(startOffsets, 0.5) / 1000, qPrintable(loadLine()));
        page.stopSession();
        binder.unbind();
    }
    clinicalfixture::closeOwnedCache();
    DeviceBindingLink::registerLink(nullptr);
    camera.stop();
    return 0;
}
