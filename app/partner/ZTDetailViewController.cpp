/*
 * Shows a list of image paths as a horizontal strip of large pictures that snaps to one picture at
 * a time. The opener sets the paths, the start index and the rotation flag first; createUI then
 * builds the strip, has updateSubViews lay out one image view per path and scrolls to the start
 * picture. After that the scroll callbacks drive snap, which turns the offset into a page and
 * keeps dots, index and strip in step. Layout, start offset and snapping all rely on the same
 * step, picture width plus spacing.
 */
#include "app/partner/ZTDetailViewController.h"

#include "app/partner/PartnerBar.h"
#include "app/service/ZTConfig.h"

#include "platform/kit/WebImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

ZTDetailViewController::ZTDetailViewController() = default;
ZTDetailViewController::~ZTDetailViewController() = default;

float ZTDetailViewController::pictureWidth()
{
    return static_cast<float>(ui::Screen::main().bounds().width()) - 2 * kSideMargin;
}

float ZTDetailViewController::pictureHeight() { return pictureWidth() * 16 / 9; }

void ZTDetailViewController::createUI()
{
    const ui::Rect screen = ui::Screen::main().bounds();
    view()->setBackgroundColor(ui::Color::white());

    // The strip lies below the bar, so the pictures' tops stay in view.
    scrollview_ = ui::ScrollView::make({0, kBarHeight, screen.width(), screen.height() - kBarHeight});
    scrollview_->setIdentifier("detailStrip");
    scrollview_->setDecelerationRate(kDecelerationRate);
    scrollview_->setShowsHorizontalScrollIndicator(false);
    scrollview_->setShowsVerticalScrollIndicator(false);
    // Snapping depends on this: both scroll callbacks arrive through the delegate.
    scrollview_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(sharedAs<ZTDetailViewController>()));
    view()->addSubview(scrollview_);

    pagecontrol_ = ui::PageControl::make({0, screen.height() - kDotsBottom, screen.width(), kDotsHeight});
    pagecontrol_->setPageIndicatorTintColor(ui::Color::rgb(204, 204, 204));
    pagecontrol_->setCurrentPageIndicatorTintColor(ui::Color::rgb(102, 102, 102));
    view()->addSubview(pagecontrol_);

    PartnerBar bar = PartnerBar::make(screen.width(), "detailBack");
    back_ = bar.back;
    back_->addTarget(sharedAs<ZTDetailViewController>(), &ZTDetailViewController::backAction,
                     ui::ControlEvent::TouchUpInside);
    barView_ = bar.view;
    view()->addSubview(barView_);

    // The pictures and the content size have to be in place before the strip is moved to the start
    // picture below.
    updateSubViews();
    currentPage_ = 0;
    pagecontrol_->setNumberOfPages(static_cast<int>(showImages_.size()));
    pagecontrol_->setCurrentPage(static_cast<int>(currentIndex_));
    // W - 45 is the step P + kSpacing written out. On a 375-point screen it is 330, so index 2
    // starts at offset 660 and its picture, laid out at x 690, shows with the 30-point margin on
    // its left.
    scrollview_->setContentOffset({(screen.width() - 45) * static_cast<double>(currentIndex_), 0}, false);
}

void ZTDetailViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    PartnerBar::showLightStatusBar();
}

void ZTDetailViewController::updateSubViews()
{
    for (const auto& subview : scrollview_->subviews())
        subview->removeFromSuperview();
    pictures_.clear();

    const float P = pictureWidth();
    const float Q = pictureHeight();
    const auto n = static_cast<float>(showImages_.size());
    // The sum leaves kSideMargin after the last picture too. With P = 315 and three pictures the
    // width is 945 + 30 + 60 = 1035, and the last picture ends at 1005. The zero height leaves
    // nothing to scroll vertically.
    scrollview_->setContentSize({P * n + kSideMargin + kSpacing * (n + 1), 0});
    const float y = static_cast<float>(ui::Screen::main().bounds().height()) - kBottomSpace - Q;
    std::weak_ptr<ZTDetailViewController> weak = sharedAs<ZTDetailViewController>();
    for (std::size_t i = 0; i < showImages_.size(); ++i) {
        auto picture = ui::ImageView::make({kSideMargin + (P + kSpacing) * static_cast<float>(i), y, P, Q});
        picture->setBackgroundColor(ui::Color::clear());
        picture->setIdentifier("detailPicture" + std::to_string(i));
        // The download may finish after the viewer has closed or the strip was laid out afresh, so
        // the callback holds both weakly and does nothing once either is gone.
        std::weak_ptr<ui::ImageView> weakPicture = picture;
        kit::setImageWithURL(*picture, ZTConfig::contentAddress(showImages_[i]), {}, kit::ImageOptions::None,
                             [weak, weakPicture](const ui::Image& image, const auto&, kit::ImageCacheType,
                                                 const std::string&) {
                                 auto self = weak.lock();
                                 auto shown = weakPicture.lock();
                                 if (self && shown && image)
                                     shown->setImage(self->rotateImage(image));
                             });
        scrollview_->addSubview(picture);
        pictures_.push_back(std::move(picture));
    }
}

ui::Image ZTDetailViewController::rotateImage(const ui::Image& image) const
{
    return isNeedRotate_ ? image.withOrientation(ui::ImageOrientation::Left, 2) : image;
}

void ZTDetailViewController::backAction() { dismissViewController(true); }

// Adding half a picture before dividing by the step makes the page change once a picture is half
// scrolled past. With P = 315 and a step of 330, offset 157 gives 314.5 / 330, page 0, and offset
// 173 gives 330.5 / 330, page 1. A negative quotient is floored to -1 and then clamped to 0; an
// empty list also gives 0.
int ZTDetailViewController::pageForOffset(double x) const
{
    const float P = pictureWidth();
    const auto page = static_cast<int>(std::floor((static_cast<float>(x) + P / 2) / (P + kSpacing)));
    // A strip pulled past either end rests on its first or last picture.
    return std::clamp(page, 0, std::max(0, static_cast<int>(showImages_.size()) - 1));
}

// Animates the strip to the nearest whole picture. Running it again on a strip already at rest
// there yields the same page, so the drag and glide callbacks can both call it for one gesture.
void ZTDetailViewController::snap(ui::ScrollView& scrollView)
{
    const int page = pageForOffset(scrollView.contentOffset().x);
    currentPage_ = page;
    pagecontrol_->setCurrentPage(page);
    currentIndex_ = page;
    scrollView.setContentOffset({static_cast<double>((pictureWidth() + kSpacing) * static_cast<float>(page)), 0}, true);
}

// Snaps as soon as the finger lifts, whether or not a glide is to follow; the end of a glide snaps
// once more.
void ZTDetailViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) { snap(scrollView); }

void ZTDetailViewController::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) { snap(scrollView); }
