#pragma once

#include "H264Clip.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

typedef struct _GMainContext GMainContext;
typedef struct _GMainLoop GMainLoop;
typedef struct _GstRTSPServer GstRTSPServer;

// The camera's live stream: an RTSP server (GStreamer) that loops an H.264
// clip at 25 pictures a second. Every client gets a media of its own that
// starts at the clip's first key frame. The server runs its own GLib main
// loop on a thread of its own; the public calls are thread-safe.
class RtspStreamer
{
public:
    RtspStreamer();
    ~RtspStreamer();
    RtspStreamer(const RtspStreamer&) = delete;
    RtspStreamer& operator=(const RtspStreamer&) = delete;

    // mounts: paths such as "/" and "/live"; a DESCRIBE of any other path is
    // answered 404. port 0 picks a free one.
    bool start(const QString& host, quint16 port, const QStringList& mounts, const QString& clipPath, QString* error);
    void stop();
    quint16 port() const { return m_port; }

    // While paused no picture is sent; the sessions stay open.
    void setPaused(bool paused) { m_paused = paused; }
    bool isPaused() const { return m_paused; }
    // Closes every client connection.
    void dropClients();
    int activeStreams() const { return m_activeStreams; }

    // When each picture was handed to the RTSP server: the stream (one per
    // client media, counted from 1), the picture's place in that stream, its
    // index in the clip and the machine's monotonic clock (CLOCK_MONOTONIC)
    // in microseconds, which every process here shares.
    struct Handover
    {
        int stream = 0;
        qint64 sequence = 0;
        qsizetype picture = 0;
        qint64 monotonicUs = 0;
    };
    // Also writes every hand-over as a line "stream sequence picture us" to
    // the file (created anew). Call before start.
    bool setHandoverLog(const QString& path, QString* error);
    // The hand-overs from the index `from` on (indices count every hand-over
    // since the start); `next` gets the index after the last one returned.
    // Only the newest MaxHandovers are kept.
    std::vector<Handover> handovers(qint64 from, qint64* next) const;
    static constexpr qsizetype MaxHandovers = 60000;

    // Used by the GLib callbacks.
    int newStream() { return ++m_streams; }
    void recordHandover(const Handover& handover);

    const H264Clip& clip() const { return m_clip; }
    const QStringList& mounts() const { return m_mounts; }
    std::atomic<bool> m_paused{false};
    std::atomic<int> m_activeStreams{0};

private:
    H264Clip m_clip;
    QStringList m_mounts;
    GMainContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
    GstRTSPServer* m_server = nullptr;
    std::thread m_thread;
    quint16 m_port = 0;
    std::atomic<int> m_streams{0};
    mutable std::mutex m_handoverMutex;
    std::deque<Handover> m_handovers;
    qint64 m_handoverBase = 0;  // index of m_handovers.front()
    std::FILE* m_handoverLog = nullptr;
};
