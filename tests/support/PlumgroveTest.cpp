/*
 * Gives each test a clean process and lets the test program run itself again as a child. SetUp()
 * and TearDown() both reset the main run loop and run the reset hooks, so state is dropped on
 * either side of a test. startChild() spawns this same executable with a flag and a name; in the
 * new process runAsChild() looks the name up in the table registerChild() filled. runChild() and
 * waitForChild() reap that process and turn its wait status into one number.
 */
#include "tests/support/PlumgroveTest.h"

#include "platform/foundation/Paths.h"
#include "platform/foundation/Testing.h"
#include "platform/ui/MissingImages.h"
#include "tests/support/MissingImages.h"

#include <QtGui/QGuiApplication>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace pgtest {

namespace {
std::vector<ResetHook>& hooks()
{
    // Built on the first call, so a hook registered during static initialisation finds the list
    // ready whatever order the source files initialise in.
    static std::vector<ResetHook> list;
    return list;
}
void runHooks()
{
    // The foundation is reset first, so the hooks start from its fresh state; they follow in the
    // order they were registered.
    fnd::resetFoundationForTesting();
    for (auto hook : hooks())
        hook();
}
} // namespace

void registerResetHook(ResetHook hook) { hooks().push_back(hook); }

namespace {
std::vector<std::string>& expectedMissingImages()
{
    static std::vector<std::string> names;
    return names;
}

// A test that asked for a picture the bundle lacks fails, unless it said so.
void checkMissingImages()
{
    std::string unexpected;
    for (const auto& name : ui::missingImageNames()) {
        const auto& expected = expectedMissingImages();
        if (std::find(expected.begin(), expected.end(), name) == expected.end())
            unexpected += (unexpected.empty() ? "" : ", ") + name;
    }
    // A non-fatal check, so the two lists below are emptied even when it fails and no name counts
    // against the next test.
    EXPECT_TRUE(unexpected.empty()) << "image not found: " << unexpected;
    ui::clearMissingImageNames();
    expectedMissingImages().clear();
}
} // namespace

void expectMissingImage(std::string name) { expectedMissingImages().push_back(std::move(name)); }

void Test::SetUp()
{
    std::random_device rd;
    // The process id and a random number keep test programs running side by side out of each
    // other's folders.
    home_ = std::filesystem::temp_directory_path() /
            ("plumgrove-test-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(home_);
    fnd::Paths::setHome(home_);
    clock_ = std::make_shared<fnd::ManualClock>();
    loop().reset();
    loop().setClock(clock_);
    // Run once the new home and clock are in place, so a hook that asks for either gets this
    // test's own.
    runHooks();
    ui::clearMissingImageNames();
    expectedMissingImages().clear();
}

void Test::TearDown()
{
    // Work still pending runs before the check, so a missing picture it asks for is counted for
    // this test.
    loop().runUntilSettled();
    checkMissingImages();
    loop().reset();
    runHooks();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
}

bool Test::waitFor(const std::function<bool()>& done, double timeout)
{
    bool ok = loop().runUntil(done, timeout);
    EXPECT_TRUE(ok) << "condition not reached within " << timeout << " s";
    return ok;
}

namespace {
constexpr const char* kChildFlag = "--child";

std::map<std::string, ChildMain>& children()
{
    static std::map<std::string, ChildMain> map;
    return map;
}

// This process's threads by id, each with its name.
std::map<std::string, std::string> threads()
{
    // With an error code the listing ends quietly instead of throwing. A thread that ends
    // meanwhile may leave its name empty.
    std::error_code ec;
    std::map<std::string, std::string> all;
    for (std::filesystem::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) {
        std::ifstream comm(it->path() / "comm");
        std::string name;
        std::getline(comm, name);
        all[it->path().filename().string()] = name;
    }
    return all;
}
} // namespace

bool registerChild(const char* name, ChildMain child)
{
    children()[name] = child;
    return true;
}

int startChild(const std::string& name, const std::vector<std::string>& args)
{
    std::vector<std::string> words{"/proc/self/exe", kChildFlag, name};
    words.insert(words.end(), args.begin(), args.end());
    // These pointers reach into `words`, which must stay unchanged until the spawn; the list ends
    // with a null pointer.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    return pid;
}

namespace {
// A child that returned 2 gives 2; one ended by SIGKILL, signal 9, gives 128 + 9 = 137.
int exitCodeOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }
} // namespace

int runChild(const std::string& name, const std::vector<std::string>& args)
{
    const int pid = startChild(name, args);
    if (pid < 0)
        return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return exitCodeOf(status);
}

std::optional<int> waitForChild(int pid, double timeout)
{
    // The kernel says when the process ends: no polling, no sleeping.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (ended >= 0) {
        pollfd watch{ended, POLLIN, 0};
        // A timeout of 1.5 becomes 1500 ms. The result of the poll is not used: the waitpid()
        // below decides whether the child ended.
        while (::poll(&watch, 1, static_cast<int>(timeout * 1000)) < 0 && errno == EINTR) {
        }
        ::close(ended);
    }
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid)
        return exitCodeOf(status);
    ::kill(pid, SIGKILL);
    // The killed child is still waited for, so it does not stay behind as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return std::nullopt;
}

std::optional<int> runAsChild(int argc, char** argv)
{
    if (argc < 3 || std::strcmp(argv[1], kChildFlag) != 0)
        return std::nullopt;
    auto found = children().find(argv[2]);
    if (found == children().end())
        return 2;
    const std::vector<std::string> args(argv + 3, argv + argc);
    // A thread sanitizer starts one of its own with the first thread made:
    // made and ended here, theirs is counted before.
    std::thread([] {}).join();
    const auto threadsBefore = threads();
    int code = 0;
    {
        // The application lives in this block only, so it is gone before the threads are listed
        // again.
        QGuiApplication app(argc, argv);
        code = found->second(args);
    }
    // Left running, a thread meets the libraries' globals as they go.
    constexpr int kThreadsLeft = 3;
    std::string left;
    for (const auto& [id, name] : threads())
        if (!threadsBefore.contains(id))
            left += " " + id + " (" + name + ")";
    // The child's own non-zero code goes first; leftover threads change the result only when it
    // returned 0.
    if (code != 0 || left.empty())
        return code;
    std::fprintf(stderr, "child %s left threads running:%s\n", argv[2], left.c_str());
    return kThreadsLeft;
}

} // namespace pgtest
