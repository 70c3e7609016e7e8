// The send-code countdown on the manual clock: what the button shows when,
// restarts, stops, and a countdown whose owner went.
#include "app/account/ZTCodeCountdown.h"
#include "platform/ui/Button.h"
#include "tests/support/PlumgroveTest.h"

#include <string>

namespace {

// Drives ZTCodeCountdown against a real button while the test moves the clock by hand. SetUp ties
// a countdown to an owner, the button and two callbacks: one counts a tick and writes the seconds
// as the title, the other writes "idle". The tests then compare title, tick count and the loop's
// pending count, which must be zero once a countdown has ended, however it ended.
class CodeCountdownTest : public pgtest::Test {
protected:
    void SetUp() override
    {
        pgtest::Test::SetUp();
        countdown = makeCountdown(owner);
    }
    std::unique_ptr<ZTCodeCountdown> makeCountdown(const std::shared_ptr<int>& by)
    {
        return std::make_unique<ZTCodeCountdown>(
            by, button,
            ZTCodeCountdown::Look{[this](ui::Button& b, int seconds) {
                                      ++ticks;
                                      b.setTitle(std::to_string(seconds), ui::ControlState::Normal);
                                  },
                                  [](ui::Button& b) { b.setTitle(std::string("idle"), ui::ControlState::Normal); }});
    }
    std::string shown() const { return button->currentTitle().value_or(""); }

    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::shared_ptr<ui::Button> button = ui::Button::make();
    std::unique_ptr<ZTCodeCountdown> countdown;
    int ticks = 0;
};

TEST_F(CodeCountdownTest, ShowsSixtyAtOnceOneAfterFiftyNineSecondsAndIdleAtSixty)
{
    countdown->start();
    pump();
    EXPECT_EQ(shown(), "60");
    EXPECT_TRUE(countdown->isRunning());
    advance(1);
    EXPECT_EQ(shown(), "59");
    advance(58);
    EXPECT_EQ(shown(), "1");
    EXPECT_TRUE(countdown->isRunning());
    advance(1);
    EXPECT_EQ(shown(), "idle");
    EXPECT_FALSE(countdown->isRunning());
    // The titles 60 down to 1 make 60 ticks; the change to idle goes through the other callback
    // and adds none.
    EXPECT_EQ(ticks, 60);
    advance(5);
    EXPECT_EQ(ticks, 60);
    EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(CodeCountdownTest, ASecondStartReplacesTheFirstWithItsOwnCount)
{
    countdown->start();
    // Thirty whole seconds have passed, so 60 - 30 = 30 shows. The extra half second puts the
    // restart out of step with the first countdown, whose leftover ticks would raise the count
    // below.
    advance(30.5);
    EXPECT_EQ(shown(), "30");
    countdown->start();
    pump();
    EXPECT_EQ(shown(), "60");
    // Only the new countdown ticks: one tick a second from the restart.
    const int before = ticks;
    advance(59);
    EXPECT_EQ(shown(), "1");
    EXPECT_EQ(ticks - before, 59);
    advance(1);
    EXPECT_EQ(shown(), "idle");
    EXPECT_EQ(loop().pendingCount(), 0u);
}

TEST_F(CodeCountdownTest, StopShowsIdleAtOnceAndNothingTicksLater)
{
    countdown->stop();
    EXPECT_EQ(shown(), "idle") << "stopping without a running countdown still resets the button";
    countdown->start();
    advance(10);
    countdown->stop();
    EXPECT_EQ(shown(), "idle");
    EXPECT_FALSE(countdown->isRunning());
    const int before = ticks;
    // Longer than a whole 60-second run, so a tick left over from the stopped countdown would have
    // come by now.
    advance(70);
    EXPECT_EQ(ticks, before);
    EXPECT_EQ(shown(), "idle");
}

TEST_F(CodeCountdownTest, NothingTicksOnceTheOwnerOrTheCountdownIsGone)
{
    countdown->start();
    pump();
    owner.reset();
    advance(3);
    // With the owner gone neither callback runs, so the title stays at 60 and does not even turn
    // to idle.
    EXPECT_EQ(shown(), "60");
    EXPECT_EQ(loop().pendingCount(), 0u) << "the countdown ended itself";

    owner = std::make_shared<int>(0);
    countdown = makeCountdown(owner);
    countdown->start();
    // Nothing is pumped between start and reset, so destroying the countdown has to take its
    // pending work off the loop by itself.
    countdown.reset();
    EXPECT_EQ(loop().pendingCount(), 0u) << "a countdown ends with its owner's copy of it";
}

} // namespace
