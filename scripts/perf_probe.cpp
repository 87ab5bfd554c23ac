// The measurements of scripts/perf.sh that a shell cannot take finely enough.
//
//   perf_probe run OUT COMMAND...
//       runs COMMAND once, its output into the file OUT (- for none), and
//       prints its wall seconds, from its start to its end;
//   perf_probe window MS COMMAND...
//       starts COMMAND on $DISPLAY and prints the milliseconds until its window
//       shows anything but black, the share of a core it used in the MS
//       milliseconds after that, in percent, and then its resident and peak
//       resident memory in KiB; then ends it.
//
// Built by scripts/perf.sh: c++ -O2 -o perf_probe perf_probe.cpp -lX11
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

[[noreturn]] void Fail(const std::string& why) {
    std::fprintf(stderr, "perf_probe: %s\n", why.c_str());
    std::exit(1);
}

// COMMAND with no input, its output into out (null: none), its errors dropped.
pid_t Start(char** command, const char* out) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out ? out : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, command[0], &actions, nullptr, command, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) Fail(std::string("cannot start ") + command[0] + ": " + std::strerror(error));
    return pid;
}

int Run(const char* out, char** command) {
    const auto start = Clock::now();
    const pid_t pid = Start(command, std::strcmp(out, "-") == 0 ? nullptr : out);
    int status = 0;
    waitpid(pid, &status, 0);
    const double seconds = Seconds(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) Fail(std::string(command[0]) + " failed");
    std::printf("%.6f\n", seconds);
    return 0;
}

// A line "Name:   N kB" of /proc/PID/status.
long StatusKiB(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.compare(0, name.size() + 1, name + ":") == 0)
            return std::strtol(line.c_str() + name.size() + 1, nullptr, 10);
    return -1;
}

// The nanoseconds its threads have run, from /proc/PID/task/*/schedstat.
long long CpuNanoseconds(pid_t pid) {
    long long total = 0;
    std::error_code ignored;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ignored)) {
        long long ran = 0;
        if (std::ifstream(task.path() / "schedstat") >> ran) total += ran;
    }
    return total;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Whether a row of the window holds a pixel that is not black.
bool RowShows(Display* display, Window window, int width, int y) {
    XImage* image = XGetImage(display, window, 0, y, width, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool shown = false;
    for (int x = 0; x < width && !shown; ++x) shown = (XGetPixel(image, x, 0) & 0xFFFFFF) != 0;
    XDestroyImage(image);
    return shown;
}

int WindowRun(int settleMs, char** command) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) Fail("cannot open the display");
    XSetErrorHandler(IgnoreErrors);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t pid = Start(command, nullptr);
    auto alive = [&] {
        int status = 0;
        return waitpid(pid, &status, WNOHANG) == 0;
    };
    // With no window manager the program's top-level window is mapped on the
    // root; the window the library maps last is the one shown (it may make a
    // new one when it picks a renderer).
    Window window = 0;
    auto takeEvents = [&] {
        while (XPending(display) > 0) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == MapNotify && e.xmap.event == root) window = e.xmap.window;
        }
    };
    double firstFrame = -1;
    while (firstFrame < 0) {
        if (Seconds(start) > 20 || !alive()) Fail("no window showed a picture");
        takeEvents();
        XWindowAttributes a{};
        if (window != 0 && XGetWindowAttributes(display, window, &a) != 0 &&
            (RowShows(display, window, a.width, a.height / 2) ||
             RowShows(display, window, a.width, a.height / 4)))
            firstFrame = Seconds(start);
        else if (window == 0) {
            pollfd fd{ConnectionNumber(display), POLLIN, 0};
            poll(&fd, 1, 10);
        } else std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    const long long ran = CpuNanoseconds(pid);
    const auto settling = Clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const double cpu = (CpuNanoseconds(pid) - ran) / 1e9 / Seconds(settling);
    const long resident = StatusKiB(pid, "VmRSS"), peak = StatusKiB(pid, "VmHWM");
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    XCloseDisplay(display);
    std::printf("%.1f %.2f %ld %ld\n", firstFrame * 1000, 100 * cpu, resident, peak);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "run" && argc >= 4) return Run(argv[2], argv + 3);
    if (mode == "window" && argc >= 4)
        return WindowRun(static_cast<int>(std::strtol(argv[2], nullptr, 10)), argv + 3);
    std::fprintf(stderr, "usage: perf_probe run OUT COMMAND... | window MS COMMAND...\n");
    return 2;
}
