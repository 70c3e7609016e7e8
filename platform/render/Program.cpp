#include "platform/render/Program.h"

#include "platform/render/Automation.h"
#include "platform/render/Simulator.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"

#include "platform/render/internal/LaterWork.h"

#include <QtCore/QSocketNotifier>
#include <QtCore/QThreadPool>
#include <QtGui/QGuiApplication>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace render {

namespace {

void usage(std::FILE* to)
{
    std::fputs("usage: plumgrove [--script FILE] [--out DIR] [--headless]\n"
               "  With a display (DISPLAY or WAYLAND_DISPLAY) opens the phone's window; with --script\n"
               "  runs the automation script (in the window when there is one) and exits with 0 when\n"
               "  it passed, 1 when it failed. --out: where the script's relative snapshot and dump\n"
               "  paths and the window's F12 snapshots go (default: the working folder). Settings come\n"
               "  from PLUMGROVE_* environment variables or <app home>/settings.json.\n",
               to);
}

struct Options {
    std::string script;
    std::filesystem::path out;
    bool headless = false;
};

bool parse(int argc, char** argv, Options& o)
{
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc)
                return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--script") {
            if (!value(o.script))
                return false;
        } else if (arg == "--out") {
            if (!value(v))
                return false;
            o.out = v;
        } else if (arg == "--headless") {
            o.headless = true;
        } else {
            return false;
        }
    }
    return true;
}

// SIGTERM and SIGINT are taken as a quit: the handler only notes the
// signal, writes a byte to a pipe and wakes a settle waiting for other
// threads, and the run loop's side of the pipe, wherever the loop is pumped
// (the window's event loop, a script's step), ends the program as a closed
// window does; the process then ends by that signal, so that a script
// stopped by one never reads as passed. A second signal, if the quit hangs,
// ends it outright.
int quitPipeInput = -1;
fnd::RunLoop* quitLoop = nullptr;
std::atomic<int> quitSignal{0}; // the handler may run on any thread
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal's handler");

extern "C" void quitSignalled(int signal)
{
    const int saved = errno;
    quitSignal = signal;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(quitPipeInput, &byte, 1);
    quitLoop->wakeFromSignal();
    errno = saved;
}

std::unique_ptr<QSocketNotifier> quitOnSignals(std::function<void()> quit)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return nullptr;
    quitPipeInput = ends[1];
    quitLoop = &fnd::RunLoop::main();
    auto notifier = std::make_unique<QSocketNotifier>(ends[0], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, [output = ends[0], quit = std::move(quit)] {
        char bytes[16];
        while (::read(output, bytes, sizeof bytes) > 0) {
        }
        quit();
    });
    struct sigaction action {};
    action.sa_handler = &quitSignalled;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
    return notifier;
}

// Ends with `code`, or as the quit's signal ends a process.
[[noreturn]] void endProcess(int code)
{
    std::fflush(nullptr);
    if (const int signal = quitSignal) {
        ::signal(signal, SIG_DFL);
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, signal);
        ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
        ::raise(signal);
        code = 128 + signal; // as a shell tells a signal's end, should it come back
    }
    ::_exit(code);
}

} // namespace

void configureQt()
{
    // Qt splits large fills, conversions and scalings across its thread pool.
    // On phone-sized pictures the threads cost more than they save, and
    // starting a thread per core is much of a launch: one worker does it.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

int runProgram(int argc, char** argv, const LaunchFunction& prepare, const std::function<void()>& quitting)
{
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--help" || std::string(argv[i]) == "-h") {
            usage(stdout);
            return 0;
        }
    Options options;
    if (!parse(argc, argv, options)) {
        usage(stderr);
        return 2;
    }
    const bool windowed = !options.headless && Simulator::displayAvailable();
    if (!windowed)
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (!windowed && options.script.empty()) {
        std::fputs("plumgrove: no display (DISPLAY or WAYLAND_DISPLAY) to show the phone on; "
                   "run a script with --script FILE\n",
                   stderr);
        return 2;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); !runtime || !*runtime) {
        // Qt wants a private runtime folder; make the one it would pick, quietly.
        std::filesystem::path dir = std::filesystem::temp_directory_path() / ("runtime-" + std::to_string(::getuid()));
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    // A program that made its own (a test's child) keeps it.
    std::optional<QGuiApplication> qt;
    if (!QCoreApplication::instance())
        qt.emplace(argc, argv);
    configureQt();

    auto& app = ui::Application::shared();
    std::unique_ptr<Simulator> simulator;
    // The one way out, from a closed window, a script's end or a signal: the
    // application terminates and its screens go; the process then ends at
    // once. Tearing down what the system takes back with it (the libraries'
    // globals, threads still decoding) would only delay the end, and a
    // thread left running would meet those globals as they went.
    bool ending = false;
    auto quit = [&] {
        ending = true;
        app.terminate();
        detail::dropLaterWork(); // nothing is made ready for a session that ends
        if (quitting)
            quitting();
        fnd::RunLoop::main().runUntilIdle();
        simulator.reset();
        app.reset();
        fnd::RunLoop::main().runUntilIdle();
    };
    const auto onSignals = quitOnSignals([&] {
        if (ending)
            return; // the end under way ends the process, by the signal
        quit();
        endProcess(0);
    });

    if (prepare)
        prepare(app);
    app.launch();
    fnd::RunLoop::main().runUntilIdle();
    if (!app.keyWindow())
        std::fputs("plumgrove: the application made no key window\n", stderr);

    if (windowed) {
        simulator = std::make_unique<Simulator>(options.out.empty() ? std::filesystem::current_path() : options.out);
        simulator->setOnClose([] { fnd::RunLoop::main().quit(0); });
        simulator->show();
    }

    int code = 0;
    if (!options.script.empty()) {
        ScriptOptions so;
        so.outputDirectory = options.out;
        so.log = [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        };
        // In the window each step stays on screen long enough to follow.
        so.pause = windowed ? 0.4 : 0;
        ScriptResult result = ScriptRunner(so).runFile(options.script);
        if (!result.ok) {
            std::fprintf(stderr, "plumgrove: %s: %s\n", options.script.c_str(), result.message.c_str());
            code = 1;
        }
    } else {
        code = fnd::RunLoop::main().exec();
    }
    quit();
    endProcess(code);
}

} // namespace render
