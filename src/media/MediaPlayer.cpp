/*
 * Plays a video file in a widget: one thread per open file decodes pictures and sound, while the
 * GUI thread paints and takes commands. openFile() builds a PlaybackEngine and starts its run()
 * loop; play(), pause(), stop() and seek() hand it numbered commands through send(). Pictures come
 * back through latest and a queued update(), sound through an AudioBuffer that the audio sink
 * pulls from, and the position through onEngineReport(), which drops reports of older commands.
 * closeFile() joins the thread before the engine is freed. extractThumbnailToImage() works apart
 * from this, with contexts of its own.
 */
#include "media/MediaPlayer.h"

#include "media/FrameConvert.h"
#include "media/MediaLog.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QPainter>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace media {

namespace {

using Clock = std::chrono::steady_clock;

// Formats that read pictures or single images rather than videos.
bool isStillImageFormat(const AVInputFormat* format)
{
    // A null format gives an empty name, which matches none of the tests and so counts as no still
    // image.
    const QByteArray name(format ? format->name : "");
    return name.startsWith("image2") || name.endsWith("_pipe") || name == "gif" || name == "webp";
}

// Returns an opened decoder that the caller must free, or null. A thread count of 0 leaves the
// number to FFmpeg.
AVCodecContext* openDecoder(AVStream* stream, int threads)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context)
        return nullptr;
    if (avcodec_parameters_to_context(context, stream->codecpar) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    context->thread_count = threads;
    context->pkt_timebase = stream->time_base;
    // avcodec_free_context() also sets the pointer to null, so a failed open returns null below.
    if (avcodec_open2(context, codec, nullptr) < 0)
        avcodec_free_context(&context);
    return context;
}

// Maps to the packed (interleaved) formats, which pushAudio() relies on when it passes a single
// output plane. AV_SAMPLE_FMT_NONE makes openFile() go on without sound.
AVSampleFormat sampleFormatOf(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8: return AV_SAMPLE_FMT_U8;
    case QAudioFormat::Int16: return AV_SAMPLE_FMT_S16;
    case QAudioFormat::Int32: return AV_SAMPLE_FMT_S32;
    case QAudioFormat::Float: return AV_SAMPLE_FMT_FLT;
    default: return AV_SAMPLE_FMT_NONE;
    }
}

} // namespace

// Decoded sound waiting for the audio output. The decoding thread appends,
// the output pulls on the GUI thread; an empty buffer plays silence so the
// output never stalls.
class AudioBuffer : public QIODevice
{
public:
    void push(const char* data, qsizetype size)
    {
        std::lock_guard lock(m_mutex);
        m_data.append(data, size);
        // Never more than a few seconds behind.
        constexpr qsizetype kLimit = 4 * 48000 * 8;
        // The oldest bytes go first. The limit is 1,536,000 bytes, which is 4 seconds of 48 kHz
        // stereo float sound at 8 bytes per frame.
        if (m_data.size() > kLimit)
            m_data.remove(0, m_data.size() - kLimit);
    }
    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_data.clear();
    }
    bool isSequential() const override { return true; }
    // Claims data even when the buffer is empty, so the output keeps asking and gets the zeros
    // that readData() fills in.
    qint64 bytesAvailable() const override { return 65536 + QIODevice::bytesAvailable(); }

protected:
    // Fills the whole request: with 100 bytes waiting and 400 asked for, it copies 100, zeroes the
    // other 300 and returns 400.
    qint64 readData(char* data, qint64 maxSize) override
    {
        std::lock_guard lock(m_mutex);
        const qint64 n = qMin<qint64>(maxSize, m_data.size());
        std::memcpy(data, m_data.constData(), size_t(n));
        m_data.remove(0, n);
        std::memset(data + n, 0, size_t(maxSize - n));
        return maxSize;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::mutex m_mutex;
    QByteArray m_data;
};

// The decoding side of a player: owns the file's contexts and a thread that
// shows frames on time, answers seeks and feeds the audio buffer.
struct PlaybackEngine
{
    // Set up on the GUI thread before the thread starts.
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    SwrContext* resampler = nullptr;
    int videoIndex = -1;
    int audioIndex = -1;
    int audioBytesPerFrame = 0;
    int outChannels = 2;
    AVSampleFormat outFormat = AV_SAMPLE_FMT_S16;
    qint64 durationMs = 0;
    // Stands for 25 pictures a second until openFile() finds the real rate; seeking uses half of
    // it as its tolerance.
    qint64 frameMs = 40;
    std::shared_ptr<AudioBuffer> audioOut;
    QPointer<MediaPlayer> player;

    // Commands, under mutex.
    std::mutex mutex;
    std::condition_variable wake;
    bool quit = false;
    bool wantPlay = false;
    std::optional<qint64> seekTarget;
    // The number of the newest command. Reports carry it back, so that the player can tell an
    // answer to an older command from a current one.
    quint64 command = 0;

    // Pictures for the widget.
    std::mutex frameMutex;
    QImage latest;
    // True while an update() is on its way, so that many pictures between two paints queue a
    // single call. paintEvent() clears it.
    std::atomic<bool> paintPending{false};

    std::thread thread;

    // Also frees an engine that openFile() gave up halfway, as these calls accept null contexts. A
    // started thread must have been joined by now, because destroying a joinable std::thread ends
    // the program.
    ~PlaybackEngine()
    {
        swr_free(&resampler);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }

    // Runs the call later on the player's own thread, so the decoding thread does not touch the
    // widget's state itself.
    void post(std::function<void(MediaPlayer*)> call)
    {
        MediaPlayer* target = player.data();
        if (!target)
            return;
        QPointer<MediaPlayer> guard = target;
        QMetaObject::invokeMethod(
            target, [guard, call = std::move(call)] {
                if (guard)
                    call(guard.data());
            },
            Qt::QueuedConnection);
    }

    // Milliseconds from the start of the stream. With a time base of 1/90000 and a start time of
    // 9000, a timestamp of 99000 becomes 90000 ticks, or 1000 ms. A frame without a timestamp
    // counts as 0.
    qint64 ptsMs(const AVFrame* frame, int index) const
    {
        const AVStream* stream = format->streams[index];
        int64_t ts = frame->best_effort_timestamp;
        if (ts == AV_NOPTS_VALUE)
            ts = frame->pts;
        if (ts == AV_NOPTS_VALUE)
            return 0;
        if (stream->start_time != AV_NOPTS_VALUE)
            ts -= stream->start_time;
        return av_rescale_q(ts, stream->time_base, AVRational{1, 1000});
    }

    void pushAudio(AVFrame* frame, qint64 from)
    {
        if (!resampler || !audioOut)
            return;
        // Skips sound from before the starting point, with 5 ms of tolerance: for a start at 1000,
        // a frame at 994 is dropped and one at 995 is kept.
        if (ptsMs(frame, audioIndex) + 5 < from)
            return;
        // An upper bound that includes samples the resampler still holds. The buffer is sized by
        // it, but only the count that swr_convert() returns is pushed.
        const int maxOut = swr_get_out_samples(resampler, frame->nb_samples);
        if (maxOut <= 0)
            return;
        QByteArray buffer(maxOut * audioBytesPerFrame, Qt::Uninitialized);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(buffer.data())};
        const int got = swr_convert(resampler, out, maxOut, const_cast<const uint8_t**>(frame->extended_data),
                                    frame->nb_samples);
        if (got > 0)
            audioOut->push(buffer.constData(), qsizetype(got) * audioBytesPerFrame);
    }

    // Reads on until the next video frame; sound on the way goes to the
    // output when withAudio (from the given time on). False at the end.
    bool nextVideoFrame(AVFrame* out, AVPacket* packet, AVFrame* scratch, bool withAudio, qint64 audioFrom,
                        bool* draining)
    {
        for (;;) {
            // Takes finished pictures out before feeding more, since one packet may yield none or
            // several.
            const int rc = avcodec_receive_frame(video, out);
            if (rc >= 0)
                return true;
            // Other errors than the end fall through to the next packet, so a damaged picture does
            // not stop playback. While draining there is no next packet, so they end it.
            if (rc == AVERROR_EOF || *draining)
                return false;
            if (av_read_frame(format, packet) < 0) {
                *draining = true;
                // The null packet makes the decoder give out the pictures it still holds. The
                // caller keeps the draining flag, because those may take several calls to collect.
                avcodec_send_packet(video, nullptr);
                continue;
            }
            if (packet->stream_index == videoIndex) {
                avcodec_send_packet(video, packet);
            } else if (withAudio && audio && packet->stream_index == audioIndex) {
                if (avcodec_send_packet(audio, packet) >= 0) {
                    while (avcodec_receive_frame(audio, scratch) >= 0) {
                        pushAudio(scratch, audioFrom);
                        av_frame_unref(scratch);
                    }
                }
            }
            av_packet_unref(packet);
        }
    }

    void present(const AVFrame* frame, FrameConverter& converter)
    {
        // Converted before the lock is taken, so that painting waits just for the hand-over of the
        // image.
        QImage image = converter.convert(frame);
        if (image.isNull())
            return;
        {
            std::lock_guard lock(frameMutex);
            latest = std::move(image);
        }
        if (!paintPending.exchange(true))
            post([](MediaPlayer* p) { p->update(); });
    }

    void report(quint64 id, qint64 position, bool ended)
    {
        post([id, position, ended](MediaPlayer* p) { p->onEngineReport(id, position, ended); });
    }

    void run()
    {
        AVPacket* packet = av_packet_alloc();
        AVFrame* pending = av_frame_alloc();
        AVFrame* scratch = av_frame_alloc();
        AVFrame* candidate = av_frame_alloc();
        FrameConverter converter;
        bool hasPending = false;
        bool draining = false;
        bool ended = false;
        // While anchored, anchorPts in the file corresponds to anchorWall on the clock, and each
        // picture's due time follows from that pair.
        bool anchored = false;
        qint64 position = 0;
        qint64 anchorPts = 0;
        Clock::time_point anchorWall;
        // Set a second back so that the first picture played is reported at once.
        auto lastReport = Clock::now() - std::chrono::seconds(1);

        for (;;) {
            std::unique_lock lock(mutex);
            // After the end, ended keeps the thread asleep although wantPlay is still true; a seek
            // wakes it and clears the flag.
            wake.wait(lock, [&] { return quit || seekTarget || (wantPlay && !ended); });
            if (quit)
                break;
            // Read under the same lock as the target, so the reports below carry the number of the
            // command they answer.
            const quint64 id = command;
            if (seekTarget) {
                const qint64 target = qBound<qint64>(0, *seekTarget, durationMs);
                // Taken out before unlocking, so a newer seek that arrives during the decoding
                // below stays set and is served in the next round.
                seekTarget.reset();
                lock.unlock();
                anchored = false;
                ended = false;
                draining = false;
                hasPending = false;
                av_frame_unref(pending);
                if (audioOut)
                    audioOut->clear();
                const AVStream* stream = format->streams[videoIndex];
                int64_t ts = av_rescale_q(target, AVRational{1, 1000}, stream->time_base);
                if (stream->start_time != AV_NOPTS_VALUE)
                    ts += stream->start_time;
                // Lands on a key frame at or before the target, because decoding can't begin in
                // between. The loop below then decodes forward to the wanted picture.
                av_seek_frame(format, videoIndex, ts, AVSEEK_FLAG_BACKWARD);
                // Drops pictures from the old place, and lets a decoder that was drained at the
                // end of the file accept packets again.
                avcodec_flush_buffers(video);
                if (audio)
                    avcodec_flush_buffers(audio);
                // The frame nearest to the target: the first whose time is
                // past the target less half a frame, else the last one.
                bool found = false;
                while (nextVideoFrame(candidate, packet, scratch, false, 0, &draining)) {
                    av_frame_unref(pending);
                    av_frame_move_ref(pending, candidate);
                    found = true;
                    // With 40 ms frames and a target of 1000, the frame at 960 gives 980 and is
                    // passed over, while the one at 1000 stops the loop. Each frame moves into
                    // pending first, so the last one is still there if the file ends early.
                    if (ptsMs(pending, videoIndex) + frameMs / 2 >= target)
                        break;
                }
                if (found) {
                    // The time of the picture shown, not of the target. Playing on from here
                    // measures both the next picture's delay and the start of the sound from it.
                    position = ptsMs(pending, videoIndex);
                    present(pending, converter);
                    av_frame_unref(pending);
                }
                report(id, position, false);
                continue;
            }
            lock.unlock();

            if (!hasPending) {
                if (!nextVideoFrame(pending, packet, scratch, true, position, &draining)) {
                    ended = true;
                    anchored = false;
                    position = durationMs;
                    report(id, durationMs, true);
                    continue;
                }
                hasPending = true;
            }
            const qint64 pts = ptsMs(pending, videoIndex);
            if (!anchored) {
                anchored = true;
                // Keeps the gap to the next picture: after one shown at 1000, a picture at 1040 is
                // due 40 ms from now. If its time lies before position, it is due at once.
                anchorPts = qMin(position, pts);
                anchorWall = Clock::now();
            }
            // Measured from the anchor, not from the previous picture, so small delays do not add
            // up. A late picture has a due time in the past and is shown without waiting.
            const auto due = anchorWall + std::chrono::milliseconds(pts - anchorPts);
            lock.lock();
            // True when the condition ended the wait, false when the picture came due. Comparing
            // the command number also catches a pause and play in quick succession, after which
            // wantPlay looks unchanged.
            const bool interrupted =
                wake.wait_until(lock, due, [&] { return quit || seekTarget || !wantPlay || command != id; });
            lock.unlock();
            if (interrupted) {
                // Paused or redirected: the clock starts again when playing
                // resumes; a seek drops the waiting frame.
                anchored = false;
                // hasPending stays true, so after a pause the same picture is shown next instead
                // of being lost.
                continue;
            }
            present(pending, converter);
            av_frame_unref(pending);
            hasPending = false;
            position = pts;
            // Limits reports to about ten a second, whatever the frame rate.
            if (Clock::now() - lastReport >= std::chrono::milliseconds(100)) {
                lastReport = Clock::now();
                report(id, position, false);
            }
        }
        av_packet_free(&packet);
        av_frame_free(&pending);
        av_frame_free(&scratch);
        av_frame_free(&candidate);
    }

    // Without a seek, a target still waiting is left in place: play() right after seek() does not
    // cancel the jump, and the engine answers both under the newer number.
    void send(quint64 id, bool play, std::optional<qint64> seek)
    {
        {
            std::lock_guard lock(mutex);
            command = id;
            wantPlay = play;
            if (seek)
                seekTarget = seek;
        }
        wake.notify_all();
    }
};

MediaPlayer::MediaPlayer(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent() fills the whole widget, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

MediaPlayer::~MediaPlayer()
{
    closeFile();
}

void MediaPlayer::closeFile()
{
    // The sink goes first because it pulls from m_audio, which is released further down.
    if (m_sink) {
        m_sink->stop();
        delete m_sink;
        m_sink = nullptr;
    }
    if (m_engine) {
        {
            std::lock_guard lock(m_engine->mutex);
            m_engine->quit = true;
        }
        m_engine->wake.notify_all();
        // The thread works on a raw pointer to the engine, so it must have ended before reset().
        // This can wait for the picture being decoded.
        if (m_engine->thread.joinable())
            m_engine->thread.join();
        m_engine.reset();
    }
    m_audio.reset();
    m_frame = QImage();
    m_position = 0;
    m_duration = 0;
    // No real percentage equals -1, so the first report for the next file emits positionChanged
    // even at 0.
    m_lastPercent = -1;
}

bool MediaPlayer::openFile(const QString& path)
{
    // closeFile() leaves m_state alone, so the change to stopped is announced here. This happens
    // before the path is checked, and a failed open therefore leaves an empty, stopped player.
    const PlayerState before = m_state;
    closeFile();
    m_state = StoppedState;
    if (before != StoppedState)
        emit stateChanged(m_state);
    update();

    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    auto engine = std::make_shared<PlaybackEngine>();
    const QByteArray file = QFile::encodeName(path);
    if (avformat_open_input(&engine->format, file.constData(), nullptr, nullptr) < 0) {
        MediaLog::warning(QStringLiteral("not a media file: %1").arg(QFileInfo(path).fileName()));
        return false;
    }
    if (isStillImageFormat(engine->format->iformat) || avformat_find_stream_info(engine->format, nullptr) < 0)
        return false;
    engine->videoIndex = av_find_best_stream(engine->format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // An attached picture is the cover of a music file, which is no video to play.
    if (engine->videoIndex < 0
        || (engine->format->streams[engine->videoIndex]->disposition & AV_DISPOSITION_ATTACHED_PIC))
        return false;
    AVStream* videoStream = engine->format->streams[engine->videoIndex];
    engine->video = openDecoder(videoStream, 0);
    if (!engine->video)
        return false;
    const AVRational rate = av_guess_frame_rate(engine->format, videoStream, nullptr);
    // For 30000/1001 pictures a second this gives 33 ms. The lower bound of 1 keeps very high
    // rates from rounding to 0.
    if (rate.num > 0 && rate.den > 0)
        engine->frameMs = qMax<qint64>(1, av_rescale(1000, rate.den, rate.num));
    // The container's duration is in microseconds: 12500000 becomes 12500 ms. If neither it nor
    // the stream has one, the duration stays 0 and seek() does nothing.
    if (engine->format->duration != AV_NOPTS_VALUE && engine->format->duration > 0)
        engine->durationMs = av_rescale(engine->format->duration, 1000, AV_TIME_BASE);
    else if (videoStream->duration != AV_NOPTS_VALUE)
        engine->durationMs = av_rescale_q(videoStream->duration, videoStream->time_base, AVRational{1, 1000});

    // Sound only when there is somewhere to play it.
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    engine->audioIndex = av_find_best_stream(engine->format, AVMEDIA_TYPE_AUDIO, -1, engine->videoIndex, nullptr, 0);
    QAudioFormat audioFormat;
    if (engine->audioIndex >= 0 && !device.isNull()) {
        audioFormat = device.preferredFormat();
        const AVSampleFormat outFormat = sampleFormatOf(audioFormat.sampleFormat());
        engine->audio = openDecoder(engine->format->streams[engine->audioIndex], 1);
        if (engine->audio && outFormat != AV_SAMPLE_FMT_NONE && audioFormat.channelCount() > 0) {
            AVChannelLayout outLayout;
            av_channel_layout_default(&outLayout, audioFormat.channelCount());
            // Converts to the device's preferred format, so the sink can take the bytes from the
            // buffer as they are.
            if (swr_alloc_set_opts2(&engine->resampler, &outLayout, outFormat, audioFormat.sampleRate(),
                                    &engine->audio->ch_layout, engine->audio->sample_fmt,
                                    engine->audio->sample_rate, 0, nullptr) < 0
                || swr_init(engine->resampler) < 0) {
                swr_free(&engine->resampler);
            }
            av_channel_layout_uninit(&outLayout);
            engine->outChannels = audioFormat.channelCount();
            engine->outFormat = outFormat;
            engine->audioBytesPerFrame = audioFormat.bytesPerFrame();
        }
        // Without a resampler the decoder is of no use. Dropping it makes engine->audio the single
        // test for sound from here on, and the video still opens.
        if (!engine->resampler) {
            avcodec_free_context(&engine->audio);
            engine->audioIndex = -1;
        }
    } else {
        engine->audioIndex = -1;
    }

    if (engine->audio) {
        m_audio = std::make_shared<AudioBuffer>();
        m_audio->open(QIODevice::ReadOnly);
        engine->audioOut = m_audio;
        // Created stopped; setState() starts it at the first change to playing.
        m_sink = new QAudioSink(device, audioFormat, this);
        m_sink->setVolume(m_volume / 100.0);
    }
    engine->player = this;
    m_engine = engine;
    m_duration = engine->durationMs;
    m_position = 0;
    ++m_command;
    // The first picture is shown without starting playback.
    engine->seekTarget = 0;
    // These fields need no lock yet, because the thread that shares them starts on the next line.
    engine->command = m_command;
    engine->thread = std::thread([raw = engine.get()] { raw->run(); });
    MediaLog::info(QStringLiteral("opened %1: %2 ms%3")
                       .arg(QFileInfo(path).fileName())
                       .arg(m_duration)
                       .arg(engine->audio ? QStringLiteral(", with sound") : QString()));
    const qint64 duration = m_duration;
    QPointer<MediaPlayer> guard = this;
    // Queued, so openFile() returns before durationChanged is emitted. The comparison drops the
    // signal if the player has since been closed or has opened a file of another length.
    QMetaObject::invokeMethod(
        this, [guard, duration] {
            if (guard && guard->m_duration == duration)
                emit guard->durationChanged(int(duration));
        },
        Qt::QueuedConnection);
    return true;
}

// The sink is brought into line before the check for an unchanged state, so it follows even when
// no signal is due. Paused and stopped both suspend it.
void MediaPlayer::setState(PlayerState state)
{
    if (m_sink) {
        if (state == PlayingState) {
            if (m_sink->state() == QAudio::StoppedState)
                m_sink->start(m_audio.get());
            else if (m_sink->state() == QAudio::SuspendedState)
                m_sink->resume();
        } else if (m_sink->state() == QAudio::ActiveState || m_sink->state() == QAudio::IdleState) {
            m_sink->suspend();
        }
    }
    if (m_state == state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void MediaPlayer::play()
{
    if (!m_engine)
        return;
    // Playing on from the end would give no more pictures, so it starts over from the beginning.
    if (m_state == StoppedState && m_duration > 0 && m_position >= m_duration) {
        replay();
        return;
    }
    if (m_state == PlayingState)
        return;
    m_engine->send(++m_command, true, std::nullopt);
    setState(PlayingState);
}

void MediaPlayer::pause()
{
    if (!m_engine || m_state != PlayingState)
        return;
    m_engine->send(++m_command, false, std::nullopt);
    setState(PausedState);
}

void MediaPlayer::stop()
{
    if (!m_engine) {
        setState(StoppedState);
        return;
    }
    // Goes back to 0 without playing, so the first picture is shown while stopped.
    m_engine->send(++m_command, false, 0);
    m_position = 0;
    setState(StoppedState);
}

void MediaPlayer::replay()
{
    if (!m_engine)
        return;
    m_engine->send(++m_command, true, 0);
    m_position = 0;
    setState(PlayingState);
}

void MediaPlayer::seek(int percent)
{
    if (!m_engine || m_duration <= 0)
        return;
    // For a file of 20000 ms, 45 percent gives 9000. Values outside 0 to 100 are clamped.
    const qint64 target = m_duration * qBound(0, percent, 100) / 100;
    // A seek from the end leaves the player paused on the new frame.
    const bool playing = m_state == PlayingState;
    m_engine->send(++m_command, playing, target);
    // Set at once, so that play() decides by the new place before the engine has reported it.
    m_position = target;
    if (m_state == StoppedState && target > 0)
        setState(PausedState);
}

void MediaPlayer::setVolume(int volume)
{
    m_volume = qBound(0, volume, 100);
    if (m_sink)
        m_sink->setVolume(m_volume / 100.0);
}

bool MediaPlayer::setPreviewOverlay(const QImage& image)
{
    m_overlay = image;
    update();
    return true;
}

void MediaPlayer::onEngineReport(quint64 command, qint64 position, bool ended)
{
    // A report queued before a newer seek would otherwise move the position back to the old place.
    if (command != m_command)
        return;
    m_position = ended ? m_duration : position;
    const int percent = m_duration > 0 ? int(qBound<qint64>(qint64(0), m_position * 100 / m_duration, qint64(100))) : 0;
    // Several reports can fall on the same percent, and then only the first emits the signal; the
    // end is announced in any case.
    if (percent != m_lastPercent || ended) {
        m_lastPercent = percent;
        emit positionChanged(percent);
    }
    if (ended)
        setState(StoppedState);
}

void MediaPlayer::paintEvent(QPaintEvent*)
{
    if (m_engine) {
        // Cleared before latest is read: a picture arriving afterwards then queues another update.
        // In the other order it could go unpainted until the next one.
        m_engine->paintPending.store(false);
        std::lock_guard lock(m_engine->frameMutex);
        if (!m_engine->latest.isNull())
            m_frame = m_engine->latest;
    }
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!m_frame.isNull()) {
        // Fits the picture inside the widget and centres it: 1920x1080 in an 800x800 widget
        // becomes 800x450, with 175 pixels of black above and below.
        const QSize fitted = m_frame.size().scaled(size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted),
                          m_frame);
    }
    // Stretched over the whole widget, black borders included, and not fitted like the picture.
    if (!m_overlay.isNull())
        painter.drawImage(rect(), m_overlay);
}

// Decodes from the start of the file until a picture converts, on the calling thread, which waits
// for it. Returns a null image when the file can't be opened or gives no picture.
QImage MediaPlayer::extractThumbnailToImage(const QString& path, int width, int height)
{
    if (path.isEmpty())
        return {};
    AVFormatContext* format = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (avformat_open_input(&format, file.constData(), nullptr, nullptr) < 0)
        return {};
    QImage result;
    AVCodecContext* decoder = nullptr;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    if (packet && frame && avformat_find_stream_info(format, nullptr) >= 0) {
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (index >= 0)
            decoder = openDecoder(format->streams[index], 1);
        if (decoder) {
            FrameConverter converter;
            bool draining = false;
            while (result.isNull()) {
                const int rc = avcodec_receive_frame(decoder, frame);
                if (rc >= 0) {
                    result = converter.convert(frame, qMax(0, width), qMax(0, height));
                    av_frame_unref(frame);
                    continue;
                }
                if (rc == AVERROR_EOF || draining)
                    break;
                if (av_read_frame(format, packet) < 0) {
                    draining = true;
                    avcodec_send_packet(decoder, nullptr);
                    continue;
                }
                if (packet->stream_index == index)
                    avcodec_send_packet(decoder, packet);
                av_packet_unref(packet);
            }
        }
    }
    // Reached by each path after a successful open; these calls accept pointers that are still
    // null.
    avcodec_free_context(&decoder);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avformat_close_input(&format);
    return result;
}

} // namespace media
