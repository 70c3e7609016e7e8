#pragma once

// "中奖晒单": the winners' show-order topics of one cloud-buy goods, opened
// from an issue's detail with the record (held weakly: the detail
// owns it). One row per topic, a pull-down for the first page and a pull-up
// for the topics older than the last row; a row opens the topic. Like the
// other cloud-buy screens it has no bar of its own and is left by the swipe.
//
// Every request that starts the list afresh raises the generation; a page of
// an older one only ends its control.

#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class ZTAwardTopicCellFrame;
struct ZTCloudbuyEntity;
struct ZTGoodsTopicsEntity;

class ZTAwardOrderVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTAwardOrderVC";
    static constexpr std::string_view kTitle = "中奖晒单";
    static constexpr double kRefreshFontSize = 11;
    static constexpr double kSeparatorLeft = -20;

    using Frames = std::vector<std::shared_ptr<ZTAwardTopicCellFrame>>;

    ZTAwardOrderVC();
    ~ZTAwardOrderVC() override;
    const char* className() const override { return "ZTAwardOrderVC"; }

    void setCloudbuyEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloudbuy) { cloudbuy_ = cloudbuy; }
    std::shared_ptr<ZTCloudbuyEntity> cloudbuyEntity() const { return cloudbuy_.lock(); }

    void createUI() override;

    // One page after `last_sort` (none: the first page, which replaces the
    // list); limit and skip 0 leave the page size to the server.
    void loadTopicWithLimit(std::int32_t limit, std::int32_t skip, const std::optional<std::string>& last_sort);
    void refreshMethod();
    // After the last row's `create_time`; on an empty list the first page.
    void loadMoreMethod();

    const Frames& reportFrames() const { return reportFrames_; }
    // None before the view has loaded.
    std::shared_ptr<ui::TableView> tableView() const { return tableView_.lock(); }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void willDisplayCell(ui::TableView& table, ui::TableViewCell& cell, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void endRefreshing(bool header = true, bool footer = true);
    void applyPage(const ZTGoodsTopicsEntity& page, bool replaces);

    std::weak_ptr<ZTCloudbuyEntity> cloudbuy_;
    std::weak_ptr<ui::TableView> tableView_;
    Frames reportFrames_;
    std::uint64_t generation_ = 0;
};

void registerAwardOrderScreen();
