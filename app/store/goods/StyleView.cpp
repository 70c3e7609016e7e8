/*
 * Builds the chooser's views and keeps the chosen style and quantity in step with what the labels
 * show. Goods come in through setGoodsEntity, which totals the stock, works out the price text,
 * creates the strip and quantity box on its first run, and lays everything out. From then on a
 * style tap goes through selectStyle to setSelectedStyle, which refreshes quantity, picture,
 * price, discount tag and stock together. Plus and minus change just the quantity, within limits
 * read from the current choice. The labels are derived output; the state lives in selected_style_,
 * selected_number_, storenumber_ and pricestr_.
 */
#include "app/store/goods/StyleView.h"

#include "app/service/entity/Money.h"
#include "app/service/entity/ZTGoodsStyleEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UIFont+height.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/categories/UILabel+ZTAddition.h"

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

ui::Color hex(std::string_view code) { return RWColor::colorWithHex(code, 1); }

// W and H of the application frame; u = W / 360, v = H / 640.
struct Units {
    double w, h, u, v;
};
// Reads the frame afresh on each call. A 360 by 720 frame gives u = 1 and v = 1.125, so lengths
// scaled by v grow with the screen's height and those scaled by u with its width.
Units units()
{
    const ui::Rect frame = ui::Screen::main().applicationFrame();
    return {frame.width(), frame.height(), frame.width() / 360, frame.height() / 640};
}

double lineHeight(double size) { return ui::Font::systemFont(size).lineHeight(); }
double repair(double size) { return UIFontHeight::repairHeightForYEdge(ui::Font::systemFont(size)); }
double textWidth(std::string_view text, double size) { return ui::measureText(text, ui::Font::systemFont(size)).width; }

std::shared_ptr<ui::Button> makeActionButton(std::string_view title, std::string_view color)
{
    auto button = ui::Button::make(ui::ButtonType::Custom);
    button->setTitle(std::string(title), ui::ControlState::Normal);
    button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    button->titleLabel()->setFont(ui::Font::systemFont(14));
    button->setBackgroundColor(hex(color));
    return button;
}

std::shared_ptr<ui::Button> makeNumberButton(std::string_view image)
{
    auto button = ui::Button::make(ui::ButtonType::Custom);
    button->setImage(ui::Image::named(image), ui::ControlState::Normal);
    button->layer().borderWidth = 0.8;
    button->layer().borderColor = hex(StyleView::kPlainBorderColor);
    return button;
}

std::string countText(std::int32_t n) { return "库存" + std::to_string(n) + "件"; }

} // namespace

// Creates the views that do not depend on the goods, without frames; layoutViews places them
// later. The strip and the quantity box are left out because their buttons need a shared pointer
// to this view as target, and none exists while the constructor runs.
StyleView::StyleView()
{
    iconView_ = ui::ImageView::make();
    iconView_->setIdentifier("styleIcon");
    addSubview(iconView_);

    priceLabel_ = ZTAddition::labelWithFont(14, kChosenColor);
    priceLabel_->setIdentifier("stylePrice");
    addSubview(priceLabel_);

    availableLabel_ = ZTAddition::labelWithFont(10, "ffffff");
    availableLabel_->setBackgroundColor(hex("7bc6ad"));
    availableLabel_->setTextAlignment(ui::TextAlignment::Center);
    availableLabel_->layer().cornerRadius = 3;
    availableLabel_->setClipsToBounds(true);
    availableLabel_->setIdentifier("styleDiscount");
    addSubview(availableLabel_);

    stockLabel_ = ZTAddition::labelWithFont(12, kPlainTitleColor);
    stockLabel_->setIdentifier("styleStock");
    addSubview(stockLabel_);

    styleLabel_ = ZTAddition::labelWithFont(12, "3c3c3c");
    styleLabel_->setIdentifier("styleChosen");
    addSubview(styleLabel_);

    closebutton_ = ui::Button::make(ui::ButtonType::Custom);
    closebutton_->setImage(ui::Image::named("zt_style_close"), ui::ControlState::Normal);
    closebutton_->setIdentifier("styleClose");
    addSubview(closebutton_);

    lineView_ = ui::View::make();
    lineView_->setBackgroundColor(hex("e6e6e6"));
    addSubview(lineView_);

    styleTitle_ = ZTAddition::labelWithFont(12, kPlainTitleColor);
    addSubview(styleTitle_);
    numberTitle_ = ZTAddition::labelWithFont(12, kPlainTitleColor);
    addSubview(numberTitle_);

    addbutton_ = makeActionButton("加入购物车", "ff9100");
    addSubview(addbutton_);
    buybutton_ = makeActionButton("立即购买", kChosenColor);
    addSubview(buybutton_);
    surebutton_ = makeActionButton("确定", kChosenColor);
    surebutton_->layer().cornerRadius = 3;
    surebutton_->setClipsToBounds(true);
    addSubview(surebutton_);
}

std::shared_ptr<StyleView> StyleView::make() { return std::make_shared<StyleView>(); }

// Sorts the prices as whole fen, so the ends of the list are the lowest and highest and equality
// is exact. Prices of 25.00, 19.90 and 22.00 become 1990, 2200 and 2500 and give "￥19.90~￥25.00";
// two styles both at 1990 give "￥19.90". Null styles are skipped, and a list of nothing but nulls
// counts as empty.
std::string StyleView::priceText(const std::vector<std::shared_ptr<ZTGoodsStyleEntity>>& styles)
{
    std::vector<std::int64_t> prices;
    for (const auto& style : styles)
        if (style)
            prices.push_back(entity::toFen(style->price));
    std::sort(prices.begin(), prices.end());
    if (prices.empty())
        return "￥" + entity::fenText(0);
    if (prices.size() < 2 || prices.front() == prices.back())
        return "￥" + entity::fenText(prices.front());
    return "￥" + entity::fenText(prices.front()) + "~￥" + entity::fenText(prices.back());
}

std::string StyleView::discountText(float maxDiscount)
{
    return " 可抵用" + entity::fenText(entity::toFen(maxDiscount)) + "元 ";
}

// The order matters here: the strip must have its height before layoutViews stacks the views under
// it, and the frames must be set before selectStyle, which sizes the picture request by the icon
// and places the discount tag by the price label. Null goods are accepted and leave a stock of 0
// and the price text for no styles.
void StyleView::setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods)
{
    goodsEntity_ = std::move(goods);
    selected_number_ = 1;
    selected_style_ = kNoStyle;
    storenumber_ = 0;
    if (goodsEntity_)
        for (const auto& style : goodsEntity_->styles)
            if (style)
                storenumber_ += style->num;
    pricestr_ = priceText(goodsEntity_ ? goodsEntity_->styles : decltype(goodsEntity_->styles){});

    // stylesContent_ doubles as the sign that both parts were built. On later calls the existing
    // buttons stay with their titles and tags, while stock, price text and choice follow the new
    // goods.
    if (!stylesContent_) {
        createStyles();
        createNumberManager();
    }
    layoutViews();

    // With nothing in stock the quantity starts at 0 instead of 1, the same rule numberReset
    // applies when no style is chosen.
    selected_number_ = storenumber_ > 0 ? 1 : 0;
    selectStyle(kNoStyle);
    showNumber();
    styleTitle_->setText("款式");
    numberTitle_->setText("数量");
    // Taken last because it reads the frame layoutViews gave the buy button, the lowest edge of
    // the chooser. The sure button ends 5 points higher, so the height holds for either set of
    // buttons.
    viewSize_ = {units().w, buybutton_->frame().maxY()};
}

// Flows the buttons from left to right and wraps when one would pass the right inset. With a width
// of 360 the limit is 350: buttons 100, 120 and 100 wide take 10 to 110 and 130 to 250, and the
// third would end at 370, so it moves to x = 10 in a row starting at 47.5 instead of 12.5. A name
// too wide for a whole row is cut to 340.
void StyleView::createStyles()
{
    const Units d = units();
    stylesContent_ = ui::ScrollView::make();
    stylesContent_->setIdentifier("styleStrip");
    addSubview(stylesContent_);

    double rowTop = kStripTop;
    double previousRight = 0;
    bool first = true;
    const auto self = sharedAs<StyleView>();
    if (goodsEntity_) {
        for (const auto& style : goodsEntity_->styles) {
            if (!style)
                continue;
            const std::string name = style->name.value_or("");
            // The extra 20 points are room around the title, so the text does not touch the
            // border.
            double width = textWidth(name, 12) + 20;
            double x = kStripInset;
            // The first button has no neighbour to stand beside, so it can be narrowed but does
            // not wrap; otherwise a long first name would leave an empty row above it.
            if (first) {
                if (kStripInset + width > d.w - kStripInset)
                    width = d.w - 2 * kStripInset;
            } else {
                x = previousRight + kStripGap;
                if (x + width > d.w - kStripInset) {
                    x = kStripInset;
                    rowTop += kStripRowStep;
                    width = std::min(width, d.w - 2 * kStripInset);
                }
            }
            first = false;
            previousRight = x + width;

            auto button = ui::Button::make(ui::Rect{x, rowTop, width, kStyleButtonHeight});
            button->setTitle(name, ui::ControlState::Normal);
            button->titleLabel()->setFont(ui::Font::systemFont(12));
            button->layer().cornerRadius = 3;
            button->setClipsToBounds(true);
            button->layer().borderWidth = 1;
            // The tag carries the style's own index, not its position in the list. selectStyle and
            // chosenStyle both match on it, so skipped null styles do not shift the choice.
            button->setTag(style->style_index);
            setChosenLook(*button, false);
            button->addTarget(self, &StyleView::stylechooseMethod, ui::ControlEvent::TouchUpInside);
            stylesContent_->addSubview(button);
        }
    }
    // Goods without styles still get the height of one row, 12.5 + 25 = 37.5.
    const double contentHeight = rowTop + kStyleButtonHeight;
    // The visible height is capped while the content size is not, so surplus rows scroll. On a 640
    // high frame the cap is 290. The origin is provisional; layoutViews moves the strip under its
    // title and keeps this size.
    stylesContent_->setFrame({0, 0, d.w, std::min(contentHeight, d.h - kStripReserve)});
    stylesContent_->setContentSize({d.w, contentHeight});
}

// Lays minus, number and plus side by side in units of v: 0 to 35, 35 to 80 and 80 to 115.
// layoutViews gives the box the same total, 2 * 35 + 45, and the same height of 25 u; since the
// box clips its content, these sizes must change together.
void StyleView::createNumberManager()
{
    const Units d = units();
    numberManager_ = ui::View::make();
    numberManager_->layer().borderWidth = 0.8;
    numberManager_->layer().borderColor = hex(kPlainBorderColor);
    numberManager_->layer().cornerRadius = 3;
    numberManager_->setClipsToBounds(true);
    addSubview(numberManager_);

    const auto self = sharedAs<StyleView>();
    reduceButton_ = makeNumberButton("zt_goods_number_reduce");
    reduceButton_->setFrame({0, 0, 35 * d.v, 25 * d.u});
    reduceButton_->setIdentifier("styleMinus");
    reduceButton_->addTarget(self, &StyleView::reduceNumber, ui::ControlEvent::TouchUpInside);
    numberManager_->addSubview(reduceButton_);

    numberlabel_ = ZTAddition::labelWithFont(12, kPlainTitleColor);
    numberlabel_->setTextAlignment(ui::TextAlignment::Center);
    numberlabel_->setFrame({35 * d.v, 0, 45 * d.v, 25 * d.u});
    numberlabel_->setIdentifier("styleNumber");
    numberManager_->addSubview(numberlabel_);

    addNumberButton_ = makeNumberButton("zt_goods_number_add");
    addNumberButton_->setFrame({80 * d.v, 0, 35 * d.v, 25 * d.u});
    addNumberButton_->setIdentifier("stylePlus");
    addNumberButton_->addTarget(self, &StyleView::addNumber, ui::ControlEvent::TouchUpInside);
    numberManager_->addSubview(addNumberButton_);
}

// Stacks the views from top to bottom, each placed from the frame of the one above, so the order
// of the statements must stay. In the formula for top, the picture runs from 12 to 92 and its
// centre is 52; twice that, 104, less the gaps of 12 and 6 between the three lines, gives the 86.
// The repair terms then adjust for the fonts.
void StyleView::layoutViews()
{
    const Units d = units();
    const double l12 = lineHeight(12);
    const double l16 = lineHeight(16);
    // Centres the price, stock and chosen-style lines as one block beside the picture.
    const double top = (86 * d.v - l16 - 2 * l12 + 2 * repair(12) + repair(16)) / 2;

    iconView_->setFrame({12 * d.v, 12 * d.v, 80 * d.v, 80 * d.v});
    const double textLeft = iconView_->frame().maxX() + 12 * d.v;
    // The width here fits whatever text the label holds now, which is none on the first run;
    // showPrice corrects it once a price is set, keeping this origin and height.
    priceLabel_->setFrame({textLeft, top, textWidth(priceLabel_->text(), 16), l16});
    stockLabel_->setFrame({textLeft, priceLabel_->frame().maxY() + 12 * d.v, 200, l12});
    styleLabel_->setFrame({textLeft, stockLabel_->frame().maxY() + 6 * d.v, 200, l12});
    closebutton_->setFrame({d.w - 40, 0, 40, 40});
    lineView_->setFrame({0, iconView_->frame().maxY() + 12 * d.v, d.w, 1});
    styleTitle_->setFrame({12 * d.v, lineView_->frame().maxY() + 12 * d.v + 5, 200, l12});

    ui::Rect strip = stylesContent_->frame();
    strip.origin = {0, styleTitle_->frame().maxY() + 5};
    stylesContent_->setFrame(strip);

    const double boxTop = strip.maxY() + 12 * d.v + 5;
    const double boxHeight = 25 * d.u;
    numberTitle_->setFrame({12 * d.v, boxTop + (boxHeight - l12) / 2, 40, l12});
    numberManager_->setFrame({numberTitle_->frame().maxX() + 12 * d.v, boxTop, 2 * 35 * d.v + 45 * d.v, boxHeight});

    const double boxBottom = numberManager_->frame().maxY();
    addbutton_->setFrame({0, boxBottom + 12 * d.v + 5, d.w / 2, 35 * d.u});
    buybutton_->setFrame({d.w / 2, boxBottom + 12 * d.v + 5, d.w / 2, 35 * d.u});
    surebutton_->setFrame({12 * d.v, boxBottom + 12 * d.v, d.w - 24 * d.v, 35 * d.u});
}

// The two sets of buttons share the same place at the bottom, so one set is hidden whenever the
// other is shown. Frames are not touched, which keeps viewSize valid across a change.
void StyleView::setOpera_style(std::int32_t operaStyle)
{
    opera_style_ = operaStyle;
    if (operaStyle == kOperaAdd || operaStyle == kOperaBuy) {
        surebutton_->setHidden(false);
        addbutton_->setHidden(true);
        buybutton_->setHidden(true);
    } else if (operaStyle == kOperaChoose) {
        surebutton_->setHidden(true);
        addbutton_->setHidden(false);
        buybutton_->setHidden(false);
    }
}

// The selected flag is more than a look: selectStyle reads it to tell a second tap from a first.
// The title colour is set for both states so that it does not depend on which one the button is
// in.
void StyleView::setChosenLook(ui::Button& button, bool chosen)
{
    button.setSelected(chosen);
    const ui::Color color = hex(chosen ? kChosenColor : kPlainTitleColor);
    button.setTitleColor(color, ui::ControlState::Normal);
    button.setTitleColor(color, ui::ControlState::Selected);
    button.layer().borderColor = hex(chosen ? kChosenColor : kPlainBorderColor);
}

void StyleView::stylechooseMethod(ui::Button& button) { selectStyle(button.tag()); }

// Walks over all the buttons so that choosing one also clears the previous one. Tapping style 2
// while style 1 is chosen makes 1 plain and 2 chosen; tapping 2 again finds it selected, falls
// back to kNoStyle and makes it plain. Calling this twice with the same tag therefore undoes the
// choice. kNoStyle serves to clear the strip.
void StyleView::selectStyle(std::int32_t tag)
{
    selected_style_ = tag;
    if (stylesContent_) {
        for (const auto& view : stylesContent_->subviews()) {
            auto button = std::dynamic_pointer_cast<ui::Button>(view);
            if (!button)
                continue;
            if (button->tag() != tag) {
                setChosenLook(*button, false);
            } else if (button->isSelected()) {
                selected_style_ = kNoStyle;
                numberReset(nullptr);
                setChosenLook(*button, false);
            } else {
                setChosenLook(*button, true);
            }
        }
    }
    // Looks the style up again from selected_style_, so an un-chosen button or a tag the goods do
    // not have ends as null and shows the goods' own values.
    setSelectedStyle(chosenStyle());
}

std::shared_ptr<ZTGoodsStyleEntity> StyleView::chosenStyle() const
{
    if (!goodsEntity_ || selected_style_ == kNoStyle)
        return nullptr;
    for (const auto& style : goodsEntity_->styles)
        if (style && style->style_index == selected_style_)
            return style;
    return nullptr;
}

// Keeps the quantity when the new style can supply it and otherwise starts over. With 2 picked, a
// style with 3 in stock leaves 2; with 5 picked it goes back to 1, not down to 3; a sold-out style
// gives 0. Moving on from 0 to a style in stock gives 1. Without a style the quantity restarts
// even if it would still fit.
void StyleView::numberReset(const ZTGoodsStyleEntity* style)
{
    if (!style) {
        selected_number_ = storenumber_ >= 1 ? 1 : 0;
        return;
    }
    if (selected_number_ >= 1 && selected_number_ <= style->num)
        return;
    selected_number_ = style->num >= 1 ? 1 : 0;
}

// The one place where a choice reaches the labels. The quantity is settled first and written out
// last, and the price must be shown before the discount tag, which starts 6 points after the
// price's right edge.
void StyleView::setSelectedStyle(const std::shared_ptr<ZTGoodsStyleEntity>& style)
{
    numberReset(style.get());
    showPicture(style);
    if (style) {
        selected_style_ = style->style_index;
        showPrice("￥" + entity::fenText(entity::toFen(style->price)));
        // Tested in fen, so a discount that comes to 0 fen shows no tag. An empty frame takes the
        // tag off the screen, and the next discounted style gives it a full frame again.
        if (entity::toFen(style->max_discount) > 0) {
            const std::string text = discountText(style->max_discount);
            availableLabel_->setText(text);
            const ui::Rect price = priceLabel_->frame();
            const double l12 = lineHeight(12);
            availableLabel_->setFrame(
                {price.maxX() + 6, price.minY() + (price.height() - l12) / 2, textWidth(text, 10), l12});
        } else {
            availableLabel_->setFrame({});
        }
        stockLabel_->setText(countText(style->num));
        const std::string chosen = std::string(kChosenPrefix) + " " + style->name.value_or("");
        ui::AttributedString text(chosen);
        // The range counts UTF-16 units, not bytes: the prefix is 3 units long but 9 bytes in
        // UTF-8. Only the prefix turns grey; the style's name keeps the label's own colour.
        text.addForegroundColor({0, ui::utf16Length(kChosenPrefix)}, hex(kPlainTitleColor));
        styleLabel_->setAttributedText(std::move(text));
    } else {
        selected_style_ = kNoStyle;
        showPrice(pricestr_);
        availableLabel_->setFrame({});
        stockLabel_->setText(countText(storenumber_));
        styleLabel_->setText(std::string(kChooseStyleText));
    }
    showNumber();
}

void StyleView::showPicture(const std::shared_ptr<ZTGoodsStyleEntity>& style)
{
    // A chosen style shows its own picture, the placeholder when it has none;
    // with no style chosen the goods' picture shows.
    static const decltype(style->images) none;
    const auto& images = style ? style->images : goodsEntity_ ? goodsEntity_->images : none;
    std::optional<std::string> url;
    // The address is made for the icon's current size, so the icon must have its frame by now. An
    // empty list or a null first image leaves the url unset, and the placeholder stands in.
    if (!images.empty() && images.front())
        url = images.front()->getImageURLFitSize(iconView_->frame().size);
    // A newer call replaces a load still running, so a late picture of an earlier choice never shows.
    UIImageViewQen::setImageWithURL(*iconView_, url, kPlaceholderImage);
}

// Changes just the width, so the label stays where layoutViews put it while its right edge follows
// the text for the discount tag.
void StyleView::showPrice(const std::string& text)
{
    priceLabel_->setText(text);
    ui::Rect frame = priceLabel_->frame();
    frame.size.width = textWidth(text, 16);
    priceLabel_->setFrame(frame);
}

void StyleView::showNumber() { numberlabel_->setText(std::to_string(selected_number_)); }

// A quantity of 0, which means nothing in stock, stays 0 as well.
void StyleView::reduceNumber()
{
    if (selected_number_ >= 2)
        --selected_number_;
    showNumber();
}

// The limit is read at each tap, so it follows the current choice: with 3 of the chosen style in
// stock, plus stops at 3 even if all styles together hold 10. With a limit of 0 the quantity stays
// at 0.
void StyleView::addNumber()
{
    const auto style = chosenStyle();
    const std::int32_t bound = style ? style->num : storenumber_;
    if (selected_number_ < bound)
        ++selected_number_;
    showNumber();
}
