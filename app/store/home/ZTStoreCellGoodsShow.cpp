/*
 * Lays out a category banner above a row of three goods tiles. The two parts are filled
 * separately: setCategoryDetail serves the tiles and the banner's tap, setCategoryIndex the
 * banner's picture. The parent has to be set before the detail, since the tiles receive it at that
 * moment. The constructor and draw use the same proportions and must change together.
 */
#include "app/store/home/ZTStoreCellGoodsShow.h"

#include "app/service/entity/ZTStoreCategoryDetailEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/StoreScreens.h"
#include "app/store/lists/ZTGoodsListVC.h"
#include "app/store/home/GoodsListView.h"
#include "app/store/home/StoreHomeMetrics.h"

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"

namespace {

constexpr ui::Color kLineColor = ui::Color::rgb(239, 239, 239);
constexpr double kLineWidth = 0.5;

} // namespace

ZTStoreCellGoodsShow::ZTStoreCellGoodsShow()
{
    setBackgroundColor(ui::Color::white());
    const double W = StoreHomeMetrics::W();
    // With W at 360 the banner is 150 high and the tiles are 120 by 134, starting at x = 0, 120
    // and 240; the section ends at 284.
    const double bannerHeight = W * 150 / 360;
    categoryView_ = ui::ImageView::make({0, 0, W, bannerHeight});
    // The tap that make() attaches needs the picture to accept touches.
    categoryView_->setUserInteractionEnabled(true);
    categoryView_->setIdentifier("storeCategoryBanner");
    addSubview(categoryView_);
    for (int i = 0; i < kTiles; ++i) {
        tiles_[i] = GoodsListView::initWithStyle(0);
        tiles_[i]->setFrame({W * i / 3, bannerHeight, W / 3, W * 134 / 360});
        addSubview(tiles_[i]);
    }
}

std::shared_ptr<ZTStoreCellGoodsShow> ZTStoreCellGoodsShow::make()
{
    auto section = std::make_shared<ZTStoreCellGoodsShow>();
    // The section owns the banner, which holds the recognizer and its handler; a strong capture
    // would close that circle and the section would never be freed.
    section->categoryView_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [weak = std::weak_ptr<ZTStoreCellGoodsShow>(section)](ui::GestureRecognizer&) {
            if (auto self = weak.lock())
                self->showCategoryList();
        }));
    return section;
}

void ZTStoreCellGoodsShow::setCategoryDetail(const std::shared_ptr<ZTStoreCategoryDetailEntity>& detail)
{
    categoryDetail_ = detail;
    // Hiding all tiles first keeps goods of an earlier category from showing: with two
    // recommendations the third tile stays hidden, and with no detail all three do.
    for (auto& tile : tiles_)
        tile->setHidden(true);
    if (!detail)
        return;
    const auto parent = parentVC_.lock();
    const std::size_t shown = std::min<std::size_t>(detail->good_recommends.size(), kTiles);
    for (std::size_t i = 0; i < shown; ++i) {
        tiles_[i]->setParentVC(parent);
        tiles_[i]->setGoodsEntity(detail->good_recommends[i]);
        tiles_[i]->setHidden(false);
    }
}

std::string ZTStoreCellGoodsShow::bannerImageName(int index)
{
    // The zero is fixed text, not padding: 3 gives 03, but 12 gives 012.
    return "zt_store_category_banner_0" + std::to_string(index) + ".png";
}

void ZTStoreCellGoodsShow::setCategoryIndex(int index)
{
    categoryIndex_ = index;
    ui::Image image = ZTCommonMethod::imageNamed(bannerImageName(index));
    // A placeholder is swapped for an empty image, which also clears the picture of an earlier
    // number.
    categoryView_->setImage(image.isPlaceholder() ? ui::Image() : image);
}

void ZTStoreCellGoodsShow::showCategoryList()
{
    auto detail = categoryDetail_.lock();
    if (!detail)
        return;
    auto list = std::make_shared<ZTGoodsListVC>();
    // A missing id or name is passed as an empty string and the list still opens; only a detail
    // that is gone stops the tap.
    list->setCategory_id(detail->navigation_id.value_or(""));
    list->setCategoryName(detail->navigation ? detail->navigation->name.value_or("") : std::string());
    StoreScreens::pushOnStackOf(parentVC_.lock(), list);
}

void ZTStoreCellGoodsShow::draw(ui::GraphicsContext& context, const ui::Rect& rect)
{
    ui::View::draw(context, rect);
    const double W = StoreHomeMetrics::W();
    const double top = W * 150 / 360, length = W * 134 / 360;
    context.setStrokeColor(kLineColor);
    context.setLineWidth(kLineWidth);
    // The lines stand where the tiles meet, at x = 120 and 240 for W = 360, running from y = 150
    // to 284.
    context.strokeLine({W / 3, top}, {W / 3, top + length});
    context.strokeLine({2 * W / 3, top}, {2 * W / 3, top + length});
}
