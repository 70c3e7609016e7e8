// The shared views: counted text view, refreshing table, empty-list view,
// progress bar, badge, copy label, form field and the small buttons.
#include "tests/app_screens/ScreensTestSupport.h"

#include "app/community/ZTV2TopicCellFrame.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/views/BadgeView.h"
#include "app/shell/views/CopyLable.h"
#include "app/shell/views/NoHighlightButton.h"
#include "app/shell/views/RWTextView.h"
#include "app/shell/views/UIButton+ButtonIndexPath.h"
#include "app/shell/views/ZTBaseTableView.h"
#include "app/shell/views/ZTCustomTextField.h"
#include "app/shell/views/ZTProgressView.h"
#include "app/shell/views/ZTScrollView.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/views/ZTPromptView.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"
#include "platform/ui/testing/ScrollDriver.h"

namespace {

using ui::testing::EventDriver;

// ---- RWTextView

class TextViewTest : public screenstest::Test {
protected:
    // Focus matters here: paste, type and deleteBackward of EventDriver name no target, so they
    // act on the view that is first responder. A second makeView in the same test takes the input
    // over from the first view.
    std::shared_ptr<RWTextView> makeView(std::int32_t limit)
    {
        auto view = RWTextView::make({10, 100, 300, 120});
        view->setPlaceHolder("请输入退货原因");
        view->setNumberLimit(limit);
        window->addSubview(view);
        EXPECT_TRUE(view->becomeFirstResponder());
        return view;
    }
    // The counter is read as text because it shows the units still free, and that figure can go
    // below zero.
    static std::string counter(const RWTextView& v) { return v.counterLabel()->text(); }
};

TEST_F(TextViewTest, LabelsSitAtTheTopLeftAndBottomRight)
{
    auto view = makeView(100);
    // The view is its own delegate, so the counter and the placeholder follow the text without any
    // wiring by the screen that owns it.
    EXPECT_EQ(view->delegate().get(), static_cast<ui::TextViewDelegate*>(view.get()));
    auto placeholder = view->placeholderLabel();
    EXPECT_EQ(placeholder->text(), "请输入退货原因");
    EXPECT_EQ(placeholder->frame().origin, ui::Point(5, 5));
    EXPECT_EQ(placeholder->font(), ui::Font::systemFont(14));
    EXPECT_EQ(placeholder->textColor(), ui::Color::rgb(200, 200, 200));
    EXPECT_GT(placeholder->frame().width(), 0);

    auto count = view->counterLabel();
    EXPECT_EQ(count->text(), "100");
    EXPECT_EQ(count->textColor(), ui::Color::rgb(200, 200, 200));
    // The labels lie in the view's own coordinates, so the corner of a 300 by 120 view is (300,
    // 120), whatever its origin of (10, 100) in the window.
    EXPECT_DOUBLE_EQ(count->frame().maxX(), 300);
    EXPECT_DOUBLE_EQ(count->frame().maxY(), 120);
    // A second limit keeps the corner where it is.
    view->setNumberLimit(8);
    // The text goes from "100" to "8", which is narrower. A label that shrank but kept its x would
    // leave the corner, so the right edge is compared and not the origin.
    EXPECT_DOUBLE_EQ(count->frame().maxX(), 300);
    EXPECT_DOUBLE_EQ(count->frame().maxY(), 120);
    // A new frame moves it with the corner.
    view->setFrame({0, 0, 200, 80});
    EXPECT_DOUBLE_EQ(count->frame().maxX(), 200);
    EXPECT_DOUBLE_EQ(count->frame().maxY(), 80);

    // One font call on the view reaches both labels and replaces the 14-point font that the
    // placeholder began with.
    view->setFont(ui::Font::systemFont(16));
    EXPECT_EQ(placeholder->font(), ui::Font::systemFont(16));
    EXPECT_EQ(count->font(), ui::Font::systemFont(16));
    view->setLimitNumberHidden(true);
    EXPECT_TRUE(count->isHidden());
}

TEST_F(TextViewTest, LimitCountsUtf16UnitsAndRefusesWhatPassesIt)
{
    auto view = makeView(100);
    // 98 of 100 units leave 2. Adding "bcd" would make 101, so it is refused whole and not cut to
    // the two letters that fit. The driver still returns true, so its result does not tell whether
    // the text was taken. size() can serve as the unit count since the text is plain ASCII.
    ASSERT_TRUE(EventDriver::paste(std::string(98, 'a')));
    EXPECT_EQ(counter(*view), "2");
    ASSERT_TRUE(EventDriver::paste("bcd"));
    EXPECT_EQ(view->text().size(), 98u);
    EXPECT_EQ(counter(*view), "2");
    // The limit itself is allowed: 98 + 2 = 100 goes in and the counter reaches 0.
    ASSERT_TRUE(EventDriver::paste("bc"));
    EXPECT_EQ(view->text().size(), 100u);
    EXPECT_EQ(counter(*view), "0");

    // Chinese characters are one unit each, an emoji two.
    auto other = makeView(5);
    // Of 5 units the two characters take 2 and leave 3, and the first emoji takes 2 and leaves 1.
    // The second emoji needs 2, so it is refused as a whole and no half of its pair enters the
    // text. The single "a" then fills the last unit.
    ASSERT_TRUE(EventDriver::paste("中文"));
    EXPECT_EQ(counter(*other), "3");
    ASSERT_TRUE(EventDriver::paste("😀"));
    EXPECT_EQ(counter(*other), "1");
    ASSERT_TRUE(EventDriver::paste("😀"));
    EXPECT_EQ(other->text(), "中文😀");
    EXPECT_EQ(counter(*other), "1");
    ASSERT_TRUE(EventDriver::type("a"));
    EXPECT_EQ(counter(*other), "0");
}

TEST_F(TextViewTest, PlaceholderFollowsTheTextAndNoLimitCountsBelowZero)
{
    // A limit of 0 means that nothing is refused. The counter still shows limit minus length, so
    // two characters give 0 - 2 = -2, and deleting both brings it back to 0.
    auto view = makeView(0);
    EXPECT_FALSE(view->placeholderLabel()->isHidden());
    ASSERT_TRUE(EventDriver::type("好的"));
    EXPECT_TRUE(view->placeholderLabel()->isHidden());
    EXPECT_EQ(counter(*view), "-2");
    ASSERT_TRUE(EventDriver::deleteBackward(2));
    EXPECT_EQ(view->text(), "");
    EXPECT_FALSE(view->placeholderLabel()->isHidden());
    EXPECT_EQ(counter(*view), "0");

    // A refused paste into an empty view leaves the placeholder showing.
    auto limited = makeView(2);
    // Three units do not fit a limit of 2. The placeholder has to follow the text the view really
    // holds, not the text that was offered to it.
    ASSERT_TRUE(EventDriver::paste("abc"));
    EXPECT_EQ(limited->text(), "");
    EXPECT_FALSE(limited->placeholderLabel()->isHidden());
}

// ---- ZTBaseTableView

std::shared_ptr<ZTTopicEntity> sharedTopic(const std::string& title)
{
    // Each call makes a separate entity with the same body and no images, so rows can be told
    // apart by title alone.
    auto t = std::make_shared<ZTTopicEntity>();
    t->title = title;
    t->content = "正文";
    return t;
}

class RefreshTableTest : public screenstest::Test {
protected:
    void SetUp() override
    {
        screenstest::Test::SetUp();
        // The frame fills a 375 by 667 screen below a 64-point bar: 64 + 603 = 667.
        table = ZTBaseTableView::make({0, 64, 375, 603});
        // The blocks just count. They deliver no rows, so a test has to end a refresh itself with
        // refreshingTable and a load with loadDataTable.
        table->setHeaderRereshingBlock([this] { ++refreshes; });
        table->setFooterRereshingBlock([this] { ++loads; });
    }
    // This is one owner of the table; the window becomes another once the table is added to it. A
    // test that wants the table gone must let go of both.
    std::shared_ptr<ZTBaseTableView> table;
    int refreshes = 0;
    int loads = 0;
};

TEST_F(RefreshTableTest, BeginsARefreshOnceItIsOnScreen)
{
    EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(table->backgroundColor(), ui::Color::rgb(227, 227, 227));
    EXPECT_EQ(table->dataSource().get(), static_cast<ui::TableViewDataSource*>(table.get()));
    EXPECT_TRUE(table->cellsFrameArray.empty());
    EXPECT_EQ(table->refreshHeader()->stateLabel()->font(), ui::Font::systemFont(12));
    EXPECT_EQ(table->refreshHeader()->lastUpdatedTimeLabel()->font(), ui::Font::systemFont(13));
    EXPECT_EQ(table->refreshFooter()->stateLabel()->font(), ui::Font::systemFont(13));

    // A second goes by with the table outside any window and no refresh runs. Being made is not
    // enough to start one; being added to the window is.
    advance(1);
    EXPECT_EQ(refreshes, 0);
    window->addSubview(table);
    advance(1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(loads, 0);
    // The header stays in its refreshing state after the block has returned. Handing over the rows
    // is what ends it, so an owner whose request fails must also reach a call that ends the
    // refresh.
    EXPECT_TRUE(table->refreshHeader()->isRefreshing());

    table->refreshingTable({sharedTopic("一"), sharedTopic("二"), sharedTopic("三")});
    EXPECT_FALSE(table->refreshHeader()->isRefreshing());
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    // Layout frames share their index with the topics: with three topics, index 2 is the last one.
    // Index 3 gives an empty result instead of reading past the end.
    ASSERT_TRUE(table->topicCellFrameAt(2));
    EXPECT_EQ(table->topicCellFrameAt(2)->topicEntity()->title, "三");
    EXPECT_GT(table->topicCellFrameAt(0)->cellHeight, 0);
    EXPECT_FALSE(table->topicCellFrameAt(3));

    // The owner's next refresh replaces the rows.
    table->refreshingTable({sharedTopic("四")});
    EXPECT_EQ(table->numberOfRowsInSection(0), 1);
}

TEST_F(RefreshTableTest, NightThemeDarkensTheBackground)
{
    // The flag is written before the table is made, as the background belongs to the new table.
    // The table from SetUp already exists by then and is not looked at.
    fnd::UserDefaults::standard().setBool("isnight", true);
    auto night = ZTBaseTableView::make({0, 0, 375, 600});
    EXPECT_EQ(night->backgroundColor(), ui::Color::rgb(27, 27, 27));
}

TEST_F(RefreshTableTest, LoadMoreAppendsAndEndsEvenWhenNothingCame)
{
    window->addSubview(table);
    advance(1);
    // The first page ends the header's refresh, so the footer starts from a table at rest with two
    // rows.
    table->refreshingTable({sharedTopic("一"), sharedTopic("二")});
    table->refreshFooter()->beginRefreshing();
    advance(1);
    EXPECT_EQ(loads, 1);
    table->loadDataTable({sharedTopic("三")});
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_FALSE(table->refreshFooter()->isRefreshing());

    table->refreshFooter()->beginRefreshing();
    advance(1);
    EXPECT_EQ(loads, 2);
    // An empty page leaves the row count at 3, so that count cannot show whether the table
    // reloaded. The number of configured cells can: it grows during the layout pass below only if
    // the rows were marked for reloading.
    const int before = table->configureCount();
    table->loadDataTable({});
    EXPECT_FALSE(table->refreshFooter()->isRefreshing());
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    table->layoutIfNeeded();
    EXPECT_GT(table->configureCount(), before); // reloaded
}

TEST_F(RefreshTableTest, SelectingARowRunsTheCallbackWhenSet)
{
    window->addSubview(table);
    advance(1);
    table->refreshingTable({sharedTopic("一"), sharedTopic("二")});
    // The layout pass builds the rows, so that there is a cell for the tap to land on.
    table->layoutIfNeeded();
    EXPECT_TRUE(table->tapRow({0, 1})); // no callback: nothing happens

    std::optional<ui::IndexPath> selected;
    table->setDidSelectRowAtIndexPath([&](ui::TableView& t, const ui::IndexPath& ip) {
        EXPECT_EQ(&t, table.get());
        selected = ip;
    });
    EXPECT_TRUE(table->tapRow({0, 1}));
    EXPECT_EQ(selected, ui::IndexPath(0, 1));
}

TEST_F(RefreshTableTest, APendingRefreshNeitherKeepsTheTableNorRunsAfterIt)
{
    window->addSubview(table);
    // Here pump() is used in place of advance(1): the table comes on screen, but the clock does
    // not reach the moment when its first refresh runs. The refresh is therefore still waiting
    // when the table goes away.
    pump();
    std::weak_ptr<ZTBaseTableView> weak = table;
    table->removeFromSuperview();
    // The superview and the fixture have now both released the table. If the waiting refresh held
    // a strong reference, the weak pointer would not have expired.
    table.reset();
    EXPECT_TRUE(weak.expired());
    advance(1);
    EXPECT_EQ(refreshes, 0);
}

TEST_F(RefreshTableTest, ThePullDownRunsTheRefreshAgain)
{
    window->addSubview(table);
    advance(1);
    // The refresh that started by itself is the first of the two counted below. It has to end
    // here, so that the pull finds the header idle and can start the second.
    table->refreshingTable({sharedTopic("一")});
    ui::testing::ScrollDriver::pullDown(*table, 120);
    advance(1);
    EXPECT_EQ(refreshes, 2);
}

// ---- small views

using SmallViewsTest = screenstest::Test;

TEST_F(SmallViewsTest, PromptViewScalesToTheScreen)
{
    // The measures are meant for a screen 375 wide and are multiplied by width / 375. On a
    // 320-point screen that is about 0.853, so the image is about 145.07 wide instead of 170.
    for (auto [size, s] : {std::pair{ui::Size{375, 667}, 1.0}, std::pair{ui::Size{320, 568}, 320.0 / 375}}) {
        // The screen is set before the prompt is made, since initWithView takes no size and goes
        // by the screen.
        ui::Screen::main().configure(size, 2);
        auto prompt = ZTPromptView::initWithView();
        // The 20 and 65 points taken off the height are not scaled: 667 gives 582 and 568 gives
        // 483.
        EXPECT_EQ(prompt->frame(), ui::Rect(0, 0, size.width, size.height - 20 - 65));
        auto image = prompt->imageView()->frame();
        EXPECT_NEAR(image.width(), 170 * s, 1e-9);
        EXPECT_NEAR(image.height(), 90 * s, 1e-9);
        EXPECT_NEAR(image.midX(), size.width / 2, 1e-9);
        // At scale 1 the image centre is 582 / 2 - 15 = 276. The image then runs from 231 to 321,
        // and the label starts at 326.
        EXPECT_NEAR(image.midY(), prompt->frame().height() / 2 - 15 * s, 1e-9);
        EXPECT_FALSE(prompt->imageView()->image().isPlaceholder());
        auto label = prompt->label();
        EXPECT_EQ(label->text(), "暂时还没有数据");
        EXPECT_NEAR(label->frame().y(), image.maxY() + 5 * s, 1e-9);
        EXPECT_EQ(label->frame().x(), image.x());
        EXPECT_NEAR(label->frame().height(), 40 * s, 1e-9);
        EXPECT_EQ(label->textColor(), ui::Color::white(0.5));
        EXPECT_EQ(label->font(), ui::Font::systemFont(17));
    }
}

TEST_F(SmallViewsTest, ProgressViewFillsItsShareWithTheNextProgress)
{
    auto bar = std::make_shared<ZTProgressView>(ui::Rect{0, 0, 200, 20});
    // Both images are 6 high while the view is 20 high. The track and the fill take the height of
    // their images, which is why 6 appears in the frames below.
    bar->setBgImage(ui::Image::withColor(ui::Color::gray(), {10, 6}));
    bar->setSelectedImage(ui::Image::withColor(ui::Color::blue(), {10, 6}));
    bar->setProgress(0);
    EXPECT_EQ(bar->backgroundView()->frame(), ui::Rect(0, 0, 200, 6));
    EXPECT_EQ(bar->fillView()->frame().width(), 0);
    EXPECT_TRUE(bar->fillView()->image().isResizable());
    // The fill is drawn at many widths from an image 10 wide. The cap keeps its left 2 points
    // unstretched, so the end keeps its shape.
    EXPECT_EQ(bar->fillView()->image().leftCapWidth(), 2);
    bar->setProgress(1);
    EXPECT_EQ(bar->fillView()->frame(), bar->backgroundView()->frame());
    bar->setProgress(0.25f);
    // The width is the share of the track: 200 * 0.25 = 50. Both 0.25 and 0.5 are exact in a
    // float, so whole frames can be compared without a tolerance.
    EXPECT_EQ(bar->fillView()->frame(), ui::Rect(0, 0, 50, 6));

    // A new fill image shows only at the next progress.
    auto taller = ui::Image::withColor(ui::Color::red(), {10, 8});
    bar->setSelectedImage(taller);
    // Setting the image leaves the frame alone, so the height is still 6. The following
    // setProgress takes 8 from the new image together with the width of 100.
    EXPECT_EQ(bar->fillView()->frame().height(), 6);
    bar->setProgress(0.5f);
    EXPECT_EQ(bar->fillView()->frame(), ui::Rect(0, 0, 100, 8));
}

TEST_F(SmallViewsTest, BadgeIsAsLargeAsItsImage)
{
    auto badge = BadgeView::initWithOrigin({30, 4});
    // A placeholder image has a size too, so the frame check below would hold even if the badge
    // picture were not found. This line rules that out.
    EXPECT_FALSE(badge->image().isPlaceholder());
    EXPECT_EQ(badge->frame(), ui::Rect(ui::Point(30, 4), badge->image().size()));
    EXPECT_EQ(badge->backgroundColor(), ui::Color::clear());
}

TEST_F(SmallViewsTest, CopyLabelCopiesItsTextAfterALongPress)
{
    auto label = std::make_shared<CopyLable>(ui::Rect{20, 200, 200, 30});
    label->setText("三楼的回复");
    window->addSubview(label);
    ASSERT_TRUE(EventDriver::longPress(label));
    // An edit menu sends its action to the first responder, so the label has to take that role
    // before Copy can reach it.
    EXPECT_TRUE(label->isFirstResponder());
    auto& menu = ui::MenuController::shared();
    EXPECT_TRUE(menu.isMenuVisible());
    // The target rectangle is the label's frame, which is in the coordinates of its superview and
    // not of the label itself.
    EXPECT_EQ(menu.targetRect(), label->frame());
    EXPECT_EQ(menu.visibleActions(), std::vector<ui::EditAction>{ui::EditAction::Copy});
    EXPECT_TRUE(menu.perform(ui::EditAction::Copy));
    EXPECT_EQ(ui::Pasteboard::general().string(), "三楼的回复");
}

TEST_F(SmallViewsTest, CustomFieldHasAColouredPlaceholderAndALeftInset)
{
    auto field = std::make_shared<ZTCustomTextField>(ui::Rect{0, 0, 250, 40});
    field->customWithPlaceholder("请输入密码", ui::Color::white(), ui::Font::systemFont(15));
    auto placeholder = field->attributedPlaceholder();
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->string(), "请输入密码");
    EXPECT_EQ(placeholder->attributesAt(0).font, ui::Font::systemFont(15));
    // The placeholder has five characters, so index 4 is the last one. Looking at both ends shows
    // that the attributes cover the whole text.
    EXPECT_EQ(placeholder->attributesAt(4).foregroundColor, ui::Color::white());
    ASSERT_TRUE(field->leftView());
    EXPECT_EQ(field->leftView()->frame(), ui::Rect(0, 0, 5, 40));
    // The left view is an empty strip 5 wide that pushes the text away from the border. Without
    // this mode the field would not show it, and the inset would be lost.
    EXPECT_EQ(field->leftViewMode(), ui::TextFieldViewMode::Always);
    // The anchor is a point without size at half the height of the field: 40 / 2 = 20.
    EXPECT_EQ(field->placeholderAnchor(), ui::Rect(0, 20, 0, 0));
}

TEST_F(SmallViewsTest, NoHighlightButtonNeverLooksPressed)
{
    auto button = std::make_shared<NoHighlightButton>(ui::Rect{10, 10, 60, 30});
    int taps = 0;
    button->addAction([&](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
    window->addSubview(button);
    // A highlight set from code is dropped at once. The tap below takes the touch route and must
    // still deliver its action, so ignoring the highlight may not disturb the touch handling.
    button->setHighlighted(true);
    EXPECT_FALSE(button->isHighlighted());
    ASSERT_TRUE(EventDriver::tap(button));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(SmallViewsTest, ButtonsCarryARowAndAnAnswer)
{
    auto plus = ui::Button::make();
    auto minus = ui::Button::make();
    // A button on which nothing was set answers false and has no index path, so reused or new
    // buttons need no preparation.
    EXPECT_FALSE(ButtonIndexPath::isResponse(*plus));
    EXPECT_FALSE(ButtonIndexPath::indexPath(*plus));
    ButtonIndexPath::setIndexPath(*plus, ui::IndexPath(1, 3));
    ButtonIndexPath::setIsResponse(*plus, true);
    EXPECT_EQ(ButtonIndexPath::indexPath(*plus), ui::IndexPath(1, 3));
    EXPECT_TRUE(ButtonIndexPath::isResponse(*plus));
    EXPECT_FALSE(ButtonIndexPath::isResponse(*minus));
    // The two values are independent: taking the answer back leaves the row in place.
    ButtonIndexPath::setIsResponse(*plus, false);
    EXPECT_FALSE(ButtonIndexPath::isResponse(*plus));
    EXPECT_EQ(ButtonIndexPath::indexPath(*plus), ui::IndexPath(1, 3));

    // A button made after another is gone never inherits its values.
    ButtonIndexPath::setIsResponse(*minus, true);
    minus.reset();
    // A new button may be placed in the memory of one just freed. Values looked up by address
    // alone would then come back on it, and several rounds make such reuse more likely.
    for (int i = 0; i < 8; ++i) {
        auto fresh = ui::Button::make();
        EXPECT_FALSE(ButtonIndexPath::isResponse(*fresh));
    }
}

TEST_F(SmallViewsTest, PagerLetsTheEdgeSwipeThroughOnlyOnItsFirstPage)
{
    auto root = std::make_shared<BaseViewController>();
    auto nav = ui::NavigationController::withRoot(root);
    window->setRootViewController(nav);
    pump();
    for (bool firstPage : {true, false}) {
        SCOPED_TRACE(firstPage);
        auto screen = std::make_shared<BaseViewController>();
        // The pushed screen makes two controllers on the stack, so a completed back swipe is seen
        // as a drop to one.
        nav->pushViewController(screen, false);
        pump();
        auto pager = std::make_shared<ZTScrollView>(ui::Rect{0, 64, 375, 603});
        pager->setPagingEnabled(true);
        pager->setContentSize({375 * 3, 603});
        screen->view()->addSubview(pager);
        if (!firstPage)
            pager->setContentOffset({375, 0});
        // The drag starts 2 points from the left edge, where the back swipe begins, and its y of
        // 300 lies inside the pager, which spans 64 to 667. Both could claim it. On the first page
        // there is nothing further left to scroll to, so the screen is popped; on the second the
        // pager keeps the drag.
        EventDriver::drag({2, 300}, {300, 300}, 10, 0.3);
        advance(1);
        EXPECT_EQ(nav->viewControllers().size(), firstPage ? 1u : 2u);
        if (!firstPage)
            nav->popViewController(false);
        pump();
    }
}

} // namespace
