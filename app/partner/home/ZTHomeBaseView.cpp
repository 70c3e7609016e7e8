/*
 * Builds the page's views once in initUI and stacks them from top to bottom in layoutSubviews:
 * header, three blocks, then the game grid, each placed from the bottom edge of the one before.
 * Block heights come from the blocks themselves, while the grid's height is handed in through
 * setGridHeight. The scroll view's content height is the grid's bottom edge, so a change in a
 * block's text or in the number of grid rows must be followed by a layout of this view.
 */
#include "app/partner/home/ZTHomeBaseView.h"

#include "app/partner/home/HomeScreenClass.h"
#include "app/partner/home/ZTHomeItem.h"
#include "app/partner/home/ZTPopView.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace {

std::shared_ptr<ui::View> ring(const ui::Color& color, ui::View& parent)
{
    auto view = ui::View::make();
    view->setBackgroundColor(color);
    parent.addSubview(view);
    return view;
}

// The view `inset` points inside `outer` on every side, its corner radius
// `shrink` less than the outer one's.
void placeInside(ui::View& view, const ui::View& outer, double inset, double shrink)
{
    // The outer view's frame is read, not its bounds, so both views must share one parent, and the
    // outer one must already have its frame and corner radius.
    const ui::Rect f = outer.frame();
    view.setFrame({f.minX() + inset, f.minY() + inset, f.width() - 2 * inset, f.height() - 2 * inset});
    view.layer().cornerRadius = outer.layer().cornerRadius - shrink;
}

} // namespace

ZTHomeBaseView::ZTHomeBaseView(const ui::Rect& frame) : ui::View(frame) { initUI(); }

double ZTHomeBaseView::headerHeight()
{
    if (HomeScreenClass::longerSide() == 480)
        return 160;
    if (HomeScreenClass::longerSide() == 568)
        return 200;
    return HomeScreenClass::isWide() ? 300 : 250;
}

double ZTHomeBaseView::ringWidth() { return HomeScreenClass::byLength(80, 100, 120); }

void ZTHomeBaseView::initUI()
{
    const ui::Rect screen = ui::Screen::main().bounds();
    scrollView_ = ui::ScrollView::make();
    scrollView_->setIdentifier("homeScroll");
    scrollView_->setContentSize({screen.width(), screen.height()});
    scrollView_->setBackgroundColor(backColor());
    addSubview(scrollView_);

    topView_ = ui::View::make();
    scrollView_->addSubview(topView_);
    // The rings and the avatar are all children of the cover rather than of one another; the order
    // in which they are added puts each smaller one on top of the larger.
    cover_ = ring(backColor(), *topView_);
    outerRing_ = ring(ui::Color::white(1, 0.3), *cover_);
    middleRing_ = ring(ui::Color::rgb(156, 156, 156), *cover_);
    innerRing_ = ring(ui::Color::rgb(80, 210, 225), *cover_);
    avatarImageView_ = ui::ImageView::make();
    avatarImageView_->setIdentifier("homeAvatar");
    avatarImageView_->setUserInteractionEnabled(true);
    avatarImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    avatarImageView_->setClipsToBounds(true);
    cover_->addSubview(avatarImageView_);
    usernameLabel_ = ui::Label::make();
    usernameLabel_->setIdentifier("homeNick");
    usernameLabel_->setTextColor(ui::Color::white());
    usernameLabel_->setFont(ui::Font::systemFont(kNickFontSize));
    usernameLabel_->setTextAlignment(ui::TextAlignment::Center);
    usernameLabel_->setUserInteractionEnabled(true);
    cover_->addSubview(usernameLabel_);
    // A control of the scene that no code gives a look or an action.
    modifyButton_ = ui::Button::make(ui::ButtonType::Custom);
    modifyButton_->setHidden(true);
    cover_->addSubview(modifyButton_);

    bbsItem_ = addItem(kBbsTitleImage);
    bbsItem_->setIdentifier("bbsItem");
    conceptItem_ = addItem(kConceptTitleImage);
    conceptItem_->setIdentifier("conceptItem");
    newsfeedItem_ = addItem(kFeedTitleImage);
    newsfeedItem_->setIdentifier("newsfeedItem");

    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->minimumInteritemSpacing = 0;
    layout->minimumLineSpacing = 0;
    collectionView_ = ui::CollectionView::make({}, layout);
    collectionView_->setIdentifier("homeGames");
    collectionView_->setBackgroundColor(backColor());
    // The page scrolls as one: the grid is as tall as its rows.
    collectionView_->setScrollEnabled(false);
    scrollView_->addSubview(collectionView_);
}

std::shared_ptr<ZTHomeItem> ZTHomeBaseView::addItem(std::string_view titleImage)
{
    auto item = std::make_shared<ZTHomeItem>();
    scrollView_->addSubview(item);
    // Without this call the block's own layout pass returns early and its title, picture and text
    // never get frames.
    item->layoutContent();
    item->setTitleImage(ui::Image::named(titleImage));
    return item;
}

void ZTHomeBaseView::modifyNickname()
{
    auto pop = ZTPopView::sharedPopView();
    pop->setMessage(usernameLabel_->text());
    pop->showPopView();
}

void ZTHomeBaseView::setGridHeight(double height)
{
    // The stored height starts at 0, so a first call with 0 also returns here without laying
    // anything out.
    if (height == gridHeight_)
        return;
    gridHeight_ = height;
    relayout();
}

void ZTHomeBaseView::relayout()
{
    // Marking alone would wait for a later pass; forcing it here means the frames and content
    // height are current when the call returns. A block that gets new text marks only itself, yet
    // its height is assigned by this view, hence the need for this call.
    setNeedsLayout();
    layoutIfNeeded();
}

void ZTHomeBaseView::layoutSubviews()
{
    ui::View::layoutSubviews();
    // Widths follow the main screen, while the scroll view's visible height follows this view's
    // own bounds.
    const double W = ui::Screen::main().bounds().width();
    scrollView_->setFrame({0, 0, W, bounds().height()});

    const double T = headerHeight();
    topView_->setFrame({0, 0, W, T});
    cover_->setFrame({0, kCoverInset, W, T - 2 * kCoverInset});
    const double R = ringWidth();
    const ui::Rect cover = cover_->bounds();
    // With a header of 250 the cover is 230 high and its middle is at 115; a ring of 120 then
    // starts at 115 - 20 - 60 = 35 and ends at 155, which puts the nickname at 172.
    outerRing_->setFrame({cover.midX() - R / 2, cover.midY() - kRingRise - R / 2, R, R});
    outerRing_->layer().cornerRadius = R / 2;
    // These three calls must run from the outside in, as each reads the frame set just before.
    // Inset and radius shrink by the same amount, so every view stays a circle: widths 120, 116,
    // 110, 106 go with radii 60, 58, 55, 53.
    placeInside(*middleRing_, *outerRing_, 2, 2);
    placeInside(*innerRing_, *middleRing_, 3, 3);
    placeInside(*avatarImageView_, *innerRing_, 2, 2);
    const ui::Size nick = usernameLabel_->sizeThatFits({0, 0});
    // A long nickname is held to the screen width less 88 points, 287 on a 375-wide screen, and
    // stays centred.
    const double nickWidth = std::min(nick.width, W - 88);
    usernameLabel_->setFrame({cover.midX() - nickWidth / 2, outerRing_->frame().maxY() + kNickGap, nickWidth,
                              usernameLabel_->font().lineHeight()});

    double y = T;
    for (const auto& item : {bbsItem_, conceptItem_, newsfeedItem_}) {
        // The first frame only gives the block its width, from which fittingHeight works; the
        // second adds the resulting height. Asking for the height before the width is set would
        // measure the text against a stale width.
        item->setFrame({0, y + kBlockGap, W, 0});
        item->setFrame({0, y + kBlockGap, W, item->fittingHeight()});
        y = item->frame().maxY();
    }
    // The content size is taken last because it depends on every block above and on the grid.
    collectionView_->setFrame({0, y + kBlockGap, W, gridHeight_});
    scrollView_->setContentSize({W, collectionView_->frame().maxY()});
}
