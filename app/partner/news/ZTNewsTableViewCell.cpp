/*
 * Builds and fills one reusable list row. The constructor creates the subviews once. rowCell then
 * takes a free cell from the table or makes one, and passes it the row number and the item.
 * setData changes only colours and texts and asks for a new layout. layoutSubviews does the
 * placing afterwards, because the positions on the lower line depend on how wide the new texts
 * are.
 */
#include "app/partner/news/ZTNewsTableViewCell.h"

#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {

std::shared_ptr<ui::Label> detailLabel()
{
    auto label = ui::Label::make();
    label->setFont(ui::Font::systemFont(ZTNewsTableViewCell::kDetailFontSize));
    label->setTextColor(RWColor::colorWithHex(ZTNewsTableViewCell::kDetailColor, 1));
    return label;
}

// The item's value as text, whatever JSON type the service sent it as.
std::string newsItemText(const fnd::Json& data, const char* key)
{
    // Data that is not an object, a missing key and a value without scalar text all give an empty
    // string, so setData always overwrites what a reused label showed before.
    if (!data.is_object())
        return {};
    auto it = data.find(key);
    return it == data.end() ? std::string() : fnd::scalarDescription(*it).value_or("");
}

} // namespace

ZTNewsTableViewCell::ZTNewsTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentLabel_ = ui::Label::make();
    contentLabel_->setFont(ui::Font::systemFont(kHeadlineFontSize));
    contentLabel_->setTextColor(headlineColor());
    contentLabel_->setNumberOfLines(kHeadlineLines);
    contentLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    contentView()->addSubview(contentLabel_);
    dateLabel_ = detailLabel();
    contentView()->addSubview(dateLabel_);
    lookImageView_ = ui::ImageView::make(ui::Image::named(kReadImage));
    contentView()->addSubview(lookImageView_);
    viewedLabel_ = detailLabel();
    contentView()->addSubview(viewedLabel_);
    favoriteImageView_ = ui::ImageView::make(ui::Image::named(kSupportImage));
    contentView()->addSubview(favoriteImageView_);
    favourLabel_ = detailLabel();
    contentView()->addSubview(favourLabel_);
}

std::shared_ptr<ZTNewsTableViewCell> ZTNewsTableViewCell::rowCell(ui::TableView& table, std::string_view identifier,
                                                                const ui::IndexPath& indexPath, const fnd::Json* item)
{
    auto cell = table.dequeueReusableCellAs<ZTNewsTableViewCell>(std::string(identifier));
    if (!cell)
        cell = std::make_shared<ZTNewsTableViewCell>(ui::TableViewCellStyle::Default, std::string(identifier));
    // The index goes in before the data, since setData picks the background from it.
    cell->setIndex(indexPath.row);
    if (item)
        cell->setData(*item);
    return cell;
}

void ZTNewsTableViewCell::setData(const fnd::Json& data)
{
    setBackgroundColor(index_ % 2 == 0 ? tintColor() : ui::Color::white());
    contentView()->setBackgroundColor(backgroundColor());
    contentLabel_->setText(newsItemText(data, "title"));
    dateLabel_->setText(newsItemText(data, "time"));
    viewedLabel_->setText(newsItemText(data, "read_count"));
    favourLabel_->setText(newsItemText(data, "support"));
    // The count labels are as wide as their texts, so frames measured for the previous item no
    // longer fit.
    setNeedsLayout();
}

void ZTNewsTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    const double textWidth = std::max(0.0, width - 2 * kInset);
    const double lineHeight = ui::Font::systemFont(kDetailFontSize).lineHeight();
    contentLabel_->setFrame({kInset, kHeadlineTop, textWidth, 0});
    // The headline may use the 46 points between its top at 10 and the detail line at 56. The min
    // keeps a taller measurement from running into the date and counts.
    const ui::Size headline = contentLabel_->sizeThatFits({textWidth, kDetailTop - kHeadlineTop});
    contentLabel_->setFrame({kInset, kHeadlineTop, textWidth, std::min(headline.height, kDetailTop - kHeadlineTop)});

    // The counts from the right end: approval count, its icon, then the reading count and icon.
    double right = width - kInset;
    // Centres the icon on the text line: with a line height of 16 it sits 2 points below the
    // line's top.
    const double iconY = kDetailTop + (lineHeight - kIconSide) / 2;
    // Places one label with its icon to the left and moves `right` along for the next pair. At
    // width 320 `right` starts at 308. A count 20 wide gets x 288 and its icon x 272, which leaves
    // `right` at 260.
    auto placeCount = [&](ui::Label& label, ui::ImageView& icon) {
        const double w = label.sizeThatFits({textWidth, lineHeight}).width;
        label.setFrame({right - w, kDetailTop, w, lineHeight});
        icon.setFrame({right - w - kIconGap - kIconSide, iconY, kIconSide, kIconSide});
        right = icon.frame().x() - kCountGap;
    };
    placeCount(*favourLabel_, *favoriteImageView_);
    placeCount(*viewedLabel_, *lookImageView_);
    // The date comes last because it takes what the counts leave, clamped to zero when they use up
    // the line.
    dateLabel_->setFrame({kInset, kDetailTop, std::max(0.0, right - kInset), lineHeight});
}
