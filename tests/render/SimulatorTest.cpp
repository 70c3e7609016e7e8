// The phone's window: work waiting for a frame runs once the window has painted one; it
// paints what changes or moves and nothing else; its input reaches the views in the order
// it came and never waits for the run loop's work.
#include "tests/support/HeldOutsideWork.h"
#include "tests/support/PlumgroveTest.h"

#include "platform/render/Simulator.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtCore/QTimerEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtGui/QWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class SimulatorTest : public pgtest::Test {};

// The simulator's window, as Qt knows it.
QWindow* simulatorWindow()
{
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->title() == QStringLiteral("plumgrove"))
            return w;
    return nullptr;
}

// A point of the screen in the window's pixels (the window may be shrunk to fit the display).
QPointF inWindow(const QWindow& window, ui::Point p)
{
    const double zoom = window.width() / ui::Screen::main().bounds().width();
    return {p.x * zoom, p.y * zoom};
}

QMouseEvent* mouseEvent(const QWindow& window, QEvent::Type type, ui::Point p)
{
    const QPointF at = inWindow(window, p);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    return new QMouseEvent(type, at, window.mapToGlobal(at), button, held, Qt::NoModifier);
}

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
             loop().runUntilSettled();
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

// The key window shown in the simulator's window, and input sent to that as Qt sends it.
class SimulatorInputTest : public SimulatorTest {
protected:
    void SetUp() override
    {
        SimulatorTest::SetUp();
        window = ui::Window::make();
        window->makeKeyAndVisible();
        simulator = std::make_unique<render::Simulator>(home());
        simulator->show();
        pump();
        qtWindow = simulatorWindow();
        ASSERT_NE(qtWindow, nullptr);
    }
    void TearDown() override
    {
        simulator.reset();
        window.reset();
        SimulatorTest::TearDown();
    }

    std::shared_ptr<ui::Window> window;
    std::unique_ptr<render::Simulator> simulator;
    QWindow* qtWindow = nullptr;
};

// A list row and a button in the window, each counting what a tap on it does.
class ClickTargets : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    int numberOfRows(ui::TableView&, int) override { return 20; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& index) override
    {
        auto cell = table.dequeueReusableCell("row");
        if (!cell)
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("row " + std::to_string(index.row));
        return cell;
    }
    // Opening a row posts its work, as a screen's push does.
    void didSelectRow(ui::TableView& table, const ui::IndexPath& index) override
    {
        table.deselectRow(index, false);
        fnd::RunLoop::main().post([this] {
            ++opened;
            fnd::RunLoop::main().quit(0);
        });
    }
    int opened = 0;
};

TEST_F(SimulatorInputTest, APressAndReleaseQueuedTogetherOpenTheRowOrPressTheButton)
{
    auto targets = std::make_shared<ClickTargets>();
    auto table = ui::TableView::make({0, 64, 375, 500});
    table->setDataSource(targets);
    table->setDelegate(targets);
    window->addSubview(table);
    int pressed = 0;
    auto button = ui::Button::make({100, 600, 175, 44});
    // The action's work runs by a delayed call: the event loop's wake timer must come for it.
    button->addAction(
        [&](ui::Control&) {
            loop().after(0, [&] {
                ++pressed;
                loop().quit(0);
            });
        },
        ui::ControlEvent::TouchUpInside);
    window->addSubview(button);

    struct Case {
        const char* name;
        ui::Point at;
        const int* count;
        std::function<bool()> leftHighlighted;
    };
    const Case cases[] = {
        {"a row", {187, 64 + 44 * 2 + 22}, &targets->opened,
         [&] { return table->cellForRow({0, 2}) && table->cellForRow({0, 2})->isHighlighted(); }},
        {"a button", {187, 622}, &pressed, [&] { return button->isHighlighted(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = *c.count;
        // The release is already queued as the press is handled, as a quick click or a touchpad's tap comes.
        QCoreApplication::postEvent(qtWindow, mouseEvent(*qtWindow, QEvent::MouseButtonRelease, c.at));
        std::unique_ptr<QEvent> press(mouseEvent(*qtWindow, QEvent::MouseButtonPress, c.at));
        QCoreApplication::sendEvent(qtWindow, press.get());
        QTimer giveUp;
        giveUp.setSingleShot(true);
        QObject::connect(&giveUp, &QTimer::timeout, [&] { loop().quit(1); });
        giveUp.start(5000);
        EXPECT_EQ(loop().exec(), 0) << "what the click started never ran";
        EXPECT_EQ(*c.count, before + 1);
        EXPECT_FALSE(c.leftHighlighted()) << "the touch never ended";
    }
    // No finger is left down: the list still scrolls only by a drag.
    EXPECT_FALSE(table->isTracking());
}

TEST_F(SimulatorInputTest, AnInputEventReturnsWhileADecodeIsStillRunning)
{
    auto list = ui::ScrollView::make({0, 64, 375, 554});
    list->setContentSize({375, 20000});
    window->addSubview(list);

    const ui::Point at{187, 300};
    const QPointF pixel = inWindow(*qtWindow, at);
    struct Case {
        const char* name;
        std::function<QEvent*()> event;
    };
    const Case cases[] = {
        {"a press", [&] { return mouseEvent(*qtWindow, QEvent::MouseButtonPress, at); }},
        {"a move", [&] { return mouseEvent(*qtWindow, QEvent::MouseMove, {at.x, at.y - 30}); }},
        {"a release", [&] { return mouseEvent(*qtWindow, QEvent::MouseButtonRelease, {at.x, at.y - 30}); }},
        {"a wheel turn",
         [&] {
             return new QWheelEvent(pixel, qtWindow->mapToGlobal(pixel), QPoint(), QPoint(0, -120), Qt::NoButton,
                                    Qt::NoModifier, Qt::NoScrollPhase, false);
         }},
        {"a key", [] { return new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool arrived = false;
        pgtest::HeldOutsideWork decode([&] { arrived = true; });
        std::unique_ptr<QEvent> event(c.event());
        QCoreApplication::sendEvent(qtWindow, event.get());
        EXPECT_FALSE(decode.endedByItself()) << "the event waited for the decode";
        EXPECT_FALSE(arrived);
        // What the decode brings is handled from the loop once it ends.
        decode.let();
        EXPECT_TRUE(waitFor([&] { return arrived; }));
    }
    // The press, the move and the wheel all reached the list.
    EXPECT_GT(list->contentOffset().y, 30);
}

} // namespace
