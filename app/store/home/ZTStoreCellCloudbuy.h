#pragma once

#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string_view>

struct ZTSquareCloudbuyEntity;
namespace ui {
class ViewController;
}

// The cloud-buy strip: tiles of recommended issues in one horizontally
// scrolling line under a thin top line; a tap opens the detail. The
// recommendations and the parent screen are not kept alive by the strip.
class ZTStoreCellCloudbuy : public ui::View, public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    static constexpr std::string_view kReuseIdentifier = "cloudbuyCollection";

    ZTStoreCellCloudbuy();
    static std::shared_ptr<ZTStoreCellCloudbuy> make();
    const char* className() const override { return "ZTStoreCellCloudbuy"; }

    void setCloudbuyContent(const std::shared_ptr<ZTSquareCloudbuyEntity>& content);
    std::shared_ptr<ZTSquareCloudbuyEntity> cloudbuyContent() const { return content_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }

    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView&, const ui::IndexPath&) override;
    void didSelectItem(ui::CollectionView&, const ui::IndexPath&) override;

    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::View>& topLine() const { return topLine_; }

private:
    std::weak_ptr<ZTSquareCloudbuyEntity> content_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::View> topLine_;
};
