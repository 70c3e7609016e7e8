/*
 * Shows the signed-in member's avatar above a thin bottom line. Construction builds both views and
 * loads the picture once; layoutSubviews places them again on each layout pass, and refreshContent
 * must be called to pick up a changed record.
 */
#include "app/messages/ZTHeaderView.h"

#include "app/account/BindedUser.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"

ZTHeaderView::ZTHeaderView() : ZTHeaderView(ui::Rect{}) {}

ZTHeaderView::ZTHeaderView(const ui::Rect& frame) : ui::View(frame) { creatUI(); }

std::shared_ptr<ZTHeaderView> ZTHeaderView::make(const ui::Rect& frame) { return std::make_shared<ZTHeaderView>(frame); }

void ZTHeaderView::creatUI()
{
    headerImage_ = ui::ImageView::make(kAvatarFrame);
    // 28.5 is half of the 57 side, which makes the square a circle; clipping cuts the picture to
    // it.
    headerImage_->layer().cornerRadius = kAvatarRadius;
    headerImage_->setClipsToBounds(true);
    addSubview(headerImage_);
    lineView_ = ui::View::make();
    lineView_->setBackgroundColor(kLineColor);
    addSubview(lineView_);
    refreshContent();
}

void ZTHeaderView::refreshContent()
{
    std::optional<std::string> url;
    if (auto member = gBindedUser.entity(); member && member->avatar)
        url = member->avatar->getImageURLFitSize({kAvatarFitSide, kAvatarFitSide});
    UIImageViewQen::setImageWithURL(*headerImage_, url, kPlaceholder);
}

void ZTHeaderView::layoutSubviews()
{
    ui::View::layoutSubviews();
    headerImage_->setFrame(kAvatarFrame);
    const double screenWidth = ui::Screen::main().bounds().width();
    const ui::Rect box = bounds();
    // A strip 300 wide on a screen 375 wide puts the line at x -75, so it ends at 300.
    lineView_->setFrame({box.width() - screenWidth, box.height() - kLineHeight, screenWidth, kLineHeight});
}
