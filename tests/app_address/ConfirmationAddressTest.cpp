// The address list opened from the order confirmation's address row: the
// choice, an edit and a deletion of the chosen address reach the covered
// confirmation, which prices the order again.
#include "app/orders/address/ZTAddressListCell.h"
#include "app/orders/address/ZTAddressListCellFrame.h"
#include "app/orders/address/ZTAddressListVC.h"
#include "app/orders/address/ZTCreateAddressVC.h"
#include "app/orders/confirm/ZTSureOrderVC.h"
#include "tests/app_address/AddressTestSupport.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"

namespace {

using namespace addresstest;

// Takes one order through a choice, an edit and a deletion made in the address list, and compares
// the confirmation's selected address and the recorded pricing requests after them. The steps
// depend on their order: choosing a303 makes it the address that is then edited and deleted, and
// the second list stays open in its editing state for both. The number of pricing requests is
// noted beforehand so that each check counts just the new one.
constexpr std::string_view kPreview = "mall/pre_innner_order";

class ConfirmationAddressTest : public AddressScreenTest {
protected:
    // The confirmation's address row tapped: the list it opened.
    std::shared_ptr<ZTAddressListVC> openList(ZTSureOrderVC& confirmation)
    {
        confirmation.tableView()->tapRow({0, 0});
        advance(0.5);
        settle();
        return std::dynamic_pointer_cast<ZTAddressListVC>(nav->topViewController());
    }
    // The frame's index is the row in section 1. An id that is not listed records a failure and
    // gives null.
    std::shared_ptr<ZTAddressListCell> row(ZTAddressListVC& list, const std::string& id)
    {
        const auto& frames = list.cellFrames();
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (frames[i]->address()->id == id) {
                list.tableView()->layoutIfNeeded();
                return std::dynamic_pointer_cast<ZTAddressListCell>(
                    list.tableView()->cellForRow({1, static_cast<int>(i)}));
            }
        ADD_FAILURE() << "no row for " << id;
        return nullptr;
    }
};

TEST_F(ConfirmationAddressTest, ChoiceEditAndDeletionReachTheConfirmation)
{
    auto confirmation = push<ZTSureOrderVC>([](ZTSureOrderVC& s) { s.setSendArr({{"g1005", 1, 0}}); });
    ASSERT_TRUE(confirmation->selectedAddress());
    // An address is selected before the list has been opened.
    EXPECT_EQ(confirmation->selectedAddress()->id, "a301");
    std::size_t previews = asked(kPreview).size();

    // Another address: chosen and priced with it.
    auto list = openList(*confirmation);
    ASSERT_TRUE(list);
    EXPECT_EQ(titleOf(*list), "选择地址");
    // The list marks the confirmation's current address, a301, which comes first.
    EXPECT_TRUE(list->cellFrames().front()->isSelected);
    const int a303 = 1;
    ASSERT_EQ(list->cellFrames()[a303]->address()->id, "a303");
    list->tableView()->tapRow({1, a303});
    settle();
    advance(0.5);
    EXPECT_EQ(nav->topViewController(), confirmation);
    ASSERT_TRUE(confirmation->selectedAddress());
    EXPECT_EQ(confirmation->selectedAddress()->id, "a303");
    // The increment moves the baseline along: exactly one new request is expected, and the next
    // comparison would start from there.
    ASSERT_EQ(asked(kPreview).size(), ++previews);
    EXPECT_EQ(asked(kPreview).back().param("address_id"), "a303");

    // The chosen address edited: the confirmation shows the new street.
    list = openList(*confirmation);
    ASSERT_TRUE(list);
    // The row's edit and delete buttons belong to the editing layout, so it is switched on first.
    list->completebutton()->sendActions(ui::ControlEvent::TouchUpInside);
    row(*list, "a303")->editButton()->sendActions(ui::ControlEvent::TouchUpInside);
    advance(0.5);
    auto editor = std::dynamic_pointer_cast<ZTCreateAddressVC>(nav->topViewController());
    ASSERT_TRUE(editor);
    editor->addressView()->setText("科技园南区 1 号");
    editor->completeMethod();
    settle();
    advance(0.5);
    EXPECT_EQ(nav->topViewController(), list);
    // Read while the list still covers the confirmation, so the change must arrive without
    // returning to it.
    EXPECT_EQ(confirmation->selectedAddress()->detailed_address, "科技园南区 1 号");

    // The chosen address deleted: no address, priced without one.
    previews = asked(kPreview).size();
    row(*list, "a303")->deleteButton()->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(ui::AlertView::topAlert()->pressButtonWithTitle("确认"));
    settle();
    EXPECT_FALSE(confirmation->selectedAddress());
    ASSERT_EQ(asked(kPreview).size(), previews + 1);
    // The parameter has to be absent, not sent with an old id.
    EXPECT_FALSE(asked(kPreview).back().param("address_id"));
}

} // namespace
