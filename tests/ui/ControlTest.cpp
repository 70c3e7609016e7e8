/*
 * Covers how buttons register and fire actions, how values per state are chosen, and how image and
 * title are laid out. The fixture puts one titled button in the window and keeps a recorder whose
 * methods log their calls. Tests trigger actions in two ways: by simulated touches, which also
 * pass through highlighting and hit testing, or by sendActions, which fires an event directly.
 * Expected layout positions are derived from the measured title width, so they do not depend on
 * the font.
 */
#include "tests/ui/UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/testing/EventDriver.h"

using namespace ui;
using ui::testing::EventDriver;

namespace {

// The handlers take a Button, nothing or a Control, so the tests also cover the forms of method
// that addTarget accepts.
struct Recorder {
    std::vector<std::string> log;
    void onTap(Button&) { log.push_back("tap"); }
    void onOther() { log.push_back("other"); }
    void onDown(Control&) { log.push_back("down"); }
};

class ButtonActions : public uitest::Test {
protected:
    void SetUp() override
    {
        uitest::Test::SetUp();
        button = Button::make(Rect{20, 20, 100, 44});
        // Tests below rely on this normal title as the value other states fall back to.
        button->setTitle("确定", ControlState::Normal);
        window->addSubview(button);
        rec = std::make_shared<Recorder>();
    }
    std::shared_ptr<Button> button;
    std::shared_ptr<Recorder> rec;
};

TEST_F(ButtonActions, SameTargetActionEventAddedTwiceFiresOnce)
{
    button->addTarget(rec, &Recorder::onTap, ControlEvent::TouchUpInside);
    // Target, method and event all match the first call, so the repeat adds nothing. A second
    // entry would log "tap" twice.
    button->addTarget(rec, &Recorder::onTap, ControlEvent::TouchUpInside);
    EXPECT_EQ(button->actionCount(ControlEvent::TouchUpInside), 1u);
    ASSERT_TRUE(EventDriver::tap(button));
    EXPECT_EQ(rec->log, std::vector<std::string>{"tap"});

    // Another target with the same method is a different pair.
    auto other = std::make_shared<Recorder>();
    button->addTarget(other, &Recorder::onTap, ControlEvent::TouchUpInside);
    EXPECT_EQ(button->actionCount(ControlEvent::TouchUpInside), 2u);
}

TEST_F(ButtonActions, ActionsRunInTheOrderAdded)
{
    std::vector<std::string> order;
    // The integers serve only as distinct target addresses. The one called second is added first,
    // and under the later name "b", so sorting by name would give a different order from the
    // expected one.
    auto first = std::make_shared<int>(1), second = std::make_shared<int>(2);
    button->addTarget(second.get(), "b", [&](Control&) { order.push_back("second-added"); },
                      ControlEvent::TouchUpInside);
    // Shares its target and name with the entry below but not its event, so both are kept, and
    // sendActions for TouchUpInside must pass over this one.
    button->addTarget(first.get(), "a", [&](Control&) { order.push_back("touch-down"); },
                      ControlEvent::TouchDown);
    button->addTarget(first.get(), "a", [&](Control&) { order.push_back("third-added"); },
                      ControlEvent::TouchUpInside);
    button->sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(order, (std::vector<std::string>{"second-added", "third-added"}));
}

TEST_F(ButtonActions, TouchDownAndTouchUpInsideAreSeparateEvents)
{
    button->addTarget(rec, &Recorder::onDown, ControlEvent::TouchDown);
    button->addTarget(rec, &Recorder::onTap, ControlEvent::TouchUpInside);
    auto id = 1;
    // The button's corner is at (20, 20), so this point is (70, 42) in the window, where
    // handleTouch expects it.
    Point inside = button->convertPoint({50, 22}, nullptr);
    window->handleTouch(id, TouchPhase::Began, inside);
    EXPECT_EQ(rec->log, std::vector<std::string>{"down"});
    EXPECT_TRUE(button->isHighlighted());
    // Dragging far away and lifting there is touch-up-outside: no tap.
    window->handleTouch(id, TouchPhase::Moved, {350, 600});
    // The highlight goes as soon as the finger is far enough away, before it is lifted.
    EXPECT_FALSE(button->isHighlighted());
    window->handleTouch(id, TouchPhase::Ended, {350, 600});
    EXPECT_EQ(rec->log, std::vector<std::string>{"down"});

    EventDriver::tap(button);
    // The abandoned touch left one "down"; the full tap adds a "down" and a "tap".
    EXPECT_EQ(rec->log, (std::vector<std::string>{"down", "down", "tap"}));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ButtonActions, RemovingTargetsAndDeadTargets)
{
    // One call registers the method for two events. Removing it for TouchDown must leave the
    // TouchUpInside half in place, as the two sends below show.
    button->addTarget(rec, &Recorder::onTap, ControlEvent::TouchUpInside | ControlEvent::TouchDown);
    button->addTarget(rec, &Recorder::onOther, ControlEvent::TouchUpInside);
    button->removeTarget(rec.get(), &Recorder::onTap, ControlEvent::TouchDown);
    button->sendActions(ControlEvent::TouchDown);
    EXPECT_TRUE(rec->log.empty());
    button->sendActions(ControlEvent::TouchUpInside);
    EXPECT_EQ(rec->log, (std::vector<std::string>{"tap", "other"}));

    // A null target and no method act as wildcards: together with AllEvents this clears the
    // button.
    button->removeTarget(nullptr, std::nullopt, ControlEvent::AllEvents);
    EXPECT_EQ(button->actionCount(ControlEvent::AllEvents), 0u);

    // A target that is gone is not called (and does not crash).
    auto gone = std::make_shared<Recorder>();
    button->addTarget(gone, &Recorder::onTap, ControlEvent::TouchUpInside);
    gone.reset();
    // There is nothing to compare here: the test passes if the call returns.
    button->sendActions(ControlEvent::TouchUpInside);
}

TEST_F(ButtonActions, PerStateValuesFallBackToNormal)
{
    auto normal = Image::withColor(Color::red());
    auto selected = Image::withColor(Color::blue());
    button->setImage(normal, ControlState::Normal);
    button->setImage(selected, ControlState::Selected);
    button->setTitleColor(Color::black(), ControlState::Normal);
    // The selected state gets an image and a title but no colour, so while selected the colour
    // still comes from the normal state.
    button->setTitle("已选", ControlState::Selected);
    EXPECT_EQ(button->currentImage(), normal);
    EXPECT_EQ(button->currentTitle(), "确定");
    button->setSelected(true);
    EXPECT_EQ(button->currentImage(), selected);
    EXPECT_EQ(button->currentTitle(), "已选");
    // The label follows the state change at once, without a layout pass.
    EXPECT_EQ(button->titleLabel()->text(), "已选");
    EXPECT_EQ(button->currentTitleColor(), Color::black());
    button->setHighlighted(true); // selected + highlighted: the selected values
    EXPECT_EQ(button->currentImage(), selected);
    button->setSelected(false);
    // No title was set for the disabled state, so the normal one shows again.
    button->setEnabled(false);
    EXPECT_EQ(button->currentTitle(), "确定");
}

TEST_F(ButtonActions, ImageAndTitleLayoutHonoursInsets)
{
    auto b = Button::make(Rect{0, 0, 200, 40});
    window->addSubview(b);
    b->setImage(Image::withColor(Color::red(), {20, 20}), ControlState::Normal);
    b->setTitle("标题", ControlState::Normal);
    b->layoutIfNeeded();
    // Asks for the title's natural size, from which the expected positions are computed.
    Size t = b->titleLabel()->sizeThatFits({0, 0});
    Rect img = b->imageView()->frame();
    Rect title = b->titleLabel()->frame();
    double group = 20 + t.width;
    // Image and title are centred as one group: for a title 40 points wide, the group takes 60 and
    // starts at 70.
    EXPECT_DOUBLE_EQ(img.x(), (200 - group) / 2);
    EXPECT_DOUBLE_EQ(img.y(), 10);
    EXPECT_DOUBLE_EQ(title.x(), img.maxX());

    // Positive left inset on the image shifts it right by half (centred group).
    b->setImageEdgeInsets({0, 10, 0, 0});
    b->layoutIfNeeded();
    // The 10-point inset widens the space the image is centred in, so it moves by 5; the title has
    // its own insets and stays put.
    EXPECT_DOUBLE_EQ(b->imageView()->frame().x(), img.x() + 5);
    EXPECT_DOUBLE_EQ(b->titleLabel()->frame().x(), title.x());

    b->setContentHorizontalAlignment(ContentHorizontalAlignment::Left);
    b->setImageEdgeInsets({});
    b->setContentEdgeInsets({0, 8, 0, 0});
    b->layoutIfNeeded();
    // With left alignment the group starts at the content inset, without any centring.
    EXPECT_DOUBLE_EQ(b->imageView()->frame().x(), 8);

    b->sizeToFit();
    // The fitted width includes the content inset, so 8 is added to image and title.
    EXPECT_DOUBLE_EQ(b->frame().width(), 8 + 20 + t.width);

    // A title moved over its image by the insets stays readable above it,
    // whichever of the two was set first.
    auto over = Button::make(Rect{0, 0, 70, 26});
    over->setTitle("前往", ControlState::Normal);
    // The image alone fills the 70-point button, so the title fits over it only through its
    // negative left inset.
    over->setImage(Image::withColor(Color::red(), {70, 26}), ControlState::Normal);
    over->setTitleEdgeInsets({2, -66, 0, 0});
    over->layoutIfNeeded();
    ASSERT_EQ(over->subviews().size(), 2u);
    // Later subviews are drawn on top. The title was set first here, so the order of the calls
    // must not decide this.
    EXPECT_EQ(over->subviews().back(), over->titleLabel());
    EXPECT_TRUE(over->imageView()->frame().contains(over->titleLabel()->frame()));
}

// A single tap on a button is the button's own, even with a tap recognizer behind it.
TEST_F(ButtonActions, TapRecognizerBehindAButtonDoesNotStealItsTap)
{
    int recognized = 0;
    auto tapper = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++recognized; });
    // The recognizer sits on the window, whose area includes the button, so it would be a
    // candidate for the button's touches too.
    window->addGestureRecognizer(tapper);
    button->addTarget(rec, &Recorder::onTap, ControlEvent::TouchUpInside);
    EventDriver::tap(button);
    EXPECT_EQ(rec->log, std::vector<std::string>{"tap"});
    EXPECT_EQ(recognized, 0);
    // Away from the button the same recognizer fires, which proves that it was working all along.
    EventDriver::tapAt({300, 500});
    EXPECT_EQ(recognized, 1);
}

} // namespace
