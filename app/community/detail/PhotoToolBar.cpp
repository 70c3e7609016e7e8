/*
 * Shows and hides a photo panel by sliding the whole bar, panel included, up and down. A touch on
 * the button reaches moreAction, which picks the direction from `moreShown_`; both directions
 * shift the frame through moveBy. The panel is made at the first opening and then kept, so images
 * still asks the same panel after it was put away.
 */
#include "app/community/detail/PhotoToolBar.h"

#include "app/community/detail/ChatMoreView.h"
#include "app/shell/categories/UIColor+Additions.h"

#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

PhotoToolBar::PhotoToolBar(const ui::Rect& frame) : ui::View(frame)
{
    toolbarView_ = ui::View::make({0, 0, frame.width(), frame.height()});
    toolbarView_->setBackgroundColor(ui::Color::clear());
    moreButton_ = ui::Button::make({6, 6, 36, 36});
    moreButton_->setImage(ui::Image::named(kMoreImage), ui::ControlState::Normal);
    moreButton_->setImage(ui::Image::named(kMoreSelectedImage), ui::ControlState::Highlighted);
    moreButton_->setIdentifier("photoBarMore");
    moreButton_->addTarget(this, &PhotoToolBar::moreAction, ui::ControlEvent::TouchUpInside);
    toolbarView_->addSubview(moreButton_);
    addSubview(toolbarView_);

    // The row has already taken the height passed in, so only the bar grows: a frame 48 high
    // becomes 195 high, while the row stays 48.
    setFrame({frame.x(), frame.y(), frame.width(), frame.height() + kPanelHeight});
    setBackgroundColor(UIColorAdditions::colorWithHexString(kBackgroundColor));
    // Listened to, as the bar always did, though the bar does not follow the keyboard.
    keyboardObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ui::Keyboard::kWillChangeFrameNotification), [](const fnd::Notification&) {});
}

std::shared_ptr<PhotoToolBar> PhotoToolBar::initWithFrame(const ui::Rect& frame)
{
    return std::make_shared<PhotoToolBar>(frame);
}

void PhotoToolBar::setParentVC(const std::shared_ptr<ui::ViewController>& parent)
{
    parentVC_ = parent;
    if (moreView_)
        moreView_->setParentVC(parent);
}

std::vector<ui::Image> PhotoToolBar::images() const
{
    return moreView_ ? moreView_->imageArray() : std::vector<ui::Image>{};
}

void PhotoToolBar::moreAction()
{
    if (moreShown_)
        hiddenMoreView();
    else
        showMoreView();
}

void PhotoToolBar::showMoreView()
{
    if (!moreView_) {
        const double W = ui::Screen::main().bounds().width();
        // The panel's place is in the bar's own coordinates, directly below the row, so moving the
        // bar carries it along.
        moreView_ = ChatMoreView::initWithFrame({0, toolbarView_->frame().height(), W, kPanelHeight}, parentVC());
        moreView_->setBackgroundColor(UIColorAdditions::colorWithHexString(kBackgroundColor));
    }
    moreShown_ = true;
    // When the bar is reopened during its way down, the panel is still attached and is simply
    // added again.
    addSubview(moreView_);
    moveBy(-kPanelHeight);
    if (auto parent = parentVC())
        parent->view()->endEditing(true);
}

void PhotoToolBar::hiddenMoreView()
{
    // Only an open panel is put away: the bar never sinks below its place.
    if (!moreShown_)
        return;
    // Cleared before the animation, so that the completion can tell a plain close from one
    // followed by a reopening, which sets it again.
    moreShown_ = false;
    // The completion holds the bar weakly and does nothing if the bar is gone by then.
    std::weak_ptr<PhotoToolBar> weak = sharedAs<PhotoToolBar>();
    moveBy(kPanelHeight, [weak](bool) {
        auto self = weak.lock();
        // Opened again meanwhile: the panel stays.
        if (self && !self->moreShown_ && self->moreView_)
            self->moreView_->removeFromSuperview();
    });
}

void PhotoToolBar::moveBy(double dy, ui::View::Completion completion)
{
    // The move is relative to the current frame, so one opening and one closing cancel out: y 500
    // goes to 353 and back to 500.
    ui::Rect target = frame();
    target.origin.y += dy;
    ui::View::animate(kAnimationDuration, [this, target] { setFrame(target); }, std::move(completion));
}
