/*
 * Fills in the paged list's hooks for comments. Item count, row count, heights and the last sort
 * value are all read from one vector of layouts, so they agree with each other at any moment. As
 * with any table, a change to that vector has to be followed by a reload before rows are asked for
 * again.
 */
#pragma once

// "宝贝评价": every comment of a goods with its stars, ten a page.

#include "app/store/goods/ZTGoodsPagedListVC.h"

#include <memory>
#include <string_view>
#include <vector>

class ZTGoodsCommentCellFrame;

class ZTGoodsCommentListVC : public ZTGoodsPagedListVC {
public:
    static constexpr std::string_view kClassName = "ZTGoodsCommentListVC";
    static constexpr std::string_view kTitle = "宝贝评价";
    // Used both to look for a reusable cell and to build a new one; the two must match or no cell
    // is found again.
    static constexpr std::string_view kReuseIdentifier = "GoodsTopicCell";

    const char* className() const override { return "ZTGoodsCommentListVC"; }

    const std::vector<std::shared_ptr<ZTGoodsCommentCellFrame>>& showCommentFrames() const
    {
        return showCommentFrames_;
    }

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;

protected:
    std::string_view listTitle() const override { return kTitle; }
    ui::TableViewStyle listStyle() const override { return ui::TableViewStyle::Plain; }
    std::size_t itemCount() const override { return showCommentFrames_.size(); }
    std::optional<std::string> lastSortValue() const override;
    void requestPage(const std::string& goodsId, const std::optional<std::string>& lastSort,
                     Answered answered) override;
    void tableMade(ui::TableView& table) override;

private:
    // Null when the row is out of range.
    std::shared_ptr<ZTGoodsCommentCellFrame> frameAt(int row) const;

    // The owner of the layouts, in the order the pages arrived. Cells hold them weakly, so
    // clearing the vector also empties what their cellFrame() returns.
    std::vector<std::shared_ptr<ZTGoodsCommentCellFrame>> showCommentFrames_;
};
