/*
 * Runs small text scripts against a real window and checks both the views and the script's result.
 * Each test goes through the fixture's form or adds views of its own, then calls run(), which
 * finds targets by identifier, text or point and sends them touches and keys. Window, keyboard and
 * clock carry over from one run() to the next within a test, so the order of the runs matters.
 * Expected positions follow from a window of 375 by 667 points and a keyboard that takes the
 * bottom 216. Times are mostly read from a manual clock, which lets waits be checked to a fraction
 * of a second.
 */
#include "tests/support/MissingImages.h"
#include "tests/support/PlumgroveTest.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/render/Automation.h"
#include "platform/render/Input.h"
#include "platform/render/internal/Painter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

namespace {

using ::testing::HasSubstr;

// A sign-in form: a phone field, a button that greets after a second, a label.
class AutomationTest : public pgtest::Test {
protected:
    // The frames set here are relied on further down: tests place sheets, lists and panes so that
    // they cover, or stay clear of, the field at y 100, the button at y 160 and the label at y
    // 220.
    void SetUp() override
    {
        pgtest::Test::SetUp();
        window = ui::Window::make();
        window->setBackgroundColor(ui::Color::white());
        phone = ui::TextField::make({20, 100, 335, 40});
        phone->setIdentifier("phone");
        phone->setPlaceholder("手机号");
        window->addSubview(phone);
        button = ui::Button::make(ui::ButtonType::System);
        button->setFrame({20, 160, 335, 44});
        button->setTitle("登录", ui::ControlState::Normal);
        window->addSubview(button);
        greeting = ui::Label::make({20, 220, 335, 30});
        window->addSubview(greeting);
        button->addAction([this](ui::Control&) {
            ++presses;
            // The delayed block holds the label weakly, so a timer that comes due after the label
            // is gone does nothing.
            std::weak_ptr<ui::Label> weak = greeting;
            // The text is put together at the press, not a second later, so typing in between does
            // not change the greeting.
            std::string text = "欢迎 " + phone->text();
            loop().after(1.0, [weak, text] {
                if (auto l = weak.lock())
                    l->setText(text);
            });
        }, ui::ControlEvent::TouchUpInside);
        window->makeKeyAndVisible();
    }
    // The window is let go before the base class takes down what it set up, the reverse of the
    // order in SetUp.
    void TearDown() override
    {
        window.reset();
        pgtest::Test::TearDown();
    }
    // Each call makes a new runner, so nothing is carried over in the runner itself; what a second
    // call sees of the first is the state of the views, the keyboard and the clock. Files named in
    // a script land under out in the test's home.
    render::ScriptResult run(std::string_view script)
    {
        render::ScriptOptions options;
        options.outputDirectory = home() / "out";
        return render::ScriptRunner(options).runText(script);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::TextField> phone;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::Label> greeting;
    // Counts the action added in SetUp. Actions that a test adds to the same button run beside it
    // and do not change this number by themselves.
    int presses = 0;
};

// "138 0000" loses its last two characters to backspace and becomes "138 00"; typing 0000 then
// gives "138 000000". The second type step therefore has to append to the field, not replace its
// text.
TEST_F(AutomationTest, TappingAndTypingChangeTheState)
{
    double start = clock().now();
    auto result = run(R"(# sign in
tap #phone
type "138 0000"
key backspace 2
type 0000
tap 登录
waitfor "欢迎 138 000000"
snapshot signed-in.png
)");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(phone->text(), "138 000000");
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(greeting->text(), "欢迎 138 000000");
    // The greeting came after its second on the manual clock, not before.
    EXPECT_GE(clock().now() - start, 1.0);
    // The upper bound leaves 0.2 s for all the other steps and for noticing the label, so a script
    // that waits much longer than it needs fails here.
    EXPECT_LT(clock().now() - start, 1.2);
    ASSERT_EQ(result.snapshots.size(), 1u);
    EXPECT_EQ(result.snapshots[0], home() / "out" / "signed-in.png");
    auto png = fnd::readFile(result.snapshots[0]);
    ASSERT_TRUE(png);
    // A PNG file starts with a byte that is not a letter, so its name is at offsets 1 to 3.
    EXPECT_EQ(png->substr(1, 3), "PNG");
}

TEST_F(AutomationTest, AMissingTargetFailsWithItsLineNumber)
{
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"type hello\n", 1, "no text field or text view is being edited"},
        {"tap #phone\n\n# next\ntap \"注册\"\n", 4, "no shown view has the text \"注册\""},
        {"tap #nothing\n", 1, "no shown view has the identifier #nothing"},
        {"wait 0.5\nwaitfor \"欢迎\" 2\n", 2, "after 2 s"},
        {"alert 确定\n", 1, "no alert or action sheet is showing"},
        {"tap 登录\ntype abc\nfly away\n", 3, "unknown command \"fly\""},
        {"\ntap \"登录\n", 2, "not closed"},
        {"wait soon\n", 1, "expected: wait SECONDS"},
        // Numbers that would never end a step are refused with their line.
        {"tap #phone\nkey backspace 1e10\n", 2, "1e10 is out of range (1 to 10000)"},
        {"tap #phone\nkey return 0.5\n", 2, "out of range"},
        {"scroll down 1e300\n", 1, "1e300 is out of range (0 to 100000)"},
        {"scroll up #phone 1e6\n", 1, "out of range"},
        {"wait 1e300\n", 1, "out of range (0 to 3600)"},
        {"waitfor 登录 -1\n", 1, "out of range"},
        {"longpress 登录 1e9\n", 1, "out of range"},
    };
    // The number is checked twice, as a field for callers and inside the message for people who
    // read it.
    for (const auto& c : cases) {
        auto result = run(c.script);
        EXPECT_FALSE(result.ok) << c.script;
        EXPECT_EQ(result.line, c.line) << c.script;
        EXPECT_THAT(result.message, HasSubstr("line " + std::to_string(c.line) + ":")) << c.script;
        EXPECT_THAT(result.message, HasSubstr(c.says)) << c.script;
    }
    // A hidden view does not count as shown, nor does one inside a transparent parent.
    button->setHidden(true);
    EXPECT_FALSE(run("tap 登录").ok);
    // Shown again first, so that the next failure can come only from the window's alpha; the
    // button's own alpha is untouched.
    button->setHidden(false);
    window->setAlpha(0);
    EXPECT_FALSE(run("tap 登录").ok);
}

TEST_F(AutomationTest, AScriptFailsAtItsEndWhenAPictureWasMissing)
{
    ui::setImagesDirectory(home() / "images");
    button->addAction([](ui::Control&) { ui::Image::named("no_such_picture"); }, ui::ControlEvent::TouchUpInside);
    auto result = run("tap #phone\ntap 登录\nwait 1\n");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.line, 3);
    EXPECT_EQ(result.message, "image not found: no_such_picture");
    EXPECT_EQ(presses, 1); // every command ran
    pgtest::expectMissingImage("no_such_picture");
    // The directory is set through a free function and not on a view, so it would outlast this
    // window if it were not put back.
    ui::setImagesDirectory({});
}

// The tolerance of 1e-6 means that the wait may not run past its limit by even one polling step:
// asked for 3 s, it gives up at 3 s.
TEST_F(AutomationTest, WaitForATextGivesUpAfterItsTimeOnTheManualClock)
{
    double start = clock().now();
    auto result = run("waitfor \"never\" 3");
    EXPECT_FALSE(result.ok);
    EXPECT_NEAR(clock().now() - start, 3.0, 1e-6);
}

// The cancel button has index 0 and the others follow, so 确定 reports 1. Starting clicked at -1
// tells "no button pressed" apart from a press on cancel. The first run fails and must leave the
// alert up, since the second run needs it.
TEST_F(AutomationTest, AlertButtonsArePressedInTheFrontAlert)
{
    int clicked = -1;
    auto alert = ui::AlertView::make("提示", "确定退出吗？", {}, "取消", {"确定"});
    alert->setClickHandler([&](ui::AlertView&, int index) { clicked = index; });
    alert->show();
    pump();

    // A button under the alert is not one of its buttons.
    auto result = run("alert 登录");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.message, HasSubstr("the alert has no button \"登录\""));
    EXPECT_EQ(presses, 0);
    result = run("waitfor 确定退出吗？\nsnapshot alert.png\nalert 确定");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(clicked, 1);
    EXPECT_FALSE(alert->isVisible());
}

// The pane spans y 300 to 500, so the point 187,400 is near its middle. Two of the four steps must
// go unnoticed: the swipe to the right, as the recognizer wants left, and the short tap, as it
// ends before the hold begins. Each counter thus ends at 1, not 2.
TEST_F(AutomationTest, SwipesAndLongPressesReachTheirRecognizers)
{
    auto pane = ui::View::make({0, 300, 375, 200});
    pane->setIdentifier("pane");
    window->addSubview(pane);
    auto swipe = std::make_shared<ui::SwipeGestureRecognizer>();
    swipe->direction = ui::SwipeDirection::Left;
    int swiped = 0;
    swipe->addAction([&](ui::GestureRecognizer& g) {
        if (g.state() == ui::kGestureRecognized)
            ++swiped;
    });
    pane->addGestureRecognizer(swipe);
    auto hold = std::make_shared<ui::LongPressGestureRecognizer>();
    int held = 0;
    hold->addAction([&](ui::GestureRecognizer& g) {
        if (g.state() == ui::GestureState::Began)
            ++held;
    });
    pane->addGestureRecognizer(hold);

    auto result = run("swipe right #pane\nswipe left #pane\nlongpress 187,400\ntap 187,400");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(swiped, 1);
    EXPECT_EQ(held, 1);
}

// The target may be a row inside the list; the scroll view around it is what moves.
TEST_F(AutomationTest, ScrollingDragsTheScrollViewHoldingTheTargetAboveTheKeyboard)
{
    auto list = ui::ScrollView::make({0, 260, 375, 400});
    list->setIdentifier("list");
    list->setContentSize({375, 2000});
    for (int i = 0; i < 40; ++i) {
        auto row = ui::Label::make({10, i * 50.0, 300, 40});
        row->setText("row " + std::to_string(i));
        list->addSubview(row);
    }
    window->addSubview(list);
    // The keyboard covers the list from y = 451: strokes stay in the 191 points above it.
    ASSERT_TRUE(run("tap #phone").ok);
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    // The keyboard's top is at 667 - 216 = 451 and the list's at 260, which leaves 191 points. A
    // scroll without a distance moves by 80% of that, 152.8 points.
    const double stroke = 191 * 0.8;

    auto result = run("scroll down \"row 2\"");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_NEAR(list->contentOffset().y, stroke, 1);
    // 500 points are more than one stroke of 152.8 can cover, so the distance has to be made up of
    // several. The net move is 400, to about 552.8, well short of the end at 2000 - 400 = 1600, so
    // no edge distorts the sum.
    result = run("scroll down #list 500\nscroll up #list 100");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_NEAR(list->contentOffset().y, stroke + 400, 1);
    EXPECT_FALSE(list->isDecelerating());
    // A stroke that strayed onto the keyboard could have typed a letter into the field, which is
    // still being edited.
    EXPECT_EQ(phone->text(), "");
}

// The system clock of a busy machine: each look at it finds another frame's
// time gone on.
class BusyClock final : public fnd::Clock {
public:
    // Two looks in a row differ by at least 17 ms as long as the system clock does not go back.
    // The counter is mutable because now() is const.
    fnd::TimeInterval now() const override { return system_.now() + 0.017 * static_cast<double>(++looks_); }

private:
    fnd::SystemClock system_;
    mutable long looks_ = 0;
};

// A scripted flick leaves the finger at the speed the script gives it, 120
// points in a tenth of a second, and the list, which rests on whole rows as
// a picker's wheel does, lands on the same row on the manual clock and on a
// busy machine's system clock alike: the moves are timed by the script, not
// by when they were delivered.
TEST_F(AutomationTest, AScriptedFlickHasTheScriptsSpeedAndLandsAlikeOnAnyClock)
{
    // Notes the speed at release and moves the resting place to the nearest multiple of 50: a
    // target of 1230 becomes 24.6 rows, is rounded to 25 and ends at 1250.
    struct Released : ui::ScrollViewDelegate {
        void scrollViewWillEndDragging(ui::ScrollView&, ui::Point v, ui::Point& target) override
        {
            velocity = v;
            target.y = std::round(target.y / 50) * 50;
        }
        ui::Point velocity;
    };
    struct Case {
        const char* name;
        std::shared_ptr<fnd::Clock> clock;
    };
    const Case cases[] = {
        {"the manual clock", std::make_shared<fnd::ManualClock>()},
        {"a busy machine's system clock", std::make_shared<BusyClock>()},
    };
    // Empty in the first pass, where the offset is merely compared with itself; the second pass is
    // then held to the first one's row. Exact equality is possible because both targets were
    // rounded to whole rows.
    std::optional<double> glided;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The loop takes the new clock before the list is made, so the whole flick and glide run
        // on it.
        loop().setClock(c.clock);
        auto list = ui::ScrollView::make({0, 260, 375, 400});
        list->setIdentifier("list");
        // The content is long enough to keep the glide away from the end, where the edge and not
        // the speed would decide the resting place.
        list->setContentSize({375, 20000});
        auto released = std::make_shared<Released>();
        list->setDelegate(released);
        window->addSubview(list);
        auto result = run("swipe up #list");
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_NEAR(released->velocity.y, 1200, 0.01);
        EXPECT_FALSE(list->isDecelerating());
        EXPECT_EQ(list->contentOffset().y, glided.value_or(list->contentOffset().y));
        glided = list->contentOffset().y;
        // Removed so that #list in the next pass can only mean the new list.
        list->removeFromSuperview();
    }
}

// The furthest offset is 1000 - 400 = 600, far less than the 5000 asked for. The runner must let
// the bounce finish before it returns, so the offset is exactly 600 and no longer on its way back.
TEST_F(AutomationTest, AListScrolledPastItsEndHasSprungBackBeforeTheNextStep)
{
    auto list = ui::ScrollView::make({0, 260, 375, 400});
    list->setIdentifier("list");
    list->setContentSize({375, 1000});
    window->addSubview(list);
    auto result = run("scroll down #list 5000");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_FALSE(list->isDecelerating());
    EXPECT_DOUBLE_EQ(list->contentOffset().y, 600);
}

// These taps go straight to points on the keyboard, given as fractions of its frame, without a
// script. Shift holds for one letter only, so the same key gives first Z and then z, and backspace
// takes the z away.
TEST_F(AutomationTest, TouchesOnTheSimulatedKeyboardType)
{
    ASSERT_TRUE(run("tap #phone").ok);
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());
    // The keyboard covers the bottom 216 points; its first row starts with q.
    ui::Rect kb = ui::Keyboard::shared().frame();
    auto tapKey = [&](double fx, double fy) { render::Input::tap({kb.x() + kb.width() * fx, kb.y() + kb.height() * fy}); };
    tapKey(0.05, 0.15); // q
    tapKey(0.5, 0.9);   // space
    tapKey(0.1, 0.65);  // shift
    tapKey(0.2, 0.65);  // z: the first letter after shift is upper case
    tapKey(0.2, 0.65);
    EXPECT_EQ(phone->text(), "q Zz");
    tapKey(0.92, 0.65); // backspace
    EXPECT_EQ(phone->text(), "q Z");
}

// The sheet spans y 150 to 250 and so hides the whole button, at 160 to 204. The tap has to fail
// rather than land on the sheet, and the message repeats the line and the command before it names
// the view in the way.
TEST_F(AutomationTest, ATapOnACoveredTargetFailsAndNamesTheCover)
{
    auto sheet = ui::View::make({0, 150, 375, 100});
    sheet->setIdentifier("sheet");
    window->addSubview(sheet);
    auto result = run("tap 登录");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.message, HasSubstr("line 1: tap 登录: the view with the text \"登录\" is covered by View #sheet"));
    // A view in front that takes no touches covers nothing.
    sheet->setUserInteractionEnabled(false);
    ASSERT_TRUE(run("tap 登录").ok);
    EXPECT_EQ(presses, 1);

    // With the keyboard up a button under it is covered by the keyboard.
    sheet->removeFromSuperview();
    // At y 600 the button lies wholly below the keyboard's top at 451, so once #phone is being
    // edited only the keyboard can take the touch.
    button->setFrame({20, 600, 335, 44});
    result = run("tap #phone\ntap 登录");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.message, HasSubstr("line 2: tap 登录: the view with the text \"登录\" is covered by the keyboard"));
    EXPECT_EQ(presses, 1);
}

// The list shows y 300 to 400 of the window. The first row is at 320 to 364 and can be seen; the
// second is at 550 to 594, inside the window but cut off by the list. It was added last and is in
// front, so taking the frontmost match without looking at the clipping would press the wrong row.
TEST_F(AutomationTest, ATargetClippedByItsListIsNotTheOneTapped)
{
    // Two rows of one text in a list; the front one has scrolled past the list's edge.
    auto list = ui::ScrollView::make({0, 300, 375, 100});
    list->setContentSize({375, 400});
    window->addSubview(list);
    int shownPresses = 0;
    int clippedPresses = 0;
    // Each pair carries the address of its own counter. The action copies that pointer, which
    // stays good after the loop because the counters live until the end of the test.
    for (const auto& [y, count] : {std::pair{20.0, &shownPresses}, std::pair{250.0, &clippedPresses}}) {
        auto row = ui::Button::make(ui::ButtonType::System);
        row->setFrame({20, y, 335, 44});
        row->setTitle("再试一次", ui::ControlState::Normal);
        row->addAction([count](ui::Control&) { ++*count; }, ui::ControlEvent::TouchUpInside);
        list->addSubview(row);
    }
    ASSERT_TRUE(run("tap 再试一次").ok);
    EXPECT_EQ(shownPresses, 1);
    EXPECT_EQ(clippedPresses, 0);

    // With only the clipped one left, it is off the screen.
    list->subviews().front()->removeFromSuperview();
    auto result = run("tap 再试一次");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.message, HasSubstr("is off the screen"));
    EXPECT_EQ(clippedPresses, 0);
}

// Of two rows with one identifier, the front one lies under a bar: the tap
// goes to the one a finger reaches; with that one gone the cover is named.
TEST_F(AutomationTest, ATapGoesToTheTargetAFingerReaches)
{
    int reachedPresses = 0;
    int coveredPresses = 0;
    for (const auto& [y, count] : {std::pair{300.0, &reachedPresses}, std::pair{600.0, &coveredPresses}}) {
        auto row = ui::Button::make(ui::ButtonType::Custom);
        row->setFrame({0, y, 375, 44});
        row->setIdentifier("banner");
        row->addAction([count](ui::Control&) { ++*count; }, ui::ControlEvent::TouchUpInside);
        window->addSubview(row);
    }
    // The bar spans y 590 to 667 and covers the row at 600 to 644, while the one at 300 stays
    // free.
    auto bar = ui::View::make({0, 590, 375, 77});
    bar->setIdentifier("bar");
    window->addSubview(bar);
    ASSERT_TRUE(run("tap #banner").ok);
    EXPECT_EQ(reachedPresses, 1);
    EXPECT_EQ(coveredPresses, 0);

    // The last three subviews are the reachable row, the covered row and the bar, so the third
    // from the end is the reachable one. Another view added after the rows would shift this index.
    window->subviews()[window->subviews().size() - 3]->removeFromSuperview();
    auto result = run("tap #banner");
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.message, HasSubstr("is covered by View #bar"));
    EXPECT_EQ(coveredPresses, 0);
}

TEST_F(AutomationTest, StepsWaitForRunningAnimationsToEnd)
{
    // The button slides a second one in; the next step taps it at once.
    auto next = ui::Button::make(ui::ButtonType::System);
    next->setFrame({20, 300, 335, 44});
    next->setTitle("下一步", ui::ControlState::Normal);
    // Half the width is 167.5, so with its centre at -200 the button ends at x -32.5, fully off
    // the screen. The slide brings the centre to 187.5, back to the frame set above.
    next->setCenter({-200, 322});
    window->addSubview(next);
    int nextPresses = 0;
    next->addAction([&](ui::Control&) { ++nextPresses; }, ui::ControlEvent::TouchUpInside);
    button->addAction([&](ui::Control&) { ui::View::animate(0.35, [&] { next->setCenter({187.5, 322}); }); },
                      ui::ControlEvent::TouchUpInside);
    double start = clock().now();
    // A tap sent during the slide could miss the button, so the second step must wait 0.35 s
    // first; with the wait of 0.2 s that makes 0.55 s. The greeting's timer of one second is also
    // pending after the first tap, and the total shows that steps do not wait for timers.
    auto result = run("tap 登录\ntap 下一步\nwait 0.2");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(nextPresses, 1);
    EXPECT_NEAR(clock().now() - start, 0.55, 1e-6) << "the slide's time, then the wait";
}

TEST_F(AutomationTest, NumberAndPhoneFieldsGetTheNumberPadAndTheReturnKeyIsNamed)
{
    // The keys are asked for anew on each call, so a change of keyboard or return key type made
    // while the field is being edited shows up at once.
    auto keyNamed = [](const std::string& text) {
        auto keys = render::detail::currentKeyboardKeys(ui::Keyboard::shared().frame().size);
        return std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.text == text; }) != keys.end();
    };
    phone->setKeyboardType(ui::KeyboardType::PhonePad);
    ASSERT_TRUE(run("tap #phone").ok);
    // Three columns of four rows: 1 at the top left, + at the bottom left.
    ui::Rect kb = ui::Keyboard::shared().frame();
    // Across, 0.15 is the first column and 0.5 the second; down, 0.1, 0.6 and 0.9 are the first,
    // third and fourth rows. The four taps thus give 1, 8, + and 0.
    auto tapKey = [&](double fx, double fy) { render::Input::tap({kb.x() + kb.width() * fx, kb.y() + kb.height() * fy}); };
    tapKey(0.15, 0.1);
    tapKey(0.5, 0.6);
    tapKey(0.15, 0.9);
    tapKey(0.5, 0.9);
    EXPECT_EQ(phone->text(), "18+0");
    EXPECT_FALSE(keyNamed("return")) << "a number pad has no return key";

    phone->setKeyboardType(ui::KeyboardType::Default);
    EXPECT_TRUE(keyNamed("return"));
    phone->setReturnKeyType(ui::ReturnKeyType::Send);
    EXPECT_TRUE(keyNamed("Send"));
}

// Hidden views are kept in the dump and marked, unlike in a search for a target, which passes them
// over. Subviews come in the order they were added.
TEST_F(AutomationTest, TheViewTreeDumpNamesClassFrameTextIdentifierAndHidden)
{
    greeting->setHidden(true);
    greeting->setText("hidden greeting");
    ASSERT_TRUE(run("dump tree.json").ok);
    auto text = fnd::readFile(home() / "out" / "tree.json");
    ASSERT_TRUE(text);
    auto tree = fnd::Json::parse(*text);
    ASSERT_TRUE(tree.is_array());
    ASSERT_EQ(tree.size(), 1u);
    const auto& w = tree[0];
    EXPECT_EQ(w["class"], "Window");
    EXPECT_EQ(w["frame"], fnd::Json::parse("[0, 0, 375, 667]"));
    const auto& subs = w["subviews"];
    ASSERT_EQ(subs.size(), 3u);
    EXPECT_EQ(subs[0]["class"], "TextField");
    EXPECT_EQ(subs[0]["identifier"], "phone");
    // Nothing has been typed, so the field reports its placeholder as its text.
    EXPECT_EQ(subs[0]["text"], "手机号");
    EXPECT_EQ(subs[1]["class"], "Button");
    EXPECT_EQ(subs[1]["text"], "登录");
    // A view without an identifier still has the key, with null as its value.
    EXPECT_TRUE(subs[1]["identifier"].is_null());
    EXPECT_EQ(subs[1]["frame"], fnd::Json::parse("[20, 160, 335, 44]"));
    EXPECT_EQ(subs[2]["class"], "Label");
    EXPECT_EQ(subs[2]["hidden"], true);
    EXPECT_EQ(subs[2]["text"], "hidden greeting");
}

} // namespace

namespace {

// What is typed into a secure field or a code field stays out of the log and of failures.
TEST_F(AutomationTest, TheLogMasksWhatIsTypedIntoASecureOrCodeField)
{
    auto password = ui::TextField::make({20, 280, 335, 40});
    password->setIdentifier("password");
    password->setSecureTextEntry(true);
    window->addSubview(password);
    auto code = ui::TextField::make({20, 330, 335, 40});
    code->setIdentifier("code");
    // This field is not secure, so the content type alone must be enough to mask it.
    code->setTextContentType(ui::TextContentType::OneTimeCode);
    window->addSubview(code);
    // Filled by the log callback during runText; the script is run here directly because run()
    // sets no log.
    std::vector<std::string> lines;
    render::ScriptOptions options;
    options.outputDirectory = home() / "out";
    options.log = [&lines](const std::string& line) { lines.push_back(line); };
    auto result = render::ScriptRunner(options).runText(
        "tap #phone\ntype 13800000000\ntap #password\ntype Bamboo2016\ntap #code\ntype 246810\n");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(password->text(), "Bamboo2016");
    EXPECT_EQ(code->text(), "246810");
    // The whole list is compared, so each command logs exactly one line, in order. The mask is
    // three stars for ten typed characters as for six, so it does not give away the length, while
    // the plain phone field shows that ordinary text is still logged.
    EXPECT_EQ(lines, (std::vector<std::string>{"line 1: tap #phone", "line 2: type 13800000000",
                                               "line 3: tap #password", "line 4: type ***", "line 5: tap #code",
                                               "line 6: type ***"}));
}

} // namespace
