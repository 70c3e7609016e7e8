#pragma once

#include "platform/ui/View.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

class GoodsListView;
struct ZTStoreCategoryDetailEntity;
namespace ui {
class ImageView;
class ViewController;
} // namespace ui

// The section of one store category: its banner across the width (a tap
// opens the category's goods list) and up to three recommended goods under
// it, with thin lines between them. The block and the parent screen are not
// kept alive by the section.
class ZTStoreCellGoodsShow : public ui::View {
public:
    static constexpr int kTiles = 3;

    ZTStoreCellGoodsShow();
    static std::shared_ptr<ZTStoreCellGoodsShow> make();
    const char* className() const override { return "ZTStoreCellGoodsShow"; }

    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    // Keeps the block and fills the tiles; the banner stays as it was.
    void setCategoryDetail(const std::shared_ptr<ZTStoreCategoryDetailEntity>& detail);
    std::shared_ptr<ZTStoreCategoryDetailEntity> categoryDetail() const { return categoryDetail_.lock(); }
    // Keeps the block's number (from 1) and shows its banner picture.
    void setCategoryIndex(int index);
    int categoryIndex() const { return categoryIndex_; }
    // The bundle picture of block `index`: "zt_store_category_banner_0<index>.png".
    static std::string bannerImageName(int index);

    // The tap on the banner: the category's goods list.
    void showCategoryList();

    void draw(ui::GraphicsContext& context, const ui::Rect& rect) override;
    bool hasCustomDrawing() const override { return true; }

    const std::shared_ptr<ui::ImageView>& categoryView() const { return categoryView_; }
    const std::shared_ptr<GoodsListView>& leftView() const { return tiles_[0]; }
    const std::shared_ptr<GoodsListView>& rightTopView() const { return tiles_[1]; }
    const std::shared_ptr<GoodsListView>& rightBottomView() const { return tiles_[2]; }

private:
    std::weak_ptr<ZTStoreCategoryDetailEntity> categoryDetail_;
    std::weak_ptr<ui::ViewController> parentVC_;
    int categoryIndex_ = 0;
    std::shared_ptr<ui::ImageView> categoryView_;
    std::array<std::shared_ptr<GoodsListView>, kTiles> tiles_;
};
