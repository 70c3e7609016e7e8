#pragma once

// "我收藏的宝贝": the member's favourite goods ten at a time, more by pulling
// up, reloaded from the first page whenever the page is about to show; a
// row opens the goods page of its platform. "编辑" puts marks before the
// rows; marking one shows "取消收藏" at the bottom, which removes every
// marked goods in one request. Without favourites the page says so.

#include "app/shell/BaseViewController.h"
#include "app/shell/views/ZTEmptySign.h"

#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class ZTCollectedCellFrame;
struct ZTCollectedGoodsEntity;

class ZTCollectedGoodsVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTCollectedGoodsVC";
    static constexpr std::string_view kTitle = "我收藏的宝贝";
    static constexpr std::string_view kEditTitle = "编辑";
    static constexpr std::string_view kCancelTitle = "取消";
    static constexpr std::string_view kNothingToEditTip = "暂时没有收藏的商品";
    static constexpr std::string_view kEmptyText = "还没有收藏哦，快去集市逛逛吧~";
    static constexpr std::string_view kEmptyImage = "zt_store_nogoods";
    static constexpr std::string_view kRemoveTitle = "取消收藏";
    static constexpr std::int32_t kRemoveTag = 78693;
    static constexpr std::int32_t kPageSize = 10;
    static constexpr double kRemoveHeight = 40;
    static constexpr double kRefreshFontSize = 11;

    ZTCollectedGoodsVC();
    ~ZTCollectedGoodsVC() override;
    const char* className() const override { return "ZTCollectedGoodsVC"; }

    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The pull-down (the first page) and the pull-up (the page after the rows held).
    void loadData();
    void loadMore();
    // "编辑" / "取消".
    void editMethod(ui::Button& sender);
    // A row's mark.
    void selectForUnFavor(ui::Button& mark);
    // The remove button and the table's height, by the number of marks.
    void cancelFavorGoods();
    // "取消收藏": removes the goods marked now.
    void unFavor();
    void showNoGoodsSign();
    void hideNoGoodSign();

    const std::vector<std::shared_ptr<ZTCollectedCellFrame>>& collections() const { return collections_; }
    // The ids of the marked goods, in the order marked.
    const std::vector<std::string>& unfavorcollections() const { return unfavorcollections_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::Button>& editbtn() const { return editbtn_; }
    // None before the first mark.
    const std::shared_ptr<ui::Button>& unfavorbutton() const { return unfavorbutton_; }
    // None before the list is first empty.
    const std::shared_ptr<ui::ImageView>& noGoodSignImgView() const { return emptySign_.imageView(); }
    const std::shared_ptr<ui::Label>& noGoodsTipLbl() const { return emptySign_.label(); }

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    void willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    // One row per favourite with its goods, after the rows held.
    void appendFavourites(const ZTCollectedGoodsEntity& page);
    bool isMarked(const std::shared_ptr<ZTCollectedCellFrame>& frame) const;
    void showRemoveButton();

    std::vector<std::shared_ptr<ZTCollectedCellFrame>> collections_;
    std::vector<std::string> unfavorcollections_;
    // Raised by every first page; a page asked before it is dropped.
    std::uint64_t generation_ = 0;

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Button> editbtn_;
    std::shared_ptr<ui::Button> unfavorbutton_;
    ZTEmptySign emptySign_;
};
