/*
 * Slides a content view up from the bottom edge over a mask and back down again. setContentView
 * fixes the resting place, so it has to come before show, which starts the sheet below the screen
 * and animates it there. Once it has arrived, the mask's taps are routed to tapMethod, which may
 * call hidden; that reverses the slide and removes the mask.
 */
#include "app/store/goods/ZTGoodsStyleShowView.h"

#include "app/shell/kit/RWMasksView.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"

ZTGoodsStyleShowView::ZTGoodsStyleShowView() : ZTGoodsStyleShowView(false) {}

ZTGoodsStyleShowView::ZTGoodsStyleShowView(bool fadesMask)
    : ui::View(ui::Screen::main().bounds()), fadesMask_(fadesMask)
{
    baseView_ = ui::View::make();
    baseView_->setBackgroundColor(ui::Color::white());
    baseView_->setIdentifier("styleSheet");
}

std::shared_ptr<ZTGoodsStyleShowView> ZTGoodsStyleShowView::make() { return std::make_shared<ZTGoodsStyleShowView>(); }

void ZTGoodsStyleShowView::setContentView(const std::shared_ptr<ui::View>& contentView)
{
    contentView_ = contentView;
    const double height = contentView ? contentView->frame().height() : 0;
    // On a screen 568 high, content 300 high rests at y = 268. Without content the height is 0 and
    // the sheet rests at the bottom edge.
    restingFrame_ = {0, ui::Screen::main().bounds().height() - height, ui::Screen::main().applicationFrame().width(),
                     height};
    baseView_->setFrame(restingFrame_);
    if (contentView && contentView->superview() != baseView_)
        baseView_->addSubview(contentView);
}

void ZTGoodsStyleShowView::show()
{
    // Starts one sheet height lower, for example at 268 + 300 = 568, just out of sight.
    baseView_->setFrame(restingFrame_.offsetBy(0, restingFrame_.height()));
    masksview_ = RWMasksView::masksview();
    masksview_->masksviewWithContentView(baseView_);
    const ui::Color dimmed = ui::Color::white(0, kMaskAlpha);
    masksview_->setMasksBackgroundColor(fadesMask_ ? ui::Color::clear() : dimmed);

    std::weak_ptr<ZTGoodsStyleShowView> weak = sharedAs<ZTGoodsStyleShowView>();
    std::weak_ptr<RWMasksView> mask = masksview_;
    const ui::Rect resting = restingFrame_;
    ui::View::animate(
        kSlideSeconds,
        [this, resting, dimmed] {
            baseView_->setFrame(resting);
            if (fadesMask_)
                masksview_->setMasksBackgroundColor(dimmed);
        },
        [weak, mask](bool) {
            // The sheet or the mask may be gone when the animation ends, so both are held weakly
            // and checked.
            auto self = weak.lock();
            auto handle = mask.lock();
            if (!self || !handle)
                return;
            handle->setObject(self);
            handle->setTapGestureMethod(&ZTGoodsStyleShowView::tapMethod);
        });
}

void ZTGoodsStyleShowView::hidden()
{
    // Read before the animation, so the slide starts from where the sheet stands now.
    const ui::Rect frame = baseView_->frame();
    // The mask of this showing, kept until it is off the window even when
    // the sheet goes first; a later showing has a mask of its own.
    auto mask = masksview_;
    ui::View::animate(
        kSlideSeconds,
        [this, frame, mask] {
            baseView_->setFrame(frame.offsetBy(0, frame.height()));
            if (fadesMask_ && mask)
                mask->setMasksBackgroundColor(ui::Color::clear());
        },
        [mask](bool) {
            if (mask)
                mask->removemasksview();
        });
}

void ZTGoodsStyleShowView::tapMethod(ui::TapGestureRecognizer& recognizer)
{
    // The point is measured in the sheet's own coordinates, with 0 at its top edge: a tap at y =
    // -5 closes it, one at y = 10 does nothing.
    if (recognizer.locationInView(baseView_.get()).y <= 0)
        hidden();
}
