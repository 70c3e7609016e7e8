// The phone's window: work waiting for a frame runs once the window has painted one; it
// paints what changes or moves and nothing else.
#include "tests/support/PlumgroveTest.h"

#include "platform/render/Simulator.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QTimerEvent>

#include <functional>

#include <string>
#include <vector>

namespace {

class SimulatorTest : public pgtest::Test {};

TEST_F(SimulatorTest, WorkWaitingForAFrameRunsOnceTheWindowHasPaintedOne)
{
    std::vector<std::string> ran;
    {
        render::Simulator simulator(home());
        // A window not shown paints nothing: the work runs after the wait for a frame.
        loop().postAfterFrame([&] { ran.push_back("unshown"); });
        pump();
        EXPECT_TRUE(ran.empty());
        advance(fnd::RunLoop::kFrameWait);
        EXPECT_EQ(ran, std::vector<std::string>{"unshown"});

        simulator.show();
        loop().postAfterFrame([&] { ran.push_back("shown"); });
        const double start = clock().now();
        EXPECT_TRUE(loop().runUntil([&] { return ran.size() == 2; }, 10.0));
        EXPECT_EQ(clock().now(), start); // a frame came, not the end of the wait
    }
    // With the window gone, nothing waits for frames.
    loop().postAfterFrame([&] { ran.push_back("gone"); });
    pump();
    EXPECT_EQ(ran.back(), "gone");
}

TEST_F(SimulatorTest, TheWindowPaintsWhatChangesOrMovesAndRestsOtherwise)
{
    auto window = ui::Window::make();
    window->makeKeyAndVisible();
    auto label = ui::Label::make({20, 100, 200, 30});
    window->addSubview(label);
    auto spinner = ui::ActivityIndicatorView::make(ui::ActivityIndicatorStyle::Gray);
    spinner->setCenter({187, 300});
    window->addSubview(spinner);
    render::Simulator simulator(home());
    simulator.show();
    auto restsAfter = [&](int frames) {
        return loop().runUntil([&] { return simulator.framesPainted() >= frames && simulator.isAtRest(); }, 10.0);
    };
    // Nothing changes: after its first frame the window asks for none.
    ASSERT_TRUE(restsAfter(1));

    // A movement is painted every frame until it ends, and once where it ended.
    int before = simulator.framesPainted();
    ui::View::animate(0.3, [&] { label->setAlpha(0.5); });
    pump();
    EXPECT_TRUE(loop().runUntil([&] { return simulator.framesPainted() >= before + 3; }, 10.0));
    EXPECT_FALSE(simulator.isAtRest());
    advance(0.3);
    EXPECT_TRUE(restsAfter(simulator.framesPainted() + 1));

    // A turning spinner is painted again when its next spoke lights.
    spinner->startAnimating();
    pump();
    ASSERT_TRUE(restsAfter(simulator.framesPainted() + 1));
    before = simulator.framesPainted();
    advance(1.0 / 12);
    EXPECT_TRUE(restsAfter(before + 1));
    spinner->stopAnimating();
    pump();
    ASSERT_TRUE(restsAfter(simulator.framesPainted() + 1));

    // Work of every kind is shown by one frame, then the window rests again.
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"work posted to the run loop", [&] { loop().post([&] { label->setText("posted"); }); }},
        {"a delayed call falling due", [&] {
             loop().after(0.01, [&] { label->setText("due"); });
             advance(0.01);
         }},
        {"a change made directly, then settled", [&] {
             label->setText("direct");
             loop().runUntilIdle();
         }},
        {"an event Qt hands this thread (a timer, a socket, a reply from another thread)", [] {
             QObject receiver;
             QTimerEvent tick(1);
             QCoreApplication::sendEvent(&receiver, &tick);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        before = simulator.framesPainted();
        c.change();
        loop().runUntil([] { return true; }); // pumps without settling anything of its own
        EXPECT_FALSE(simulator.isAtRest());
        EXPECT_TRUE(restsAfter(before + 1));
    }
}

} // namespace
