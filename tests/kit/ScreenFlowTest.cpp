// A small flow of screens driven the way a person would: a list that loads
// under a pull-down header and a loading message, a row that opens a detail
// screen, an alert that confirms, a toast, and the way back.

#include "platform/kit/ProgressHUD.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/support/PlumgroveTest.h"

using ui::testing::EventDriver;

namespace {

// Drives a list, a pushed detail screen, a confirming alert and a toast through one window,
// finding views by their text and moving time with advance(). List fills its rows a second after
// its refresh header fires and pushes a Detail for the tapped row; Detail's alert, once confirmed,
// raises the toast and pops the screen. Detail's destructor adds to a counter in List, which tells
// the test that the popped screen was freed.
class Detail : public ui::ViewController, public ui::AlertViewDelegate {
public:
    explicit Detail(std::string item, int* released) : item_(std::move(item)), released_(released) {}
    ~Detail() override { ++*released_; }
    void viewDidLoad() override
    {
        setTitle(item_);
        // A strong capture would let the screen's own bar button keep the screen alive, and the
        // destructor's count would stay 0.
        std::weak_ptr<Detail> weak = sharedAs<Detail>();
        navigationItem()->setRightBarButtonItem(
            ui::BarButtonItem::withTitle("删除", ui::BarButtonItemStyle::Plain, [weak](ui::BarButtonItem&) {
                if (auto self = weak.lock())
                    ui::AlertView::make("删除", "确定删除吗？", self, "取消", {"确定"})->show();
            }));
    }
    void alertViewClickedButtonAtIndex(ui::AlertView&, int index) override
    {
        // The cancel title has index 0 and the listed titles follow, so 1 is "确定"; on another
        // index the screen stays.
        if (index != 1)
            return;
        // The toast goes on the window because this screen's view leaves with the pop below. The
        // window is read before the pop, while the view is still in it.
        auto toast = kit::ProgressHUD::showHUDAddedTo(view()->window(), true);
        toast->setMode(kit::ProgressHUD::Mode::Text);
        toast->setLabelText("已删除");
        toast->setUserInteractionEnabled(false);
        toast->hide(true, 1.7);
        navigationController()->popViewController(true);
    }

private:
    std::string item_;
    // Points at List::released, so the list must outlive the Detail that writes to it.
    int* released_;
};

class List : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<std::string> items;
    int loads = 0;
    int released = 0;
    std::shared_ptr<ui::TableView> table;

    void viewDidLoad() override
    {
        table = ui::TableView::make(view()->bounds());
        table->setDataSource(sharedAs<List>());
        table->setDelegate(sharedAs<List>());
        view()->addSubview(table);
        std::weak_ptr<List> weak = sharedAs<List>();
        // The list holds the table and the table its header, so a strong capture would close a
        // cycle.
        auto header = kit::RefreshHeader::make([weak] {
            if (auto self = weak.lock())
                self->load();
        });
        kit::setRefreshHeader(*table, header);
        // Starts the first load with no pull. The header is attached before this because load()
        // gets it back from the table to end it.
        header->beginRefreshing();
    }
    void load()
    {
        ++loads;
        kit::ProgressHUD::showHUDAddedTo(view(), true)->setLabelText("加载中...");
        std::weak_ptr<List> weak = sharedAs<List>();
        // The message is up at once and the rows come 1.0 s later; the weak pointer keeps a
        // waiting load from holding the list.
        fnd::RunLoop::main().after(1.0, weak, [](List& self) {
            // Clearing first makes a second load replace the rows: 30 again, not 60.
            self.items.clear();
            for (int i = 0; i < 30; ++i)
                self.items.push_back("第" + std::to_string(i) + "条");
            self.table->reloadData();
            kit::refreshHeader(*self.table)->endRefreshing();
            kit::ProgressHUD::hideHUDForView(self.view(), true);
        });
    }
    int numberOfRows(ui::TableView&, int) override { return static_cast<int>(items.size()); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tv, const ui::IndexPath& ip) override
    {
        auto cell = tv.dequeueReusableCell("item");
        if (!cell)
            cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "item");
        // Set for new and reused cells alike, since a reused one still carries its former row's
        // text.
        cell->textLabel()->setText(items[static_cast<std::size_t>(ip.row)]);
        return cell;
    }
    void didSelectRow(ui::TableView& tv, const ui::IndexPath& ip) override
    {
        tv.deselectRow(ip, true);
        navigationController()->pushViewController(
            std::make_shared<Detail>(items[static_cast<std::size_t>(ip.row)], &released), true);
    }
};

class ScreenFlowTest : public pgtest::Test {};

TEST_F(ScreenFlowTest, ListLoadsOpensADetailConfirmsAndComesBack)
{
    auto window = ui::Window::make();
    window->makeKeyAndVisible();
    auto list = std::make_shared<List>();
    auto nav = ui::NavigationController::withRoot(list);
    window->setRootViewController(nav);

    // The header began at creation; the list loads under a loading message.
    advance(kit::RefreshComponent::kFastAnimationDuration);
    EXPECT_EQ(list->loads, 1);
    EXPECT_NE(EventDriver::findByText("加载中..."), nullptr);
    advance(1.0);
    advance(kit::ProgressHUD::kAnimationDuration);
    EXPECT_EQ(EventDriver::findByText("加载中..."), nullptr);
    // Lays the reloaded table out, so that its cells exist to be found by text.
    window->layoutIfNeeded();
    ASSERT_NE(EventDriver::findByText("第3条"), nullptr);

    EXPECT_TRUE(EventDriver::tapText("第3条"));
    advance(ui::NavigationController::kPushDuration);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->navigationBar()->topItem()->title(), "第3条");
    EXPECT_FALSE(list->table->indexPathForSelectedRow());

    nav->navigationBar()->layoutIfNeeded();
    EXPECT_TRUE(EventDriver::tapText("删除"));
    auto alert = ui::AlertView::topAlert();
    ASSERT_NE(alert, nullptr);
    alert->layoutIfNeeded();
    EXPECT_TRUE(EventDriver::tapText("确定"));
    advance(ui::NavigationController::kPushDuration);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    // Exactly one Detail was destroyed: nothing, the alert and the button's handler included,
    // still holds the popped screen.
    EXPECT_EQ(list->released, 1);
    EXPECT_TRUE(list->isVisible());
    EXPECT_NE(EventDriver::findByText("已删除"), nullptr);
    // The toast's 1.7 s began at the tap, before the pop was waited out, so this more than covers
    // it and its fade.
    advance(1.7 + kit::ProgressHUD::kAnimationDuration);
    EXPECT_EQ(EventDriver::findByText("已删除"), nullptr);
}

} // namespace
