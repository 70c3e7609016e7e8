/*
 * Pages through two separate lists, news and search hits, that both live in one client; the model
 * itself keeps only page numbers, the listed search text and weak links to the views. A page
 * number moves in the arrival callback and not when the page is asked for. News comes back by two
 * routes: the request's own callback stores the page and reloads the table, while the client's
 * dataListChanged hook reaches the observer through a later run loop turn. The callbacks hold the
 * model weakly, so it has to be owned by a shared_ptr.
 */
#include "app/partner/news/ZTNewsFeedListModel.h"

#include "app/service/client/ZTNewsFeedClient.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/views/RefreshControls.h"
#include "app/shell/views/ZTPromptView.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/NumberReading.h"
#include "platform/foundation/RunLoop.h"

#include <cstdint>

ZTNewsFeedListModel::ZTNewsFeedListModel() = default;
ZTNewsFeedListModel::~ZTNewsFeedListModel() = default;

const std::shared_ptr<ZTNewsFeedClient>& ZTNewsFeedListModel::newsFeedClient()
{
    // The hook is installed together with the client, before any request can go out. It captures
    // the model weakly because the model owns the client and the client owns the hook: a strong
    // capture would keep all three alive for good.
    if (!newsFeedClient_) {
        newsFeedClient_ = ZTNewsFeedClient::create();
        // The client tells of a reply before it empties or fills its rows:
        // the observer hears of it once they are as the reply left them.
        std::weak_ptr<ZTNewsFeedListModel> weak = weak_from_this();
        newsFeedClient_->dataListChanged = [weak] {
            fnd::RunLoop::main().post([weak] {
                if (auto self = weak.lock())
                    self->newsChanged();
            });
        };
    }
    return newsFeedClient_;
}

void ZTNewsFeedListModel::pullDownRefresh() { requestPage(1); }

// With page_ at 2 this asks for page 3, and asks for 3 again until that page has arrived. With
// page_ at 0 it asks for page 1.
void ZTNewsFeedListModel::pullUpLoadMore() { requestPage(page_ + 1); }

void ZTNewsFeedListModel::requestPage(std::int64_t page)
{
    std::weak_ptr<ZTNewsFeedListModel> weak = weak_from_this();
    // The client drops a page asked before the latest page 1.
    newsFeedClient()->cmsRequestForNewsFeedDataPage(page, [weak, page](const fnd::Json&) {
        auto self = weak.lock();
        if (!self)
            return;
        self->page_ = page;
        if (auto table = self->tableView_.lock())
            table->reloadData();
    });
}

void ZTNewsFeedListModel::newsChanged()
{
    // A page 1 without a list left no rows: the next pull-up starts again.
    if (numberOfRowsInSection(0) == 0)
        page_ = 0;
    if (newsFeedObserver_)
        newsFeedObserver_();
}

int ZTNewsFeedListModel::numberOfRowsInSection(int) const
{
    // Uses the member and not newsFeedClient(), so counting rows never makes a client: without one
    // there are simply 0 rows.
    const fnd::Json* rows = newsFeedClient_ ? newsFeedClient_->newsArray() : nullptr;
    return rows ? static_cast<int>(rows->size()) : 0;
}

const fnd::Json* ZTNewsFeedListModel::getNewsFeedInfoData(const ui::IndexPath& indexPath) const
{
    const fnd::Json* rows = newsFeedClient_ ? newsFeedClient_->newsArray() : nullptr;
    if (!rows || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows->size())
        return nullptr;
    // Points into the client's own list, so it must not be kept past a change of the rows.
    return &(*rows)[static_cast<std::size_t>(indexPath.row)];
}

void ZTNewsFeedListModel::searchPullDownRefreshKeywords(const std::string& keywords)
{
    // An empty text sends nothing and leaves the listed hits, their page and their text as they
    // were.
    auto table = searchTableView_.lock();
    if (!keywords.empty())
        requestSearchPage(1, keywords);
    if (table)
        RefreshControls::endRefreshing(*table, true, false);
}

void ZTNewsFeedListModel::searchPullUpLoadMoreKeywords()
{
    auto table = searchTableView_.lock();
    // searchKeywords_ is the text whose first page has arrived, not one still on its way. With
    // page 2 of a search listed, this asks for page 3 of that same text.
    if (!searchKeywords_.empty() && searchNumberOfRowsInSection(0) > 0)
        requestSearchPage(searchPage_ + 1, searchKeywords_);
    if (table)
        RefreshControls::endRefreshing(*table, false, true);
}

void ZTNewsFeedListModel::requestSearchPage(std::int64_t page, const std::string& keywords)
{
    // The reply comes later, when the caller's string may be gone, so the callback keeps its own
    // copy of the text.
    std::weak_ptr<ZTNewsFeedListModel> weak = weak_from_this();
    // The client drops a page of a search asked before the latest one.
    newsFeedClient()->cmsRequestForSearchPage(page, keywords, [weak, page, keywords](const fnd::Json&) {
        auto self = weak.lock();
        if (!self)
            return;
        self->searchPage_ = page;
        // Only a first page changes which search is listed; later pages carry the same text and
        // post no notification.
        if (page == 1) {
            self->searchKeywords_ = keywords;
            fnd::NotificationCenter::defaultCenter().post(ZTBaseRequest::kHiddenLoadingViewNotification);
        }
        if (auto table = self->searchTableView_.lock())
            table->reloadData();
    });
}

int ZTNewsFeedListModel::searchNumberOfRowsInSection(int) const
{
    const fnd::Json* hits = newsFeedClient_ ? newsFeedClient_->searchArray() : nullptr;
    return hits ? static_cast<int>(hits->size()) : 0;
}

const fnd::Json* ZTNewsFeedListModel::getSearchNewFeedInforDic(const ui::IndexPath& indexPath)
{
    const fnd::Json* hits = newsFeedClient_ ? newsFeedClient_->searchArray() : nullptr;
    if (!hits || hits->empty())
        return nullptr;
    // Done before the row is checked: once there are hits, even a row past them hides the prompt,
    // while an empty list leaves it as it is.
    if (auto prompt = promptView_.lock())
        prompt->setHidden(true);
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= hits->size())
        return nullptr;
    return &(*hits)[static_cast<std::size_t>(indexPath.row)];
}

std::optional<fnd::Json> ZTNewsFeedListModel::updateNewFeedInfo(const ui::IndexPath& indexPath)
{
    const fnd::Json* hits = newsFeedClient_ ? newsFeedClient_->searchArray() : nullptr;
    if (!hits || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= hits->size())
        return std::nullopt;
    const auto index = static_cast<std::size_t>(indexPath.row);
    // A copy, so the client's list changes only through setSearchItem below.
    fnd::Json hit = (*hits)[index];
    if (!hit.is_object())
        return std::nullopt;
    std::string count;
    if (auto it = hit.find("read_count"); it != hit.end())
        count = fnd::scalarDescription(*it).value_or("");
    const std::int64_t read = fnd::longLongValue(count);
    // A count of 41, sent as a number or as text, becomes the text "42". The largest value stays
    // as it is, because adding one to it would overflow.
    hit["read_count"] = std::to_string(read == INT64_MAX ? read : read + 1);
    newsFeedClient_->setSearchItem(index, hit);
    return hit;
}
