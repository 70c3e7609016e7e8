#include "app/partner/ZTInfoDynamicCell.h"

#include "app/service/entity/ZTGameInfo.h"

#include "platform/ui/Label.h"

ZTInfoDynamicCell::ZTInfoDynamicCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ZTInfoCell(style, std::move(reuseIdentifier))
{
    titleLabel_ = makeLabel(captionFont(), "titleLabel");
    titleLabel_->setText(std::string(kCaption));
    dateLabel_ = makeLabel(textFont(), "dateLabel");
    dateLabel_->setNumberOfLines(1);
    dateLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentLabel_ = makeLabel(textFont(), "contentLabel");
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(dateLabel_);
    contentView()->addSubview(contentLabel_);
    addLineView();
}

void ZTInfoDynamicCell::fill(const ZTGameInfo* gameinfo)
{
    dateLabel_->setText(gameinfo ? gameinfo->dynamic_time.value_or("") : std::string());
    contentLabel_->setText(orNotUpdated(gameinfo ? gameinfo->latest_news : std::nullopt));
    const ui::Color titleColour = colour(gameinfo ? gameinfo->title_color : std::nullopt);
    titleLabel_->setTextColor(titleColour);
    dateLabel_->setTextColor(titleColour);
    contentLabel_->setTextColor(colour(gameinfo ? gameinfo->content_color : std::nullopt));
    lineView()->setBackgroundColor(colour(gameinfo ? gameinfo->line_color : std::nullopt));
}

void ZTInfoDynamicCell::layoutSubviews()
{
    ZTInfoCell::layoutSubviews();
    const double T = bounds().width() - 2 * kMargin;
    const double captionHeight = titleLabel_->font().lineHeight();
    const double dateHeight = dateLabel_->font().lineHeight();
    titleLabel_->setFrame({kMargin, kTopSpace, T, captionHeight});
    // With a caption line of 24 and a date line of 17, the caption takes 10 to 34, the date 42 to
    // 59, and the news starts at 67. The frame spans the full width; the right alignment set in
    // the constructor moves the text to the edge.
    dateLabel_->setFrame({kMargin, titleLabel_->frame().maxY() + kGap, T, dateHeight});
    // The record is held weakly, so it is locked for the whole measurement and may be null.
    const auto record = gameinfo();
    if (!record || !record->latest_news || record->latest_news->empty())
        // "尚未更新" on the date's line, which keeps the date at its right.
        contentLabel_->setFrame({kMargin, dateLabel_->frame().minY(), T / 2, dateHeight});
    else
        contentLabel_->setFrame({kMargin, dateLabel_->frame().maxY() + kGap, T, textHeight(record->latest_news, T)});
    layoutLineView();
}
