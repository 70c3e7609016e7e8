// The address list against the sandbox: both modes, the row layouts, the
// taps, the row buttons and how the list follows the editor, as an opener
// covered by it hears it.
#include "app/orders/address/ZTAddressListCell.h"
#include "app/orders/address/ZTAddressListCellFrame.h"
#include "app/orders/address/ZTAddressListVC.h"
#include "app/orders/address/ZTCreateAddressVC.h"
#include "app/orders/address/ZTNewAddressCell.h"
#include "app/orders/address/ZTNewAddressCellFrame.h"
#include "app/orders/aftersale/ZTAddresField.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "tests/app_address/AddressTestSupport.h"
#include "tests/support/Snapshots.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

#include <limits>

namespace {

using namespace addresstest;

// Drives the address list on a navigation stack against the sandbox service and reads the outcome
// from row frames, cells, notifications, recorded requests and toasts. The fixture pushes the list
// in one of its two modes, and ids() gives the row order from which cells and taps are addressed
// by address id, with the addresses in section 1 and the "新增地址" row in section 0. Steps that send
// a request are followed by settle(), and the top controller is read after advance(0.5) where a
// screen was pushed or popped. Within a test the steps build on one another, so the editing state
// and the post count carry over.
double W() { return ui::Screen::main().applicationFrame().width(); }

// Keeps one entry per frame, in frame order, so an index here is also the row in section 1. A
// missing id becomes an empty string instead of being skipped, which would shift the rows after
// it.
std::vector<std::string> ids(const ZTAddressListVC& screen)
{
    std::vector<std::string> out;
    for (const auto& f : screen.cellFrames())
        out.push_back(f->address()->id.value_or(""));
    return out;
}

class AddressListTest : public AddressScreenTest {
protected:
    // Choice mode; a null argument opens the list with no address chosen.
    std::shared_ptr<ZTAddressListVC> choose(std::shared_ptr<ZTAddressEntity> chosen)
    {
        return push<ZTAddressListVC>([&](ZTAddressListVC& s) {
            s.setIsShowEditing(false);
            s.setSelectAddress(chosen);
        });
    }
    std::shared_ptr<ZTAddressListVC> manage()
    {
        return push<ZTAddressListVC>([](ZTAddressListVC& s) { s.setIsShowEditing(true); });
    }
    // The chosen address as an opener holds it: a record of its own.
    static std::shared_ptr<ZTAddressEntity> lin()
    {
        // Shares the id a303 with a sandbox address but is a different object, so the list cannot
        // find the chosen row by comparing pointers.
        return address("a303", "林晓梅", "13812345678", {"440000", "440300", "440305"}, "科技园南区高新南七道 12 号");
    }
    // Turns an id into its cell through the row order. An unknown id records a failure and gives
    // null, so the id has to be in the list wherever the result is used directly.
    std::shared_ptr<ZTAddressListCell> cell(ZTAddressListVC& screen, const std::string& id)
    {
        const auto list = ids(screen);
        const auto at = std::find(list.begin(), list.end(), id);
        if (at == list.end()) {
            ADD_FAILURE() << "no row for " << id;
            return nullptr;
        }
        // Pending row changes are laid out before the cell is asked for.
        screen.tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZTAddressListCell>(
            screen.tableView()->cellForRow({1, static_cast<int>(at - list.begin())}));
    }
    void tapRow(ZTAddressListVC& screen, int section, int row)
    {
        screen.tableView()->tapRow({section, row});
        pump();
    }
    // The id has to be in the list, because its position is used as the row unchecked. With a301,
    // a303, a304, a302 listed, a302 gives row 3.
    void tapAddress(ZTAddressListVC& screen, const std::string& id)
    {
        const auto list = ids(screen);
        tapRow(screen, 1, static_cast<int>(std::find(list.begin(), list.end(), id) - list.begin()));
    }
};

TEST_F(AddressListTest, ChoiceModeMarksTheChosenAddressAndTogglesTheEditingLayout)
{
    auto screen = choose(lin());
    EXPECT_EQ(titleOf(*screen), "选择地址");
    ASSERT_EQ(asked(kListPath).size(), 1u);
    EXPECT_EQ(asked(kListPath).front().queryValue("limit"), "10");
    EXPECT_FALSE(asked(kListPath).front().queryValue("sort"));
    // The sandbox's order, not sorted by id. Later tests rely on it when they take a303 at index 1
    // and a304 at index 2.
    EXPECT_EQ(ids(*screen), (std::vector<std::string>{"a301", "a303", "a304", "a302"}));
    const auto bounds = screen->view()->bounds();
    EXPECT_EQ(screen->tableView()->frame(), ui::Rect(0, 64, bounds.width(), bounds.height() - 64));
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2);
    EXPECT_EQ(screen->heightForRow(*screen->tableView(), {0, 0}), 44);
    EXPECT_EQ(screen->heightForFooter(*screen->tableView(), 0), 8);
    EXPECT_EQ(screen->heightForFooter(*screen->tableView(), 1), 0.001);

    // The "新增地址" row: laid out once, in a 44-point band.
    const auto& shared = ZTNewAddressCellFrame::cellFrame();
    // Both calls must yield the same object, which shows that the layout is shared and not
    // rebuilt.
    EXPECT_EQ(shared, ZTNewAddressCellFrame::cellFrame());
    const double lh = ui::Font::systemFont(14).lineHeight();
    // The margin is rounded to float before it is doubled, and the expectation repeats that. A
    // line height of 16 would give a margin of 14 and a cell of 14 * 2 + 16 = 44.
    EXPECT_FLOAT_EQ(shared->cellHeight, static_cast<float>((44 - lh) * 0.5) * 2 + lh);
    EXPECT_EQ(shared->arrowViewFrame.maxX(), W() - 6);
    auto newRow = std::dynamic_pointer_cast<ZTNewAddressCell>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(newRow);
    EXPECT_EQ(newRow->tipLabel()->text(), "新增地址");

    for (const auto& f : screen->cellFrames()) {
        const std::string id = f->address()->id.value_or("");
        SCOPED_TRACE(id);
        EXPECT_EQ(f->isSelected, id == "a303");
        EXPECT_FALSE(f->isEditing());
        // Without buttons the cell ends 10 points below the address, and the separator takes the
        // last of them. An address ending at 60 has its line from 69 to 70 and a cell height of
        // 70.
        EXPECT_FLOAT_EQ(f->cellHeight, static_cast<float>(f->addressLabelFrame.maxY() + 10));
        EXPECT_EQ(f->firstLineFrame, ui::Rect(0, f->addressLabelFrame.maxY() + 9, W(), 1));
        // The plain layout leaves the button's frame empty.
        EXPECT_EQ(f->defaultButtonFrame, ui::Rect());
        auto row = cell(*screen, id);
        ASSERT_TRUE(row);
        // Two independent marks: the sign view goes with the chosen address a303, the sign label
        // with the default address a301.
        EXPECT_EQ(row->signView()->isHidden(), id != "a303");
        EXPECT_EQ(row->signLabel()->isHidden(), id != "a301");
        EXPECT_TRUE(row->defaultButton()->isHidden());
        EXPECT_TRUE(row->secondLine()->isHidden());
    }
    // The address holds region codes, so the expected text is their names looked up in the loaded
    // regions, followed directly by the street.
    EXPECT_EQ(cell(*screen, "a303")->addressLabel()->text(),
              ZTRegions::regionText(screen->showCities(), Json::array({"440000", "440300", "440305"})) +
                  "科技园南区高新南七道 12 号");
    pgtest::snapshotScreen(home(), "addresses-choose.png");

    auto toggle = screen->completebutton();
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->title(ui::ControlState::Normal), "编辑");
    EXPECT_EQ(toggle->title(ui::ControlState::Selected), "完成");
    EXPECT_EQ(toggle->frame().size, ui::Size(60, 40));
    // One press must lay out every row again, which the loop below checks frame by frame.
    toggle->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(toggle->isSelected());
    for (const auto& f : screen->cellFrames()) {
        EXPECT_TRUE(f->isEditing());
        // The separator moves down by one point compared with the plain layout, and the buttons
        // start right under it. An address ending at 60 puts the line at 70, the buttons from 71
        // to 106 and the cell height at 107.
        const double line = f->addressLabelFrame.maxY() + 10;
        EXPECT_EQ(f->firstLineFrame, ui::Rect(0, line, W(), 1));
        EXPECT_EQ(f->defaultButtonFrame, ui::Rect(6, line + 1, 100, 35));
        // Delete ends 6 points from the right edge and edit ends 20 points before delete starts: W
        // - 146 + 60 = W - 86, against W - 66.
        EXPECT_EQ(f->deleteButtonFrame, ui::Rect(W() - 66, line + 1, 60, 35));
        EXPECT_EQ(f->editButtonFrame, ui::Rect(W() - 146, line + 1, 60, 35));
        EXPECT_FLOAT_EQ(f->cellHeight, static_cast<float>(line + 37));
    }
    auto row = cell(*screen, "a301");
    EXPECT_FALSE(row->defaultButton()->isHidden());
    // The button's selected state tells which address is the default, and a302 serves as the
    // counterexample.
    EXPECT_TRUE(row->defaultButton()->isSelected());
    EXPECT_FALSE(cell(*screen, "a302")->defaultButton()->isSelected());
    EXPECT_FALSE(row->secondLine()->isHidden());
    pgtest::snapshotScreen(home(), "addresses-editing.png");
    // A second press leads back to the plain layout.
    toggle->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(screen->cellFrames().front()->isEditing());
}

TEST_F(AddressListTest, ManagementModeAlwaysShowsTheButtonsAndHasNoToggle)
{
    auto screen = manage();
    EXPECT_EQ(titleOf(*screen), "地址管理");
    EXPECT_FALSE(screen->completebutton());
    EXPECT_TRUE(screen->navigationbar()->rightItems().empty());
    ASSERT_EQ(screen->cellFrames().size(), 4u);
    for (const auto& f : screen->cellFrames()) {
        EXPECT_TRUE(f->isEditing());
        // No address was handed over in this mode, so no row may be marked.
        EXPECT_FALSE(f->isSelected);
    }
    EXPECT_FALSE(cell(*screen, "a302")->deleteButton()->isHidden());

    // An address tap does nothing here.
    Posts chosen(std::string(ZTAddressListVC::kSelectAddressNotification));
    // The observer is registered before the tap, since it records posts from its construction on.
    tapAddress(*screen, "a302");
    EXPECT_EQ(chosen.count(), 0u);
    EXPECT_EQ(nav->topViewController(), screen);
}

TEST_F(AddressListTest, ALongNameIsNarrowedOnASmallScreenAndTheAddressWraps)
{
    // Has to come before the list is pushed, because the row frames depend on the screen width.
    ui::Screen::main().configure({320, 568}, 2);
    auto screen = choose(nullptr);
    const auto& f = *screen->cellFrames()[2];
    ASSERT_EQ(f.address()->id, "a304");
    const ui::Font font16 = ui::Font::systemFont(16);
    const auto one = [](std::string_view text, const ui::Font& font) {
        // Unlimited width and the height of one line give the text's natural width without
        // wrapping.
        return NSStringQen::stringSizeWithFont(text, font, std::numeric_limits<float>::max(), font.lineHeight(),
                                               ui::LineBreakMode::WordWrap);
    };
    const double phone = one("13655556666", font16).width;
    const double mark = one("默认", ui::Font::systemFont(14)).width;
    // The 60 points set aside cover two gaps of 20, the left margin of 6 and 14 left free on the
    // right. The sign label therefore ends at 6 + 320 - 60 + 40 = 306, as checked below.
    const float available = static_cast<float>(320 - phone - mark - 60);
    // Guards the test data: if the name fitted, the narrowing would not be exercised.
    ASSERT_LT(available, one("欧阳慕容思远明轩志强", font16).width);
    EXPECT_EQ(f.nameLabelFrame, ui::Rect(6, 10, available, font16.lineHeight()));
    EXPECT_EQ(f.phoneLabelFrame.x(), f.nameLabelFrame.maxX() + 20);
    EXPECT_EQ(f.signLabelFrame.x(), f.phoneLabelFrame.maxX() + 20);
    // The available width went through a float, so the sum is compared with a tolerance.
    EXPECT_NEAR(f.signLabelFrame.maxX(), 6 + 320 - 60 + 40, 1e-3);
    EXPECT_LE(f.addressLabelFrame.width(), 320 - 12);
    // More than two line heights means that the address wrapped onto at least a third line.
    EXPECT_GT(f.addressLabelFrame.height(), 2 * ui::Font::systemFont(14).lineHeight());
    // A short name keeps its width.
    const auto& shortRow = *screen->cellFrames()[0];
    EXPECT_EQ(shortRow.nameLabelFrame.width(), one("林晓梅", font16).width);
    // The main screen is shared, so its size is put back for whatever runs next.
    ui::Screen::main().reset();
}

TEST_F(AddressListTest, TapsChooseGoBackOrWaitForTheEditingToEnd)
{
    Posts chosen(std::string(ZTAddressListVC::kSelectAddressNotification));
    // The fields up to editing set the case up; posts, pops and toast are the expected results. An
    // empty toast means that toasts are not checked for that case.
    struct Case {
        const char* name;
        bool withChosen;
        int section;
        std::string id; // the address tapped in section 1
        bool editing;
        std::size_t posts;
        bool pops;
        std::string_view toast;
    };
    // A different address is posted once and closes the list, while the address already chosen
    // closes it without a post. While editing, a tap in either section does neither and shows the
    // toast.
    const std::vector<Case> cases{
        {"another address", true, 1, "a302", false, 1, true, ""},
        {"the chosen one", true, 1, "a303", false, 0, true, ""},
        {"none chosen yet", false, 1, "a303", false, 1, true, ""},
        {"while editing", true, 1, "a302", true, 0, false, "请取消编辑之后再操作！"},
        {"new while editing", true, 0, "", true, 0, false, "请取消编辑之后再操作！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One observer serves all the cases, so what the previous one posted is dropped and index
        // 0 belongs to the current case.
        chosen.objects.clear();
        auto screen = choose(c.withChosen ? lin() : nullptr);
        if (c.editing)
            screen->completebutton()->sendActions(ui::ControlEvent::TouchUpInside);
        if (c.section == 0)
            tapRow(*screen, 0, 0);
        else
            tapAddress(*screen, c.id);
        // Counted before time advances: the post has to come with the tap, not with the end of the
        // transition.
        ASSERT_EQ(chosen.count(), c.posts);
        if (c.posts) {
            EXPECT_EQ(chosen.address(0)->id, c.id);
        }
        advance(0.5);
        // Compared with this case's own list, because the lists that stay open in the editing
        // cases remain on the stack under later ones.
        EXPECT_EQ(nav->topViewController() != screen, c.pops);
        if (!c.toast.empty()) {
            EXPECT_EQ(shownTexts(), std::vector<std::string>{std::string(c.toast)});
        }
    }

    // "新增地址" opens a new editor.
    auto screen = choose(lin());
    // The same tap was refused while editing; here the list is in its plain state.
    tapRow(*screen, 0, 0);
    advance(0.5);
    auto editor = std::dynamic_pointer_cast<ZTCreateAddressVC>(nav->topViewController());
    ASSERT_TRUE(editor);
    EXPECT_FALSE(editor->isEditMode());
}

TEST_F(AddressListTest, EditorAndRowsKeepTheListAndTheCoveredOpenerInStep)
{
    Posts chosen(std::string(ZTAddressListVC::kSelectAddressNotification));
    auto screen = choose(lin());
    screen->completebutton()->sendActions(ui::ControlEvent::TouchUpInside);

    // Editing the chosen address: its row and the opener follow.
    cell(*screen, "a303")->editButton()->sendActions(ui::ControlEvent::TouchUpInside);
    advance(0.5);
    auto editor = std::dynamic_pointer_cast<ZTCreateAddressVC>(nav->topViewController());
    ASSERT_TRUE(editor);
    // Compares pointers: the editor works on the very object the row holds, not on a copy.
    EXPECT_EQ(editor->address(), screen->cellFrames()[1]->address());
    editor->addressView()->setText("科技园南区 1 号");
    editor->completeMethod();
    settle();
    advance(0.5);
    EXPECT_EQ(nav->topViewController(), screen);
    // The edit of the chosen address is posted although no row was tapped, which is how the
    // covered opener learns the new street.
    ASSERT_EQ(chosen.count(), 1u);
    EXPECT_EQ(chosen.address(0)->detailed_address, "科技园南区 1 号");
    EXPECT_EQ(cell(*screen, "a303")->addressLabel()->text().find("科技园南区 1 号") != std::string::npos, true);
    // The refreshed row has to keep the editing layout that the list is still in.
    EXPECT_TRUE(screen->cellFrames()[1]->isEditing());

    // Editing another: the row follows, the opener hears nothing.
    cell(*screen, "a302")->editButton()->sendActions(ui::ControlEvent::TouchUpInside);
    advance(0.5);
    editor = std::dynamic_pointer_cast<ZTCreateAddressVC>(nav->topViewController());
    ASSERT_TRUE(editor);
    editor->consigneeField()->setText("周墨");
    editor->completeMethod();
    settle();
    advance(0.5);
    // Still the one post from the edit of a303.
    EXPECT_EQ(chosen.count(), 1u);
    EXPECT_EQ(cell(*screen, "a302")->nameLabel()->text(), "周墨");

    // A new address heads the list in the mode's layout.
    screen->completebutton()->sendActions(ui::ControlEvent::TouchUpInside);
    tapRow(*screen, 0, 0);
    advance(0.5);
    editor = std::dynamic_pointer_cast<ZTCreateAddressVC>(nav->topViewController());
    ASSERT_TRUE(editor);
    editor->consigneeField()->setText("陈思远");
    editor->phoneField()->setText("13912345678");
    editor->addressView()->setText("文一西路 969 号");
    editor->completeMethod();
    settle();
    advance(0.5);
    // The four addresses from the sandbox plus the new one.
    ASSERT_EQ(screen->cellFrames().size(), 5u);
    EXPECT_EQ(screen->cellFrames().front()->address()->consignee, "陈思远");
    EXPECT_FALSE(screen->cellFrames().front()->isEditing());
    EXPECT_EQ(chosen.count(), 1u);

    // Deleting another address: only the row goes; deleting the chosen one: no address is chosen.
    screen->completebutton()->sendActions(ui::ControlEvent::TouchUpInside);
    cell(*screen, "a302")->deleteButton()->sendActions(ui::ControlEvent::TouchUpInside);
    auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "确认删除地址吗？");
    ASSERT_TRUE(alert->pressButtonWithTitle("确认"));
    settle();
    EXPECT_EQ(chosen.count(), 1u);
    const auto left = ids(*screen);
    EXPECT_EQ(std::count(left.begin(), left.end(), "a302"), 0);
    // Checks the sandbox's own record too, so removing just the row would not be enough.
    EXPECT_TRUE(stored("a302").is_null());
    cell(*screen, "a303")->deleteButton()->sendActions(ui::ControlEvent::TouchUpInside);
    // Cancelling must leave the stored address in place, and the same button is pressed again
    // afterwards to confirm.
    ASSERT_TRUE(ui::AlertView::topAlert()->pressButtonWithTitle("取消"));
    settle();
    EXPECT_FALSE(stored("a303").is_null());
    cell(*screen, "a303")->deleteButton()->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(ui::AlertView::topAlert()->pressButtonWithTitle("确认"));
    settle();
    ASSERT_EQ(chosen.count(), 2u);
    // The second post carries no object at all, which stands for "no address chosen". Index 0 is
    // still the earlier edit.
    EXPECT_FALSE(chosen.objects[1].has_value());
    // Five rows less the deleted a302 and a303.
    EXPECT_EQ(ids(*screen).size(), 3u);
}

TEST_F(AddressListTest, RowButtonsChangeTheListOnlyWhenTheServiceAccepted)
{
    auto screen = manage();
    // The default stays the default without a request.
    cell(*screen, "a301")->defaultButton()->sendActions(ui::ControlEvent::TouchUpInside);
    settle();
    // The tap on the address that is already the default must not reach the service.
    EXPECT_TRUE(asked(kEditPath).empty());

    cell(*screen, "a302")->defaultButton()->sendActions(ui::ControlEvent::TouchUpInside);
    settle();
    ASSERT_EQ(asked(kEditPath).size(), 1u);
    const auto request = asked(kEditPath).front();
    EXPECT_EQ(request.param("id"), "a302");
    EXPECT_EQ(request.param("is_default"), "1");
    // Only the id and the default flag are expected from these checks; name and city codes stay
    // out of the request.
    EXPECT_FALSE(request.param("consignee"));
    EXPECT_FALSE(request.param("city_code"));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"设置默认地址成功"});
    for (const auto& f : screen->cellFrames())
        EXPECT_EQ(f->address()->is_default, f->address()->id == "a302") << *f->address()->id;
    EXPECT_FALSE(cell(*screen, "a301")->defaultButton()->isSelected());
    EXPECT_TRUE(cell(*screen, "a302")->defaultButton()->isSelected());

    // Refused: nothing changes.
    const Json refusal{{"code", 4104}, {"message", "地址不存在"}};
    // Both paths are made to refuse from here on, so the successful change above has to come
    // first.
    answer(Service::Community, "POST", std::string(kEditPath), sandbox::Reply::json(refusal));
    answer(Service::Community, "POST", std::string(kDeletePath), sandbox::Reply::json(refusal));
    cell(*screen, "a303")->defaultButton()->sendActions(ui::ControlEvent::TouchUpInside);
    settle();
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"设置默认地址失败"});
    // Read from the cell's own frame, so a flag set ahead of the reply and left there would show
    // up.
    EXPECT_FALSE(cell(*screen, "a303")->cellFrame()->address()->is_default);
    cell(*screen, "a303")->deleteButton()->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(ui::AlertView::topAlert()->pressButtonWithTitle("确认"));
    settle();
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"删除地址失败"});
    // The deletion was confirmed in the alert, yet the row stays because the service refused it.
    EXPECT_EQ(screen->cellFrames().size(), 4u);
}

} // namespace
