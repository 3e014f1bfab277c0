#pragma once

#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <mutex>

extern "C" {
#include <libavcodec/packet.h>
#include <libavutil/avutil.h>
#include <libavutil/rational.h>
}

struct AVCodecParameters;
struct AVFormatContext;
struct AVStream;

namespace media {

// Remuxes the packets of one video stream into an MP4 file. The stream's
// reader thread feeds packets; the GUI thread starts and stops. The file
// begins at a key frame and is finished (trailer written, closed) by stop().
class LiveRecorder
{
public:
    LiveRecorder() = default;
    ~LiveRecorder();
    LiveRecorder(const LiveRecorder&) = delete;
    LiveRecorder& operator=(const LiveRecorder&) = delete;

    bool start(const QString& path);
    // The number of the last start(), to tell its recording from later ones.
    int run() const;
    // Called on the reader thread, with the run's number, when a recording
    // ends by itself because its file could not be begun or written (a full
    // disk): it is over at that packet, not at the next stop().
    void setGaveUpHandler(std::function<void(int run)> handler);
    // Ends the recording; true when the recording begun by the last start()
    // left a complete file with at least one picture (it may have ended
    // before, with its stream).
    bool stop();
    bool isActive() const;
    // The recording begun by the last start() left no file because the
    // file could not be made or written whole (a full disk), rather than
    // because no picture came.
    bool lastNotStored() const;

    // Reader side: the parameters of the stream that packets come from.
    // Returns the source's token; calls with an older token are ignored, so
    // a closed stream's reader that is still winding down writes nothing.
    int setSource(const AVCodecParameters* par, AVRational timeBase);
    void setPictureSize(int source, int width, int height);
    void write(int source, const AVPacket* packet);
    // The source went away: the file ends here.
    void sourceLost(int source);

private:
    // False when the file cannot be begun; *onDisk tells whether the disk
    // refused it (the file could not be made or its header written).
    bool openOutput(const AVPacket* keyPacket, bool* onDisk);
    // Takes one packet under the lock; true when the recording ended at it
    // because its file could not be begun or written.
    bool take(int source, const AVPacket* packet);
    bool endIfRefused();
    void writeOut(const AVPacket* packet);
    void finish();
    void clearPictureGroup();

    mutable std::mutex m_mutex;
    QString m_path;
    bool m_active = false;
    // A packet of the current file could not be written (a full disk).
    bool m_writeFailed = false;
    bool m_lastComplete = false;
    bool m_lastNotStored = false;
    int m_run = 0;
    std::function<void(int)> m_gaveUp;
    AVCodecParameters* m_source = nullptr;
    AVRational m_sourceTimeBase{1, 90000};
    int m_width = 0;
    int m_height = 0;
    AVFormatContext* m_out = nullptr;
    AVStream* m_stream = nullptr;
    int64_t m_firstTs = AV_NOPTS_VALUE;
    int64_t m_lastDts = AV_NOPTS_VALUE;
    int64_t m_packets = 0;
    int m_sourceToken = 0;
    // The packets since the newest key frame, so that a recording can begin
    // at the key frame nearest to its start rather than only the next one.
    std::deque<AVPacket*> m_group;
    std::chrono::steady_clock::time_point m_groupStart;
    std::chrono::steady_clock::duration m_keyInterval{};
};

} // namespace media
