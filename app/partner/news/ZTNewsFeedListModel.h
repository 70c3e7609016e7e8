#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

class ZTNewsFeedClient;

// The latest news ten a page for the news list: a pull-down asks for page 1,
// a pull-up for the page after the last one that arrived, so a failed page is
// asked for again. The rows are the client's items, in arrival order.
class ZTNewsFeedListModel : public std::enable_shared_from_this<ZTNewsFeedListModel> {
public:
    // The change a screen follows to learn that a news reply arrived.
    static constexpr std::string_view kNewsFeedKeyPath = "newsFeedClient.dataList";

    ZTNewsFeedListModel();
    ~ZTNewsFeedListModel();
    ZTNewsFeedListModel(const ZTNewsFeedListModel&) = delete;
    ZTNewsFeedListModel& operator=(const ZTNewsFeedListModel&) = delete;

    std::string_view addObserverNewsFeedKeyPath() const { return kNewsFeedKeyPath; }
    // Called after every news reply, whatever it held, once the client has
    // put its rows as the reply left them.
    void setNewsFeedObserver(std::function<void()> observer) { newsFeedObserver_ = std::move(observer); }

    // Made on first use.
    const std::shared_ptr<ZTNewsFeedClient>& newsFeedClient();

    void pullDownRefresh();
    void pullUpLoadMore();
    int numberOfRowsInSection(int section) const;
    // None past the rows.
    const fnd::Json* getNewsFeedInfoData(const ui::IndexPath& indexPath) const;

    // The number of the last page that arrived (0 before one, or when the rows are empty).
    std::int64_t page() const { return page_; }

    // Reloaded after each page that arrived (held weakly).
    void setTableView(const std::shared_ptr<ui::TableView>& table) { tableView_ = table; }

private:
    void requestPage(std::int64_t page);
    void newsChanged();

    std::shared_ptr<ZTNewsFeedClient> newsFeedClient_;
    std::int64_t page_ = 0;
    // Raised by every request for page 1; an older page does not move page_.
    std::uint64_t generation_ = 0;
    std::weak_ptr<ui::TableView> tableView_;
    std::function<void()> newsFeedObserver_;
};
