/*
 * Shows one category entry as a title over a thin line. The entry and the chosen state are set
 * independently, so a row that is reused needs both setCategory and setChosen; frames are worked
 * out at layout time from the content view's bounds.
 */
#include "app/store/lists/ZTCategoryChooseCell.h"

#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

ZTCategoryChooseCell::ZTCategoryChooseCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    nameLabel_ = ui::Label::make();
    nameLabel_->setFont(ui::Font::systemFont(kFontSize));
    contentView()->addSubview(nameLabel_);
    lineView_ = ui::View::make();
    lineView_->setBackgroundColor(RWColor::colorWithHex(ZTGoodsCategoryHeader::kSeparatorColor, 1));
    contentView()->addSubview(lineView_);
    // The title's colour is set nowhere but in setChosen, so this call gives a new row its
    // unchosen colour.
    setChosen(false);
}

void ZTCategoryChooseCell::setCategory(ZTGoodsCategoryHeader::Entry category)
{
    category_ = std::move(category);
    nameLabel_->setText(ZTGoodsCategoryHeader::entryTitle(category_));
}

void ZTCategoryChooseCell::setChosen(bool chosen)
{
    chosen_ = chosen;
    nameLabel_->setTextColor(RWColor::colorWithHex(
        chosen ? ZTGoodsCategoryHeader::kAccentColor : ZTGoodsCategoryHeader::kTitleColor, 1));
}

void ZTCategoryChooseCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // In a content view of 320 by 44 the label is 296 by 43, and the line lies at 43, running from
    // 12 to the right edge.
    nameLabel_->setFrame({kInset, 0, bounds.width() - 2 * kInset, bounds.height() - 1});
    lineView_->setFrame({kInset, bounds.height() - 1, bounds.width() - kInset, 1});
}
