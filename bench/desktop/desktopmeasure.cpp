// Measures a desktop program from the outside, on an X server of its own
// (Xvfb, no window manager), so that two programs can be compared side by
// side: typing tutors here.  For each of --runs runs it starts the program,
// and prints one line of figures:
//
//   first_map_ms    exec to the first of its windows mapped
//   main_map_ms     exec to the window whose title holds --main mapped
//   main_paint_ms   exec to that window's first drawing (XDamage)
//   idle_cpu_ms     CPU the process used until it went idle after start
//   idle_rss_mib    its resident memory then
//   key_median_ms, key_p90_ms   key press (XTest) to the first drawing of any
//                   of its windows (XDamage), over --keys keystrokes of --text
//   key_cpu_ms      CPU per keystroke, less what the idle program uses meanwhile
//   rest_repaints, rest_cpu_ms_per_s   with --rest MS, at rest after all of
//                   the above: how often its windows were drawn (XDamage) in
//                   MS milliseconds, and the CPU it used a second meanwhile
//
// and at the end the medians over the runs.  CPU comes from the kernel's
// CPU clock of the process (clock_getcpuclockid, nanoseconds, its ended
// threads included) and, for the whole run, from wait4's rusage after the
// program is killed.
//
// desktopmeasure [--runs N] [--main TITLE] [--keys N] [--text TEXT]
//                [--before-keys "KEYS"] [--settle MS] [--xkb-model MODEL]
//                [--prepare "SHELL COMMAND"] [--rest MS] -- PROGRAM ARGS...
//
// --prepare runs before each start (to lay out the program's settings afresh:
// a killed run leaves them as after a crash).
//
// --xkb-model writes the X server's keymap names (_XKB_RULES_NAMES) with that
// model first: Xvfb names "pc105", which does not tell a keyboard's shape, and
// setxkbmap leaves the names alone there.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// CPU time of the live threads of `pid`, in milliseconds.
double liveThreadCpuMs(pid_t pid)
{
    double total = 0;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR *d = opendir(dir.c_str());
    if (!d)
        return -1;
    while (dirent *e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        std::ifstream f(dir + "/" + e->d_name + "/schedstat");
        unsigned long long ns = 0;
        if (f >> ns)
            total += double(ns) / 1e6;
    }
    closedir(d);
    return total;
}

// CPU time of process `pid`, in milliseconds: all of its threads, also those
// that have ended (the kernel's process CPU clock, in nanoseconds).  The
// threads' own run times (schedstat) count only the threads still alive, and
// a program's start ends threads of its own (a font or D-Bus helper, a
// thread pool's), so they come out short; they stand in where the clock
// cannot be read.
double processCpuMs(pid_t pid)
{
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) == 0 && clock_gettime(clock, &t) == 0)
        return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
    return liveThreadCpuMs(pid);
}

int threadCount(pid_t pid)
{
    int n = 0;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    if (DIR *d = opendir(dir.c_str())) {
        while (dirent *e = readdir(d))
            if (e->d_name[0] != '.')
                ++n;
        closedir(d);
    }
    return n;
}

double rssMib(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    return -1;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

struct Options {
    int runs = 5;
    std::string mainTitle;
    int keys = 0;
    std::string text = "asdf jkl";
    std::string beforeKeys;        // keysyms pressed once before the measured keys (space separated)
    int settleMs = 600;            // quiet time that counts as idle
    int restMs = 0;                // the stretch at rest whose drawing is counted
    std::string xkbModel;
    std::string prepare;
    std::vector<char *> command;
};

struct Display_ {
    Display *dpy = nullptr;
    int damageEvent = 0, damageError = 0;
};

pid_t windowPid(Display *dpy, Window w)
{
    static Atom pidAtom = XInternAtom(dpy, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char *data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(dpy, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success
        && data && n == 1)
        pid = pid_t(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

std::string windowTitle(Display *dpy, Window w)
{
    static Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    static Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char *data = nullptr;
    std::string title;
    if (XGetWindowProperty(dpy, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after, &data) == Success
        && data)
        title.assign(reinterpret_cast<char *>(data), n);
    if (data)
        XFree(data);
    if (title.empty()) {
        char *name = nullptr;
        if (XFetchName(dpy, w, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    return title;
}

struct Mapped {
    Window window;
    double mapMs;
    double paintMs = -1;
    Damage damage = 0;
    int width = 0, height = 0;
};

int errorHandler(Display *, XErrorEvent *) { return 0; }   // windows come and go

struct Run {
    double firstMap = -1, mainMap = -1, mainPaint = -1, idleCpu = -1, idleRss = -1, totalCpu = -1;
    int threads = 0;
    std::vector<double> keyMs;
    double keyCpu = -1;
    int restRepaints = -1;
    double restCpuPerS = -1;
};

// Waits for X events up to `untilMs` (absolute), handing each to `handle`.
template <typename Handle>
void pump(Display *dpy, double untilMs, Handle handle)
{
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (handle(ev))
                return;
        }
        const double left = untilMs - nowMs();
        if (left <= 0)
            return;
        pollfd p{ConnectionNumber(dpy), POLLIN, 0};
        poll(&p, 1, int(std::min(left, 5.0)) + 1);
    }
}

Run runOnce(Display_ &x, const Options &o)
{
    Display *dpy = x.dpy;
    Window root = DefaultRootWindow(dpy);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    while (XPending(dpy)) {
        XEvent ev;
        XNextEvent(dpy, &ev);
    }

    if (!o.prepare.empty() && std::system(o.prepare.c_str()) != 0)
        std::fprintf(stderr, "the --prepare command failed\n");
    Run run;
    const double t0 = nowMs();
    const pid_t pid = fork();
    if (pid == 0) {
        execvp(o.command[0], o.command.data());
        _exit(127);
    }
    std::vector<Mapped> mapped;
    const auto handle = [&](XEvent &ev) {
        if (ev.type == MapNotify && ev.xmap.event == root) {
            const Window w = ev.xmap.window;
            Mapped m{w, nowMs() - t0};
            XWindowAttributes a;
            if (XGetWindowAttributes(dpy, w, &a)) {
                m.width = a.width;
                m.height = a.height;
            }
            m.damage = XDamageCreate(dpy, w, XDamageReportNonEmpty);
            mapped.push_back(m);
            if (run.firstMap < 0)
                run.firstMap = m.mapMs;
        } else if (ev.type == x.damageEvent + XDamageNotify) {
            auto *d = reinterpret_cast<XDamageNotifyEvent *>(&ev);
            for (Mapped &m : mapped)
                if (m.damage == d->damage && m.paintMs < 0)
                    m.paintMs = nowMs() - t0;
            XDamageSubtract(dpy, d->damage, None, None);
        }
        return false;
    };
    // The main window: the mapped window of our program whose title holds
    // `mainTitle` (titles can come a moment after the map), else the first.
    const auto findMain = [&]() -> Mapped * {
        for (Mapped &m : mapped) {
            if (windowPid(dpy, m.window) != pid)
                continue;
            if (o.mainTitle.empty() || windowTitle(dpy, m.window).find(o.mainTitle) != std::string::npos)
                return &m;
        }
        return nullptr;
    };
    Mapped *main = nullptr;
    const double deadline = t0 + 20000;
    while (nowMs() < deadline) {
        pump(dpy, nowMs() + 20, handle);
        main = findMain();
        if (main && main->paintMs >= 0)
            break;
    }
    if (getenv("DESKTOPMEASURE_VERBOSE"))
        for (const Mapped &m : mapped)
            std::fprintf(stderr, "mapped at %.1f ms, painted at %.1f ms: %dx%d \"%s\"\n", m.mapMs, m.paintMs, m.width,
                         m.height, windowTitle(dpy, m.window).c_str());
    // The window itself, not the entry: windows mapped later grow `mapped`,
    // which moves its entries.
    Window mainWindow = None;
    if (main) {
        run.mainMap = main->mapMs;
        run.mainPaint = main->paintMs;
        mainWindow = main->window;
    }
    // Idle: the program's CPU grows by less than 2 % of the time for `settleMs`.
    double last = processCpuMs(pid), lastAt = nowMs();
    for (;;) {
        pump(dpy, nowMs() + o.settleMs, handle);
        const double cpu = processCpuMs(pid), at = nowMs();
        if (cpu < 0 || cpu - last < 0.02 * (at - lastAt) || at > deadline + 20000) {
            run.idleCpu = last;     // the CPU when the quiet stretch began
            break;
        }
        last = cpu;
        lastAt = at;
    }
    run.idleRss = rssMib(pid);
    run.threads = threadCount(pid);
    if (getenv("DESKTOPMEASURE_VERBOSE"))
        std::fprintf(stderr, "at idle: process CPU %.1f ms, of it the live threads' %.1f ms\n", processCpuMs(pid),
                     liveThreadCpuMs(pid));

    if (o.keys > 0 && mainWindow != None) {
        XSetInputFocus(dpy, mainWindow, RevertToParent, CurrentTime);
        XSync(dpy, False);
        const auto press = [&](KeySym sym, bool shift) {
            const KeyCode code = XKeysymToKeycode(dpy, sym);
            const KeyCode shiftCode = XKeysymToKeycode(dpy, XK_Shift_L);
            if (shift)
                XTestFakeKeyEvent(dpy, shiftCode, True, CurrentTime);
            XTestFakeKeyEvent(dpy, code, True, CurrentTime);
            XFlush(dpy);
            const double at = nowMs();
            double drawn = -1;
            pump(dpy, at + 500, [&](XEvent &ev) {
                if (ev.type == x.damageEvent + XDamageNotify) {
                    XDamageSubtract(dpy, reinterpret_cast<XDamageNotifyEvent *>(&ev)->damage, None, None);
                    drawn = nowMs() - at;
                    return true;
                }
                return handle(ev);
            });
            XTestFakeKeyEvent(dpy, code, False, CurrentTime);
            if (shift)
                XTestFakeKeyEvent(dpy, shiftCode, False, CurrentTime);
            XFlush(dpy);
            return drawn;
        };
        // Keys that lead to typing, such as "alt+s space": modifiers held with "+".
        std::istringstream before(o.beforeKeys);
        for (std::string chord; before >> chord;) {
            std::vector<KeyCode> held;
            size_t plus;
            while ((plus = chord.find('+')) != std::string::npos) {
                std::string mod = chord.substr(0, plus);
                chord.erase(0, plus + 1);
                const KeySym sym = mod == "alt" ? XK_Alt_L : mod == "ctrl" ? XK_Control_L : XK_Shift_L;
                held.push_back(XKeysymToKeycode(dpy, sym));
                XTestFakeKeyEvent(dpy, held.back(), True, CurrentTime);
            }
            press(XStringToKeysym(chord.c_str()), false);
            for (KeyCode code : held)
                XTestFakeKeyEvent(dpy, code, False, CurrentTime);
            XFlush(dpy);
            pump(dpy, nowMs() + 1500, handle);
        }
        pump(dpy, nowMs() + 1500, handle);
        // What the program uses meanwhile without keys (clock, metronome).
        const double quietFrom = processCpuMs(pid), quietAt = nowMs();
        pump(dpy, quietAt + 2000, handle);
        const double idleRate = (processCpuMs(pid) - quietFrom) / (nowMs() - quietAt);

        const double cpuFrom = processCpuMs(pid), from = nowMs();
        for (int k = 0; k < o.keys; ++k) {
            const char c = o.text[size_t(k) % o.text.size()];
            KeySym sym = c == ' ' ? XK_space : c == '\n' ? XK_Return : KeySym(c);
            const bool shift = c >= 'A' && c <= 'Z';
            if (shift)
                sym = KeySym(c - 'A' + 'a');
            const double ms = press(sym, shift);
            if (ms >= 0)
                run.keyMs.push_back(ms);
            pump(dpy, nowMs() + 150, handle);     // a brisk typist's pace
        }
        const double spent = processCpuMs(pid) - cpuFrom - idleRate * (nowMs() - from);
        run.keyCpu = spent / o.keys;
    }

    if (o.restMs > 0) {
        // Drawing at rest: every damage report of one of its windows, each
        // taken away at once so that the next drawing reports again.
        pump(dpy, nowMs() + 1000, handle);
        int repaints = 0;
        const double cpuFrom = processCpuMs(pid), from = nowMs();
        pump(dpy, from + o.restMs, [&](XEvent &ev) {
            if (ev.type == x.damageEvent + XDamageNotify) {
                auto *d = reinterpret_cast<XDamageNotifyEvent *>(&ev);
                for (const Mapped &m : mapped)
                    if (m.damage == d->damage && windowPid(dpy, m.window) == pid) {
                        ++repaints;
                        if (getenv("DESKTOPMEASURE_VERBOSE"))
                            std::fprintf(stderr, "at rest, %.0f ms: %dx%d at %d,%d drawn in \"%s\"\n", nowMs() - from,
                                         d->area.width, d->area.height, d->area.x, d->area.y,
                                         windowTitle(dpy, m.window).c_str());
                    }
            }
            return handle(ev);
        });
        run.restRepaints = repaints;
        run.restCpuPerS = (processCpuMs(pid) - cpuFrom) / (nowMs() - from) * 1000;
    }

    if (getenv("DESKTOPMEASURE_VERBOSE")) {
        const std::string dir = "/proc/" + std::to_string(pid) + "/task";
        if (DIR *d = opendir(dir.c_str())) {
            std::string names;
            while (dirent *e = readdir(d)) {
                std::ifstream f(dir + "/" + e->d_name + "/comm");
                std::string name;
                if (e->d_name[0] != '.' && std::getline(f, name))
                    names += " [" + name + "]";
            }
            closedir(d);
            std::fprintf(stderr, "threads at the end:%s\n", names.c_str());
        }
    }
    kill(pid, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.totalCpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                   + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    for (Mapped &m : mapped)
        XDamageDestroy(dpy, m.damage);
    XSync(dpy, False);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    Options o;
    int a = 1;
    for (; a < argc; ++a) {
        const std::string arg = argv[a];
        const auto value = [&] { return a + 1 < argc ? std::string(argv[++a]) : std::string(); };
        if (arg == "--runs")
            o.runs = std::atoi(value().c_str());
        else if (arg == "--main")
            o.mainTitle = value();
        else if (arg == "--keys")
            o.keys = std::atoi(value().c_str());
        else if (arg == "--text")
            o.text = value();
        else if (arg == "--before-keys")
            o.beforeKeys = value();
        else if (arg == "--prepare")
            o.prepare = value();
        else if (arg == "--xkb-model")
            o.xkbModel = value();
        else if (arg == "--settle")
            o.settleMs = std::atoi(value().c_str());
        else if (arg == "--rest")
            o.restMs = std::atoi(value().c_str());
        else if (arg == "--") {
            ++a;
            break;
        } else {
            std::fprintf(stderr, "unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    for (; a < argc; ++a)
        o.command.push_back(argv[a]);
    o.command.push_back(nullptr);
    if (o.command.size() < 2) {
        std::fprintf(stderr, "usage: desktopmeasure [options] -- PROGRAM ARGS...\n");
        return 2;
    }
    Display_ x;
    x.dpy = XOpenDisplay(nullptr);
    if (!x.dpy) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSetErrorHandler(errorHandler);
    int major = 0, minor = 0;
    if (!XDamageQueryExtension(x.dpy, &x.damageEvent, &x.damageError) || !XTestQueryExtension(x.dpy, &major, &minor, &major, &minor)) {
        std::fprintf(stderr, "the X server lacks DAMAGE or XTEST\n");
        return 1;
    }
    if (!o.xkbModel.empty()) {
        const std::string names = std::string("evdev") + '\0' + o.xkbModel + '\0' + "us" + '\0' + '\0';
        XChangeProperty(x.dpy, DefaultRootWindow(x.dpy), XInternAtom(x.dpy, "_XKB_RULES_NAMES", False), XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(names.data()), int(names.size()));
        XSync(x.dpy, False);
    }
    std::vector<double> firstMap, mainMap, mainPaint, idleCpu, idleRss, keyMedian, keyP90, keyCpu, threads, restRepaints,
        restCpu;
    for (int r = 0; r < o.runs; ++r) {
        const Run run = runOnce(x, o);
        std::printf("run %d: first_map_ms=%.1f main_map_ms=%.1f main_paint_ms=%.1f idle_cpu_ms=%.1f idle_rss_mib=%.1f "
                    "threads=%d",
                    r + 1, run.firstMap, run.mainMap, run.mainPaint, run.idleCpu, run.idleRss, run.threads);
        if (o.keys > 0)
            std::printf(" keys=%zu key_median_ms=%.2f key_p90_ms=%.2f key_cpu_ms=%.2f", run.keyMs.size(),
                        median(run.keyMs), percentile(run.keyMs, 0.9), run.keyCpu);
        if (o.restMs > 0)
            std::printf(" rest_repaints=%d rest_cpu_ms_per_s=%.3f", run.restRepaints, run.restCpuPerS);
        std::printf(" total_cpu_ms=%.1f\n", run.totalCpu);
        std::fflush(stdout);
        firstMap.push_back(run.firstMap);
        mainMap.push_back(run.mainMap);
        mainPaint.push_back(run.mainPaint);
        idleCpu.push_back(run.idleCpu);
        idleRss.push_back(run.idleRss);
        threads.push_back(run.threads);
        if (o.keys > 0) {
            keyMedian.push_back(median(run.keyMs));
            keyP90.push_back(percentile(run.keyMs, 0.9));
            keyCpu.push_back(run.keyCpu);
        }
        if (o.restMs > 0) {
            restRepaints.push_back(run.restRepaints);
            restCpu.push_back(run.restCpuPerS);
        }
    }
    std::printf("median: first_map_ms=%.1f main_map_ms=%.1f main_paint_ms=%.1f idle_cpu_ms=%.1f idle_rss_mib=%.1f "
                "threads=%.0f",
                median(firstMap), median(mainMap), median(mainPaint), median(idleCpu), median(idleRss), median(threads));
    if (o.keys > 0)
        std::printf(" key_median_ms=%.2f key_p90_ms=%.2f key_cpu_ms=%.2f", median(keyMedian), median(keyP90),
                    median(keyCpu));
    if (o.restMs > 0)
        std::printf(" rest_repaints=%.0f rest_cpu_ms_per_s=%.3f", median(restRepaints), median(restCpu));
    std::printf("\n");
    return 0;
}
