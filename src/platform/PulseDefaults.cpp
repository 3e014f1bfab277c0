/*
 * Opens a short-lived PulseAudio connection on each call and turns a private main loop by hand on
 * the calling thread, so onServerInfo runs inside that loop and can fill a Query on the stack
 * without locking.
 */
#include "platform/PulseDefaults.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>

#include <chrono>
#include <thread>

namespace {

struct Query
{
    bool done = false;
    QByteArray source;
    QByteArray sink;
};

void onServerInfo(pa_context*, const pa_server_info* info, void* userdata)
{
    auto* query = static_cast<Query*>(userdata);
    if (info) {
        query->source = QByteArray(info->default_source_name ? info->default_source_name : "");
        query->sink = QByteArray(info->default_sink_name ? info->default_sink_name : "");
    }
    // Set for a null info too, so a failed request ends the wait at once with both names empty.
    query->done = true;
}

}  // namespace

QByteArray pulseDefaultDeviceName(bool capture)
{
    pa_mainloop* loop = pa_mainloop_new();
    if (!loop)
        return {};
    pa_context* context = pa_context_new(pa_mainloop_get_api(loop), "Tessara");
    Query query;
    // One deadline for connecting and asking together: if connecting takes 700 ms, the reply has
    // 300 ms left.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    const auto spin = [&](auto finished) {
        while (!finished() && std::chrono::steady_clock::now() < deadline) {
            if (pa_mainloop_iterate(loop, 0, nullptr) < 0)
                return false;
            if (!finished())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return finished();
    };
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const bool ready = spin([&] {
            const pa_context_state_t state = pa_context_get_state(context);
            // A failed or terminated context also ends the wait, so READY is tested again
            // afterwards.
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        }) && pa_context_get_state(context) == PA_CONTEXT_READY;
        if (ready) {
            if (pa_operation* op = pa_context_get_server_info(context, onServerInfo, &query)) {
                spin([&] { return query.done; });
                pa_operation_unref(op);
            }
        }
        pa_context_disconnect(context);
    }
    // The context works through the loop's API table, so it is released before the loop.
    if (context)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    return capture ? query.source : query.sink;
}
