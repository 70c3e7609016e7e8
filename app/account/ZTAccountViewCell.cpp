/*
 * Styles a table row as one slice of a card, whose background depends on the row's place in its
 * section, with an optional accessory on the right and a label or round picture in the middle. The
 * loginout flag overrides both the accessory type and the card background. Setting that flag does
 * not redraw the background, so setIndexPath has to come after it. The middle views are built on
 * first use, then hidden and shown again as the cell is reused.
 */
#include "app/account/ZTAccountViewCell.h"

#include "app/shell/categories/UIImage+Qen.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/BadgeView.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"

#include <algorithm>

ZTAccountViewCell::ZTAccountViewCell(const std::string& reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, reuseIdentifier)
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    badgeView_ = BadgeView::initWithOrigin({72, 20});
    badgeView_->setHidden(true);
    contentView()->addSubview(badgeView_);
    setIsLoginout(false);
}

void ZTAccountViewCell::setFrame(const ui::Rect& frame)
{
    // Expects the full-width row frame. Feeding the cell's own frame back in would inset it a
    // second time.
    ui::TableViewCell::setFrame(
        {frame.x() + kInset, frame.y(), std::max(0.0, frame.width() - 2 * kInset), frame.height()});
}

std::string ZTAccountViewCell::backgroundName(const ui::IndexPath& indexPath, int rowsInSection, bool loginout)
{
    if (loginout)
        return "common_button_big_red";
    // Tested before row 0, or a lone row would get the top piece with no bottom. With three rows,
    // rows 0, 1 and 2 get top, middle and bottom.
    if (rowsInSection <= 1)
        return "common_card_background";
    if (indexPath.row == 0)
        return "common_card_top_background";
    if (indexPath.row == rowsInSection - 1)
        return "common_card_bottom_background";
    return "common_card_middle_background";
}

void ZTAccountViewCell::setIndexPath(const ui::IndexPath& indexPath)
{
    indexPath_ = indexPath;
    applyBackgrounds();
}

void ZTAccountViewCell::applyBackgrounds()
{
    auto table = cellForTableView();
    // Outside a table the cell counts as a lone row and gets the whole card.
    const int rows = table ? table->numberOfRowsInSection(indexPath_.section) : 1;
    const std::string name = backgroundName(indexPath_, rows, isLoginout_);
    setBackgroundView(ui::ImageView::make(UIImageQen::resizeImaged(name)));
    setSelectedBackgroundView(ui::ImageView::make(UIImageQen::resizeImaged(name + std::string(kHighlightedSuffix))));
}

void ZTAccountViewCell::setIsLoginout(bool loginout)
{
    isLoginout_ = loginout;
    auto title = textLabel();
    title->setTextAlignment(loginout ? ui::TextAlignment::Center : ui::TextAlignment::Left);
    title->setTextColor(loginout ? ui::Color::white() : ui::Color::black());
    // cellType_ is kept while the accessory is cleared, so turning the flag off brings the
    // accessory back through setCellType.
    if (loginout)
        setAccessoryView(nullptr);
    else
        setCellType(cellType_);
    setNeedsLayout();
}

void ZTAccountViewCell::setCellType(int type)
{
    // Stored before the early return, so a type set during loginout takes effect once the flag is
    // cleared.
    cellType_ = type;
    if (isLoginout_)
        return;
    switch (type) {
    case kTextAccessory:
        // The label and the switch are made once and kept, so their content survives a change of
        // type.
        if (!rightLabel_) {
            rightLabel_ = ui::Label::make({0, 0, 80, 44});
            rightLabel_->setBackgroundColor(ui::Color::clear());
            rightLabel_->setFont(ui::Font::systemFont(14));
            rightLabel_->setTextColor(ui::Color::gray());
            rightLabel_->setTextAlignment(ui::TextAlignment::Right);
        }
        setAccessoryView(rightLabel_);
        break;
    case kArrowAccessory:
        setAccessoryView(ui::ImageView::make(ZTCommonMethod::imageNamed(kArrowImage)));
        break;
    case kSwitchAccessory:
        if (!rightSwitch_)
            rightSwitch_ = ui::Switch::make();
        setAccessoryView(rightSwitch_);
        break;
    default:
        setAccessoryView(nullptr);
        break;
    }
}

void ZTAccountViewCell::setMiddleContent(const std::optional<std::string>& text)
{
    if (!middleLabel_) {
        middleLabel_ = ui::Label::make();
        middleLabel_->setFont(ui::Font::systemFont(10));
        middleLabel_->setTextColor(ui::Color::gray());
        middleLabel_->setTextAlignment(ui::TextAlignment::Right);
        contentView()->addSubview(middleLabel_);
    }
    middleLabel_->setText(text.value_or(""));
    middleLabel_->setHidden(false);
    // The label's frame is set only in layoutSubviews.
    setNeedsLayout();
}

void ZTAccountViewCell::setMiddleImageString(const std::optional<std::string>& url)
{
    if (!middleImageView_) {
        middleImageView_ = ui::ImageView::make({0, 0, 45, 45});
        middleImageView_->setCenter({250, 30});
        // Just under half of 45, which makes the square picture nearly a circle once clipped.
        middleImageView_->layer().cornerRadius = 22;
        middleImageView_->setClipsToBounds(true);
        middleImageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
        contentView()->addSubview(middleImageView_);
    }
    middleImageView_->setHidden(false);
    UIImageViewQen::setImageWithURL(*middleImageView_, url, kAvatarPlaceholder);
}

void ZTAccountViewCell::prepareForReuse()
{
    // The loginout flag, accessory type and index path are not reset here, so each reuse must set
    // them again.
    ui::TableViewCell::prepareForReuse();
    if (middleLabel_) {
        middleLabel_->setText("");
        middleLabel_->setHidden(true);
    }
    if (middleImageView_) {
        // A late load for the previous row must not land here.
        UIImageViewQen::setImageWithURL(*middleImageView_, std::nullopt, "");
        middleImageView_->setHidden(true);
    }
}

void ZTAccountViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const ui::Rect b = bounds();
    if (middleLabel_) {
        // Centred on 170, the label spans 70 to 270, so its right-aligned text ends at 270.
        middleLabel_->setFrame({0, 0, 200, b.height()});
        middleLabel_->setCenter({170, b.height() / 2});
    }
    auto title = textLabel();
    if (isLoginout_) {
        title->setFrame({0, 0, b.width(), b.height()});
        return;
    }
    auto image = imageView();
    if (image->image()) {
        image->setFrame({8, 8, 45, 45});
        const double x = image->frame().maxX() + 15;
        const ui::Rect f = title->frame();
        // Moves the left edge and keeps the right one: the icon ends at 53, so x is 68, and a
        // title reaching 260 becomes 192 wide.
        title->setFrame({x, f.y(), std::max(0.0, f.maxX() - x), f.height()});
    }
}
