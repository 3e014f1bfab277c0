#include "media/LivePlayer.h"

#include "media/FrameConvert.h"
#include "media/LiveRecorder.h"
#include "media/MediaLog.h"

#include <QPainter>
#include <QPointer>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace media {

namespace {

using Clock = std::chrono::steady_clock;

// An open that has produced no picture after this long has failed; a playing
// stream that sends nothing for this long is lost.
constexpr auto kOpenTimeout = std::chrono::milliseconds(8000);
constexpr auto kStallTimeout = std::chrono::milliseconds(3000);

QString redactedUrl(const QString& url)
{
    QUrl u(url);
    return u.isValid() ? u.toString(QUrl::RemoveUserInfo) : QStringLiteral("(invalid url)");
}

} // namespace

// What the reader thread shares with the widget. The widget is told about
// events through queued calls that check `closed` on the GUI thread, so
// nothing of a closed session ever reaches it.
struct LiveSession
{
    std::atomic<bool> abort{false};
    std::atomic<bool> finished{false};
    std::atomic<bool> paintPending{false};
    std::atomic<Clock::rep> deadline{0};
    bool closed = false; // GUI thread only
    QPointer<LivePlayer> player;
    std::mutex frameMutex;
    QImage latest;

    void post(std::function<void(LivePlayer*)> call, const std::shared_ptr<LiveSession>& self)
    {
        LivePlayer* target = player.data();
        if (!target || abort.load())
            return;
        QMetaObject::invokeMethod(
            target,
            [self, call = std::move(call)] {
                if (self->closed || !self->player)
                    return;
                call(self->player.data());
            },
            Qt::QueuedConnection);
    }

    void armDeadline(std::chrono::milliseconds from)
    {
        deadline.store((Clock::now() + from).time_since_epoch().count());
    }
};

namespace {

int interruptCallback(void* opaque)
{
    auto* session = static_cast<LiveSession*>(opaque);
    if (session->abort.load())
        return 1;
    return Clock::now().time_since_epoch().count() > session->deadline.load() ? 1 : 0;
}

void runSession(std::shared_ptr<LiveSession> session, std::shared_ptr<LiveRecorder> recorder, QString url)
{
    AVFormatContext* input = avformat_alloc_context();
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    FrameConverter converter;
    bool playing = false;
    bool failed = false;
    const QString shownUrl = redactedUrl(url);

    auto cleanup = [&] {
        avcodec_free_context(&decoder);
        avformat_close_input(&input);
        av_packet_free(&packet);
        av_frame_free(&frame);
        session->finished.store(true);
    };
    if (!input || !packet || !frame) {
        session->post([](LivePlayer* p) { emit p->onOpenFailed(); }, session);
        cleanup();
        return;
    }

    session->armDeadline(kOpenTimeout);
    input->interrupt_callback.callback = interruptCallback;
    input->interrupt_callback.opaque = session.get();
    // The camera's session description gives the stream's parameters; no
    // long probing of the stream before the first picture.
    input->flags |= AVFMT_FLAG_NOBUFFER;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "rtsp_transport", "tcp", 0);
    av_dict_set(&options, "timeout", "5000000", 0);
    av_dict_set(&options, "probesize", "65536", 0);
    av_dict_set(&options, "analyzeduration", "0", 0);
    av_dict_set(&options, "fflags", "nobuffer", 0);
    // RTP over TCP arrives in order: no time is spent waiting to reorder.
    av_dict_set(&options, "max_delay", "0", 0);
    const QByteArray urlBytes = url.toUtf8();
    int rc = avformat_open_input(&input, urlBytes.constData(), nullptr, &options);
    av_dict_free(&options);
    if (rc < 0) {
        input = nullptr; // freed by avformat_open_input
        if (!session->abort.load()) {
            MediaLog::warning(QStringLiteral("open failed: %1 (%2)").arg(shownUrl).arg(rc));
            session->post([](LivePlayer* p) { emit p->onOpenFailed(); }, session);
        }
        cleanup();
        return;
    }

    // The session description names the codec and usually carries its
    // parameter sets; the decoder reads the picture size from the stream
    // itself. Probing the stream for a size would read (and, unbuffered,
    // throw away) its first key frame, so the first picture would wait for
    // the next one: only a stream the description does not name is probed,
    // and what the probe reads is kept.
    int videoIndex = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0 || input->streams[videoIndex]->codecpar->codec_id == AV_CODEC_ID_NONE) {
        input->probesize = 500000;
        input->max_analyze_duration = 500000;
        input->flags &= ~AVFMT_FLAG_NOBUFFER;
        avformat_find_stream_info(input, nullptr);
        input->flags |= AVFMT_FLAG_NOBUFFER;
        videoIndex = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    }
    const AVCodec* codec = videoIndex >= 0
        ? avcodec_find_decoder(input->streams[videoIndex]->codecpar->codec_id)
        : nullptr;
    if (codec) {
        decoder = avcodec_alloc_context3(codec);
        if (decoder && avcodec_parameters_to_context(decoder, input->streams[videoIndex]->codecpar) >= 0) {
            decoder->flags |= AV_CODEC_FLAG_LOW_DELAY;
            decoder->thread_type = FF_THREAD_SLICE;
            decoder->thread_count = 4;
            if (avcodec_open2(decoder, codec, nullptr) < 0)
                avcodec_free_context(&decoder);
        } else {
            avcodec_free_context(&decoder);
        }
    }
    if (!decoder) {
        if (!session->abort.load()) {
            MediaLog::warning(QStringLiteral("no decodable video stream: %1").arg(shownUrl));
            session->post([](LivePlayer* p) { emit p->onOpenFailed(); }, session);
        }
        cleanup();
        return;
    }
    AVStream* stream = input->streams[videoIndex];
    const int source = recorder->setSource(stream->codecpar, stream->time_base);

    while (!session->abort.load()) {
        rc = av_read_frame(input, packet);
        if (rc < 0) {
            failed = true;
            break;
        }
        if (packet->stream_index != videoIndex) {
            av_packet_unref(packet);
            continue;
        }
        if (playing)
            session->armDeadline(kStallTimeout);
        if (avcodec_send_packet(decoder, packet) >= 0) {
            while (avcodec_receive_frame(decoder, frame) >= 0) {
                QImage image = converter.convert(frame);
                av_frame_unref(frame);
                if (image.isNull())
                    continue;
                if (!playing) {
                    playing = true;
                    session->armDeadline(kStallTimeout);
                    recorder->setPictureSize(source, image.width(), image.height());
                    MediaLog::info(QStringLiteral("stream playing: %1 (%2x%3)")
                                       .arg(shownUrl)
                                       .arg(image.width())
                                       .arg(image.height()));
                    session->post([](LivePlayer* p) { emit p->onOpenSuccess(); }, session);
                }
                {
                    std::lock_guard lock(session->frameMutex);
                    session->latest = std::move(image);
                }
                // One paint request at a time: pictures decoded while a paint
                // is pending replace each other.
                if (!session->paintPending.exchange(true))
                    session->post([](LivePlayer* p) { p->update(); }, session);
            }
        }
        if (!session->abort.load())
            recorder->write(source, packet);
        av_packet_unref(packet);
    }

    // The file of a recording ends with the stream.
    recorder->sourceLost(source);
    if (failed && !session->abort.load()) {
        if (playing) {
            MediaLog::warning(QStringLiteral("stream lost: %1 (%2)").arg(shownUrl).arg(rc));
            session->post([](LivePlayer* p) { emit p->onDisconnected(); }, session);
        } else {
            MediaLog::warning(QStringLiteral("stream ended before a picture: %1 (%2)").arg(shownUrl).arg(rc));
            session->post([](LivePlayer* p) { emit p->onOpenFailed(); }, session);
        }
    }
    cleanup();
}

} // namespace

LivePlayer::LivePlayer(QWidget* parent)
    : QWidget(parent)
    , m_recorder(std::make_shared<LiveRecorder>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    // Called on a reader thread, which the destructor joins before the
    // widget goes; a call still queued then is dropped with the widget.
    m_recorder->setGaveUpHandler([this](int run) {
        QMetaObject::invokeMethod(
            this,
            [this, run] {
                if (run == m_recordRun)
                    emit onRecordFailed();
            },
            Qt::QueuedConnection);
    });
}

LivePlayer::~LivePlayer()
{
    endSession();
    m_recorder->stop();
    reapThreads(true);
}

void LivePlayer::setLogDir(const QString& dir, int maxFileSize, int maxFiles, bool echoToConsole)
{
    MediaLog::configure(dir, maxFileSize, maxFiles, echoToConsole);
    MediaLog::info(QStringLiteral("media log opened"));
}

void LivePlayer::setStretchMode(bool stretch)
{
    if (m_stretch == stretch)
        return;
    m_stretch = stretch;
    update();
}

void LivePlayer::open(const QString& url)
{
    endSession();
    reapThreads(false);
    m_frame = QImage();
    update();
    m_session = std::make_shared<LiveSession>();
    m_session->player = this;
    MediaLog::info(QStringLiteral("open: %1").arg(redactedUrl(url)));
    m_thread = std::thread(runSession, m_session, m_recorder, url);
}

void LivePlayer::close()
{
    const bool wasOpen = m_session != nullptr;
    endSession();
    reapThreads(false);
    if (wasOpen) {
        m_frame = QImage();
        update();
    }
}

void LivePlayer::endSession()
{
    if (!m_session)
        return;
    m_session->closed = true;
    m_session->abort.store(true);
    // A recording ends with the stream it records; the reader thread may
    // still be leaving a blocking call, so the file is finished from here.
    m_recorder->stop();
    m_retired.push_back(Retired{std::move(m_session), std::move(m_thread)});
    m_session.reset();
}

void LivePlayer::reapThreads(bool all)
{
    for (auto it = m_retired.begin(); it != m_retired.end();) {
        if (all || it->session->finished.load()) {
            if (it->thread.joinable())
                it->thread.join();
            it = m_retired.erase(it);
        } else {
            ++it;
        }
    }
}

bool LivePlayer::startRecord(const QString& path)
{
    if (!m_recorder->start(path))
        return false;
    m_recordRun = m_recorder->run();
    return true;
}

bool LivePlayer::stopRecord()
{
    // What is still queued of this recording says nothing any more.
    m_recordRun = 0;
    return m_recorder->stop();
}

bool LivePlayer::lastRecordNotStored() const
{
    return m_recorder->lastNotStored();
}

bool LivePlayer::setPreviewOverlay(const QImage& image)
{
    m_overlay = image;
    update();
    return true;
}

void LivePlayer::paintEvent(QPaintEvent*)
{
    if (m_session) {
        m_session->paintPending.store(false);
        std::lock_guard lock(m_session->frameMutex);
        if (!m_session->latest.isNull())
            m_frame = m_session->latest;
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_frame.isNull()) {
        QRect target = rect();
        if (!m_stretch) {
            const QSize fitted = m_frame.size().scaled(size(), Qt::KeepAspectRatio);
            target = QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
        }
        painter.drawImage(target, m_frame);
    }
    if (!m_overlay.isNull())
        painter.drawImage(rect(), m_overlay);
}

} // namespace media
