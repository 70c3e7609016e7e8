// The delivery choice: one row per option with the current type ticked, and
// a choice that reports only a new type before the screen closes.
#include "app/orders/confirm/ZTDeliverCell.h"
#include "app/orders/confirm/ZTDeliverCellFrame.h"
#include "app/orders/confirm/ZTDeliverVC.h"
#include "app/service/entity/ZTDeliverEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "tests/support/ScreenStackTest.h"
#include "tests/support/Snapshots.h"

namespace {

std::shared_ptr<ZTDeliverEntity> option(std::int32_t type, std::string name, float price)
{
    auto deliver = std::make_shared<ZTDeliverEntity>();
    deliver->type = type;
    deliver->name = std::move(name);
    deliver->price = price;
    return deliver;
}

class DeliverChoiceTest : public pgtest::ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        chosen = fnd::NotificationCenter::defaultCenter().addObserver(
            std::string(ZTDeliverVC::kSelectDeliverSuccessNotification), [this](const fnd::Notification& note) {
                // The pointer form of any_cast gives null for an object of another type instead of
                // throwing, so posted grows only for a notification that carries a delivery
                // option.
                if (const auto* deliver = std::any_cast<std::shared_ptr<ZTDeliverEntity>>(&note.object))
                    posted.push_back(*deliver);
            });
    }

    // The choice pushed over a plain screen, its rows laid out.
    std::shared_ptr<ZTDeliverVC> open(ZTDeliverVC::Delivers delivers, int type)
    {
        auto screen = push<ZTDeliverVC>([&](ZTDeliverVC& s) {
            s.setDelivers(std::move(delivers));
            s.setSelect_deliver_type(type);
        });
        // The layout pass comes before the tests read frames and cells through row().
        screen->tableView()->layoutIfNeeded();
        return screen;
    }

    static std::shared_ptr<ZTDeliverCell> row(ZTDeliverVC& screen, int index)
    {
        return std::dynamic_pointer_cast<ZTDeliverCell>(screen.tableView()->cellForRow({0, index}));
    }

    fnd::Observer chosen;
    std::vector<std::shared_ptr<ZTDeliverEntity>> posted;
};

// Options 0 and 2 share type 1 on purpose: the tick follows the type and not the position, so both
// rows carry it.
TEST_F(DeliverChoiceTest, RowsFollowTheirOptionsAndTickEveryOptionOfTheCurrentType)
{
    const ZTDeliverVC::Delivers delivers = {option(1, "普通快递", 0), option(2, "顺丰速运", 22),
                                            option(1, "普通快递（周末）", 5.5f)};
    auto screen = open(delivers, 1);
    const auto view = screen->view()->bounds();
    const auto table = screen->tableView();
    EXPECT_EQ(table->frame(), (ui::Rect{0, 74, view.width(), view.height() - 10}));
    EXPECT_EQ(table->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);

    // The expected sizes are worked out from the font, the screen width and the tick picture, so
    // the checks hold when one of these changes.
    const ui::Font font = ui::Font::systemFont(14);
    const double W = ui::Screen::main().applicationFrame().width();
    const ui::Size tick = ZTCommonMethod::imageNamed("zt_address_selected").size();
    const std::vector<bool> ticked = {true, false, true};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& frame = *screen->deliverFrames()[static_cast<std::size_t>(i)];
        EXPECT_EQ(frame.deliverEntity(), delivers[static_cast<std::size_t>(i)]);
        EXPECT_EQ(frame.isSelected, ticked[static_cast<std::size_t>(i)]);
        // One line of the 14-point font and 10 above and below, whatever the name.
        EXPECT_DOUBLE_EQ(frame.cellHeight, font.lineHeight() + 20);
        EXPECT_EQ(frame.nameLabelFrame.origin, (ui::Point{6, 10}));
        EXPECT_DOUBLE_EQ(frame.priceLabelFrame.minX(), frame.nameLabelFrame.maxX() + 20);
        // The tick ends 10 short of the right edge and is centred in the height. With a width of
        // 320 and a tick 20 wide it starts at 290.
        EXPECT_EQ(frame.selectViewFrame,
                  (ui::Rect{W - 10 - tick.width, (frame.cellHeight - tick.height) / 2, tick.width, tick.height}));
        EXPECT_DOUBLE_EQ(table->rectForRow({0, i}).height(), frame.cellHeight);

        auto cell = row(*screen, i);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->nameLabel()->text(), delivers[static_cast<std::size_t>(i)]->name);
        EXPECT_EQ(cell->nameLabel()->frame(), frame.nameLabelFrame);
        // The price label is hidden but still filled, as the two text checks after the loop show.
        EXPECT_TRUE(cell->priceLabel()->isHidden());
        EXPECT_EQ(cell->selectView()->isHidden(), !frame.isSelected);
        EXPECT_EQ(cell->bottomLine()->frame(), (ui::Rect{0, frame.cellHeight - 1, W, 1}));
        EXPECT_EQ(cell->bottomLine()->backgroundColor(), ui::Color::rgb(235, 235, 235));
    }
    // Prices get two decimals: 22 becomes "￥22.00" and 5.5f becomes "￥5.50".
    EXPECT_EQ(row(*screen, 1)->priceLabel()->text(), "￥22.00");
    EXPECT_EQ(row(*screen, 2)->priceLabel()->text(), "￥5.50");
    pgtest::snapshotScreen(home(), "order-delivery.png");
}

TEST_F(DeliverChoiceTest, OnlyANewTypeIsPostedAndEveryChoiceCloses)
{
    // tickedRows is what the list shows before the tap, and posts tells whether the tap is
    // reported.
    struct Case {
        const char* name;
        int current;
        int chosenRow;
        std::vector<int> tickedRows;
        bool posts;
    };
    // With current type 1, row 0 has the same type and stays silent, while row 1 has type 2 and is
    // posted. With current type 0 the tick sits on row 2, the option of type 0, so row 1 is news
    // and row 2 is not.
    const std::vector<Case> cases = {
        {"the ticked option", 1, 0, {0}, false},
        {"another type", 1, 1, {0}, true},
        {"no type chosen yet: only type 0 is ticked", 0, 1, {2}, true},
        {"type 0 chosen again", 0, 2, {2}, false},
    };
    const ZTDeliverVC::Delivers delivers = {option(1, "普通快递", 0), option(2, "顺丰速运", 22), option(0, "自提", 0)};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The observer lives through the whole test, so the posts of the previous case have to go
        // first.
        posted.clear();
        auto screen = open(delivers, c.current);
        std::vector<int> ticked;
        for (std::size_t i = 0; i < screen->deliverFrames().size(); ++i)
            if (screen->deliverFrames()[i]->isSelected)
                ticked.push_back(static_cast<int>(i));
        EXPECT_EQ(ticked, c.tickedRows);

        screen->tableView()->tapRow({0, c.chosenRow});
        if (c.posts) {
            ASSERT_EQ(posted.size(), 1u);
            // Shared pointers are compared here, so the posted option must be the very object
            // handed to the screen and not an equal copy.
            EXPECT_EQ(posted[0], delivers[static_cast<std::size_t>(c.chosenRow)]);
        } else {
            EXPECT_TRUE(posted.empty());
        }
        // The pop is still running right after the tap. Only after the clock has moved on is the
        // stack down to the one plain screen, which also gives the next case a clean start.
        EXPECT_TRUE(nav->isTransitioning()); // animated
        advance(1);
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
}

// Opening the screen alone must neither post nor close it: with no options there is no row to tap,
// so it stays on top.
TEST_F(DeliverChoiceTest, AnEmptyListShowsAnEmptyTableAndPostsNothing)
{
    auto screen = open({}, 1);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(screen->deliverFrames().empty());
    EXPECT_TRUE(posted.empty());
    EXPECT_EQ(nav->topViewController(), screen);
}

} // namespace
