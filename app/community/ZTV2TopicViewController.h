#pragma once

#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ZTV2TopicCellFrame;
class ZTV2TopicHeader;
struct ZTAdEntity;
struct ZTV2HomeEntity;

// The first tab, "热门话题": the banner carousel of recommended topics above
// the hot topics, one card per table section. Pull-down reloads the first
// page, pull-up appends the next; a card or a banner opens the topic.
class ZTV2TopicViewController : public BaseViewController,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTV2TopicViewController";
    static constexpr std::string_view kTitle = "热门话题";
    static constexpr std::string_view kCellIdentifier = "TopicCell";
    static constexpr double kRefreshFontSize = 11;
    static constexpr double kNoFooter = 0.000001;

    ZTV2TopicViewController();
    ~ZTV2TopicViewController() override;
    const char* className() const override { return "ZTV2TopicViewController"; }

    void createUI() override;
    void loadData();
    void refreshMethod();
    void loadMoreMethod();
    void loadContentDataWith(bool isHasBanner, std::int32_t skip);
    void refreshContentView();
    void createHeaderView();
    void tableViewScrollToTop();

    const std::vector<std::shared_ptr<ZTV2TopicCellFrame>>& showContents() const { return showContents_; }
    const std::vector<std::shared_ptr<ZTAdEntity>>& showBanners() const { return *showBanners_; }
    const std::shared_ptr<ZTV2TopicHeader>& headerView() const { return headerView_; }
    std::shared_ptr<ui::TableView> contentTable() const { return contentTable_.lock(); }

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    double heightForHeader(ui::TableView&, int section) override;
    double heightForFooter(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void createTable();
    // Applies an answer of the current list (rules of the first page and the next ones).
    void applyAnswer(const std::shared_ptr<ZTV2HomeEntity>& answer, std::int32_t skip);
    void endRefreshing();
    void pushTopic(const std::shared_ptr<ui::ViewController>& detail);

    std::vector<std::shared_ptr<ZTV2TopicCellFrame>> showContents_;
    // Shared with the header, which reads it without keeping it.
    std::shared_ptr<std::vector<std::shared_ptr<ZTAdEntity>>> showBanners_;
    std::shared_ptr<ZTV2TopicHeader> headerView_;
    std::weak_ptr<ui::TableView> contentTable_;
    // Raised by every request for the first page; older answers are dropped.
    std::uint64_t generation_ = 0;
};
