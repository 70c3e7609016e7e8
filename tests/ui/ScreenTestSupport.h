/*
 * Lets tests read the lifecycle of screens back as plain strings. The fixture owns one log vector
 * and hands it to the screens it makes; their callbacks append the screen's name and an event, so
 * the order across several screens can be compared in one list. Shared screen state is reset both
 * before and after a test.
 */
#pragma once

#include "tests/ui/UiTestSupport.h"

#include "platform/ui/ViewController.h"

#include <memory>
#include <string>
#include <vector>

namespace uitest {

// Screens that write their callbacks to a shared log ("A+load", "A+will-appear"...).
class LoggingScreen : public ui::ViewController {
public:
    LoggingScreen(std::string name, std::shared_ptr<std::vector<std::string>> log)
        : name_(std::move(name)), log_(std::move(log))
    {
    }
    // The screen co-owns the log, so one released late still has a vector to write to.
    ~LoggingScreen() override { log_->push_back(name_ + "+released"); }
    void viewDidLoad() override { log_->push_back(name_ + "+load"); }
    void viewWillAppear(bool) override { log_->push_back(name_ + "+will-appear"); }
    void viewDidAppear(bool) override { log_->push_back(name_ + "+did-appear"); }
    void viewWillDisappear(bool) override { log_->push_back(name_ + "+will-disappear"); }
    void viewDidDisappear(bool) override { log_->push_back(name_ + "+did-disappear"); }
    const std::string& name() const { return name_; }

private:
    std::string name_;
    std::shared_ptr<std::vector<std::string>> log_;
};

// A UI test that also resets the screen classes' shared state.
class ScreenTest : public Test {
protected:
    void SetUp() override
    {
        ui::resetScreensForTesting();
        Test::SetUp();
    }
    void TearDown() override
    {
        Test::TearDown();
        ui::resetScreensForTesting();
    }
    std::shared_ptr<LoggingScreen> screen(const std::string& name)
    {
        return std::make_shared<LoggingScreen>(name, log);
    }
    // The log since the last call.
    std::vector<std::string> take()
    {
        // The move leaves the contents unspecified, so clear() is what guarantees an empty log.
        // The vector object itself stays the one the screens hold.
        auto out = std::move(*log);
        log->clear();
        return out;
    }
    std::shared_ptr<std::vector<std::string>> log = std::make_shared<std::vector<std::string>>();
};

} // namespace uitest
