/*
 * Draws one goods line of the cart and handles its select box and its minus and plus buttons. The
 * views are made once; each new frame object then fills them with positions, texts and the stock
 * of the chosen style. Taps write straight into the shared frame and its line, not into the cell,
 * so the state survives when the cell is reused for another row. For minus and plus the cell also
 * records on the button whether the tap counted, and handlers added later can read that.
 */
#include "app/orders/cart/ZTShoppingCartCell.h"

#include "app/orders/cart/ZTShoppingCartCellFrame.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTOrderGoodsEntity.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/ZTGoodsPicture.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

ui::Color cellHex(std::string_view code) { return ZTCommonMethod::hexColor(code, 1); }

std::shared_ptr<ui::Button> imageButton(std::string_view image)
{
    auto button = ui::Button::make();
    button->setImage(ui::Image::named(image), ui::ControlState::Normal);
    return button;
}

} // namespace

ZTShoppingCartCell::ZTShoppingCartCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    selectedbutton_ = ui::Button::make();
    selectedbutton_->setImage(ZTCommonMethod::imageNamed(ZTShoppingCartCellFrame::kChooseImage),
                              ui::ControlState::Normal);
    selectedbutton_->setImage(ZTCommonMethod::imageNamed(ZTShoppingCartCellFrame::kChosenImage),
                              ui::ControlState::Selected);
    contentView()->addSubview(selectedbutton_);

    iconView_ = ui::ImageView::make();
    iconView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView()->addSubview(iconView_);

    titleLabel_ = ZTAddition::labelWithFont(ZTShoppingCartCellFrame::kTitleFontSize, kTitleColor);
    contentView()->addSubview(titleLabel_);
    styleLabel_ = ZTAddition::labelWithFont(ZTShoppingCartCellFrame::kStyleFontSize, kGreyColor);
    contentView()->addSubview(styleLabel_);

    // A rounded outline around minus, count and plus. It is added before those three, so they lie
    // above it and get the touches.
    numberMangerView_ = ui::View::make();
    numberMangerView_->layer().borderWidth = 0.5;
    numberMangerView_->layer().borderColor = cellHex(kBorderColor);
    numberMangerView_->layer().cornerRadius = 4;
    numberMangerView_->setClipsToBounds(true);
    contentView()->addSubview(numberMangerView_);

    deletebutton_ = imageButton(kReduceImage);
    contentView()->addSubview(deletebutton_);
    numberLabel_ = ZTAddition::labelWithFont(ZTShoppingCartCellFrame::kStyleFontSize, kGreyColor);
    numberLabel_->setTextAlignment(ui::TextAlignment::Center);
    // The label's own border draws the dividing lines between the count and the two buttons.
    numberLabel_->layer().borderWidth = 0.5;
    numberLabel_->layer().borderColor = cellHex(kBorderColor);
    contentView()->addSubview(numberLabel_);
    addbutton_ = imageButton(kAddImage);
    contentView()->addSubview(addbutton_);

    priceLabel_ = ZTAddition::labelWithFont(ZTShoppingCartCellFrame::kStyleFontSize, kPriceColor);
    priceLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView()->addSubview(priceLabel_);

    // First, so they run before whatever the screen adds.
    selectedbutton_->addTarget(this, &ZTShoppingCartCell::selectMethod, ui::ControlEvent::TouchUpInside);
    addbutton_->addTarget(this, &ZTShoppingCartCell::addMethod, ui::ControlEvent::TouchUpInside);
    deletebutton_->addTarget(this, &ZTShoppingCartCell::deleteMethod, ui::ControlEvent::TouchUpInside);
}

// Has to set everything a row shows, because a reused cell still carries the previous row's
// content. Without a frame object it returns early and the views stay as they are.
void ZTShoppingCartCell::setCellFrame(const std::shared_ptr<ZTShoppingCartCellFrame>& cellFrame)
{
    cellFrame_ = cellFrame;
    if (!cellFrame)
        return;
    const auto& f = *cellFrame;
    selectedbutton_->setFrame(f.selectedFrame);
    iconView_->setFrame(f.iconFrame);
    titleLabel_->setFrame(f.titleFrame);
    styleLabel_->setFrame(f.styleFrame);
    deletebutton_->setFrame(f.deleteFrame);
    numberLabel_->setFrame(f.numberFrame);
    addbutton_->setFrame(f.addFrame);
    priceLabel_->setFrame(f.priceFrame);
    // Spans from the left edge of minus to the right edge of plus: with minus at x 100 and plus
    // ending at 190 the outline is 90 wide.
    numberMangerView_->setFrame(
        {f.deleteFrame.x(), f.deleteFrame.y(), f.addFrame.maxX() - f.deleteFrame.x(), f.deleteFrame.height()});

    // An empty line that stands in for a missing one, so the reads below need no null checks.
    static const ZTOrderGoodsEntity none;
    const ZTOrderGoodsEntity& line = f.orderGoodsEntity() ? *f.orderGoodsEntity() : none;
    titleLabel_->setText(line.good ? line.good->name.value_or("") : "");
    numberLabel_->setText(std::to_string(line.num));
    // The tick is kept in the frame object, which is why it comes back when the row scrolls into
    // view again.
    selectedbutton_->setSelected(f.isSelected);
    // Named by their line, for scripts.
    const std::string key = "-" + line.good_id.value_or("") + "-" + std::to_string(line.style_index);
    // Goods id "15" with style index 2 gives "cartSelect-15-2", and the other two buttons end the
    // same way.
    selectedbutton_->setIdentifier("cartSelect" + key);
    deletebutton_->setIdentifier("cartMinus" + key);
    addbutton_->setIdentifier("cartPlus" + key);

    const auto style = f.chosenStyle();
    // The upper limit for plus. With no chosen style it is 0, so plus is refused.
    storeNumber_ = style ? style->num : 0;
    if (style) {
        ZTGoodsPicture::show(*iconView_, style->images.empty() ? nullptr : style->images.front());
        priceLabel_->setText("￥" + entity::fenText(entity::toFen(style->price)));
        styleLabel_->setText(style->name.value_or(""));
    } else {
        // Clears picture, price and style name, which would otherwise stay from the row the cell
        // showed before.
        ZTGoodsPicture::show(*iconView_, nullptr, {});
        priceLabel_->setText("");
        styleLabel_->setText("");
    }
}

void ZTShoppingCartCell::selectMethod(ui::Button& sender)
{
    auto frame = cellFrame();
    if (!frame)
        return;
    // The frame object is changed first and the button copies it, so the two cannot drift apart.
    frame->isSelected = !frame->isSelected;
    sender.setSelected(frame->isSelected);
}

void ZTShoppingCartCell::addMethod(ui::Button& sender) { step(sender, +1); }

void ZTShoppingCartCell::deleteMethod(ui::Button& sender) { step(sender, -1); }

// Moves the count by one, or refuses with a message. On every path it sets the button's response
// flag, so a later handler does not see the answer of an earlier tap.
void ZTShoppingCartCell::step(ui::Button& sender, int by)
{
    auto frame = cellFrame();
    // The conditional yields a shared_ptr of its own, and the const reference keeps it alive to
    // the end of the method.
    const auto& line = frame ? frame->orderGoodsEntity() : nullptr;
    if (!line) {
        ButtonIndexPath::setIsResponse(sender, false);
        return;
    }
    // Plus needs stock left and minus stops at 1. With a stock of 5, plus takes 4 to 5 and is then
    // refused; minus takes 2 to 1 and is then refused.
    const bool moves = by > 0 ? line->num < storeNumber_ : line->num >= 2;
    ButtonIndexPath::setIsResponse(sender, moves);
    if (!moves) {
        Tools::showToastWithMessage(by > 0 ? kStockLimitText : kLowestText);
        return;
    }
    // Changes the shared line itself, so handlers that run after this one already read the new
    // count.
    line->num += by;
    // Only the count needs redrawing, as the price label shows the price of a single piece.
    numberLabel_->setText(std::to_string(line->num));
}
