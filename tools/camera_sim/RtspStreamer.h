#pragma once

#include "H264Clip.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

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

    // Used by the GLib callbacks.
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
};
