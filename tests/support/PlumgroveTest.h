#pragma once

#include "platform/foundation/Clock.h"
#include "platform/foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pgtest {

// Every test gets a fresh temporary app home and a manual clock on the main
// run loop; nothing scheduled survives into the next test.
class Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    fnd::ManualClock& clock() { return *clock_; }
    const std::filesystem::path& home() const { return home_; }
    fnd::RunLoop& loop() { return fnd::RunLoop::main(); }
    // Moves the manual clock, firing timers and delayed calls in order.
    void advance(double seconds) { loop().advance(seconds); }
    void pump() { loop().runUntilSettled(); }
    // Pumps (network included) until `done`, failing the test after `timeout` real seconds.
    bool waitFor(const std::function<bool()>& done, double timeout = 10.0);

private:
    std::shared_ptr<fnd::ManualClock> clock_;
    std::filesystem::path home_;
};

// Hooks run around every test, registered by libraries that keep process-wide
// state (user defaults, the session record...) so a test starts clean.
using ResetHook = void (*)();
void registerResetHook(ResetHook hook);

// Registers several hooks in order; its result lets a test folder register at
// static initialisation: `const bool registered = registerResetHooks({...});`.
inline bool registerResetHooks(std::initializer_list<ResetHook> hooks)
{
    for (auto hook : hooks)
        registerResetHook(hook);
    return true;
}

// A test may run its own program again as a child that does one thing
// inside a Qt application and returns from main(): how such a program ends
// is the test's to check. A child ends with 0 only when it returned 0 and,
// once its application object has gone, no thread it started is left.
using ChildMain = int (*)(const std::vector<std::string>& args);
// Registers a child by name (at static initialisation, as hooks are).
bool registerChild(const char* name, ChildMain child);
// This program run again as the child `name` with `args`: its exit code, or
// 128 plus the signal that ended it.
int runChild(const std::string& name, const std::vector<std::string>& args = {});
// The same child started and left running: its process id, or -1.
int startChild(const std::string& name, const std::vector<std::string>& args = {});
// Its exit code as runChild() gives it once it ends within `timeout` real
// seconds; none when it has not (it is then killed).
std::optional<int> waitForChild(int pid, double timeout);
// For main(): when this process was started as a child, its exit code.
std::optional<int> runAsChild(int argc, char** argv);

} // namespace pgtest
