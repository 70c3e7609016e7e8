/*
 * Lays out the top of a goods page: a square picture carousel with its page dots, then title,
 * price and the parts that depend on where the goods is sold. Setting the goods runs the whole
 * layout from top to bottom, with views placed from the frames of those before them, and ends in
 * `viewHeight_`. The carousel asks back for its pictures and reports scrolling and taps; a tap
 * opens the photo browser, which takes its photos from this view as well. stopMethod lets go of
 * the carousel, and the next layout makes a new one.
 */
#include "app/store/goods/ZTGoodsHeaderView.h"

#include "app/service/entity/Money.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/categories/UIFont+height.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/RWPageControl.h"
#include "app/store/StoreScreens.h"
#include "app/store/goods/ZTGoodsWebShowVC.h"
#include "app/store/ZTGoodsDockView.h"
#include "app/store/ZTGoodsItemFrame.h"
#include "app/store/goods/StyleView.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <initializer_list>
#include <limits>

namespace {

// The largest float, not the largest double, so the limit still fits if it is narrowed to float.
constexpr double kUnbounded = std::numeric_limits<float>::max();

double headerLineHeight(double fontSize) { return ui::Font::systemFont(fontSize).lineHeight(); }

// Callers wanting wrapped text limit the width and leave the height open; for a single line they
// do the opposite.
ui::Size measure(const std::string& text, double fontSize, double maxWidth, double maxHeight = kUnbounded)
{
    return NSStringQen::stringSizeWithFont(text, ui::Font::systemFont(fontSize), maxWidth, maxHeight,
                                           ui::LineBreakMode::WordWrap);
}

// White text on a rounded patch of colour.
std::shared_ptr<ui::Label> makeSign(std::string_view color)
{
    auto label = ZTAddition::labelWithFont(10, "ffffff");
    label->setBackgroundColor(RWColor::colorWithHex(color, 1));
    label->layer().cornerRadius = 3;
    // Without clipping the background would not follow the rounded corners.
    label->setClipsToBounds(true);
    return label;
}

// Frame and visibility go together, because takeAway may have hidden the view in an earlier
// layout.
void place(ui::View& view, const ui::Rect& frame)
{
    view.setFrame(frame);
    view.setHidden(false);
}

// The frame is cleared as well, so no position from an earlier layout remains to be read.
void takeAway(ui::View& view)
{
    view.setFrame({});
    view.setHidden(true);
}

} // namespace

// Building is a second step because makeCarousel needs a shared pointer to the header, which does
// not exist while the constructor runs. A header created without this call has no subviews to lay
// out.
std::shared_ptr<ZTGoodsHeaderView> ZTGoodsHeaderView::make()
{
    auto header = std::make_shared<ZTGoodsHeaderView>();
    header->build();
    return header;
}

ZTGoodsHeaderView::ZTGoodsHeaderView() { setBackgroundColor(ui::Color::white()); }

void ZTGoodsHeaderView::build()
{
    const double W = ui::Screen::main().applicationFrame().width();
    baseView_ = ui::View::make();
    baseView_->setBackgroundColor(ui::Color::white());
    addSubview(baseView_);

    // The last 0.8 points of the square picture, so the line marks its lower edge.
    lineView_ = ui::View::make({0, W - 0.8, W, 0.8});
    lineView_->setBackgroundColor(RWColor::colorWithHex("f0f0f0", 1));
    addSubview(lineView_);

    // Lies over the bottom 30 points of the picture: y 330 to 360 on a 360 wide frame.
    pageControl_ = RWPageControl::make({0, W - 30, W, 30});
    pageControl_->setSelectImage(ZTCommonMethod::imageNamed("page_control_select"));
    pageControl_->setUnselectImage(ZTCommonMethod::imageNamed("page_control_unselect"));
    addSubview(pageControl_);

    titleLabel_ = ZTAddition::labelWithFont(13, "3c3c3c");
    titleLabel_->setNumberOfLines(0);
    addSubview(titleLabel_);
    priceLabel_ = ZTAddition::labelWithFont(14, "f7943d");
    addSubview(priceLabel_);
    nopostagesign_ = makeSign("f7943d");
    addSubview(nopostagesign_);
    availablesignLabel_ = makeSign("7bc6ad");
    addSubview(availablesignLabel_);
    marketPriceLabel_ = ZTAddition::labelWithFont(12, "a0a0a0");
    addSubview(marketPriceLabel_);
    deleteLine_ = ui::View::make();
    deleteLine_->setBackgroundColor(RWColor::colorWithHex("a0a0a0", 1));
    addSubview(deleteLine_);
    salesCountLabel_ = ZTAddition::labelWithFont(10, "a0a0a0");
    addSubview(salesCountLabel_);
    bottomDock_ = ZTGoodsDockView::make();
    addSubview(bottomDock_);
    tipLabel_ = ZTAddition::labelWithFont(12, "ff5800");
    tipLabel_->setNumberOfLines(0);
    addSubview(tipLabel_);

    gotoBuyButton_ = ui::Button::make(ui::ButtonType::Custom);
    gotoBuyButton_->setTitle(std::string(kGotoBuyTitle), ui::ControlState::Normal);
    gotoBuyButton_->titleLabel()->setFont(ui::Font::boldSystemFont(12));
    gotoBuyButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    gotoBuyButton_->setImage(ZTCommonMethod::imageNamed(kGotoBuyImage), ui::ControlState::Normal);
    gotoBuyButton_->setImage(ZTCommonMethod::imageNamed("zt_goods_gotobuy_s"), ui::ControlState::Highlighted);
    // The title over the picture.
    gotoBuyButton_->setTitleEdgeInsets({2, -66, 0, 0});
    gotoBuyButton_->addTarget(this, &ZTGoodsHeaderView::showGoodsDetail, ui::ControlEvent::TouchUpInside);
    gotoBuyButton_->setHidden(true);
    addSubview(gotoBuyButton_);

    // Hidden until a layout decides which of the two signs apply.
    for (const auto& sign : {nopostagesign_, availablesignLabel_})
        takeAway(*sign);
    makeCarousel();
}

// Runs at build time and again from setFramesAndContent when stopMethod has dropped the carousel.
// `baseView_` must exist by then, as it fixes the depth at which the carousel goes in.
void ZTGoodsHeaderView::makeCarousel()
{
    // The carousel let go of by stopMethod gives way to the new one.
    if (auto dropped = droppedView_.lock())
        dropped->removeFromSuperview();
    const double W = ui::Screen::main().applicationFrame().width();
    auto self = sharedAs<ZTGoodsHeaderView>();
    goodsView_ = RWCircleScrollView::initWithFrame({0, 0, W, W});
    goodsView_->setIdentifier("goodsView");
    goodsView_->setCircledelegate(std::static_pointer_cast<CircleDelegate>(self));
    goodsView_->setCircledatasource(std::static_pointer_cast<CircleDataSource>(self));
    goodsView_->setIsAutoScroll(true);
    // Just above the white base and so beneath the line, the page dots and the labels. Added on
    // top instead, a carousel made later would cover the dots.
    insertSubviewAbove(goodsView_, baseView_.get());
}

void ZTGoodsHeaderView::setGoodsEntity(const std::shared_ptr<ZTInnerGoodsEntity>& goods)
{
    // Held weakly: the caller has to keep the goods alive, and the carousel's questions are
    // answered with no pictures once it is gone.
    goodsEntity_ = goods;
    setFramesAndContent();
}

void ZTGoodsHeaderView::stopMethod()
{
    if (!goodsView_)
        return;
    // Scrolling is stopped before the reference goes. The view itself stays in place as a subview,
    // remembered weakly, until makeCarousel removes it; a second call finds no carousel and
    // returns.
    goodsView_->endAutoScroll();
    droppedView_ = goodsView_;
    goodsView_.reset();
}

// The spaces at both ends widen the coloured patch, whose width is that of the measured text.
std::string ZTGoodsHeaderView::savingText(std::int64_t fen) { return " 最高可抵用" + entity::fenText(fen) + "元 "; }

std::string ZTGoodsHeaderView::salesText(std::int32_t sales) { return fnd::format("月销量%d", sales); }

// Amounts are compared in whole fen: savings of 500 and 1250 give 1250. Missing styles are
// skipped, and with no styles the result is 0, which the layout takes as no sign to show.
std::int64_t ZTGoodsHeaderView::largestSaving(const ZTInnerGoodsEntity& goods)
{
    std::int64_t largest = 0;
    for (const auto& style : goods.styles)
        if (style)
            largest = std::max(largest, entity::toFen(style->max_discount));
    return largest;
}

void ZTGoodsHeaderView::setFramesAndContent()
{
    // Goods that are gone are laid out as a default entity, so the code below can read fields
    // without checking.
    static const ZTInnerGoodsEntity none;
    const auto goods = goodsEntity_.lock();
    const ZTInnerGoodsEntity& g = goods ? *goods : none;
    const double W = ui::Screen::main().applicationFrame().width();
    // The margin grows with the frame's height: 12 points at 640, 24 at 1280.
    const double m = 12 * ui::Screen::main().applicationFrame().height() / 640;

    if (!goodsView_)
        makeCarousel();
    goodsView_->setFrame({0, 0, W, W});
    const std::string name = g.name.value_or("");
    // Has to be set before the branch, as the outside-shop layout places the price under it. The
    // own-store layout replaces it with a narrower frame.
    titleLabel_->setFrame({m, W + m, W - 2 * m, measure(name, 14, W - 2 * m).height});
    if (g.platform == kOwnStorePlatform)
        layoutOwnStore(g);
    else
        layoutOutsideShop(g);

    // The browser's photos are made on the first layout and kept for later ones, so repeated calls
    // do not add them twice.
    if (!photosMade_) {
        photosMade_ = true;
        // An image that is missing or has no address still gets an entry. That keeps photo numbers
        // equal to carousel numbers, which selectViewMethod depends on.
        for (const auto& image : g.images)
            photoes_.push_back(kit::BrowserPhoto::withURL(image && image->url ? *image->url : std::string()));
    }
    goodsView_->reLoadData();
    // With one picture or none there is nothing to page through, so the dots are hidden.
    pageControl_->setHidden(photoes_.size() < 2);
    pageControl_->setPageNumber(static_cast<int>(photoes_.size()));
    titleLabel_->setText(name);
}

void ZTGoodsHeaderView::layoutOwnStore(const ZTInnerGoodsEntity& g)
{
    const auto frame = ui::Screen::main().applicationFrame();
    const double W = frame.width();
    const double v = frame.height() / 640;
    const double m = 12 * v;
    const double L14 = headerLineHeight(14);
    const double L10 = headerLineHeight(10);

    // The right end of the title line stays free.
    const std::string name = g.name.value_or("");
    // At a width of 360 and a margin of 12 this is 280, which leaves 68 points free at the right:
    // two margins and 44.
    const double titleWidth = W - 3 * m - 44;
    titleLabel_->setFrame({m, W + m, titleWidth, measure(name, 13, titleWidth).height});

    const std::string price = StyleView::priceText(g.styles);
    // Half of each font's correction comes off the gap above the price: with corrections of 4 and
    // 2, a margin of 12 shrinks to 9.
    const double r14 = UIFontHeight::repairHeightForYEdge(ui::Font::systemFont(14));
    const double r13 = UIFontHeight::repairHeightForYEdge(ui::Font::systemFont(13));
    priceLabel_->setFrame({m, titleLabel_->frame().maxY() + m - r14 / 2 - r13 / 2, measure(price, 14, W - 2 * m).width,
                           L14});
    priceLabel_->setText(price);
    const ui::Rect priceFrame = priceLabel_->frame();

    const std::int64_t saving = largestSaving(g);
    const std::string savingLine = savingText(saving);
    const ui::Size savingSize = measure(savingLine, 10, kUnbounded, L10);
    // Both signs are taken away first, because the branches below place just those that apply; one
    // left from an earlier layout would otherwise stay visible.
    takeAway(*nopostagesign_);
    takeAway(*availablesignLabel_);
    // Free delivery puts its sign after the price and the saving after that; with paid delivery
    // the saving moves up to the first place. With a price ending at 80 and a margin of 12, the
    // first sign starts at 92 and, if it is 30 wide, the second at 134.
    if (g.deliver_price == 0) {
        const ui::Size size = measure(std::string(kFreeDeliveryText), 10, kUnbounded, headerLineHeight(12));
        place(*nopostagesign_,
              {priceFrame.maxX() + m, priceFrame.y() + (L14 - size.height) / 2, size.width, size.height});
        // Reads the frame of the delivery sign, so that one must be placed first.
        if (saving > 0)
            place(*availablesignLabel_,
                  {nopostagesign_->frame().maxX() + m, nopostagesign_->frame().y(), savingSize.width, L10});
    } else if (saving > 0) {
        place(*availablesignLabel_,
              {priceFrame.maxX() + m, priceFrame.y() + (L14 - savingSize.height) / 2, savingSize.width, L10});
    }
    nopostagesign_->setText(std::string(kFreeDeliveryText));
    availablesignLabel_->setText(savingLine);

    const std::string market = ZTGoodsItemFrame::priceText(g.market_price);
    const ui::Size marketSize = measure(market, 12, W - 2 * m);
    // The label gets 3 points more than its text, and the sales count starts from that wider edge.
    place(*marketPriceLabel_, {m, priceFrame.maxY() + m, marketSize.width + 3, marketSize.height});
    marketPriceLabel_->setText(market);
    const ui::Rect marketFrame = marketPriceLabel_->frame();

    const std::string sales = salesText(g.month_sales);
    const ui::Size salesSize = measure(sales, 10, kUnbounded, L10);
    // Shifted down by half the difference of the two line heights, since its font is smaller than
    // the price's.
    place(*salesCountLabel_,
          {marketFrame.maxX() + 6 * v, marketFrame.y() + (L14 - L10) / 2, salesSize.width, salesSize.height});
    salesCountLabel_->setText(sales);

    // Strikes out the market price: for a text 40 wide the line is 42 long, just inside the
    // label's 43. It was added after the label and so is drawn over it.
    place(*deleteLine_, {marketFrame.x(), marketFrame.maxY() - L10 / 2, marketSize.width + 2, 0.8});
    const double salesRight = salesCountLabel_->frame().maxX();
    // Fills the rest of the line up to the right margin: with sales ending at 150 on a 360 wide
    // frame, the dock runs from 162 to 348.
    place(*bottomDock_, {salesRight + m, marketFrame.y(), W - salesRight - 2 * m, marketFrame.height()});
    // Given the goods pointer itself, which is null when the goods are gone, and not the default
    // entity used for the layout.
    bottomDock_->setGoods(goodsEntity_.lock());
    gotoBuyButton_->setHidden(true);

    // An empty introduction counts as none.
    const std::string intro = g.intro.value_or("");
    tipLabel_->setFrame({m, marketFrame.maxY() + m, W - 2 * m, intro.empty() ? 0 : measure(intro, 12, W - 2 * m).height});
    tipLabel_->setText(intro);
    baseView_->setFrame({0, 0, W, bottomDock_->frame().maxY()});
    // Without an introduction the height counts from the market price line, so the gap is not
    // added twice. With that line ending at 500 and a margin of 12 the view is 512 high; an
    // introduction 30 high makes it 554.
    viewHeight_ = static_cast<float>((intro.empty() ? marketFrame.maxY() : tipLabel_->frame().maxY()) + m);
}

// Taken for any platform other than the own store. The price comes from the goods itself here, not
// from its styles.
void ZTGoodsHeaderView::layoutOutsideShop(const ZTInnerGoodsEntity& g)
{
    const auto frame = ui::Screen::main().applicationFrame();
    const double W = frame.width();
    const double m = 12 * frame.height() / 640;
    const double L14 = headerLineHeight(14);

    const std::string price = ZTGoodsItemFrame::priceText(g.price);
    priceLabel_->setFrame({m, titleLabel_->frame().maxY() + m, measure(price, 14, W - 2 * m).width, L14});
    priceLabel_->setText(price);
    // The empty tip keeps no height but still adds its margin: a price ending at 430 puts it at
    // 442 and makes the view 454 high.
    tipLabel_->setFrame({m, priceLabel_->frame().maxY() + m, W - 2 * m, 0});
    tipLabel_->setText(std::string());

    // Right-aligned on the price line.
    const ui::Size buy = gotoBuyButton_->image(ui::ControlState::Normal).size();
    place(*gotoBuyButton_,
          {W - m - buy.width, priceLabel_->frame().y() + (L14 - buy.height) / 2, buy.width, buy.height});

    // The same header may have shown own-store goods before, so all parts belonging to that layout
    // are cleared. The own-store layout hides the buy button in return.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             nopostagesign_, availablesignLabel_, marketPriceLabel_, salesCountLabel_, deleteLine_, bottomDock_})
        takeAway(*view);
    baseView_->setFrame({0, 0, W, 0});
    viewHeight_ = static_cast<float>(tipLabel_->frame().maxY() + m);
}

// Answering the carousel also updates the dots, so their number follows the goods' pictures
// whenever it asks.
int ZTGoodsHeaderView::numberForViews()
{
    const auto goods = goodsEntity_.lock();
    const int count = goods ? static_cast<int>(goods->images.size()) : 0;
    pageControl_->setPageNumber(count);
    return count;
}

// Returns a view in every case: with the goods gone, an index out of range or a missing image, no
// address is passed and the placeholder goes with it. The address asked for here fits the view's
// size, whereas the photo browser uses the image's plain one.
std::shared_ptr<ui::View> ZTGoodsHeaderView::viewAtCurrentIndex(int index)
{
    const double W = ui::Screen::main().applicationFrame().width();
    auto picture = ui::ImageView::make(ui::Rect{0, 0, W, W});
    const auto goods = goodsEntity_.lock();
    std::optional<std::string> url;
    if (goods && index >= 0 && index < static_cast<int>(goods->images.size()))
        if (const auto& image = goods->images[static_cast<std::size_t>(index)])
            url = image->getImageURLFitSize(picture->frame().size);
    UIImageViewQen::setImageWithURL(*picture, url, kPlaceholderImage);
    return picture;
}

void ZTGoodsHeaderView::scrollToIndex(int index) { pageControl_->setCurrentPage(index); }

void ZTGoodsHeaderView::selectViewMethod(int index)
{
    // Without a living parent there is nothing to present on. A negative index must stop here, as
    // the cast to an unsigned type below would turn it into a huge number.
    auto parent = parentVC_.lock();
    if (!parent || index < 0)
        return;
    // The browser gets this view as its delegate and no photos of its own; numberOfPhotos and
    // photoAtIndex supply them.
    auto browser = kit::PhotoBrowser::make(std::static_pointer_cast<kit::PhotoBrowserDelegate>(sharedAs<ZTGoodsHeaderView>()));
    browser->displayActionButton = false;
    browser->displayNavArrows = false;
    browser->displaySelectionButtons = false;
    browser->zoomPhotosToFill = false;
    browser->alwaysShowControls = true;
    browser->enableGrid = false;
    browser->enableSwipeToDismiss = false;
    browser->reloadData();
    browser->setCurrentPhotoIndex(static_cast<std::size_t>(index));
    auto nav = ui::NavigationController::withRoot<ui::NavigationController>(browser);
    nav->view()->setBackgroundColor(ui::Color::white());
    parent->presentViewController(nav, false);
}

std::size_t ZTGoodsHeaderView::numberOfPhotos(kit::PhotoBrowser&) { return photoes_.size(); }

// An index past the end gives null instead of reading outside the vector.
std::shared_ptr<kit::BrowserPhoto> ZTGoodsHeaderView::photoAtIndex(kit::PhotoBrowser&, std::size_t index)
{
    return index < photoes_.size() ? photoes_[index] : nullptr;
}

void ZTGoodsHeaderView::showGoodsDetail()
{
    // Checks the platform itself, because the outside layout, and with it the visible button, is
    // also used for platforms other than the outside shop. Those taps do nothing.
    auto goods = goodsEntity_.lock();
    if (!goods || goods->platform != kOutsideShopPlatform)
        return;
    auto page = std::make_shared<ZTGoodsWebShowVC>();
    page->setGoodsEntity(goods);
    StoreScreens::pushOnStackOf(parentVC_.lock(), page);
}
