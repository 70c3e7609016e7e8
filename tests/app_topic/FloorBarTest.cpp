// The floor action bar, which no control of the screen shows: built and driven directly.
#include "app/community/detail/TableView.h"
#include "app/community/detail/ZTDeletePostBtn.h"
#include "app/community/detail/ZTFavorBtn.h"
#include "app/community/detail/ZTMsgBtn.h"
#include "app/community/detail/ZTFloorControl.h"
#include "app/community/detail/ZTHomeDetailCell.h"
#include "app/community/detail/ZTHomeDetailCellFrame.h"
#include "app/community/detail/MessageToolBar.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/shell/kit/RWMasksView.h"
#include "tests/app_topic/TopicTestSupport.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

#include <any>

namespace {

using sandbox::Service;
using topictest::TopicTest;

// Takes the place of the reply bar so that a press on the message button is read from a recorded
// list, without opening an input or a keyboard.
class RecordingFloorBar : public ZTReplyBar {
public:
    // An absent text is stored as "", so each call leaves one entry and the list's size counts the
    // openings even when no text is passed.
    void openForReply(const std::optional<std::string>& text) override { opened.push_back(text.value_or("")); }
    std::vector<std::string> opened;
};

// Keeps the order of the buttons, so a comparison checks order as well as wording. A button
// without a title gives "" and shows up as a mismatch instead of being dropped.
std::vector<std::string> titles(const ZTFloorControl& bar)
{
    std::vector<std::string> out;
    for (const auto& button : bar.buttons())
        out.push_back(button->currentTitle().value_or(""));
    return out;
}

TEST(FloorControlTest, BothKindsEndAtTheSameEdge)
{
    struct Case {
        std::int32_t type;
        ui::Rect frame;
        std::vector<std::string> items;
    };
    // Kind 3 lacks the fourth item and is 64 narrower, so it starts 64 further right: 64 + 203 =
    // 267, the same right edge as 0 + 267.
    for (const Case& c : {Case{1, {0, 0, 267, 30}, {"收藏", "回复", "打赏", "删除"}},
                          Case{2, {0, 0, 267, 30}, {"收藏", "回复", "打赏", "删除"}},
                          Case{3, {64, 0, 203, 30}, {"收藏", "回复", "打赏"}}}) {
        SCOPED_TRACE(c.type);
        auto bar = ZTFloorControl::shareFloorControl(c.type);
        EXPECT_EQ(bar->frame(), c.frame);
        EXPECT_EQ(bar->frame().maxX(), 267);
        EXPECT_EQ(titles(*bar), c.items);
        for (std::size_t i = 0; i < bar->buttons().size(); ++i) {
            // Items are 64 wide but placed 65 apart, which leaves one point between neighbours.
            // The first gap starts at x 64, just where the first separator is expected below.
            EXPECT_EQ(bar->buttons()[i]->frame(), ui::Rect(i * 65.0, 1, 64, 30));
            // managerType counts from 1 while the index counts from 0, so the first button carries
            // 1 and the fourth 4.
            EXPECT_EQ(bar->buttons()[i]->managerType, static_cast<int>(i) + 1);
        }
        // There is one separator fewer than items. This has to be a fatal check, because the next
        // line reads the first separator.
        ASSERT_EQ(bar->separators().size(), c.items.size() - 1);
        EXPECT_EQ(bar->separators()[0]->frame().minX(), 64);
        // Every item takes the state; only "收藏" looks different.
        bar->setSelectedForManagerType(3, true);
        for (const auto& button : bar->buttons())
            EXPECT_TRUE(button->isSelected());
    }
}

class FloorBarTest : public TopicTest {
protected:
    // The row is scrolled to the top and laid out before the table is asked for its cell, so that
    // the row is on screen by then. The cast gives null when there is no cell or it is of another
    // class, so check the result before use.
    std::shared_ptr<ZTHomeDetailCell> cellAt(ZTHomeDetailVC& detail, int row)
    {
        auto table = detail.detailView();
        table->scrollToRow(ui::IndexPath(0, row), ui::TableViewScrollPosition::Top, false);
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZTHomeDetailCell>(table->cellForRow(ui::IndexPath(0, row)));
    }
    // A row past the end throws through at(), while a row of another class gives null.
    std::shared_ptr<ZTHomeDetailCellFrame> floorRow(const ZTHomeDetailVC& detail, std::size_t row) const
    {
        return std::dynamic_pointer_cast<ZTHomeDetailCellFrame>(detail.cellsFrameArray().at(row));
    }
};

TEST_F(FloorBarTest, TheBarsKindFollowsTheFloorTheRowShows)
{
    bind(); // 20001 wrote floor 2 of 5001
    auto detail = open("5001");
    auto cell = cellAt(*detail, 2);
    ASSERT_TRUE(cell);
    // The rest of the test takes row n to show floor n. This check stops it early if the stored
    // topic no longer fits that.
    ASSERT_EQ(cell->cellFrame()->postEntity()->floor, 2);
    // The kind is worked out from the post alone, so floors 1 and 3 can be checked without
    // bringing their rows on screen.
    EXPECT_EQ(ZTHomeDetailCell::floorControlType(*floorRow(*detail, 1)->postEntity()), 3) << "floor 1";
    EXPECT_EQ(ZTHomeDetailCell::floorControlType(*floorRow(*detail, 2)->postEntity()), 2) << "own floor";
    EXPECT_EQ(ZTHomeDetailCell::floorControlType(*floorRow(*detail, 3)->postEntity()), 3) << "another's";

    cell->floorMoreClick();
    auto bar = cell->floorControl();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->type(), 2);
    auto table = detail->detailView();
    // The row's rectangle is converted to window coordinates because the bar's frame is compared
    // there; the table's own coordinates would be off by its scroll offset and position.
    const double top = table->convertRect(table->rectForRow(ui::IndexPath(0, 2)), window.get()).minY();
    EXPECT_EQ(bar->frame(), ui::Rect(6, top + 12, 267, 30));
    EXPECT_EQ(bar->alpha(), 1);
    ASSERT_TRUE(cell->floorMask());
    cell->floorControlHidden();
    // Hiding is a fade, and the bar leaves its superview when that is over, so the clock has to
    // move by the whole fade first.
    advance(ZTHomeDetailCell::kFloorControlFade);
    EXPECT_FALSE(bar->superview()) << "gone with its mask";

    // The row now shows another member's floor: no "删除" there.
    cell->setCellFrame(floorRow(*detail, 3));
    // The same cell object now carries floor 3, as a reused row would. The kind must be worked out
    // at this opening, going from 2 to 3, or the delete item of the earlier floor would remain.
    cell->floorMoreClick();
    EXPECT_EQ(cell->floorControl()->type(), 3);
    EXPECT_EQ(titles(*cell->floorControl()), (std::vector<std::string>{"收藏", "回复", "打赏"}));
    cell->floorControlHidden();
    advance(1);
}

TEST_F(FloorBarTest, FavouringAtAFloorTellsTheFloorAndTheTopic)
{
    bind();
    auto detail = open("5001");
    fnd::Json told;
    // The handler writes to told by reference. told is declared before the observer handle and is
    // therefore destroyed after it.
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTHomeDetailVC::kFavorFloorNotification),
        [&](const fnd::Notification& note) { told = std::any_cast<fnd::Json>(note.userInfo); });
    auto cell = cellAt(*detail, 3);
    ASSERT_TRUE(cell);
    cell->floorMoreClick();
    auto control = cell->floorControl();
    ASSERT_TRUE(control);
    control->buttons()[0]->sendActions(ui::ControlEvent::TouchUpInside);
    settle();
    const auto asked = server->requests(Service::Community, "topic/favor");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().formValue("topic_ids"), "5001");
    EXPECT_EQ(asked.front().formValue("floor"), "3");
    // The whole payload is compared, so an extra key fails too, and so does a changed type: the
    // floor is a number, the topic id a string.
    EXPECT_EQ(told, (fnd::Json{{"favor_floor", 3}, {"topic_id", "5001"}}));
    EXPECT_EQ(detail->topicEntity()->favor_floor, 3);
    EXPECT_TRUE(control->buttons()[0]->isSelected());
    EXPECT_EQ(detail->detailView()->currentIndexPath(), ui::IndexPath(0, 3));

    // Already favoured here: nothing more is sent and the bar stays.
    control->buttons()[0]->sendActions(ui::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(server->requests(Service::Community, "topic/favor").size(), 1u);
    EXPECT_TRUE(control->superview());

    // "回复" opens the reply bar with the floor's writer and closes the bar.
    control->buttons()[1]->sendActions(ui::ControlEvent::TouchUpInside);
    advance(1);
    auto bar = detail->chatToolBar();
    EXPECT_FALSE(bar->isHidden());
    // The text ends with a space after the nick, so what the member types next is set apart from
    // the mention.
    EXPECT_EQ(bar->inputTextView()->text(), "@" + *cell->cellFrame()->postEntity()->publisher->nick + " ");
    EXPECT_FALSE(control->superview());

    // "打赏" offers three tips and sends nothing.
    cell->floorMoreClick();
    // The bar is fetched from the cell again, because control still points to the one that the
    // reply item closed.
    cell->floorControl()->buttons()[2]->sendActions(ui::ControlEvent::TouchUpInside);
    advance(1);
    ASSERT_TRUE(cell->sheet());
    EXPECT_EQ(cell->sheet()->tag(), ZTHomeDetailCell::kAwardSheetTag);
    EXPECT_EQ(cell->sheet()->buttons(), (std::vector<std::string>{"打赏一根橡果", "打赏两根橡果", "打赏五根橡果"}));
    // Emptying the log first lets the last check cover requests to every service, not just the
    // favour path. Index 2 below is the third tip in the list.
    server->clearLog();
    cell->actionSheet(*cell->sheet(), 2);
    settle();
    EXPECT_TRUE(server->requests().empty());
}

struct Callbacks : ZTMsgBtnDelegate, ZTDeletePostBtnDelegate {
    void msgBtnClick() override { ++messages; }
    void deletePostBtnClick() override { ++deletions; }
    int messages = 0;
    int deletions = 0;
};

TEST_F(FloorBarTest, TheFloorButtonsNothingCreates)
{
    bind();
    auto detail = open("5001");
    // Both notifications are kept, unlike in the test above, because their order matters here:
    // floor 3 when favoured, then 0 when taken back.
    std::vector<fnd::Json> told;
    auto observer = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTHomeDetailVC::kFavorFloorNotification),
        [&](const fnd::Notification& note) { told.push_back(std::any_cast<fnd::Json>(note.userInfo)); });

    auto favor = ZTFavorBtn::favorBtn();
    favor->setPostEntity(floorRow(*detail, 3)->postEntity());
    favor->setTopic_id("5001");
    EXPECT_EQ(favor->currentTitle(), "3楼");
    // The button is selected when the favoured floor equals its post's floor: 3 matches, 0 does
    // not.
    favor->setFavor_floor(3);
    EXPECT_TRUE(favor->isSelected());
    favor->setFavor_floor(0);
    EXPECT_FALSE(favor->isSelected());
    favor->sendActions(ui::ControlEvent::TouchDown);
    settle();
    ASSERT_EQ(server->requests(Service::Community, "topic/favor").size(), 1u);
    EXPECT_EQ(server->requests(Service::Community, "topic/favor").front().formValue("floor"), "3");
    EXPECT_TRUE(favor->isSelected());
    // The same press now goes to the other path, because the first answer left the button
    // selected. The button's state decides between favour and unfavour.
    favor->sendActions(ui::ControlEvent::TouchDown);
    settle();
    EXPECT_EQ(server->requests(Service::Community, "topic/unfavor").size(), 1u);
    EXPECT_FALSE(favor->isSelected());
    EXPECT_EQ(told, (std::vector<fnd::Json>{{{"favor_floor", 3}, {"topic_id", "5001"}},
                                            {{"favor_floor", 0}, {"topic_id", "5001"}}}));

    auto callbacks = std::make_shared<Callbacks>();
    auto bar = std::make_shared<RecordingFloorBar>();
    auto message = ZTMsgBtn::msgBtn();
    EXPECT_EQ(message->currentTitle(), "回复");
    message->chatToolBar = bar;
    message->delegate = callbacks;
    message->sendActions(ui::ControlEvent::TouchDown);
    EXPECT_EQ(bar->opened.size(), 1u);
    EXPECT_EQ(bar->parentView(), message) << "the button hands itself to the bar";
    EXPECT_EQ(callbacks->messages, 1);

    auto remove = ZTDeletePostBtn::deletePostBtn();
    remove->delegate = callbacks;
    // The delegate must hear of a deletion only when the service accepted it, so the refused one
    // has to leave the counter at 0 and the member's own floor then brings it to 1.
    remove->postid = *floorRow(*detail, 3)->postEntity()->id; // another member's: refused
    remove->sendActions(ui::ControlEvent::TouchDown);
    settle();
    EXPECT_EQ(callbacks->deletions, 0);
    remove->postid = *floorRow(*detail, 2)->postEntity()->id; // the member's own
    remove->sendActions(ui::ControlEvent::TouchDown);
    settle();
    EXPECT_EQ(callbacks->deletions, 1);

    // The row's callbacks: the reply target, and the row gone.
    auto cell = cellAt(*detail, 4);
    // The row object is held before the deletion, so the search afterwards looks for this very
    // object and not for whatever the cell shows by then.
    auto floor = cell->cellFrame();
    cell->msgBtnClick();
    EXPECT_EQ(detail->detailView()->currentIndexPath(), ui::IndexPath(0, 4));
    const std::size_t rows = detail->cellsFrameArray().size();
    cell->deletePostBtnClick();
    EXPECT_EQ(detail->cellsFrameArray().size(), rows - 1);
    EXPECT_EQ(std::find(detail->cellsFrameArray().begin(), detail->cellsFrameArray().end(), floor),
              detail->cellsFrameArray().end());
    // The table's count must agree with the array it is fed from; a row removed from one of them
    // alone would leave the two out of step.
    EXPECT_EQ(detail->detailView()->numberOfRowsInSection(0), static_cast<int>(rows - 1));
}

} // namespace
