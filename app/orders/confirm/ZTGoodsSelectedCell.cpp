/*
 * Lays out one table row as a goods line, a delivery option or a message field, using a single set
 * of subviews made in the constructor. Each setter stores its value and runs layout(), which shows
 * the views of the current kind, hides the others and then sets frames and texts. The kind has to
 * be set before the message, because setMessage fills the field only in a message row. What the
 * member types leaves the row as notifications and is not written back to message_.
 */
#include "app/orders/confirm/ZTGoodsSelectedCell.h"

#include "app/service/entity/Money.h"
#include "app/service/entity/ZTDeliverEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTOrderDetailEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace {

// Spacing shared by the three layouts. The fixed 67 in layoutGoodsLine is this 6, the picture's 55
// and another 6, so a change here or to kImageSide has to be carried over there.
constexpr double kSelectedSpace = 6;
constexpr double kGoodsLineHeight = 67;
constexpr double kDeliverHeight = 44;
constexpr double kMessageHeight = 55;

// Widths are taken from the screen and not from contentView(), so a layout does not depend on the
// frame the row has when a setter runs.
double screenWidth() { return ui::Screen::main().applicationFrame().width(); }

// The same font is set on the labels and used to measure their texts. A label given another font
// would no longer fit the width computed for it.
const ui::Font& rowFont()
{
    static const ui::Font font = ui::Font::systemFont(ZTGoodsSelectedCell::kFontSize);
    return font;
}

} // namespace

// Makes the views of all three kinds once and adds them to the row, so later layouts just hide,
// show and fill them. Work that needs a shared pointer to the row waits for build(), since no
// shared_ptr owns the object while its constructor runs.
ZTGoodsSelectedCell::ZTGoodsSelectedCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto text = ZTCommonMethod::hexColor("333333", 1);
    auto label = [this](const ui::Color& color) {
        auto l = ui::Label::make();
        l->setFont(rowFont());
        l->setTextColor(color);
        contentView()->addSubview(l);
        return l;
    };
    goodsImageView_ = ui::ImageView::make();
    contentView()->addSubview(goodsImageView_);
    nameLabel_ = label(text);
    // Goes with the limit of 2 * lineHeight used when layoutGoodsLine measures the name.
    nameLabel_->setNumberOfLines(2);
    styleLabel_ = label(ZTCommonMethod::hexColor("aaaaaa", 1));
    priceLabel_ = label(text);
    priceLabel_->setTextAlignment(ui::TextAlignment::Right);
    deliverTitleLabel_ = label(text);
    deliverNameLabel_ = label(ZTCommonMethod::hexColor("808080", 1));
    deliverNameLabel_->setTextAlignment(ui::TextAlignment::Right);
    arrowView_ = ui::ImageView::make();
    contentView()->addSubview(arrowView_);

    messageField_ = ui::TextField::make();
    messageField_->setBackgroundColor(ui::Color::rgb(240, 240, 240));
    messageField_->setFont(rowFont());
    messageField_->setTextColor(text);
    messageField_->setPlaceholder(std::string(kMessagePlaceholder));
    messageField_->setReturnKeyType(ui::ReturnKeyType::Done);
    messageField_->setLeftView(ui::View::make({0, 0, 5, 10}));
    messageField_->setLeftViewMode(ui::TextFieldViewMode::Always);
    messageField_->setIdentifier("orderMessage");
    contentView()->addSubview(messageField_);

    bottomLine_ = ui::View::make();
    bottomLine_->setBackgroundColor(ui::Color::rgb(224, 224, 224));
    contentView()->addSubview(bottomLine_);
}

// An unknown kind takes no height, which matches layout() hiding every view for it.
double ZTGoodsSelectedCell::cellHeight(int viewStyle)
{
    switch (viewStyle) {
    case kGoodsLine:
        return kGoodsLineHeight;
    case kDeliver:
        return kDeliverHeight;
    case kMessage:
        return kMessageHeight;
    default:
        return 0;
    }
}

// What needs the row as a shared object: the field's delegate, and the
// keyboard's dismissal on "tapMethod", registered once.
void ZTGoodsSelectedCell::build()
{
    // layout() calls this every time, so the flag keeps a reused row from adding a second
    // observer.
    if (built_)
        return;
    built_ = true;
    messageField_->setDelegate(sharedAs<ZTGoodsSelectedCell>());
    // The observer holds the field weakly, so a notification that comes after the row is gone
    // finds nothing and does no harm.
    std::weak_ptr<ui::TextField> field = messageField_;
    tapObserver_.reset();
    tapObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(kTapMethodNotification), [field](const fnd::Notification&) {
            if (auto f = field.lock())
                f->resignFirstResponder();
        });
}

void ZTGoodsSelectedCell::setViewStyle(int viewStyle)
{
    viewStyle_ = viewStyle;
    layout();
}

void ZTGoodsSelectedCell::setDetailEntity(std::shared_ptr<ZTOrderDetailEntity> detail)
{
    detailEntity_ = std::move(detail);
    layout();
}

void ZTGoodsSelectedCell::setDeliver(std::shared_ptr<ZTDeliverEntity> deliver)
{
    deliver_ = std::move(deliver);
    layout();
}

// Keeps the message and offers it to an empty field. In a row of another kind it is stored but not
// shown, and a later setViewStyle(kMessage) does not put it into the field, so the kind comes
// first.
void ZTGoodsSelectedCell::setMessage(std::optional<std::string> message)
{
    message_ = std::move(message);
    layout();
    if (viewStyle_ == kMessage && messageField_->text().empty())
        messageField_->setText(message_.value_or(""));
}

// Brings the whole row in line with viewStyle_. Before a kind is set viewStyle_ is -1, the three
// flags are false and everything is hidden.
void ZTGoodsSelectedCell::layout()
{
    build();
    const bool goods = viewStyle_ == kGoodsLine, deliver = viewStyle_ == kDeliver, message = viewStyle_ == kMessage;
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{goodsImageView_, nameLabel_, styleLabel_,
                                                                             priceLabel_})
        view->setHidden(!goods);
    deliverTitleLabel_->setHidden(!deliver);
    deliverNameLabel_->setHidden(!deliver);
    arrowView_->setHidden(!deliver);
    messageField_->setHidden(!message);
    // The message row has no line below it, so layoutMessage sets no frame for one.
    bottomLine_->setHidden(!goods && !deliver);
    if (!message) {
        // Another kind's row keeps no message, and its field gives up the keyboard.
        messageField_->resignFirstResponder();
        // Emptied after the keyboard is given up, so that an end of editing reported by that call
        // still reads the typed text. The empty field is also what lets setMessage fill this row
        // when it becomes a message row again.
        messageField_->setText("");
    }
    if (goods)
        layoutGoodsLine();
    else if (deliver)
        layoutDeliver();
    else if (message)
        layoutMessage();
}

// Places the picture on the left, the name at the top beside it, and style and price on one line
// at the bottom. Without a detail or a chosen style the texts become empty, which wipes those of
// an earlier goods line.
void ZTGoodsSelectedCell::layoutGoodsLine()
{
    const double W = screenWidth();
    const double lineHeight = rowFont().lineHeight();
    goodsImageView_->setFrame({kSelectedSpace, kSelectedSpace, kImageSide, kImageSide});
    const std::shared_ptr<ZTGoodsStyleEntity> style = detailEntity_ ? detailEntity_->chosenStyle() : nullptr;
    const std::string name = detailEntity_ && detailEntity_->good ? detailEntity_->good->name.value_or("") : "";
    // The 73 is the 67 left of the name plus a margin of 6 on the right. On a width of 320 the
    // name gets at most 247 and wraps into two lines at most.
    const ui::Size nameSize = NSStringQen::stringSizeWithFont(name, rowFont(), W - 73, 2 * lineHeight,
                                                              ui::LineBreakMode::WordWrap);
    nameLabel_->setFrame({67, kSelectedSpace, std::min(nameSize.width, W - 73), nameSize.height});
    nameLabel_->setText(name);

    // The text ends at 61, the lower edge of the picture (6 + 55). With a line height of 17 it
    // starts at 44.
    const double top = 61 - lineHeight;
    std::string styleText, priceText;
    std::optional<std::string> picture;
    // A style comes from detailEntity_, so inside this block the detail is known to be there and
    // its num can be read.
    if (style) {
        styleText = style->name.value_or("") + "  x" + std::to_string(detailEntity_->num);
        priceText = "￥" + entity::fenText(entity::toFen(style->price));
        if (!style->images.empty() && style->images.front())
            picture = style->images.front()->getImageURLFitSize({kImageSide, kImageSide});
    }
    // The picture is set in both cases, since a skipped call would leave the one of the line this
    // row showed before.
    if (style)
        UIImageViewQen::setImageWithURL(*goodsImageView_, picture, kPlaceholderImage);
    else
        UIImageViewQen::setImageWithURL(*goodsImageView_, std::nullopt, "");
    const double styleWidth = rowFont().widthOf(styleText);
    styleLabel_->setFrame({67, top, styleWidth, lineHeight});
    styleLabel_->setText(styleText);
    const double priceWidth = rowFont().widthOf(priceText);
    // Measured first and then placed from the right, so the price ends 6 short of the screen's
    // edge whatever its length.
    priceLabel_->setFrame({W - kSelectedSpace - priceWidth, top, priceWidth, lineHeight});
    priceLabel_->setText(priceText);
    // The line takes the last unit of the row's height of 67.
    bottomLine_->setFrame({kSelectedSpace, 66, W - 2 * kSelectedSpace, 1});
}

// Works from right to left: the arrow is placed first and the name is set against its frame. On a
// width of 320, an arrow 8 wide starts at 306, and a name 60 wide then starts at 306 - 6 - 60 =
// 240.
void ZTGoodsSelectedCell::layoutDeliver()
{
    const double W = screenWidth();
    const double lineHeight = rowFont().lineHeight();
    const double y = (kDeliverHeight - lineHeight) / 2;
    deliverTitleLabel_->setText(std::string(kDeliverTitle));
    deliverTitleLabel_->setFrame({kSelectedSpace, y, rowFont().widthOf(kDeliverTitle), lineHeight});
    const ui::Image arrow = ZTCommonMethod::imageNamed(kArrowImage);
    arrowView_->setImage(arrow);
    arrowView_->setFrame({W - kSelectedSpace - arrow.size().width, (kDeliverHeight - arrow.size().height) / 2,
                          arrow.size().width, arrow.size().height});
    const std::string name = deliver_ ? deliver_->name.value_or("") : "";
    const double nameWidth = rowFont().widthOf(name);
    deliverNameLabel_->setFrame({arrowView_->frame().x() - kSelectedSpace - nameWidth, y, nameWidth, lineHeight});
    deliverNameLabel_->setText(name);
    bottomLine_->setFrame({kSelectedSpace, 43, W, 1});
}

void ZTGoodsSelectedCell::layoutMessage()
{
    // Centred in the row: 7.5 above, 40 for the field and 7.5 below make kMessageHeight.
    messageField_->setFrame({kSelectedSpace, 7.5, screenWidth() - 2 * kSelectedSpace, 40});
}

// The text travels as a std::string, and the confirmation reads it back by that exact type.
// Posting another type would make it ignore the message.
void ZTGoodsSelectedCell::postMessage(const std::string& text)
{
    fnd::NotificationCenter::defaultCenter().post(kUserLeaveMessageNotification, nullptr, text);
}

bool ZTGoodsSelectedCell::textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                          const std::string& replacement)
{
    // The field still holds the old text at this point, so the new one is worked out here. With
    // "ab", a range of location 1 and length 1 and the replacement "c", the text posted is "ac".
    // The range counts UTF-16 units, not bytes, which matters for Chinese text.
    postMessage(fnd::replacingUtf16Range(field.text(), {range.location, range.length}, replacement));
    return true;
}

// Posts what the field finally holds, which replaces the text predicted at the last change.
void ZTGoodsSelectedCell::textFieldDidEndEditing(ui::TextField& field) { postMessage(field.text()); }

bool ZTGoodsSelectedCell::textFieldShouldReturn(ui::TextField& field)
{
    postMessage(field.text());
    field.resignFirstResponder();
    return true;
}
