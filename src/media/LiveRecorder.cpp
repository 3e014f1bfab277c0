/*
 * Copies the compressed packets of a live stream into an MP4 file without decoding them. The
 * reader thread announces a stream with setSource() and feeds write() with the token it got, while
 * start() and stop() may come from another thread; one mutex guards the state they share. Packets
 * since the last key frame are buffered even when nothing records, so that a recording can begin
 * slightly in the past. start() only arms the recorder: take() opens the file at a suitable key
 * frame, and finish() closes it and decides whether it is kept.
 */
#include "media/LiveRecorder.h"

#include "media/MediaLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <libavcodec/codec_par.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libavutil/mathematics.h>
}

namespace media {

namespace {

// The SPS and PPS of an Annex B key frame, as codec extradata, for streams
// whose session description did not carry them.
QByteArray parameterSetsOf(const AVPacket* packet)
{
    QByteArray sets;
    const uint8_t* data = packet->data;
    const int size = packet->size;
    // Finds the next start code of three or four bytes. At 00 00 00 01 the four-byte test matches
    // first, one byte before the three-byte form, so the extra zero is not counted into the
    // preceding unit.
    auto nextStart = [&](int from, int* codeLength) {
        for (int j = from; j + 3 <= size; ++j) {
            if (data[j] == 0 && data[j + 1] == 0 && data[j + 2] == 1) {
                *codeLength = 3;
                return j;
            }
            if (j + 4 <= size && data[j] == 0 && data[j + 1] == 0 && data[j + 2] == 0 && data[j + 3] == 1) {
                *codeLength = 4;
                return j;
            }
        }
        return -1;
    };
    int codeLength = 0;
    int start = nextStart(0, &codeLength);
    while (start >= 0) {
        const int nalStart = start + codeLength;
        int nextLength = 0;
        const int next = nextStart(nalStart, &nextLength);
        const int nalEnd = next >= 0 ? next : size;
        if (nalStart < nalEnd) {
            // The low five bits of an H.264 unit's first byte are its type: 0x67 gives 7 (SPS),
            // 0x68 gives 8 (PPS).
            const int type = data[nalStart] & 0x1f;
            if (type == 7 || type == 8)
                sets.append("\0\0\0\1", 4).append(reinterpret_cast<const char*>(data + nalStart), nalEnd - nalStart);
        }
        start = next;
        codeLength = nextLength;
    }
    return sets;
}

} // namespace

LiveRecorder::~LiveRecorder()
{
    // finish() still writes the trailer of a running recording, so destroying the recorder does
    // not cut its file short.
    std::lock_guard lock(m_mutex);
    finish();
    clearPictureGroup();
    avcodec_parameters_free(&m_source);
}

bool LiveRecorder::start(const QString& path)
{
    std::lock_guard lock(m_mutex);
    if (m_active || path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_path = path;
    m_active = true;
    // Each recording gets a new number, by which a late failure report can be told from one about
    // the current recording.
    ++m_run;
    m_writeFailed = false;
    m_lastComplete = false;
    m_lastNotStored = false;
    m_firstTs = AV_NOPTS_VALUE;
    m_lastDts = AV_NOPTS_VALUE;
    m_packets = 0;
    MediaLog::info(QStringLiteral("recording started: %1").arg(path));
    return true;
}

bool LiveRecorder::stop()
{
    std::lock_guard lock(m_mutex);
    // Does nothing when the recording has already ended by itself, so the result returned is then
    // the one stored at that time.
    finish();
    return m_lastComplete;
}

int LiveRecorder::run() const
{
    std::lock_guard lock(m_mutex);
    return m_run;
}

void LiveRecorder::setGaveUpHandler(std::function<void(int)> handler)
{
    std::lock_guard lock(m_mutex);
    m_gaveUp = std::move(handler);
}

bool LiveRecorder::isActive() const
{
    std::lock_guard lock(m_mutex);
    return m_active;
}

bool LiveRecorder::lastNotStored() const
{
    std::lock_guard lock(m_mutex);
    return m_lastNotStored;
}

int LiveRecorder::setSource(const AVCodecParameters* par, AVRational timeBase)
{
    std::lock_guard lock(m_mutex);
    // Calls carrying an older token are ignored from here on, so a reader thread that is still
    // winding down cannot mix its packets into the new stream. A recording that is armed but has
    // no file yet stays armed and begins with the new source.
    ++m_sourceToken;
    // A new stream: a file written from the old one cannot go on.
    if (m_out)
        finish();
    avcodec_parameters_free(&m_source);
    // A copy of its own, since the caller's parameters belong to an input that may be closed while
    // the recorder lives on.
    m_source = avcodec_parameters_alloc();
    if (m_source)
        avcodec_parameters_copy(m_source, par);
    m_sourceTimeBase = timeBase;
    m_width = par->width;
    m_height = par->height;
    clearPictureGroup();
    m_keyInterval = {};
    return m_sourceToken;
}

void LiveRecorder::setPictureSize(int source, int width, int height)
{
    std::lock_guard lock(m_mutex);
    if (source != m_sourceToken)
        return;
    m_width = width;
    m_height = height;
}

void LiveRecorder::sourceLost(int source)
{
    std::lock_guard lock(m_mutex);
    // Without an open file the recording stays armed and waits for the next source.
    if (source == m_sourceToken && m_out)
        finish();
}

// On failure `m_out` may be left half built, and the caller must free it. `onDisk` is set only
// when opening the file or writing its header failed, not when the output could not be set up in
// memory.
bool LiveRecorder::openOutput(const AVPacket* keyPacket, bool* onDisk)
{
    *onDisk = false;
    if (!m_source)
        return false;
    const QByteArray file = QFile::encodeName(m_path);
    if (avformat_alloc_output_context2(&m_out, nullptr, "mp4", file.constData()) < 0 || !m_out)
        return false;
    m_stream = avformat_new_stream(m_out, nullptr);
    if (!m_stream || avcodec_parameters_copy(m_stream->codecpar, m_source) < 0)
        return false;
    AVCodecParameters* par = m_stream->codecpar;
    // The tag comes from the source's container; zero lets the MP4 muxer choose its own.
    par->codec_tag = 0;
    if (par->width <= 0 || par->height <= 0) {
        par->width = m_width;
        par->height = m_height;
    }
    if (par->extradata_size == 0) {
        const QByteArray sets = parameterSetsOf(keyPacket);
        if (!sets.isEmpty()) {
            // FFmpeg frees this buffer along with the parameters, so it must come from its
            // allocator, and decoders expect the zeroed padding behind the data.
            par->extradata = static_cast<uint8_t*>(av_mallocz(sets.size() + AV_INPUT_BUFFER_PADDING_SIZE));
            if (par->extradata) {
                memcpy(par->extradata, sets.constData(), sets.size());
                par->extradata_size = sets.size();
            }
        }
    }
    // A request only: writing the header may change it, which is why writeOut() reads the stream's
    // value again.
    m_stream->time_base = AVRational{1, 90000};
    if (avio_open(&m_out->pb, file.constData(), AVIO_FLAG_WRITE) < 0) {
        *onDisk = true;
        return false;
    }
    if (avformat_write_header(m_out, nullptr) < 0) {
        avio_closep(&m_out->pb);
        *onDisk = true;
        return false;
    }
    return true;
}

void LiveRecorder::write(int source, const AVPacket* packet)
{
    std::function<void(int)> gaveUp;
    int run = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!take(source, packet) || !m_gaveUp)
            return;
        // Handler and number are read under the same lock that ended the recording, so the number
        // is right even if another start() follows at once.
        gaveUp = m_gaveUp;
        run = m_run;
    }
    // Outside the lock: the handler may ask the recorder again.
    gaveUp(run);
}

// Returns true only when this packet made the recording end by itself. The caller holds the mutex.
bool LiveRecorder::take(int source, const AVPacket* packet)
{
    if (source != m_sourceToken)
        return false;
    const auto now = std::chrono::steady_clock::now();
    if (packet->flags & AV_PKT_FLAG_KEY) {
        // The interval is measured by arrival time between two key frames. If the group was
        // dropped in between, the earlier interval is kept.
        if (!m_group.empty())
            m_keyInterval = now - m_groupStart;
        clearPictureGroup();
        m_groupStart = now;
    }
    constexpr size_t kGroupLimit = 600;
    if (!m_group.empty() || (packet->flags & AV_PKT_FLAG_KEY)) {
        if (m_group.size() < kGroupLimit) {
            if (AVPacket* copy = av_packet_clone(packet))
                m_group.push_back(copy);
        } else {
            // The 601st packet drops the whole group, which bounds memory. Packets that are not
            // key frames are then not buffered until the next key frame starts a new group.
            clearPictureGroup();
        }
    }
    if (!m_active)
        return false;
    if (!m_out) {
        // Begin at the key frame nearest to now: the one just received, the
        // buffered one when it is less than half a key interval old, else
        // wait for the next.
        const bool isKey = packet->flags & AV_PKT_FLAG_KEY;
        // With key frames 2 s apart, one received 0.8 s ago is used together with its buffered
        // followers; one received 1.4 s ago is not, and the recording waits.
        const bool useGroup = !isKey && !m_group.empty() && m_keyInterval.count() > 0
            && now - m_groupStart <= m_keyInterval / 2;
        if (!isKey && !useGroup)
            return false;
        const AVPacket* first = useGroup ? m_group.front() : packet;
        const int64_t ts = first->dts != AV_NOPTS_VALUE ? first->dts : first->pts;
        // Without a timestamp there is no zero point for the file, so a later packet has to begin
        // it.
        if (ts == AV_NOPTS_VALUE)
            return false;
        bool onDisk = false;
        if (!openOutput(first, &onDisk)) {
            MediaLog::warning(QStringLiteral("recording could not start: %1").arg(m_path));
            m_lastNotStored = onDisk;
            if (m_out) {
                if (m_out->pb)
                    avio_closep(&m_out->pb);
                avformat_free_context(m_out);
                m_out = nullptr;
            }
            m_stream = nullptr;
            // finish() is not called on this path, so the recording is disarmed here; start()
            // already set the result to incomplete.
            m_active = false;
            // A header begun on a full disk is no video.
            QFile::remove(m_path);
            return true;
        }
        m_firstTs = ts;
        if (useGroup) {
            // The group ends with this packet.
            for (const AVPacket* buffered : m_group)
                writeOut(buffered);
            // Returning here keeps the current packet, already written as part of the group, from
            // being written twice.
            return endIfRefused();
        }
    }
    writeOut(packet);
    return endIfRefused();
}

bool LiveRecorder::endIfRefused()
{
    // A file with a packet missing plays no further than the gap, if at
    // all: the recording ends at once rather than film on for nothing.
    if (!m_writeFailed)
        return false;
    finish();
    return true;
}

void LiveRecorder::writeOut(const AVPacket* packet)
{
    const int64_t ts = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    if (ts == AV_NOPTS_VALUE)
        return;
    // The clone gets the new timestamps; the original may still sit in the picture group with the
    // source's own.
    AVPacket* out = av_packet_clone(packet);
    if (!out)
        return;
    const AVRational tb = m_stream->time_base;
    // Times count from the first packet: with a source base of 1/1000 and a first value of 5000,
    // 5040 becomes 3600 at 1/90000.
    int64_t dts = av_rescale_q(ts - m_firstTs, m_sourceTimeBase, tb);
    int64_t pts = packet->pts != AV_NOPTS_VALUE ? av_rescale_q(packet->pts - m_firstTs, m_sourceTimeBase, tb) : dts;
    // The muxer needs rising decode times, so a repeated or backward value is moved just past the
    // last: a second 3600 becomes 3601.
    if (m_lastDts != AV_NOPTS_VALUE && dts <= m_lastDts)
        dts = m_lastDts + 1;
    // The muxer refuses a picture shown before it is decoded, which the step above could otherwise
    // cause.
    if (pts < dts)
        pts = dts;
    out->dts = dts;
    out->pts = pts;
    out->duration = packet->duration > 0 ? av_rescale_q(packet->duration, m_sourceTimeBase, tb) : 0;
    out->stream_index = m_stream->index;
    out->pos = -1;
    m_lastDts = dts;
    // av_write_frame() leaves the packet with the caller, so it is freed below whether or not the
    // write succeeds.
    if (av_write_frame(m_out, out) < 0) {
        if (!m_writeFailed)
            MediaLog::warning(QStringLiteral("recording: a packet could not be written"));
        m_writeFailed = true;
    } else {
        ++m_packets;
    }
    av_packet_free(&out);
}

void LiveRecorder::clearPictureGroup()
{
    for (AVPacket* packet : m_group)
        av_packet_free(&packet);
    // The loop freed through copies of the pointers, so the container holds stale ones until this
    // line.
    m_group.clear();
}

// The caller holds the mutex. With no open file and no armed recording this changes nothing, so
// repeated calls keep the last result.
void LiveRecorder::finish()
{
    if (m_out) {
        // A packet, the index or the last buffered bytes that did not reach
        // the disk leave a file no player opens whole: it goes, rather than
        // pass for a video.
        const bool trailerWritten = av_write_trailer(m_out) >= 0;
        // Closing flushes what is still buffered, so a write error may first show here. It must
        // follow the trailer and come before the context that holds `pb` is freed.
        const bool closed = avio_closep(&m_out->pb) >= 0;
        avformat_free_context(m_out);
        m_out = nullptr;
        m_stream = nullptr;
        const bool written = trailerWritten && closed && !m_writeFailed;
        m_lastComplete = m_packets > 0 && written;
        // Without a packet on the disk and nothing refused, the camera gave
        // nothing to keep; anything refused is the disk's.
        m_lastNotStored = !written;
        if (m_lastComplete) {
            MediaLog::info(QStringLiteral("recording finished: %1 (%2 packets)").arg(m_path).arg(m_packets));
        } else {
            QFile::remove(m_path);
            MediaLog::warning(QStringLiteral("recording could not be stored (disk full?), removed: %1").arg(m_path));
        }
    } else if (m_active) {
        // `m_lastNotStored` stays false from start(), which marks this end as a lack of pictures
        // rather than a disk failure.
        m_lastComplete = false;
        MediaLog::warning(QStringLiteral("recording ended before a key frame arrived: %1").arg(m_path));
    }
    m_active = false;
}

} // namespace media
