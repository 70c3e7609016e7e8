/*
 * Runs a rotating banner above the topic feed and opens a topic when a banner is tapped. The
 * header is both data source and delegate of the scroll view: it supplies the page count and the
 * pages, handles taps, and moves the dots when the page changes. The banner list is held weakly
 * and locked on each use, so its owner must keep it alive; once it is gone the header reports no
 * pages.
 */
#include "app/community/ZTV2TopicHeader.h"

#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/community/ZTV2TopicCell.h"
#include "app/service/entity/ZTAdEntity.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/RWPageControl.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <string>

namespace {

double screenWidth() { return ui::Screen::main().applicationFrame().width(); }

// The card's width, in single precision as the cards below it.
double cardWidth() { return static_cast<float>(screenWidth()) - 24.0f; }

} // namespace

// Construction takes two steps because build needs a shared pointer to the header, which does not
// exist yet inside the constructor.
std::shared_ptr<ZTV2TopicHeader> ZTV2TopicHeader::initWithFrame(const ui::Rect& frame)
{
    auto header = std::make_shared<ZTV2TopicHeader>(frame);
    header->build();
    return header;
}

ZTV2TopicHeader::ZTV2TopicHeader(const ui::Rect& frame) : ui::View(frame) {}

void ZTV2TopicHeader::build()
{
    const double c = cardWidth();
    // The height follows the card's width: a screen 360 wide gives a card of 336 by 185.
    const double height = c * 185 / 336;
    backView_ = ui::ImageView::make(ui::Rect{12, 14, c, height});
    backView_->layer().cornerRadius = 4;
    backView_->setClipsToBounds(true);
    // Image views ignore touches by default, which would also keep taps from the banner inside.
    backView_->setUserInteractionEnabled(true);
    backView_->setImage(ZTV2TopicCell::cardImage(false));
    addSubview(backView_);

    auto self = sharedAs<ZTV2TopicHeader>();
    // One shared pointer serves both roles below, cast to each interface.
    bannerView_ = RWCircleScrollView::initWithFrame({0, 0, c, height});
    bannerView_->setCircledatasource(std::static_pointer_cast<CircleDataSource>(self));
    bannerView_->setCircledelegate(std::static_pointer_cast<CircleDelegate>(self));
    bannerView_->setIsAutoScroll(true);
    bannerView_->setIdentifier("bannerView");
    backView_->addSubview(bannerView_);

    // Added after the banner so that the dots are drawn over it.
    pagecontrol_ = RWPageControl::make();
    pagecontrol_->setSelectImage(ZTCommonMethod::imageNamed("page_control_select"));
    pagecontrol_->setUnselectImage(ZTCommonMethod::imageNamed("page_control_unselect"));
    backView_->addSubview(pagecontrol_);
}

void ZTV2TopicHeader::setRecommends(std::weak_ptr<const Banners> recommends)
{
    // Must be set before the reload, because the scroll view gets its pages from this object,
    // which reads them from this list.
    recommends_ = std::move(recommends);
    bannerView_->reLoadData();
    const int n = numberForViews();
    pagecontrol_->setPageNumber(n);
    const double c = cardWidth();
    // Right-aligned, growing to the left by kDotWidth per banner. At a card width of 336 the strip
    // starts at 150 and is 35 high, level with the caption.
    pagecontrol_->setFrame({c - n * kDotWidth, c * 150 / 336, n * kDotWidth, c * 35 / 336});
}

void ZTV2TopicHeader::stopAutoScroll() { bannerView_->endAutoScroll(); }

// Counts zero both for an empty list and for one whose owner has released it.
int ZTV2TopicHeader::numberForViews()
{
    auto banners = recommends_.lock();
    return banners ? static_cast<int>(banners->size()) : 0;
}

std::shared_ptr<ui::View> ZTV2TopicHeader::viewAtCurrentIndex(int index)
{
    const double w = screenWidth();
    const double c = cardWidth();
    // Widths come from the card, heights from the screen: at 360 the page is 336 by 185, with a
    // poster 150 high and a caption of the remaining 35.
    auto page = ui::View::make({0, 0, c, w * 185 / 360});
    auto banners = recommends_.lock();
    // A stale index or a released list gives a blank page, so the caller still gets a view.
    if (!banners || index < 0 || index >= static_cast<int>(banners->size()))
        return page;
    const auto& banner = (*banners)[static_cast<std::size_t>(index)];

    auto poster = ui::ImageView::make(ui::Rect{0, 0, c, w * 150 / 360});
    poster->setUserInteractionEnabled(true);
    const auto& image = banner && banner->object ? banner->object->poster : nullptr;
    // The poster's frame is already set at this point, because its size is used to request a
    // fitting image.
    UIImageViewQen::setImageWithURL(*poster, image ? image->getImageURLFitSize(poster->frame().size) : std::nullopt,
                                    kPosterPlaceholder);
    page->addSubview(poster);

    auto caption = ui::Label::make({9, w * 150 / 360, c - 18, w * 185 / 360 - w * 150 / 360});
    caption->setFont(ui::Font::systemFont(14));
    caption->setTextColor(RWColor::colorWithHex(kCaptionColor, 1));
    caption->setText(banner ? banner->show_words.value_or("") : std::string());
    page->addSubview(caption);
    return page;
}

void ZTV2TopicHeader::selectViewMethod(int index)
{
    fnd::logDebug(std::to_string(index));
    // The locked pointer keeps the list, and the references into it below, alive until the method
    // ends.
    auto banners = recommends_.lock();
    if (!banners || index < 0 || index >= static_cast<int>(banners->size()))
        return;
    const auto& banner = (*banners)[static_cast<std::size_t>(index)];
    if (!banner || !banner->object)
        return;
    // The banner's object is turned into a separate topic through its dictionary form, so the
    // detail screen works on its own copy and not on the banner's record.
    auto topic = entity::make<ZTTopicEntity>(banner->object->toDictionary());
    auto detail = std::make_shared<ZTHomeDetailVC>();
    detail->setTopicEntity(topic);
    // Without a parent screen or a navigation controller the tap has no visible effect, and the
    // detail screen is dropped.
    if (auto parent = parentVC())
        if (auto nav = parent->navigationController())
            nav->pushViewController(detail, true);
}

// Keeps the dots in step with the page the scroll view reports.
void ZTV2TopicHeader::scrollToIndex(int index) { pagecontrol_->setCurrentPage(index); }
