/*
 * Checks how alerts and action sheets number their buttons, report a press and lay themselves out.
 * Presses are made either directly by title or index, or as taps through EventDriver, and are seen
 * through a recording delegate or a click handler. Sheets are laid out before they are tapped, and
 * so are the alerts whose geometry or taps matter, since both need the buttons' frames.
 */
#include "tests/ui/ScreenTestSupport.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/testing/EventDriver.h"

using ui::testing::EventDriver;

namespace {

// Serves as delegate of both alerts and sheets and writes each call down as a word and an index,
// so one comparison checks which calls came, their order and their button.
class Listener : public ui::AlertViewDelegate, public ui::ActionSheetDelegate {
public:
    std::vector<std::string> calls;
    void alertViewClickedButtonAtIndex(ui::AlertView&, int i) override { calls.push_back("clicked " + std::to_string(i)); }
    void alertViewWillDismissWithButtonIndex(ui::AlertView&, int i) override { calls.push_back("will " + std::to_string(i)); }
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, int i) override { calls.push_back("did " + std::to_string(i)); }
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, int i) override { calls.push_back("clicked " + std::to_string(i)); }
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int i) override { calls.push_back("did " + std::to_string(i)); }
};

class AlertViewTest : public uitest::ScreenTest {};

// With a cancel title, cancel is 0 and the others count from 1, so "二" in the third case is 2.
// Without one, the others start at 0 and the cancel index is -1.
TEST_F(AlertViewTest, AlertIndicesCancelFirstThenOthers)
{
    auto listener = std::make_shared<Listener>();
    struct Case {
        std::optional<std::string> cancel;
        std::vector<std::string> others;
        std::string press;
        int index;
    } cases[] = {{"取消", {"同意"}, "同意", 1},
                 {"取消", {"同意"}, "取消", 0},
                 {"取消", {"一", "二"}, "二", 2},
                 {std::nullopt, {"知道了"}, "知道了", 0}};
    for (auto& c : cases) {
        // One listener serves all the cases, so the calls of the case before are dropped.
        listener->calls.clear();
        auto alert = ui::AlertView::make("标题", "内容", listener, c.cancel, c.others);
        EXPECT_EQ(alert->cancelButtonIndex(), c.cancel ? 0 : -1);
        alert->show();
        EXPECT_EQ(ui::AlertView::topAlert(), alert);
        EXPECT_TRUE(alert->pressButtonWithTitle(c.press));
        // The whole list is compared: a call that is missing, repeated or out of order fails the
        // case.
        EXPECT_EQ(listener->calls, (std::vector<std::string>{"clicked " + std::to_string(c.index),
                                                              "will " + std::to_string(c.index),
                                                              "did " + std::to_string(c.index)}))
            << c.press;
        EXPECT_FALSE(alert->isVisible());
    }
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
}

TEST_F(AlertViewTest, AlertSitsOnAWindowAboveTheKeyWindowAndTakesTaps)
{
    int pressed = -1;
    // Only a weak reference outlives the block below, so whatever keeps the alert alive after it
    // is not this test.
    std::weak_ptr<ui::AlertView> weak;
    {
        auto alert = ui::AlertView::make("提示", std::nullopt, {}, "取消", {"确定"});
        alert->setClickHandler([&](ui::AlertView&, int i) { pressed = i; });
        weak = alert;
        alert->show();
    }
    ASSERT_FALSE(weak.expired()) << "a shown alert keeps itself";
    auto alertWindow = weak.lock()->window();
    ASSERT_NE(alertWindow, nullptr);
    EXPECT_NE(alertWindow, window);
    // Showing the alert leaves the test's window the key one, though the alert's own window is now
    // last in the application's order.
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(ui::Application::shared().lastWindow(), alertWindow);
    weak.lock()->layoutIfNeeded();
    EXPECT_TRUE(EventDriver::tapText("确定"));
    EXPECT_EQ(pressed, 1);
    // Once the tap has dismissed it, the alert is released; its window, still held here, is
    // hidden.
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(alertWindow->isHidden());
}

TEST_F(AlertViewTest, ActionSheetIndicesOthersFirstDestructiveBeforeThemCancelLast)
{
    auto listener = std::make_shared<Listener>();
    // No destructive title is given, so that index is -1; the two others take 0 and 1, and cancel
    // comes after them at 2.
    auto sheet = ui::ActionSheet::make(std::nullopt, listener, "取消", std::nullopt, {"拍照", "从相册选取"});
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), "拍照");
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "从相册选取");
    EXPECT_EQ(sheet->cancelButtonIndex(), 2);
    EXPECT_EQ(sheet->destructiveButtonIndex(), -1);
    sheet->showInView(window);
    sheet->layoutIfNeeded();
    EXPECT_TRUE(EventDriver::tap(sheet->buttonAtIndex(1)));
    // The sheet's list has no "will" entry, as Listener does not record one for sheets.
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"clicked 1", "did 1"}));

    auto withDelete = ui::ActionSheet::make("管理", listener, "取消", "删除", {"置顶"});
    EXPECT_EQ(withDelete->destructiveButtonIndex(), 0);
    EXPECT_EQ(withDelete->firstOtherButtonIndex(), 1);
    // The destructive button holds 0 and "置顶" 1, so the added button gets 2 and cancel, staying
    // last, is at 3.
    EXPECT_EQ(withDelete->addButtonWithTitle("举报"), 2);
    EXPECT_EQ(withDelete->cancelButtonIndex(), 3);
    withDelete->show();
    // Drops what the first sheet reported, as both share the listener.
    listener->calls.clear();
    EXPECT_TRUE(withDelete->pressButtonAtIndex(3));
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"clicked 3", "did 3"}));
    // A press on a sheet already dismissed is refused and returns false.
    EXPECT_FALSE(withDelete->pressButtonAtIndex(0)) << "closed";
}

TEST_F(AlertViewTest, ALongMessageScrollsInsideTheAlertWithItsButtonsOnScreen)
{
    // Sixty lines, meant to be far taller than the screen can show at once.
    std::string message;
    for (int i = 1; i <= 60; ++i)
        message += "第" + std::to_string(i) + "条：会员应遵守社区的约定。\n";
    int pressed = -1;
    auto alert = ui::AlertView::make("免责声明", message, {}, "不同意", {"同意"});
    alert->setClickHandler([&](ui::AlertView&, int i) { pressed = i; });
    alert->show();
    alert->layoutIfNeeded();

    const ui::Rect screen = ui::Screen::main().bounds();
    // Index 0 is cancel and 1 is "同意"; both must lie wholly on the screen despite the long
    // message.
    for (int i = 0; i < 2; ++i) {
        auto button = alert->buttonAtIndex(i);
        const ui::Rect onScreen = button->convertRect(button->bounds(), nullptr);
        EXPECT_TRUE(screen.contains(onScreen)) << i;
    }
    auto scroll = EventDriver::findByIdentifierAs<ui::ScrollView>("alertMessage", alert);
    ASSERT_TRUE(scroll);
    // Content over twice the visible height shows that the text keeps its full length inside the
    // scroll view; the next check keeps that view from shrinking to a sliver.
    EXPECT_GT(scroll->contentSize().height, scroll->bounds().height() * 2) << "the message is cut to fit";
    EXPECT_GT(scroll->bounds().height(), 100);

    // The message scrolls; the buttons still take taps.
    scroll->setContentOffset({0, scroll->contentSize().height - scroll->bounds().height()});
    // Tapped with the message scrolled to its very end, the content height less the visible
    // height.
    ASSERT_TRUE(EventDriver::tap(alert->buttonAtIndex(1)));
    EXPECT_EQ(pressed, 1);

    // A short message is shown whole.
    auto small = ui::AlertView::make("提示", "一行字", {}, "确定");
    small->show();
    small->layoutIfNeeded();
    auto shortScroll = EventDriver::findByIdentifierAs<ui::ScrollView>("alertMessage", small);
    ASSERT_TRUE(shortScroll);
    // Equal heights mean that nothing is left to scroll and no empty space is added.
    EXPECT_DOUBLE_EQ(shortScroll->bounds().height(), shortScroll->contentSize().height);
}

} // namespace
