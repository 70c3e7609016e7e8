/*
 * A table cell that takes its content from a layout object and turns button taps into requests,
 * notifications or a pushed editor. The subviews are made in the constructor and kept for the
 * cell's life, while the layout changes with each reuse. The layout is shared with the list, and
 * the list itself is held only weakly.
 */
#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
// Declarations are enough here, since the class holds these types only through smart pointers.
class Button;
class ImageView;
class Label;
} // namespace ui

class ZTAddressListCellFrame;
class ZTAddressListVC;

// One address of the list, placed and filled from its layout. Its buttons
// make the address the default, open the editor for it, or delete it after
// an alert; the outcome is posted ("defaultAddressSuccess",
// "deleteAddressSuccess" with the address id) for the list to follow.
class ZTAddressListCell : public ui::TableViewCell {
public:
    // Used both to dequeue a cell and to make one; the two must agree for cells to be reused.
    static constexpr std::string_view kReuseIdentifier = "addressCell";
    // Posted with the id as a std::string. The list casts to exactly that type and ignores a
    // notification carrying another.
    static constexpr std::string_view kDefaultAddressSuccessNotification = "defaultAddressSuccess";
    static constexpr std::string_view kDeleteAddressSuccessNotification = "deleteAddressSuccess";
    static constexpr std::string_view kNameColor = "333333";
    static constexpr std::string_view kMarkColor = "ff5800";
    // Also the title colour of the three buttons.
    static constexpr std::string_view kAddressColor = "808080";
    static constexpr std::string_view kDefaultTitle = "设为默认";
    static constexpr std::string_view kEditTitle = "编辑";
    static constexpr std::string_view kDeleteTitle = "删除";
    static constexpr std::string_view kUnchosenImage = "zt_goods_choose_unfavor";
    static constexpr std::string_view kChosenImage = "zt_goods_choose_unfavor_s";
    static constexpr std::string_view kEditImage = "zt_address_edit";
    static constexpr std::string_view kDeleteImage = "zt_address_delete";
    static constexpr double kButtonFontSize = 14;

    ZTAddressListCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTAddressListCell"; }

    void setCellFrame(std::shared_ptr<ZTAddressListCellFrame> cellFrame);
    const std::shared_ptr<ZTAddressListCellFrame>& cellFrame() const { return cellFrame_; }
    // Needed for editMethod to open the editor. The list owns the table that holds the cells, so a
    // strong pointer back would form a cycle.
    void setParentVC(const std::shared_ptr<ZTAddressListVC>& parentVC) { parentVC_ = parentVC; }

    // Each of the three does nothing while no layout is set; making default and deleting also need
    // an address in it.
    void defaultMethod();
    void editMethod();
    void deleteMethod();

    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& phoneLabel() const { return phoneLabel_; }
    const std::shared_ptr<ui::Label>& signLabel() const { return signLabel_; }
    const std::shared_ptr<ui::Label>& addressLabel() const { return addressLabel_; }
    const std::shared_ptr<ui::ImageView>& signView() const { return signView_; }
    const std::shared_ptr<ui::View>& firstLine() const { return firstLine_; }
    const std::shared_ptr<ui::View>& secondLine() const { return secondLine_; }
    const std::shared_ptr<ui::Button>& defaultButton() const { return defaultButton_; }
    const std::shared_ptr<ui::Button>& editButton() const { return editButton_; }
    const std::shared_ptr<ui::Button>& deleteButton() const { return deleteButton_; }

private:
    void contentFillWithCellFrame();
    // The action is called on this cell when a touch ends inside the button.
    std::shared_ptr<ui::Button> makeButton(std::string_view title, void (ZTAddressListCell::*action)());

    // The same object the list keeps for the row, so its state outlasts the reuse of the cell.
    std::shared_ptr<ZTAddressListCellFrame> cellFrame_;
    std::weak_ptr<ZTAddressListVC> parentVC_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> phoneLabel_;
    std::shared_ptr<ui::Label> signLabel_;
    std::shared_ptr<ui::Label> addressLabel_;
    std::shared_ptr<ui::ImageView> signView_;
    std::shared_ptr<ui::View> firstLine_;
    std::shared_ptr<ui::View> secondLine_;
    std::shared_ptr<ui::Button> defaultButton_;
    std::shared_ptr<ui::Button> editButton_;
    std::shared_ptr<ui::Button> deleteButton_;
};
