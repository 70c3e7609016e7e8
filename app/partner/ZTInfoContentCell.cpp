#include "app/partner/ZTInfoContentCell.h"

#include "app/service/entity/ZTGameInfo.h"

#include "platform/ui/Label.h"

ZTInfoContentCell::ZTInfoContentCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ZTInfoCell(style, std::move(reuseIdentifier))
{
    titleLabel_ = makeLabel(captionFont(), "titleLabel");
    titleLabel_->setText(std::string(kCaption));
    contentLabel_ = makeLabel(textFont(), "contentLabel");
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(contentLabel_);
    addLineView();
}

void ZTInfoContentCell::fill(const ZTGameInfo* gameinfo)
{
    contentLabel_->setText(orNotUpdated(gameinfo ? gameinfo->summary : std::nullopt));
    titleLabel_->setTextColor(colour(gameinfo ? gameinfo->title_color : std::nullopt));
    contentLabel_->setTextColor(colour(gameinfo ? gameinfo->content_color : std::nullopt));
    lineView()->setBackgroundColor(colour(gameinfo ? gameinfo->line_color : std::nullopt));
}

void ZTInfoContentCell::layoutSubviews()
{
    ZTInfoCell::layoutSubviews();
    const double T = bounds().width() - 2 * kMargin;
    const double captionHeight = titleLabel_->font().lineHeight();
    // Must come before besideCaption, which reads this frame.
    titleLabel_->setFrame({kMargin, kTopSpace, T, captionHeight});
    const auto record = gameinfo();
    if (!record || !record->summary || record->summary->empty())
        contentLabel_->setFrame(besideCaption(*titleLabel_));
    else
        contentLabel_->setFrame({kMargin, kTopSpace + captionHeight + kGap, T, textHeight(record->summary, T)});
    layoutLineView();
}
