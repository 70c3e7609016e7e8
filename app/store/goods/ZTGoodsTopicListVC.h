/*
 * Declares the report list on top of the shared paged list. The protected overrides give the base
 * its title, style, item count, sort mark and page loading, and the public ones answer the table.
 * One vector of layouts stands behind both groups, so the item count and the section count agree.
 */
#pragma once

// "真实体验": every experience report of a goods, ten a page, one section per
// report with a grey gap under it; a tap opens the report.

#include "app/store/goods/ZTGoodsPagedListVC.h"

#include <memory>
#include <string_view>
#include <vector>

class ZTGoodsTopicCellFrame;

class ZTGoodsTopicListVC : public ZTGoodsPagedListVC {
public:
    static constexpr std::string_view kClassName = "ZTGoodsTopicListVC";
    static constexpr std::string_view kTitle = "真实体验";
    // Differs from the cell class's own identifier in its first letter; dequeuing and creating a
    // cell in this list must use the same one.
    static constexpr std::string_view kReuseIdentifier = "GoodsTopicCell";

    const char* className() const override { return "ZTGoodsTopicListVC"; }

    const std::vector<std::shared_ptr<ZTGoodsTopicCellFrame>>& showTopicFrames() const { return showTopicFrames_; }

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    double heightForHeader(ui::TableView&, int section) override;
    double heightForFooter(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

protected:
    std::string_view listTitle() const override { return kTitle; }
    ui::TableViewStyle listStyle() const override { return ui::TableViewStyle::Grouped; }
    std::size_t itemCount() const override { return showTopicFrames_.size(); }
    std::optional<std::string> lastSortValue() const override;
    void requestPage(const std::string& goodsId, const std::optional<std::string>& lastSort,
                     Answered answered) override;

private:
    std::shared_ptr<ZTGoodsTopicCellFrame> frameAt(int section) const;

    // These are the owning references. Cells hold their layout weakly, so a layout has to stay
    // here for as long as its row is in use.
    std::vector<std::shared_ptr<ZTGoodsTopicCellFrame>> showTopicFrames_;
};
