/*
 * Presents goods as square tiles in one scrolling line and opens the page of the tapped one. The
 * weak list given to setCollections answers the count, the tiles and the taps, and each callback
 * locks it anew, so a list released by its owner simply reads as empty. Use make(), which connects
 * the callbacks that the constructor leaves unset.
 */
#include "app/store/home/ZTStoreCellNewSell.h"

#include "app/service/entity/ZTAdEntity.h"
#include "app/store/StoreScreens.h"
#include "app/store/home/StoreHomeMetrics.h"
#include "app/store/home/ZTRecommendedRecords.h"
#include "app/store/home/ZTStoreNewSell.h"

ZTStoreCellNewSell::ZTStoreCellNewSell()
{
    setBackgroundColor(ui::Color::clear());
    const double S = StoreHomeMetrics::S();
    auto layout = std::make_shared<ui::CollectionViewFlowLayout>();
    layout->itemSize = {S * 80 / 375, S * 80 / 375};
    layout->minimumInteritemSpacing = S * 5 / 375;
    // The header and footer serve as blank side margins, 10 wide each when S is 375; no view is
    // registered for them here.
    layout->headerReferenceSize = {S * 10 / 375, S * 90 / 375};
    layout->footerReferenceSize = {S * 10 / 375, S * 90 / 375};
    layout->scrollDirection = ui::ScrollDirection::Horizontal;
    collectionView_ = ui::CollectionView::make({0, 0, S * 320 / 375, S * 95 / 375}, layout);
    collectionView_->setBackgroundColor(ui::Color::clear());
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->registerCellClass<ZTStoreNewSell>(std::string(kReuseIdentifier));
    addSubview(collectionView_);
}

std::shared_ptr<ZTStoreCellNewSell> ZTStoreCellNewSell::make()
{
    auto strip = std::make_shared<ZTStoreCellNewSell>();
    // This has to wait until the strip is held by a shared pointer, so it cannot move into the
    // constructor.
    strip->collectionView_->setDataSource(strip);
    strip->collectionView_->setDelegate(strip);
    return strip;
}

void ZTStoreCellNewSell::setCollections(std::weak_ptr<const Collections> collections)
{
    collections_ = std::move(collections);
    collectionView_->reloadData();
}

int ZTStoreCellNewSell::numberOfItems(ui::CollectionView&, int)
{
    auto list = collections_.lock();
    return list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<ui::CollectionViewCell> ZTStoreCellNewSell::cellForItem(ui::CollectionView& view,
                                                                        const ui::IndexPath& indexPath)
{
    auto tile = view.dequeueReusableCellAs<ZTStoreNewSell>(std::string(kReuseIdentifier), indexPath);
    auto list = collections_.lock();
    const auto i = static_cast<std::size_t>(indexPath.item());
    // A null entry still sets the tile, with null goods, so that a reused tile is not left with
    // those of its earlier position. If the list has gone or become shorter, the tile is returned
    // as dequeued.
    if (tile && list && i < list->size())
        tile->setGoods((*list)[i] ? (*list)[i]->object : nullptr);
    return tile;
}

void ZTStoreCellNewSell::didSelectItem(ui::CollectionView&, const ui::IndexPath& indexPath)
{
    auto list = collections_.lock();
    const auto i = static_cast<std::size_t>(indexPath.item());
    if (!list || i >= list->size())
        return;
    // A null entry is not filtered out here, so goodsOf has to accept a null pointer; likewise
    // pushOnStackOf gets null once the parent screen is gone.
    StoreScreens::pushOnStackOf(parentVC_.lock(),
                                StoreScreens::goodsPage(ZTRecommendedRecords::goodsOf((*list)[i].get())));
}
