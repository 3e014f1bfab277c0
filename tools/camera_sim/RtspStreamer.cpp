// GLib's headers use the word "signals", which Qt defines as a macro: they
// come first.
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>
#include <gst/rtsp-server/rtsp-server.h>

#include "RtspStreamer.h"

namespace {

constexpr gint64 FrameIntervalUs = 40000;  // 25 pictures a second

// Feeds one media's appsrc from the clip, paced by the monotonic clock.
struct Feeder
{
    RtspStreamer* streamer = nullptr;
    // A reference of its own, released in destroyFeeder, as is the one on the timer.
    GstElement* appsrc = nullptr;
    int stream = 0;
    GSource* timer = nullptr;
    gint64 startUs = 0;
    // Counts this stream's pictures and does not wrap. The next picture is due at startUs + sent *
    // FrameIntervalUs.
    qint64 sent = 0;
    qsizetype next = 0;
};

// Timer callback that pushes the pictures due by now. Due times are reckoned from startUs, not
// from the last call, so late timer ticks do not add up. If 100 ms have passed and sent is 1, the
// pictures due at 40 and 80 ms go out and the loop stops at 120 ms.
gboolean feedFrames(gpointer data)
{
    auto* feeder = static_cast<Feeder*>(data);
    const gint64 now = g_get_monotonic_time();
    // With 50 pictures sent, startUs is moved to 2 s before now, so the next picture is due right
    // at the resume and no burst follows.
    if (feeder->streamer->isPaused()) {
        // Pictures are not owed for the time spent paused.
        feeder->startUs = now - feeder->sent * FrameIntervalUs;
        return G_SOURCE_CONTINUE;
    }
    const H264Clip& clip = feeder->streamer->clip();
    while ((now - feeder->startUs) >= feeder->sent * FrameIntervalUs) {
        const QByteArray& frame = clip.frame(feeder->next);
        GstBuffer* buffer = gst_buffer_new_memdup(frame.constData(), gsize(frame.size()));
        // Marks a picture that cannot be decoded without earlier ones.
        if (!clip.isKeyFrame(feeder->next))
            GST_BUFFER_FLAG_SET(buffer, GST_BUFFER_FLAG_DELTA_UNIT);
        const gint64 handedAt = g_get_monotonic_time();
        // The push takes over the buffer even when it fails, so there is no unref here. After a
        // failure sent and next stay as they are: the same picture is tried at the next tick, and
        // no hand-over is recorded.
        if (gst_app_src_push_buffer(GST_APP_SRC(feeder->appsrc), buffer) != GST_FLOW_OK)
            break;
        feeder->streamer->recordHandover({feeder->stream, feeder->sent, feeder->next, handedAt});
        ++feeder->sent;
        feeder->next = (feeder->next + 1) % clip.frameCount();
    }
    return G_SOURCE_CONTINUE;
}

// Runs when the media is finalized. The timer is destroyed before the feeder is deleted, since
// feedFrames would otherwise use freed memory.
void destroyFeeder(gpointer data)
{
    auto* feeder = static_cast<Feeder*>(data);
    if (feeder->timer) {
        g_source_destroy(feeder->timer);
        g_source_unref(feeder->timer);
    }
    if (feeder->appsrc)
        gst_object_unref(feeder->appsrc);
    --feeder->streamer->m_activeStreams;
    delete feeder;
}

// Runs for each new media and gives it a Feeder that starts at picture 0. The name "src" must
// match the launch line in start.
void onMediaConfigure(GstRTSPMediaFactory*, GstRTSPMedia* media, gpointer data)
{
    auto* streamer = static_cast<RtspStreamer*>(data);
    GstElement* element = gst_rtsp_media_get_element(media);
    GstElement* appsrc = gst_bin_get_by_name_recurse_up(GST_BIN(element), "src");
    gst_object_unref(element);
    if (!appsrc)
        return;
    GstCaps* caps = gst_caps_new_simple("video/x-h264", "stream-format", G_TYPE_STRING, "byte-stream", "alignment",
                                        G_TYPE_STRING, "au", "framerate", GST_TYPE_FRACTION, 25, 1, nullptr);
    // With do-timestamp the appsrc stamps each buffer as it arrives, so the pace of feedFrames
    // sets the stream's timestamps.
    g_object_set(appsrc, "caps", caps, "is-live", TRUE, "format", GST_FORMAT_TIME, "do-timestamp", TRUE, nullptr);
    gst_caps_unref(caps);

    auto* feeder = new Feeder;
    feeder->streamer = streamer;
    feeder->appsrc = appsrc;
    feeder->stream = streamer->newStream();
    feeder->startUs = g_get_monotonic_time();
    feeder->timer = g_timeout_source_new(5);
    g_source_set_callback(feeder->timer, feedFrames, feeder, nullptr);
    // feedFrames runs wherever the default context of the calling thread is iterated. What it
    // changes in the streamer is therefore atomic or under the mutex.
    g_source_attach(feeder->timer, g_main_context_get_thread_default());
    ++streamer->m_activeStreams;
    // The feeder lives as long as the media.
    g_object_set_data_full(G_OBJECT(media), "tessara-feeder", feeder, destroyFeeder);
}

// Brings configured mounts and requested paths to one form, so they compare equal: "/live/"
// becomes "/live", while "//", an empty text and null become "/".
QString normalisedPath(const char* path)
{
    QString text = QString::fromUtf8(path ? path : "/");
    while (text.size() > 1 && text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text.isEmpty() ? QStringLiteral("/") : text;
}

// The mount point "/" would take every path; only the camera's own paths
// are streams.
GstRTSPStatusCode onPreDescribe(GstRTSPClient*, GstRTSPContext* context, gpointer data)
{
    auto* streamer = static_cast<RtspStreamer*>(data);
    const QString path = normalisedPath(context->uri ? context->uri->abspath : nullptr);
    return streamer->mounts().contains(path) ? GST_RTSP_STS_OK : GST_RTSP_STS_NOT_FOUND;
}

void onClientConnected(GstRTSPServer*, GstRTSPClient* client, gpointer data)
{
    g_signal_connect(client, "pre-describe-request", G_CALLBACK(onPreDescribe), data);
}

GstRTSPFilterResult removeClient(GstRTSPServer*, GstRTSPClient*, gpointer)
{
    return GST_RTSP_FILTER_REMOVE;
}

}  // namespace

RtspStreamer::RtspStreamer() = default;

RtspStreamer::~RtspStreamer()
{
    stop();
    if (m_handoverLog)
        std::fclose(m_handoverLog);
}

// Sets the pointer without the mutex that recordHandover holds, so no stream may be running yet.
bool RtspStreamer::setHandoverLog(const QString& path, QString* error)
{
    m_handoverLog = std::fopen(path.toLocal8Bit().constData(), "w");
    if (!m_handoverLog) {
        *error = QStringLiteral("cannot write the hand-over log %1").arg(path);
        return false;
    }
    return true;
}

void RtspStreamer::recordHandover(const Handover& handover)
{
    std::lock_guard lock(m_handoverMutex);
    m_handovers.push_back(handover);
    // Each call adds one entry, so dropping one is enough. After 60001 hand-overs the base is 1
    // and indices 1 to 60000 remain; one stream fills that in 40 minutes.
    if (qsizetype(m_handovers.size()) > MaxHandovers) {
        m_handovers.pop_front();
        ++m_handoverBase;
    }
    if (m_handoverLog) {
        // Flushed line by line: a bench reads the file while the stream runs.
        std::fprintf(m_handoverLog, "%d %lld %lld %lld\n", handover.stream, qlonglong(handover.sequence),
                     qlonglong(handover.picture), qlonglong(handover.monotonicUs));
        std::fflush(m_handoverLog);
    }
}

// Pass the returned next as from in the following call to poll without repeats. If the base is
// 1000 with 500 entries kept, from 200 yields 1000 to 1499 and next becomes 1500; a result shorter
// than next - from shows that entries were lost.
std::vector<RtspStreamer::Handover> RtspStreamer::handovers(qint64 from, qint64* next) const
{
    std::lock_guard lock(m_handoverMutex);
    const qint64 end = m_handoverBase + qint64(m_handovers.size());
    std::vector<Handover> result;
    for (qint64 i = qMax(from, m_handoverBase); i < end; ++i)
        result.push_back(m_handovers[size_t(i - m_handoverBase)]);
    *next = end;
    return result;
}

bool RtspStreamer::start(const QString& host, quint16 port, const QStringList& mounts, const QString& clipPath,
                         QString* error)
{
    // The clip and the mounts are filled in before the server thread exists, because the callbacks
    // read them without a lock.
    if (!m_clip.load(clipPath, error))
        return false;
    for (const QString& mount : mounts)
        m_mounts.append(normalisedPath(mount.toUtf8().constData()));

    m_context = g_main_context_new();
    g_main_context_push_thread_default(m_context);
    m_server = gst_rtsp_server_new();
    gst_rtsp_server_set_address(m_server, host.toUtf8().constData());
    gst_rtsp_server_set_service(m_server, QByteArray::number(port).constData());
    g_signal_connect(m_server, "client-connected", G_CALLBACK(onClientConnected), this);

    GstRTSPMediaFactory* factory = gst_rtsp_media_factory_new();
    // The RTSP server finds the payloader by the name pay0. config-interval=-1 repeats the
    // parameter sets with every IDR picture.
    gst_rtsp_media_factory_set_launch(
        factory, "( appsrc name=src ! h264parse ! rtph264pay name=pay0 pt=96 config-interval=-1 )");
    gst_rtsp_media_factory_set_shared(factory, FALSE);
    g_signal_connect(factory, "media-configure", G_CALLBACK(onMediaConfigure), this);
    GstRTSPMountPoints* points = gst_rtsp_server_get_mount_points(m_server);
    // Adding a factory consumes a reference, so each mount gets one of its own and the local one
    // is dropped afterwards.
    for (const QString& mount : std::as_const(m_mounts))
        gst_rtsp_mount_points_add_factory(points, mount.toUtf8().constData(),
                                          GST_RTSP_MEDIA_FACTORY(g_object_ref(factory)));
    g_object_unref(points);
    g_object_unref(factory);

    GError* gerror = nullptr;
    GSource* source = gst_rtsp_server_create_source(m_server, nullptr, &gerror);
    g_main_context_pop_thread_default(m_context);
    // m_loop is still null here, so stop would do nothing; the server and context are released on
    // the spot.
    if (!source) {
        *error = QStringLiteral("RTSP server cannot listen on %1:%2: %3")
                     .arg(host)
                     .arg(port)
                     .arg(QString::fromUtf8(gerror ? gerror->message : "unknown error"));
        if (gerror)
            g_error_free(gerror);
        g_object_unref(m_server);
        m_server = nullptr;
        g_main_context_unref(m_context);
        m_context = nullptr;
        return false;
    }
    g_source_attach(source, m_context);
    g_source_unref(source);
    // Differs from the requested port when that was 0.
    m_port = quint16(gst_rtsp_server_get_bound_port(m_server));

    m_loop = g_main_loop_new(m_context, FALSE);
    m_thread = std::thread([this] {
        g_main_context_push_thread_default(m_context);
        g_main_loop_run(m_loop);
        g_main_context_pop_thread_default(m_context);
    });
    return true;
}

// Hands the work to the context that the server thread runs, so the call may return before the
// clients are gone. Without a started server it does nothing.
void RtspStreamer::dropClients()
{
    if (!m_context)
        return;
    g_main_context_invoke(
        m_context,
        [](gpointer data) -> gboolean {
            gst_rtsp_server_client_filter(static_cast<GstRTSPServer*>(data), removeClient, nullptr);
            return G_SOURCE_REMOVE;
        },
        m_server);
}

// The thread is joined before the loop, server and context it uses are released. Does nothing if
// start failed or stop has already run.
void RtspStreamer::stop()
{
    if (!m_loop)
        return;
    g_main_loop_quit(m_loop);
    if (m_thread.joinable())
        m_thread.join();
    g_main_loop_unref(m_loop);
    m_loop = nullptr;
    g_object_unref(m_server);
    m_server = nullptr;
    g_main_context_unref(m_context);
    m_context = nullptr;
}
