#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string_view>
#include <vector>

struct ZTAdEntity;
namespace ui {
class ViewController;
}

// The new-sales strip: square goods tiles in one horizontally scrolling
// line; a tap opens the goods page. The list and the parent screen are not
// kept alive by the strip.
class ZTStoreCellNewSell : public ui::View, public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    using Collections = std::vector<std::shared_ptr<ZTAdEntity>>;
    static constexpr std::string_view kReuseIdentifier = "storeCollection";

    ZTStoreCellNewSell();
    static std::shared_ptr<ZTStoreCellNewSell> make();
    const char* className() const override { return "ZTStoreCellNewSell"; }

    void setCollections(std::weak_ptr<const Collections> collections);
    std::shared_ptr<const Collections> collections() const { return collections_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }

    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, const ui::IndexPath&) override;
    void didSelectItem(ui::CollectionView&, const ui::IndexPath&) override;

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }

private:
    std::weak_ptr<const Collections> collections_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::CollectionView> collectionView_;
};
