// Memory of a member going back and forth: the process's resident memory
// after 20 and after 200 push/pops of the topic detail, read against a fixed
// budget for what the 180 cycles between may add. The application runs as
// the window runs it (its allocator and settings, Qt's one worker thread), on
// a manual clock, against a sandbox on loopback in a process of its own so
// that what the server keeps is not counted: signed in on the home tab, each
// cycle opens the first hot topic, paints it as it loads and scrolled down,
// goes back and paints the home tab. What the detail shows is checked each
// cycle, and its frame saved as a PNG under out/bench/ in the first and last.
#include "bench/Report.h"
#include "bench/SandboxProcess.h"
#include "bench/Walk.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "platform/render/Automation.h"
#include "platform/render/Program.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Application.h"

#include <QtGui/QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include <unistd.h>

namespace {

constexpr int kFewCycles = 20;
constexpr int kManyCycles = 200;
constexpr double kBudgetMB = 5;

const char* const kTopic = "今年的明前龙井到了，分享几张开汤图";
const char* const kTopicText = "托朋友从龙井村带回来的明前茶，芽头很整齐。85度水温，玻璃杯下投，汤色嫩绿，豆花香很明显。"
                               "大家今年都喝上新茶了吗？";

std::filesystem::path snapshotFolder() { return std::filesystem::current_path() / "out" / "bench"; }

// Resident memory of this process in MB.
double residentMB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Runs `script`, lets what it started end and paints the screen as the
// window would; false with `error` set when a step fails.
bool step(const std::string& script, std::string& error)
{
    const render::ScriptResult result = render::ScriptRunner().runText(script);
    if (!result.ok) {
        error = result.message;
        return false;
    }
    bench::settle();
    const ui::Image frame = render::renderScreen(2);
    if (!frame) {
        error = "nothing was painted";
        return false;
    }
    return true;
}

// One push/pop of the topic detail; the detail's frame is saved when `saveAs` names a file.
bool cycle(const std::string& saveAs, std::string& error)
{
    const std::string topic = std::string("\"") + kTopic + "\"";
    std::string scrolled = "scroll down\nwait 2\nwaitfor #floorImage1 5\n";
    if (!saveAs.empty())
        scrolled += "snapshot \"" + (snapshotFolder() / saveAs).string() + "\"\n";
    return step("tap " + topic + "\nwaitfor \"话题\"\nwait 2\nwaitfor \"" + kTopicText + "\" 5\n", error) &&
           step(scrolled, error) &&
           step("tap #backButton\nwait 1\nwaitfor \"热门话题\" 5\nwaitfor " + topic + " 5\n", error);
}

int measure()
{
    const auto home = std::filesystem::temp_directory_path() / ("plumgrove-bench-memory-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    fnd::Paths::setHome(home);
    fnd::RunLoop::main().setClock(std::make_shared<fnd::ManualClock>());
    std::string error;
    double few = 0, many = 0;
    {
        bench::SandboxProcess server(home / "sandbox-settings.json");
        if (!server.ready() || !bench::applySandboxSettings(home / "sandbox-settings.json")) {
            error = "the sandbox did not start";
        } else {
            bench::launchApp();
            auto& app = ui::Application::shared();
            const std::string signIn = "wait 1\nwaitfor #loginButton\ntap #accountTxtField\ntype zhuying_qf\n"
                                       "tap #passwordTxtField\ntype Bamboo2016\nkey return\nwaitfor \"热门话题\" 20\n"
                                       "waitfor \"" +
                                       std::string(kTopic) + "\" 5\n";
            if (step(signIn, error)) {
                for (int i = 1; i <= kManyCycles; ++i) {
                    const char* saveAs = i == 1 ? "memory-topic-detail-first.png"
                                         : i == kManyCycles ? "memory-topic-detail-last.png"
                                                            : "";
                    if (!cycle(saveAs, error)) {
                        error = "push/pop " + std::to_string(i) + ": " + error;
                        break;
                    }
                    if (i == kFewCycles)
                        few = residentMB();
                }
                many = residentMB();
            }
            app.terminate();
            fnd::RunLoop::main().runUntilIdle();
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);

    const std::string label = "topic detail memory, push/pop " + std::to_string(kFewCycles) + " to " +
                              std::to_string(kManyCycles);
    if (!error.empty()) {
        bench::reportMissing(label, error, 1.0);
        return 1;
    }
    std::printf("resident after %d push/pops: %.1f MB, after %d: %.1f MB\n", kFewCycles, few, kManyCycles, many);
    std::printf("topic detail frames: %s, %s\n", (snapshotFolder() / "memory-topic-detail-first.png").c_str(),
                (snapshotFolder() / "memory-topic-detail-last.png").c_str());
    bench::report(label, {"", many - few, "MB"}, {"budget", kBudgetMB, "MB"}, 1.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // scripts/bench hands every program its arguments: a filter that does not
    // take this one leaves it out.
    for (int i = 1; i < argc; ++i)
        if (const std::string arg = argv[i]; arg.rfind("--benchmark_filter=", 0) == 0 &&
                                              !std::regex_search("BM_TopicDetailMemory", std::regex(arg.substr(19))))
            return 0;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication qt(argc, argv);
    render::configureQt();
    std::error_code ec;
    std::filesystem::create_directories(snapshotFolder(), ec);
    return measure();
}
