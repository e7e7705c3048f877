// The sound module's side of the sound server (libpulse): the device output's
// connection, which plays our sounds from the server's sample cache, and the
// clearing of the default output's mute.  Built into libklavolo_sound.so with
// the sound file reader; the program loads it by name (platform/SoundModule.cpp).

#include "platform/SoundModule.h"

#include <QElapsedTimer>
#include <QHash>
#include <QThread>
#include <deque>
#include <memory>
#include <pulse/pulseaudio.h>
#include <utility>

namespace {

using SoundModule::cacheName;

// The connection to the sound server.  libpulse runs its own loop on one
// thread; every field below is guarded by that loop's lock, which the
// program's thread takes for each call and libpulse holds while it calls back.
struct Connection {
    enum class State { Idle, Connecting, Ready, Failed };

    struct Sound {
        SoundSamples samples;
        quint64 version = 0;            // counts the loads under this name
        quint64 cached = 0;             // the version in the server's cache, 0 for none
        quint64 making = 0;             // the version being made or uploaded, 0 for none
        pa_stream *upload = nullptr;
        quint64 uploading = 0;          // the version `upload` sends
        QByteArray data;                // what the upload sends
        bool playWanted = false;        // play once it is in the cache
        quint64 plays = 0;              // counts the play requests
        quint64 stoppedAt = 0;          // `plays` when last stopped
        uint32_t input = PA_INVALID_INDEX;   // the server's stream of the latest play
        bool sounding = false;          // the latest play is wanted, waits for the server or sounds
        qint64 startedAt = -1;          // `clock` when the server started the latest play, -1 before
        qint64 lengthMs = 0;            // the length of the cached version
        qint64 uploadingLengthMs = 0;   // the length of the version `upload` sends
    };

    // A server that could not be reached is asked again after this long.
    static constexpr qint64 retryMs = 3000;

    QString server;
    pa_threaded_mainloop *loop = nullptr;
    bool started = false;               // the loop's thread runs
    pa_context *context = nullptr;
    pa_proplist *eventProperties = nullptr;
    State state = State::Idle;
    QElapsedTimer clock;
    qint64 failedAt = 0;
    QHash<QString, Sound> sounds;
    std::deque<std::pair<QString, quint64>> playReplies;   // plays the server has not answered yet
    QStringList toMake;                                    // sounds whose samples are wanted
    bool makerQueued = false;
    int pendingOperations = 0;

    explicit Connection(const QString &server) : server(server) { clock.start(); }

    // Starts the loop's thread when it does not run yet.
    bool start()
    {
        if (!started)
            started = pa_threaded_mainloop_start(loop) >= 0;
        return started;
    }
    void lock() { pa_threaded_mainloop_lock(loop); }
    void unlock() { pa_threaded_mainloop_unlock(loop); }

    // Lock held.  Starts connecting unless connected, connecting, or refused a
    // moment ago.
    void connect()
    {
        if (state == State::Ready || state == State::Connecting)
            return;
        if (state == State::Failed && clock.elapsed() - failedAt < retryMs)
            return;
        if (context) {
            pa_context_set_state_callback(context, nullptr, nullptr);
            pa_context_set_subscribe_callback(context, nullptr, nullptr);
            pa_context_disconnect(context);
            pa_context_unref(context);
            context = nullptr;
        }
        pa_proplist *properties = pa_proplist_new();
        pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Klavolo");
        pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "klavolo");
        context = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop), "Klavolo", properties);
        pa_proplist_free(properties);
        if (!context) {
            fail();
            return;
        }
        pa_context_set_state_callback(context, &Connection::contextChanged, this);
        state = State::Connecting;
        const QByteArray address = server.toLocal8Bit();
        if (pa_context_connect(context, server.isEmpty() ? nullptr : address.constData(), PA_CONTEXT_NOAUTOSPAWN,
                               nullptr)
            < 0)
            fail();
    }

    // Lock held.  The server is gone or never answered: nothing is cached or
    // sounding any more.
    void fail()
    {
        state = State::Failed;
        failedAt = clock.elapsed();
        playReplies.clear();
        toMake.clear();
        for (Sound &sound : sounds) {
            if (sound.upload) {
                pa_stream_set_state_callback(sound.upload, nullptr, nullptr);
                pa_stream_unref(sound.upload);
                sound.upload = nullptr;
            }
            sound.data.clear();
            sound.cached = sound.making = 0;
            sound.playWanted = sound.sounding = false;
            sound.input = PA_INVALID_INDEX;
            sound.startedAt = -1;
        }
        pa_threaded_mainloop_signal(loop, 0);
    }

    static void contextChanged(pa_context *context, void *userdata)
    {
        auto *self = static_cast<Connection *>(userdata);
        switch (pa_context_get_state(context)) {
        case PA_CONTEXT_READY:
            self->state = State::Ready;
            pa_context_set_subscribe_callback(context, &Connection::serverEvent, self);
            if (pa_operation *op = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr))
                pa_operation_unref(op);
            for (auto it = self->sounds.begin(); it != self->sounds.end(); ++it)
                if (it->playWanted)
                    self->want(it.key());
            pa_threaded_mainloop_signal(self->loop, 0);
            break;
        case PA_CONTEXT_FAILED:
        case PA_CONTEXT_TERMINATED:
            self->fail();
            break;
        default:
            break;
        }
    }

    // A stream of the server ended: a sound that played to its end (or was
    // ended by someone else).  The server removes a stream only once its sink
    // no longer needs the samples, which can be long after they were heard
    // (a sink that buffers two seconds ahead keeps an 18 ms sound's stream
    // until it has played on for those two seconds, or until another stream
    // comes): the end of a sound is its length after its start (isSounding),
    // this only ends it sooner.
    static void serverEvent(pa_context *, pa_subscription_event_type_t type, uint32_t index, void *userdata)
    {
        if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK_INPUT
            || (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) != PA_SUBSCRIPTION_EVENT_REMOVE)
            return;
        auto *self = static_cast<Connection *>(userdata);
        for (Sound &sound : self->sounds)
            if (sound.input == index) {
                sound.input = PA_INVALID_INDEX;
                sound.sounding = false;
            }
    }

    // Lock held.  The samples of `name` are to be made and uploaded; they are
    // made on libpulse's thread, without the lock when asked for from the
    // program's thread, so that playing other sounds never waits for them.
    void want(const QString &name)
    {
        Sound &sound = sounds[name];
        if (sound.making == sound.version || sound.cached == sound.version || !sound.samples)
            return;
        sound.making = sound.version;
        if (pa_threaded_mainloop_in_thread(loop)) {
            // Asked for while connecting: made here and now, once.
            upload(name, sound, sound.samples());
            return;
        }
        toMake << name;
        if (!makerQueued) {
            makerQueued = true;
            pa_threaded_mainloop_once_unlocked(loop, &Connection::makeWanted, this);
        }
    }

    static void makeWanted(pa_threaded_mainloop *, void *userdata)
    {
        auto *self = static_cast<Connection *>(userdata);
        for (;;) {
            self->lock();
            if (self->toMake.isEmpty()) {
                self->makerQueued = false;
                self->unlock();
                return;
            }
            const QString name = self->toMake.takeFirst();
            const auto wanted = self->sounds.constFind(name);
            if (wanted == self->sounds.cend()) {
                self->unlock();
                continue;
            }
            const quint64 version = wanted->version;
            const SoundSamples samples = wanted->samples;
            self->unlock();

            const Pcm16 pcm = samples ? samples() : Pcm16{};

            self->lock();
            const auto now = self->sounds.find(name);
            if (now != self->sounds.end() && now->version == version && now->making == version
                && self->state == State::Ready)
                self->upload(name, *now, pcm);
            self->unlock();
        }
    }

    // Lock held.  Sends the samples into the server's cache under the sound's name.
    void upload(const QString &name, Sound &sound, const Pcm16 &pcm)
    {
        pa_sample_spec format;
        format.format = PA_SAMPLE_S16NE;
        format.rate = uint32_t(pcm.sampleRate);
        format.channels = uint8_t(pcm.channels);
        if (pcm.samples.empty() || pcm.channels <= 0 || pcm.channels > int(PA_CHANNELS_MAX) || !pa_sample_spec_valid(&format)) {
            unwanted(sound);
            return;
        }
        if (sound.upload) {
            pa_stream_set_state_callback(sound.upload, nullptr, nullptr);
            pa_stream_disconnect(sound.upload);
            pa_stream_unref(sound.upload);
        }
        sound.data = QByteArray(reinterpret_cast<const char *>(pcm.samples.data()),
                                qsizetype(pcm.samples.size() * sizeof(qint16)));
        sound.upload = pa_stream_new(context, cacheName(name).toUtf8().constData(), &format, nullptr);
        sound.uploading = sound.making;
        const qint64 frames = qint64(pcm.samples.size()) / pcm.channels;
        sound.uploadingLengthMs = (frames * 1000 + pcm.sampleRate - 1) / pcm.sampleRate;
        if (!sound.upload) {
            unwanted(sound);
            return;
        }
        pa_stream_set_state_callback(sound.upload, &Connection::uploadChanged, this);
        if (pa_stream_connect_upload(sound.upload, size_t(sound.data.size())) < 0) {
            pa_stream_unref(sound.upload);
            sound.upload = nullptr;
            unwanted(sound);
        }
    }

    // Lock held.  The sound cannot be uploaded: it stays silent.
    static void unwanted(Sound &sound)
    {
        sound.data.clear();
        sound.making = 0;
        sound.playWanted = sound.sounding = false;
    }

    static void uploadChanged(pa_stream *stream, void *userdata)
    {
        auto *self = static_cast<Connection *>(userdata);
        for (auto it = self->sounds.begin(); it != self->sounds.end(); ++it) {
            Sound &sound = *it;
            if (sound.upload != stream)
                continue;
            switch (pa_stream_get_state(stream)) {
            case PA_STREAM_READY:
                if (pa_stream_write(stream, sound.data.constData(), size_t(sound.data.size()), nullptr, 0,
                                    PA_SEEK_RELATIVE)
                        < 0
                    || pa_stream_finish_upload(stream) < 0) {
                    pa_stream_set_state_callback(stream, nullptr, nullptr);
                    pa_stream_disconnect(stream);
                    pa_stream_unref(stream);
                    sound.upload = nullptr;
                    unwanted(sound);
                }
                break;
            case PA_STREAM_TERMINATED:                    // the upload is done
                pa_stream_set_state_callback(stream, nullptr, nullptr);
                pa_stream_unref(stream);
                sound.upload = nullptr;
                sound.data.clear();
                sound.cached = sound.uploading;
                sound.lengthMs = sound.uploadingLengthMs;
                if (sound.making == sound.uploading)
                    sound.making = 0;
                if (sound.cached == sound.version && sound.playWanted) {
                    sound.playWanted = false;
                    self->startPlaying(it.key(), sound, false);
                }
                break;
            case PA_STREAM_FAILED:
                pa_stream_set_state_callback(stream, nullptr, nullptr);
                pa_stream_unref(stream);
                sound.upload = nullptr;
                unwanted(sound);
                break;
            default:
                break;
            }
            return;
        }
    }

    // Lock held.  The latest play of the sound is still to be heard: it is
    // wanted or waits for the server's answer, or the server started it no
    // longer ago than the sound's length.
    bool isSounding(const Sound &sound) const
    {
        if (!sound.sounding)
            return false;
        return sound.startedAt < 0 || clock.elapsed() - sound.startedAt < sound.lengthMs;
    }

    // Lock held, the sound in the cache.  A play that is still to be heard
    // starts again from the beginning; one that has ended is left to the
    // server, which removes its stream when its sink is done with it.
    void startPlaying(const QString &name, Sound &sound, bool restart)
    {
        if (restart && sound.input != PA_INVALID_INDEX)
            kill(sound.input);
        sound.input = PA_INVALID_INDEX;
        sound.startedAt = -1;
        pa_operation *op = pa_context_play_sample_with_proplist(
            context, cacheName(name).toUtf8().constData(), nullptr, PA_VOLUME_NORM, eventProperties,
            &Connection::playAnswered, this);
        if (!op) {
            sound.sounding = false;
            return;
        }
        pa_operation_unref(op);
        playReplies.emplace_back(name, sound.plays);
    }

    static void playAnswered(pa_context *, uint32_t index, void *userdata)
    {
        auto *self = static_cast<Connection *>(userdata);
        if (self->playReplies.empty())
            return;
        const auto [name, play] = self->playReplies.front();
        self->playReplies.pop_front();
        const auto it = self->sounds.find(name);
        if (it == self->sounds.end()) {
            if (index != PA_INVALID_INDEX)
                self->kill(index);
            return;
        }
        Sound &sound = *it;
        if (index == PA_INVALID_INDEX) {                  // refused
            if (play == sound.plays)
                sound.sounding = false;
            return;
        }
        if (play != sound.plays || play <= sound.stoppedAt) {
            self->kill(index);                            // stopped or started again meanwhile
        } else {
            sound.input = index;
            sound.startedAt = self->clock.elapsed();
        }
    }

    void kill(uint32_t input)
    {
        if (pa_operation *op = pa_context_kill_sink_input(context, input, nullptr, nullptr))
            pa_operation_unref(op);
    }

    static void operationDone(pa_context *, int, void *userdata)
    {
        auto *self = static_cast<Connection *>(userdata);
        --self->pendingOperations;
        pa_threaded_mainloop_signal(self->loop, 0);
    }

    // Lock held.  Waits, giving the lock up, while `busy` holds and `ms` have
    // not passed.
    template <typename Busy>
    void waitWhile(Busy busy, int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (busy() && waited.elapsed() < ms) {
            unlock();
            QThread::msleep(2);
            lock();
        }
    }
};

class PulseDevice : public SoundModule::Device {
public:
    explicit PulseDevice(const QString &server);
    ~PulseDevice() override;

    void load(const QString &name, SoundSamples samples) override;
    void unload(const QString &name) override;
    void play(const QString &name) override;
    void stop(const QString &name) override;
    bool isPlaying(const QString &name) const override;
    bool hasDevice(int waitMs) override;
    bool isReady(const QString &name) const override;

private:
    std::unique_ptr<Connection> pulse;
};

PulseDevice::PulseDevice(const QString &server) : pulse(std::make_unique<Connection>(server))
{
    pulse->loop = pa_threaded_mainloop_new();
    pulse->eventProperties = pa_proplist_new();
    pa_proplist_sets(pulse->eventProperties, PA_PROP_MEDIA_ROLE, "event");
    // The loop's thread starts with the first sound that is played.
}

PulseDevice::~PulseDevice()
{
    if (!pulse->loop)
        return;
    if (pulse->started) {
        pulse->lock();
        // Our sounds leave the server's cache with us.
        if (pulse->state == Connection::State::Ready) {
            for (auto it = pulse->sounds.cbegin(); it != pulse->sounds.cend(); ++it) {
                if (!it->cached)
                    continue;
                if (pa_operation *op = pa_context_remove_sample(pulse->context, cacheName(it.key()).toUtf8().constData(),
                                                                &Connection::operationDone, pulse.get())) {
                    ++pulse->pendingOperations;
                    pa_operation_unref(op);
                }
            }
            pulse->waitWhile([&] { return pulse->pendingOperations > 0 && pulse->state == Connection::State::Ready; },
                             500);
        }
        pulse->unlock();
        pa_threaded_mainloop_stop(pulse->loop);
    }
    for (auto &sound : pulse->sounds)
        if (sound.upload) {
            pa_stream_set_state_callback(sound.upload, nullptr, nullptr);
            pa_stream_unref(sound.upload);
        }
    if (pulse->context) {
        pa_context_set_state_callback(pulse->context, nullptr, nullptr);
        pa_context_set_subscribe_callback(pulse->context, nullptr, nullptr);
        pa_context_disconnect(pulse->context);
        pa_context_unref(pulse->context);
    }
    pa_proplist_free(pulse->eventProperties);
    pa_threaded_mainloop_free(pulse->loop);
}

void PulseDevice::load(const QString &name, SoundSamples samples)
{
    if (!pulse->loop)
        return;
    const bool started = pulse->started;
    if (started)
        pulse->lock();
    Connection::Sound &sound = pulse->sounds[name];
    if (sound.input != PA_INVALID_INDEX && pulse->state == Connection::State::Ready)
        pulse->kill(sound.input);
    sound.input = PA_INVALID_INDEX;
    sound.samples = std::move(samples);
    ++sound.version;
    sound.making = 0;
    sound.playWanted = sound.sounding = false;
    if (started)
        pulse->unlock();
}

void PulseDevice::unload(const QString &name)
{
    if (!pulse->loop)
        return;
    const bool started = pulse->started;
    if (started)
        pulse->lock();
    auto it = pulse->sounds.find(name);
    if (it != pulse->sounds.end()) {
        if (pulse->state == Connection::State::Ready) {
            if (it->input != PA_INVALID_INDEX)
                pulse->kill(it->input);
            if (it->cached)
                if (pa_operation *op = pa_context_remove_sample(pulse->context, cacheName(name).toUtf8().constData(),
                                                                nullptr, nullptr))
                    pa_operation_unref(op);
        }
        if (it->upload) {
            pa_stream_set_state_callback(it->upload, nullptr, nullptr);
            pa_stream_disconnect(it->upload);
            pa_stream_unref(it->upload);
        }
        pulse->sounds.erase(it);
        pulse->toMake.removeAll(name);
    }
    if (started)
        pulse->unlock();
}

void PulseDevice::play(const QString &name)
{
    if (!pulse->loop || !pulse->sounds.contains(name) || !pulse->start())
        return;
    pulse->lock();
    pulse->connect();
    Connection::Sound &sound = pulse->sounds[name];
    const bool restart = pulse->isSounding(sound);
    switch (pulse->state) {
    case Connection::State::Ready:
        ++sound.plays;
        sound.sounding = true;
        if (sound.cached == sound.version) {
            pulse->startPlaying(name, sound, restart);
        } else {
            sound.startedAt = -1;
            sound.playWanted = true;
            pulse->want(name);
        }
        break;
    case Connection::State::Connecting:
        ++sound.plays;
        sound.sounding = true;
        sound.startedAt = -1;
        sound.playWanted = true;         // made and played once connected
        break;
    default:
        break;                           // no server: silence
    }
    pulse->unlock();
}

void PulseDevice::stop(const QString &name)
{
    if (!pulse->started)
        return;
    pulse->lock();
    auto it = pulse->sounds.find(name);
    if (it != pulse->sounds.end()) {
        it->stoppedAt = it->plays;
        it->playWanted = it->sounding = false;
        if (it->input != PA_INVALID_INDEX && pulse->state == Connection::State::Ready)
            pulse->kill(it->input);
        it->input = PA_INVALID_INDEX;
    }
    pulse->unlock();
}

bool PulseDevice::isPlaying(const QString &name) const
{
    if (!pulse->started)
        return false;
    pulse->lock();
    const auto it = pulse->sounds.constFind(name);
    const bool playing = it != pulse->sounds.cend() && pulse->isSounding(*it);
    pulse->unlock();
    return playing;
}

bool PulseDevice::hasDevice(int waitMs)
{
    if (!pulse->loop || !pulse->start())
        return false;
    pulse->lock();
    pulse->connect();
    pulse->waitWhile([&] { return pulse->state == Connection::State::Connecting; }, waitMs);
    const bool ready = pulse->state == Connection::State::Ready;
    pulse->unlock();
    return ready;
}

bool PulseDevice::isReady(const QString &name) const
{
    if (!pulse->started)
        return false;
    pulse->lock();
    const auto it = pulse->sounds.constFind(name);
    const bool ready = it != pulse->sounds.cend() && it->cached && it->cached == it->version;
    pulse->unlock();
    return ready;
}

// ---- the default output's mute --------------------------------------------------------------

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

OutputMute::Result clearMute(const QString &server, int timeoutMs)
{
    using Result = OutputMute::Result;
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

} // namespace

extern "C" Q_DECL_EXPORT SoundModule::Device *klavolo_sound_device(const QString *server)
{
    return new PulseDevice(*server);
}

extern "C" Q_DECL_EXPORT OutputMute::Result klavolo_sound_clear_mute(const QString *server, int timeoutMs)
{
    return clearMute(*server, timeoutMs);
}
