/*
 * Shows a remark text over a horizontal strip of pictures. fill sets the text and rebuilds the
 * strip, recording the picture size and the spacing that layoutSubviews needs to place it. Scroll
 * callbacks come back to this row as the strip's delegate and snap it to a picture, and taps go
 * through tapPicture to the page's delegate. The index given to each picture in buildStrip is what
 * tapPicture uses to tell the video's poster from a screenshot.
 */
#include "app/partner/ZTInfoRemarkCell.h"

#include "app/service/ZTConfig.h"
#include "app/service/entity/ZTGameInfo.h"

#include "platform/kit/WebImage.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

ZTInfoRemarkCell::ZTInfoRemarkCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ZTInfoCell(style, std::move(reuseIdentifier))
{
    titleLabel_ = makeLabel(captionFont(), "titleLabel");
    titleLabel_->setText(std::string(kCaption));
    contentLabel_ = makeLabel(textFont(), "contentLabel");
    imageScroll_ = ui::ScrollView::make();
    imageScroll_->setIdentifier("imageScroll");
    imageScroll_->setDecelerationRate(kDecelerationRate);
    imageScroll_->setShowsHorizontalScrollIndicator(false);
    imageScroll_->setShowsVerticalScrollIndicator(false);
    imageScroll_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(contentLabel_);
    contentView()->addSubview(imageScroll_);
    addLineView();
}

ui::Size ZTInfoRemarkCell::pictureSize(const ZTGameInfo& gameinfo)
{
    // Taken from the screen, not from the row's bounds, so the size is known before any layout. At
    // a width of 320 an upright picture is 180 x 320 and a landscape one 300 x 168.75.
    const double W = screenWidth();
    if (gameinfo.detail_img_direction != 0)
        return {W * 9 / 16, W};
    const double T = W - 2 * kPictureSpacing;
    return {T, T * 9 / 16};
}

bool ZTInfoRemarkCell::hasVideo(const ZTGameInfo& gameinfo)
{
    return gameinfo.video_url && !gameinfo.video_url->empty();
}

bool ZTInfoRemarkCell::hasPictures(const ZTGameInfo& gameinfo)
{
    // Must agree with buildStrip, which adds an entry for a video even if the record has no
    // screenshots.
    return hasVideo(gameinfo) || !gameinfo.detailImagePaths().empty();
}

void ZTInfoRemarkCell::fill(const ZTGameInfo* gameinfo)
{
    // Before the page's answer the row keeps what it was laid out with.
    if (!gameinfo)
        return;
    titleLabel_->setTextColor(colour(gameinfo->title_color));
    contentLabel_->setText(orNotUpdated(gameinfo->ps));
    contentLabel_->setTextColor(colour(gameinfo->content_color));
    lineView()->setBackgroundColor(colour(gameinfo->line_color));
    if (hasPictures(*gameinfo)) {
        topLayoutConstraint_ = kStripSpacing;
        buildStrip(*gameinfo);
    } else {
        // Clears what an earlier record left behind. The zero picture size and spacing also reduce
        // the strip to no height in layoutSubviews.
        topLayoutConstraint_ = 0;
        for (const auto& picture : pictures_)
            picture->removeFromSuperview();
        pictures_.clear();
        showImages_.clear();
        countPage_ = 0;
        pictureSize_ = {};
        imageScroll_->setContentSize({});
    }
}

void ZTInfoRemarkCell::buildStrip(const ZTGameInfo& gameinfo)
{
    // fill can run many times on one row, so the old views leave the strip before new ones are
    // added.
    for (const auto& picture : pictures_)
        picture->removeFromSuperview();
    pictures_.clear();
    const bool video = hasVideo(gameinfo);
    showImages_.clear();
    // A video without a poster path still adds an entry, an empty one, because tapPicture expects
    // the video at index 0.
    if (video)
        showImages_.push_back(gameinfo.video_img.value_or(""));
    for (auto& path : gameinfo.detailImagePaths())
        showImages_.push_back(std::move(path));
    countPage_ = static_cast<int>(showImages_.size());
    pictureSize_ = pictureSize(gameinfo);
    const double w = pictureSize_.width;

    // The row holds its pictures, so a strong pointer inside their tap actions would form a cycle
    // and keep the row alive.
    std::weak_ptr<ZTInfoRemarkCell> weak = sharedAs<ZTInfoRemarkCell>();
    for (std::size_t i = 0; i < showImages_.size(); ++i) {
        // Each picture follows a gap of 10: with w = 180 they start at x = 10, 200 and 390.
        auto picture = ui::ImageView::make(
            {kPictureSpacing + (w + kPictureSpacing) * static_cast<double>(i), 0, w, pictureSize_.height});
        // The tag carries the strip index to the tap action, which passes it to tapPicture.
        picture->setTag(static_cast<int>(i));
        picture->setIdentifier("stripPicture" + std::to_string(i));
        picture->setUserInteractionEnabled(true);
        picture->setBackgroundColor(ui::Color::clear());
        kit::setImageWithURL(*picture, ZTConfig::contentAddress(showImages_[i]));
        auto tap = std::make_shared<ui::TapGestureRecognizer>();
        tap->addAction([weak](ui::GestureRecognizer& recognizer) {
            auto self = weak.lock();
            auto tapped = recognizer.view();
            if (self && tapped)
                self->tapPicture(tapped->tag());
        });
        picture->addGestureRecognizer(tap);
        if (i == 0 && video) {
            auto sign = ui::ImageView::make(ui::Image::named(kVideoSignImage));
            sign->setIdentifier("videoSign");
            // The sign is a subview of the picture, so its centre is given in the picture's own
            // coordinates.
            sign->setCenter({w / 2, pictureSize_.height / 2});
            picture->addSubview(sign);
        }
        imageScroll_->addSubview(picture);
        pictures_.push_back(std::move(picture));
    }
    const auto n = static_cast<double>(countPage_);
    // One gap more than pictures: three of 180 make 3 x 180 + 4 x 10 = 580. The height of 0 leaves
    // nothing to scroll vertically.
    imageScroll_->setContentSize({n * w + (n + 1) * kPictureSpacing, 0});
    // A rebuilt strip starts at its first picture, wherever the previous one had been scrolled to.
    imageScroll_->setContentOffset({0, 0});
    imageScroll_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(sharedAs<ZTInfoRemarkCell>()));
}

void ZTInfoRemarkCell::layoutSubviews()
{
    ZTInfoCell::layoutSubviews();
    const double W = bounds().width();
    const double T = W - 2 * kMargin;
    const double captionHeight = titleLabel_->font().lineHeight();
    titleLabel_->setFrame({kMargin, kTopSpace, T, captionHeight});
    const double textTop = kTopSpace + captionHeight + kGap;
    const auto record = gameinfo();
    const double height = record ? textHeight(record->ps, T) : 0;
    if (record && height == 0)
        contentLabel_->setFrame(besideCaption(*titleLabel_));
    else
        contentLabel_->setFrame({kMargin, textTop, T, height});
    // The strip takes the full row width because its pictures bring their own side gaps. With a
    // caption line of 24 and a text of 34, it starts at 42 + 34 + 8 = 84.
    imageScroll_->setFrame({0, textTop + height + topLayoutConstraint_, W, pictureSize_.height});
    layoutLineView();
}

double ZTInfoRemarkCell::snappedOffset(double x) const
{
    const double W = screenWidth();
    const double contentWidth = imageScroll_->contentSize().width;
    const double w = pictureSize_.width;
    // The furthest offset; 0 when the pictures are narrower than the screen, which also keeps the
    // clamp's bounds in order.
    const double end = std::max(0.0, contentWidth - W);
    // Within one gap of the end the strip rests at the end. With three pictures of 180 on a screen
    // of 320, the end is 260 and an x above 250 goes there.
    if (x > contentWidth - W - kPictureSpacing)
        return end;
    const double n = std::floor(x / (w + kPictureSpacing));
    // Moves on to the next picture once x reaches the middle of picture n. With w = 180 the first
    // middle is 10 + 90 = 100, so 99 rests at 0 and 100 at 190, which leaves the gap visible
    // before the second picture.
    const double page = x >= n * w + (n + 1) * kPictureSpacing + w / 2 ? n + 1 : n;
    // A strip pulled back past its start rests at its start.
    return std::clamp(page * (w + kPictureSpacing), 0.0, end);
}

void ZTInfoRemarkCell::snap(ui::ScrollView& scrollView)
{
    scrollView.setContentOffset({snappedOffset(scrollView.contentOffset().x), 0}, true);
}

// Snaps whether or not a glide follows; a glide is snapped again when it ends.
void ZTInfoRemarkCell::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) { snap(scrollView); }

void ZTInfoRemarkCell::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) { snap(scrollView); }

void ZTInfoRemarkCell::tapPicture(int index)
{
    // Both are held weakly, so they are locked here and stay alive during the call; if either is
    // gone the tap is ignored.
    auto d = delegate();
    auto gameinfo = this->gameinfo();
    if (!d || !gameinfo)
        return;
    if (index == 0 && hasVideo(*gameinfo))
        d->tapForPlayVideo(*gameinfo->video_url);
    else
        d->tapForShowDetail(index, gameinfo->detailImagePaths());
}
