/*
 * Shows a caption and four items, each a title with its value beside it. Titles, values, captions
 * and identifiers are parallel arrays joined by index, filled in one loop and laid out in another.
 * layoutSubviews measures the texts that fill put into the value labels, so it does not need the
 * record.
 */
#include "app/partner/ZTInfoMoreCell.h"

#include "app/service/entity/ZTGameInfo.h"

#include "platform/ui/Label.h"

#include <algorithm>

namespace {
// The order must match kItemCaptions and the indexed getters in the class: entry 1, for example,
// is the version in each of them.
constexpr std::array<std::string_view, 4> kValueIdentifiers = {"dateLabel", "versionLabel", "modelLabel",
                                                               "languageLabel"};
constexpr std::array<std::string_view, 4> kTitleIdentifiers = {"updateTitle", "versionTitle", "modelTitle",
                                                               "languageTitle"};
} // namespace

ZTInfoMoreCell::ZTInfoMoreCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ZTInfoCell(style, std::move(reuseIdentifier))
{
    titleLabel_ = makeLabel(captionFont(), "titleLabel");
    titleLabel_->setText(std::string(kCaption));
    contentView()->addSubview(titleLabel_);
    // Unlike the titles, the values keep makeLabel's line count of 0, so a long one can wrap.
    for (std::size_t i = 0; i < kItemCaptions.size(); ++i) {
        itemTitles_[i] = makeLabel(textFont(), std::string(kTitleIdentifiers[i]));
        itemTitles_[i]->setNumberOfLines(1);
        itemTitles_[i]->setText(std::string(kItemCaptions[i]));
        values_[i] = makeLabel(textFont(), std::string(kValueIdentifiers[i]));
        contentView()->addSubview(itemTitles_[i]);
        contentView()->addSubview(values_[i]);
    }
}

void ZTInfoMoreCell::fill(const ZTGameInfo* gameinfo)
{
    // Reads one optional field through a member pointer and gives nullopt for a null record, so
    // the calls below need no null check of their own.
    const auto field = [gameinfo](std::optional<std::string> ZTGameInfo::*member) {
        return gameinfo ? gameinfo->*member : std::nullopt;
    };
    // The date alone stays empty when missing; the other three fall back to "尚未更新".
    dateLabel()->setText(field(&ZTGameInfo::update_time).value_or(""));
    versionLabel()->setText(orNotUpdated(field(&ZTGameInfo::version)));
    modelLabel()->setText(orNotUpdated(field(&ZTGameInfo::compatibility)));
    languageLabel()->setText(orNotUpdated(field(&ZTGameInfo::language)));
    const ui::Color titleColour = colour(field(&ZTGameInfo::title_color));
    const ui::Color contentColour = colour(field(&ZTGameInfo::content_color));
    titleLabel_->setTextColor(titleColour);
    for (std::size_t i = 0; i < itemTitles_.size(); ++i) {
        itemTitles_[i]->setTextColor(titleColour);
        values_[i]->setTextColor(contentColour);
    }
}

void ZTInfoMoreCell::layoutSubviews()
{
    ZTInfoCell::layoutSubviews();
    const double W = bounds().width();
    const double lineHeight = textFont().lineHeight();
    titleLabel_->setFrame({kMargin, kTopSpace, W - 2 * kMargin, titleLabel_->font().lineHeight()});
    double y = titleLabel_->frame().maxY() + kItemTop;
    // In a row 320 wide this is 320 - 80 - 10 = 230.
    const double valueWidth = W - kValueX - kMargin;
    for (std::size_t i = 0; i < values_.size(); ++i) {
        // An empty date measures 0; the minimum of one line keeps the next item from moving up
        // over its title.
        const double height = std::max(lineHeight, textHeight(values_[i]->text(), valueWidth));
        itemTitles_[i]->setFrame({kMargin, y, kValueX - 2 * kMargin, lineHeight});
        values_[i]->setFrame({kValueX, y, valueWidth, height});
        // With lines of 17, a one-line value moves the next item down by 25, a value wrapped to
        // two lines by 42.
        y += height + kItemGap;
    }
}
