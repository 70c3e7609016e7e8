/*
 * Builds a row of icon, title, read count and bottom line once, then refills it per topic. The
 * constructor fixes the frames from the screen size; setTopic changes only the picture and the
 * texts, so a reused cell needs no new layout.
 */
#include "app/store/ZTPavixRecomCell.h"

#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/service/entity/ZTTopicStatEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

ZTPavixRecomCell::ZTPavixRecomCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto screen = ui::Screen::main().bounds();
    // The shorter side is the same in both orientations, so sizes scaled by it don't depend on how
    // the screen is turned. They are given for a side of 375: there the icon is 45 wide and ends
    // at 51, and the texts start at 57.
    const double S = std::min(screen.width(), screen.height());
    const double W = ui::Screen::main().applicationFrame().width();
    auto content = contentView();

    iconView_ = ui::ImageView::make({6 * S / 375, 6 * S / 375, 45 * S / 375, 45 * S / 375});
    iconView_->setImage(ui::Image::named(kIconImage));
    content->addSubview(iconView_);

    const double x = iconView_->frame().maxX() + 6 * S / 375;
    const auto titleFont = ui::Font::systemFont(14);
    titleLabel_ = ui::Label::make({x, 15 * S / 375, W - x, titleFont.lineHeight()});
    titleLabel_->setFont(titleFont);
    titleLabel_->setTextColor(ui::Color::hex(0x333333));
    content->addSubview(titleLabel_);

    const auto viewsFont = ui::Font::systemFont(12);
    viewsLabel_ = ui::Label::make({x, titleLabel_->frame().maxY(), W - x, viewsFont.lineHeight()});
    viewsLabel_->setFont(viewsFont);
    viewsLabel_->setTextColor(ui::Color::hex(0xaeaeae));
    content->addSubview(viewsLabel_);

    lineView_ = ui::View::make({55 * S / 375, 56 * S / 375, W - 55 * S / 375, 1});
    lineView_->setBackgroundColor(ui::Color::rgb(241, 241, 241));
    content->addSubview(lineView_);
}

void ZTPavixRecomCell::setTopic(const std::shared_ptr<ZTTopicEntity>& topic)
{
    topic_ = topic;
    std::optional<std::string> url;
    // Each link may be missing, including the first image in a list that is not empty.
    if (topic && topic->good && !topic->good->images.empty() && topic->good->images.front())
        url = topic->good->images.front()->getImageURLFitSize(iconView_->frame().size);
    // Called without a URL too, so that a reused cell does not skip the placeholder.
    UIImageViewQen::setImageWithURL(*iconView_, url, kPlaceholderImage);
    titleLabel_->setText(topic ? topic->title.value_or("") : std::string());
    viewsLabel_->setText(fnd::format("%d浏览", topic && topic->stat ? topic->stat->view_count : 0));
}
