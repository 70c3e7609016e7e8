/*
 * Builds the reusable row of the address list and answers its three buttons. The constructor makes
 * the subviews once; each new layout object then overwrites their frames, texts and visibility.
 * The buttons leave the list's data alone: making default and deleting send a request, and on
 * success post the address id for the list to act on, while a failure shows only a toast. Editing
 * pushes the editor through the parent's navigation controller, so the parent must have been set
 * before.
 */
#include "app/orders/address/ZTAddressListCell.h"

#include "app/orders/address/ZTAddressListCellFrame.h"
#include "app/orders/address/ZTAddressListVC.h"
#include "app/orders/address/ZTCreateAddressVC.h"
#include "app/service/client/ZTAddressClient.h"
#include "app/service/entity/ZTAddressEntity.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

ui::Color lineColor() { return ui::Color::white(224.0 / 255.0, 1); }

// The sizes passed in come from ZTAddressListCellFrame, which measures the texts with them; a
// label with another size would no longer fit its frame.
std::shared_ptr<ui::Label> makeLabel(double fontSize, std::string_view color)
{
    auto label = ui::Label::make();
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(ZTCommonMethod::hexColor(color, 1));
    return label;
}

} // namespace

ZTAddressListCell::ZTAddressListCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    // Turns off the highlight only; the list still handles a tap on the row.
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    nameLabel_ = makeLabel(ZTAddressListCellFrame::kNameFontSize, kNameColor);
    phoneLabel_ = makeLabel(ZTAddressListCellFrame::kNameFontSize, kNameColor);
    signLabel_ = makeLabel(ZTAddressListCellFrame::kMarkFontSize, kMarkColor);
    signLabel_->setText(std::string(ZTAddressListCellFrame::kDefaultText));
    addressLabel_ = makeLabel(ZTAddressListCellFrame::kAddressFontSize, kAddressColor);
    // Zero means no limit on lines, needed because the layout measures this text wrapped over as
    // many lines as it takes.
    addressLabel_->setNumberOfLines(0);
    signView_ = ui::ImageView::make();
    signView_->setImage(ZTCommonMethod::imageNamed(ZTAddressListCellFrame::kSelectedImage));
    firstLine_ = ui::View::make();
    firstLine_->setBackgroundColor(lineColor());
    secondLine_ = ui::View::make();
    secondLine_->setBackgroundColor(lineColor());

    defaultButton_ = makeButton(kDefaultTitle, &ZTAddressListCell::defaultMethod);
    defaultButton_->setImage(ZTCommonMethod::imageNamed(kUnchosenImage), ui::ControlState::Normal);
    defaultButton_->setImage(ZTCommonMethod::imageNamed(kChosenImage), ui::ControlState::Selected);
    // The negative left inset moves the image to the left, away from the title.
    defaultButton_->setImageEdgeInsets({0, -20, 0, 0});
    editButton_ = makeButton(kEditTitle, &ZTAddressListCell::editMethod);
    editButton_->setImage(ZTCommonMethod::imageNamed(kEditImage), ui::ControlState::Normal);
    deleteButton_ = makeButton(kDeleteTitle, &ZTAddressListCell::deleteMethod);
    deleteButton_->setImage(ZTCommonMethod::imageNamed(kDeleteImage), ui::ControlState::Normal);

    // The casts give the braced list a single element type, which the loop needs. Views added
    // later lie above earlier ones where they overlap.
    for (const std::shared_ptr<ui::View>& view :
         {std::static_pointer_cast<ui::View>(nameLabel_), std::static_pointer_cast<ui::View>(phoneLabel_),
          std::static_pointer_cast<ui::View>(signLabel_), std::static_pointer_cast<ui::View>(addressLabel_),
          std::static_pointer_cast<ui::View>(signView_), firstLine_, secondLine_,
          std::static_pointer_cast<ui::View>(defaultButton_), std::static_pointer_cast<ui::View>(editButton_),
          std::static_pointer_cast<ui::View>(deleteButton_)})
        contentView()->addSubview(view);
}

std::shared_ptr<ui::Button> ZTAddressListCell::makeButton(std::string_view title, void (ZTAddressListCell::*action)())
{
    auto button = ui::Button::make();
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(ZTCommonMethod::hexColor(kAddressColor, 1), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(kButtonFontSize));
    button->addTarget(this, action, ui::ControlEvent::TouchUpInside);
    return button;
}

void ZTAddressListCell::setCellFrame(std::shared_ptr<ZTAddressListCellFrame> cellFrame)
{
    cellFrame_ = std::move(cellFrame);
    // The layout is read only here, so a change made to the same object later shows once it is set
    // again, as after a table reload.
    contentFillWithCellFrame();
}

void ZTAddressListCell::contentFillWithCellFrame()
{
    if (!cellFrame_)
        return;
    const ZTAddressListCellFrame& f = *cellFrame_;
    // Stands in for a missing address, so that a reused cell loses the texts of the row it showed
    // before.
    static const ZTAddressEntity none;
    const ZTAddressEntity& address = f.address() ? *f.address() : none;

    nameLabel_->setFrame(f.nameLabelFrame);
    nameLabel_->setText(address.consignee.value_or(""));
    phoneLabel_->setFrame(f.phoneLabelFrame);
    phoneLabel_->setText(address.mobile.value_or(""));
    signLabel_->setFrame(f.signLabelFrame);
    signLabel_->setHidden(!address.is_default);
    addressLabel_->setFrame(f.addressLabelFrame);
    // Must be the same joined text that the layout measured, or the label's height would not fit
    // it.
    addressLabel_->setText(f.showAddress + address.detailed_address.value_or(""));
    signView_->setFrame(f.signViewFrame);
    signView_->setHidden(!f.isSelected);

    firstLine_->setFrame(f.firstLineFrame);
    secondLine_->setFrame(f.secondLineFrame);
    // Hidden together with the buttons in the plain layout, where their frames are empty; the
    // first line stays visible in both.
    secondLine_->setHidden(!f.isEditing());
    defaultButton_->setFrame(f.defaultButtonFrame);
    // Besides choosing the image, this state is what defaultMethod checks before sending anything.
    defaultButton_->setSelected(address.is_default);
    editButton_->setFrame(f.editButtonFrame);
    deleteButton_->setFrame(f.deleteButtonFrame);
    for (const auto& button : {defaultButton_, editButton_, deleteButton_})
        button->setHidden(!f.isEditing());
}

void ZTAddressListCell::defaultMethod()
{
    // An address that is already the default is not sent again.
    if (defaultButton_->isSelected() || !cellFrame_ || !cellFrame_->address())
        return;
    // Copied before the request, since the cell may show another address when the reply comes. The
    // callbacks hold the id and not the cell, so they do not depend on it.
    const std::optional<std::string> id = cellFrame_->address()->id;
    ZTAddressClient::requestForEditAddressWithAddressID(
        id, std::nullopt, std::nullopt, std::nullopt, std::nullopt, true,
        [id](std::shared_ptr<ZTAddressEntity>) {
            Tools::showToastWithMessage("设置默认地址成功");
            // The flags are changed by the list when it receives this id, so until then the row
            // keeps its old state.
            fnd::NotificationCenter::defaultCenter().post(kDefaultAddressSuccessNotification, nullptr,
                                                          id.value_or(""));
        },
        [](const fnd::Error&) { Tools::showToastWithMessage("设置默认地址失败"); });
}

void ZTAddressListCell::editMethod()
{
    // The parent is held weakly; once it is gone, or outside a navigation controller, the tap does
    // nothing.
    auto parent = parentVC_.lock();
    auto nav = parent ? parent->navigationController() : nullptr;
    if (!nav || !cellFrame_)
        return;
    auto editor = std::make_shared<ZTCreateAddressVC>();
    // The editor gets its address before it is pushed; the list opens the same editor without one
    // to create an address.
    editor->setAddress(cellFrame_->address());
    nav->pushViewController(editor, true);
}

void ZTAddressListCell::deleteMethod()
{
    if (!cellFrame_ || !cellFrame_->address())
        return;
    auto alert = ui::AlertView::make("温馨提示", "确认删除地址吗？", {}, "取消", {"确认"});
    // The address shown now, whatever the row shows when the alert is answered.
    const std::string id = cellFrame_->address()->id.value_or("");
    alert->setClickHandler([id](ui::AlertView&, int buttonIndex) {
        // Index 1 is the confirming button; any other answer ends here without a request.
        if (buttonIndex != 1)
            return;
        ZTAddressClient::requestForDeleteAddressWithAddressID(
            id,
            [id](bool) {
                Tools::showToastWithMessage("删除地址成功");
                // The row disappears only when the list receives this id, so a failed request
                // leaves it in place.
                fnd::NotificationCenter::defaultCenter().post(kDeleteAddressSuccessNotification, nullptr, id);
            },
            [](const fnd::Error&) { Tools::showToastWithMessage("删除地址失败"); });
    });
    alert->show();
}
