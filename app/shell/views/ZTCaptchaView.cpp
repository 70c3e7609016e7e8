/*
 * Builds a sticker and resizes it by dragging its lower-right button. A pan first records where in
 * the button it began; each later change turns the finger's position into a new button origin,
 * derives the sticker's size from it, limits that to the superview, and lays out the parts again.
 * The top-left corner stays fixed throughout.
 */
#include "app/shell/views/ZTCaptchaView.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"

#include <algorithm>

ZTCaptchaView::ZTCaptchaView() : ui::View(ui::Rect{0, 0, kSide, kSide}) {}

std::shared_ptr<ZTCaptchaView> ZTCaptchaView::captchaView()
{
    auto view = std::make_shared<ZTCaptchaView>();
    // build runs after make_shared because the pan's target comes from sharedAs, which needs an
    // owner.
    view->build();
    return view;
}

void ZTCaptchaView::build()
{
    const double w = bounds().width(), h = bounds().height();

    deleteButton_ = ui::Button::make({0, 0, kButtonSide, kButtonSide});
    deleteButton_->setImage(ZTCommonMethod::imageNamed(kDeleteImage), ui::ControlState::Normal);
    deleteButton_->setIdentifier("captchaDelete");
    deleteButton_->addTarget(this, &ZTCaptchaView::deleteMethod, ui::ControlEvent::TouchUpInside);

    // A 60-point sticker gets a 40 x 40 picture at (10, 10).
    mosaicView_ = ui::ImageView::make({kInset, kInset, w - 2 * kInset, w - 2 * kInset});
    mosaicView_->setImage(ZTCommonMethod::imageNamed(kMosaicImage));

    dragButton_ = ui::Button::make({w - kButtonSide, h - kButtonSide, kButtonSide, kButtonSide});
    const auto drag = ZTCommonMethod::imageNamed(kDragImage);
    dragButton_->setImage(drag, ui::ControlState::Normal);
    dragButton_->setImage(drag, ui::ControlState::Highlighted);
    dragButton_->setIdentifier("captchaDrag");
    auto pan = std::make_shared<ui::PanGestureRecognizer>();
    pan->addTarget(sharedAs<ZTCaptchaView>(), &ZTCaptchaView::handlePan);
    dragButton_->addGestureRecognizer(pan);

    addSubview(mosaicView_);
    // Both buttons go in after the picture, so they stay on top where their corners overlap it by
    // 10 points.
    addSubview(deleteButton_);
    addSubview(dragButton_);
}

void ZTCaptchaView::cleanButton()
{
    deleteButton_->setHidden(true);
    dragButton_->setHidden(true);
}

void ZTCaptchaView::showButton()
{
    deleteButton_->setHidden(false);
    dragButton_->setHidden(false);
}

bool ZTCaptchaView::isSelected() const { return !deleteButton_->isHidden() && !dragButton_->isHidden(); }

void ZTCaptchaView::deleteMethod()
{
    // The button's own action is running: keep the sticker alive until it returns.
    auto keep = sharedAs<ZTCaptchaView>();
    deleteButton_->removeFromSuperview();
    dragButton_->removeFromSuperview();
    mosaicView_->removeFromSuperview();
    removeFromSuperview();
}

void ZTCaptchaView::handlePan(ui::PanGestureRecognizer& pan)
{
    switch (pan.state()) {
    case ui::GestureState::Began:
        // Kept in the button's own coordinates, so the same spot of the button stays under the
        // finger during the drag.
        touchPoint_ = pan.locationInView(dragButton_.get());
        return;
    case ui::GestureState::Ended:
        touchPoint_ = {};
        return;
    case ui::GestureState::Changed:
        break;
    default:
        return;
    }

    const ui::Point q = pan.locationInView(this);
    // With a grip at (5, 5) and the finger at (85, 65), the button's origin becomes (80, 60) and
    // the sticker 100 x 80. The floor of 0 keeps each side at 20 or more before the superview's
    // limit applies.
    double e = std::max(0.0, q.x - touchPoint_.x);
    double f = std::max(0.0, q.y - touchPoint_.y);
    double w = e + kButtonSide, h = f + kButtonSide;

    const ui::Rect frame = this->frame();
    // A sticker that starts beyond the superview's left or top edge is not resized.
    if (frame.x() < 0 || frame.y() < 0)
        return;
    if (auto super = superview()) {
        const ui::Size limit = super->bounds().size;
        // In a superview 300 wide, a sticker at x = 220 asking for 100 gets 80, and the button's x
        // is then pulled back to 60.
        if (frame.x() + w > limit.width)
            w = limit.width - frame.x();
        if (frame.y() + h > limit.height)
            h = limit.height - frame.y();
    }
    if (w < e + kButtonSide)
        e = w - kButtonSide;
    if (h < f + kButtonSide)
        f = h - kButtonSide;

    dragButton_->setFrame({e, f, kButtonSide, kButtonSide});
    setFrame({frame.x(), frame.y(), w, h});
    deleteButton_->setFrame({0, 0, kButtonSide, kButtonSide});

    // Negative only when the superview leaves less than a button's side; the picture then gets an
    // empty frame. Past this point both sides are at least 20, so the picture's side cannot be
    // negative.
    if (e < 0 || f < 0) {
        mosaicView_->setFrame({});
        return;
    }
    // The picture stays square and centred along the longer side: 100 x 80 gives a side of 60 at
    // (20, 10).
    const double side = std::min(w, h) - 2 * kInset;
    if (w > h)
        mosaicView_->setFrame({kInset + (w - h) / 2, kInset, side, side});
    else
        mosaicView_->setFrame({kInset, kInset + (h - w) / 2, side, side});
}
