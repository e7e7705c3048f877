#include "platform/OutputMute.h"

#include <pulse/pulseaudio.h>

OutputMute::~OutputMute() = default;

namespace {

struct Job {
    pa_mainloop *loop = nullptr;
    OutputMute::Result result = OutputMute::Result::Failed;
    bool connected = false;
    bool finished = false;
    bool sinkSeen = false;

    void finish(OutputMute::Result r)
    {
        if (finished)
            return;
        finished = true;
        result = r;
        pa_mainloop_quit(loop, 0);
    }
};

void muteCleared(pa_context *, int success, void *userdata)
{
    auto *job = static_cast<Job *>(userdata);
    job->finish(success ? OutputMute::Result::Unmuted : OutputMute::Result::Failed);
}

void sinkInfo(pa_context *context, const pa_sink_info *info, int eol, void *userdata)
{
    auto *job = static_cast<Job *>(userdata);
    if (eol < 0) {                                    // no default sink, or an error
        job->finish(OutputMute::Result::Failed);
        return;
    }
    if (eol > 0) {                                    // end of the (one-entry) list
        if (!job->sinkSeen)
            job->finish(OutputMute::Result::Failed);
        return;
    }
    job->sinkSeen = true;
    if (!info->mute) {
        job->finish(OutputMute::Result::WasNotMuted);
        return;
    }
    pa_operation *op = pa_context_set_sink_mute_by_index(context, info->index, 0, muteCleared, job);
    if (op)
        pa_operation_unref(op);
    else
        job->finish(OutputMute::Result::Failed);
}

void stateChanged(pa_context *context, void *userdata)
{
    auto *job = static_cast<Job *>(userdata);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY) {
        job->connected = true;
        pa_operation *op = pa_context_get_sink_info_by_name(context, "@DEFAULT_SINK@", sinkInfo, job);
        if (op)
            pa_operation_unref(op);
        else
            job->finish(OutputMute::Result::Failed);
    } else if (!PA_CONTEXT_IS_GOOD(state)) {
        job->finish(job->connected ? OutputMute::Result::Failed : OutputMute::Result::NoServer);
    }
}

void timedOut(pa_mainloop_api *, pa_time_event *, const struct timeval *, void *userdata)
{
    auto *job = static_cast<Job *>(userdata);
    job->finish(job->connected ? OutputMute::Result::Failed : OutputMute::Result::NoServer);
}

} // namespace

PulseOutputMute::PulseOutputMute(const QString &server) : server(server) {}

OutputMute::Result PulseOutputMute::clearDefaultOutputMute()
{
    Job job;
    job.loop = pa_mainloop_new();
    if (!job.loop)
        return Result::Failed;
    pa_mainloop_api *api = pa_mainloop_get_api(job.loop);
    pa_context *context = pa_context_new(api, "Klavolo");
    if (!context) {
        pa_mainloop_free(job.loop);
        return Result::Failed;
    }

    struct timeval deadline;
    pa_timeval_add(pa_gettimeofday(&deadline), pa_usec_t(timeoutMs) * PA_USEC_PER_MSEC);
    pa_time_event *timer = api->time_new(api, &deadline, timedOut, &job);

    pa_context_set_state_callback(context, stateChanged, &job);
    const QByteArray address = server.toLocal8Bit();
    if (pa_context_connect(context, server.isEmpty() ? nullptr : address.constData(),
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        job.finish(Result::NoServer);
    else
        pa_mainloop_run(job.loop, nullptr);

    // Disconnecting calls the state callback once more; it must not reach `job`.
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    if (timer)
        api->time_free(timer);
    pa_mainloop_free(job.loop);
    return job.result;
}
