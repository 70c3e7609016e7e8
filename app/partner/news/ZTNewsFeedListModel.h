#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZTNewsFeedClient;
class ZTPromptView;

// The latest news ten a page for the news list: a pull-down asks for page 1,
// a pull-up for the page after the last one that arrived, so a failed page is
// asked for again. The rows are the client's items, in arrival order.
//
// The news search the same way, five hits a page: a first page searches a
// text, a pull-up asks for the next page of the search whose hits are listed
// (whatever the field holds by then).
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

    // ---- search
    // Page 1 of the text (nothing but the end of the pull-down for an empty
    // one); the pull-down ends at once. Its arrival posts "hiddenLoadingView",
    // then reloads the search table.
    void searchPullDownRefreshKeywords(const std::string& keywords);
    // The next page of the listed search, appended; the pull-up ends at once.
    // Nothing listed: only the end of the pull-up.
    void searchPullUpLoadMoreKeywords();
    int searchNumberOfRowsInSection(int section) const;
    // The hit at the row (none past the hits); any hit hides the empty state.
    const fnd::Json* getSearchNewFeedInforDic(const ui::IndexPath& indexPath);
    // The hit read once more: its "read_count" raised by one, as text, in the
    // list; nothing is sent. None past the hits.
    std::optional<fnd::Json> updateNewFeedInfo(const ui::IndexPath& indexPath);
    // The last page of the listed search that arrived (0 before one) and its text.
    std::int64_t searchPage() const { return searchPage_; }
    const std::string& searchKeywords() const { return searchKeywords_; }

    // Held weakly.
    void setSearchTableView(const std::shared_ptr<ui::TableView>& table) { searchTableView_ = table; }
    void setPromptView(const std::shared_ptr<ZTPromptView>& promptView) { promptView_ = promptView; }

private:
    void requestPage(std::int64_t page);
    void newsChanged();
    void requestSearchPage(std::int64_t page, const std::string& keywords);

    std::shared_ptr<ZTNewsFeedClient> newsFeedClient_;
    std::int64_t page_ = 0;
    std::weak_ptr<ui::TableView> tableView_;
    std::function<void()> newsFeedObserver_;

    std::int64_t searchPage_ = 0;
    std::string searchKeywords_;
    std::weak_ptr<ui::TableView> searchTableView_;
    std::weak_ptr<ZTPromptView> promptView_;
};
