/*
 * Shows recommended cloud-buy issues as a horizontal strip that the collection view fills through
 * the data source callbacks. Build it with make(): the constructor sets up the views, but only
 * make() connects the callbacks. Each callback locks the weak content anew, so once its owner lets
 * go the strip counts no items and ignores taps.
 */
#include "app/store/home/ZTStoreCellCloudbuy.h"

#include "app/cloudbuy/ZTCloudbuyDetailCell.h"
#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/service/entity/ZTSquareCloudbuyEntity.h"
#include "app/store/StoreScreens.h"
#include "app/store/home/StoreHomeMetrics.h"

ZTStoreCellCloudbuy::ZTStoreCellCloudbuy()
{
    setBackgroundColor(ui::Color::clear());
    const double S = StoreHomeMetrics::S();
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    // With S at 375 a tile is 125 by 159; together with the inset of 1 above it, that fills the
    // collection's height of 160.
    layout->itemSize = {S * 125 / 375, S * 159 / 375};
    layout->minimumInteritemSpacing = 0;
    layout->minimumLineSpacing = S * 0.5 / 375;
    layout->sectionInset = {1, 1, 0, 1};
    layout->scrollDirection = ui::ScrollDirection::Horizontal;
    collectionView_ = ui::CollectionView::make({0, 0, S * 320 / 375, S * 160 / 375}, layout);
    collectionView_->setBackgroundColor(ui::Color::white());
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->registerCellClass<ZTCloudbuyDetailCell>(std::string(kReuseIdentifier));
    addSubview(collectionView_);
    topLine_ = ui::View::make({0, 0, StoreHomeMetrics::W(), 1});
    topLine_->setBackgroundColor(ui::Color::rgb(244, 244, 244));
    // Added after the collection view so that the line lies over it, in the strip the section
    // inset keeps free of tiles.
    addSubview(topLine_);
}

std::shared_ptr<ZTStoreCellCloudbuy> ZTStoreCellCloudbuy::make()
{
    auto strip = std::make_shared<ZTStoreCellCloudbuy>();
    // The data source and delegate take a shared pointer to the strip, which does not exist yet
    // while the constructor runs.
    strip->collectionView_->setDataSource(strip);
    strip->collectionView_->setDelegate(strip);
    return strip;
}

void ZTStoreCellCloudbuy::setCloudbuyContent(const std::shared_ptr<ZTSquareCloudbuyEntity>& content)
{
    content_ = content;
    // Reloading also for null content makes the strip ask for its count again and drop the old
    // tiles.
    collectionView_->reloadData();
}

int ZTStoreCellCloudbuy::numberOfItems(ui::CollectionView&, int)
{
    auto content = content_.lock();
    return content ? static_cast<int>(content->recommends.size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> ZTStoreCellCloudbuy::cellForItem(ui::CollectionView& view,
                                                                         const ui::IndexPath& indexPath)
{
    auto tile = view.dequeueReusableCellAs<ZTCloudbuyDetailCell>(std::string(kReuseIdentifier), indexPath);
    auto content = content_.lock();
    // A negative item would wrap to a huge unsigned number, so the one comparison with the size
    // rejects it too.
    const auto i = static_cast<std::size_t>(indexPath.item());
    if (!tile || !content || i >= content->recommends.size())
        return tile;
    const auto& recommend = content->recommends[i];
    tile->setCloudbuyEntity(recommend ? recommend->object : nullptr);
    // The last tile has no neighbour to be divided from: of three tiles, only i = 2 hides its
    // right line.
    tile->hiddenRightLine(i + 1 == content->recommends.size());
    return tile;
}

void ZTStoreCellCloudbuy::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    auto content = content_.lock();
    const auto i = static_cast<std::size_t>(indexPath.item());
    if (!content || i >= content->recommends.size())
        return;
    auto detail = std::make_shared<ZTCloudbuyDetailVC>();
    const auto& recommend = content->recommends[i];
    detail->setCloudbuyEntity(recommend ? recommend->object : nullptr);
    StoreScreens::pushOnStackOf(parentVC_.lock(), detail);
}
