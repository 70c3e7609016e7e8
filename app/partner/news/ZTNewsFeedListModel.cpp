#include "app/partner/news/ZTNewsFeedListModel.h"

#include "app/service/client/ZTNewsFeedClient.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/RunLoop.h"

ZTNewsFeedListModel::ZTNewsFeedListModel() = default;
ZTNewsFeedListModel::~ZTNewsFeedListModel() = default;

const std::shared_ptr<ZTNewsFeedClient>& ZTNewsFeedListModel::newsFeedClient()
{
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

void ZTNewsFeedListModel::pullUpLoadMore() { requestPage(page_ + 1); }

void ZTNewsFeedListModel::requestPage(std::int64_t page)
{
    if (page == 1)
        ++generation_;
    const std::uint64_t generation = generation_;
    std::weak_ptr<ZTNewsFeedListModel> weak = weak_from_this();
    newsFeedClient()->cmsRequestForNewsFeedDataPage(page, [weak, page, generation](const fnd::Json&) {
        auto self = weak.lock();
        if (!self)
            return;
        if (generation == self->generation_)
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
    const fnd::Json* rows = newsFeedClient_ ? newsFeedClient_->newsArray() : nullptr;
    return rows ? static_cast<int>(rows->size()) : 0;
}

const fnd::Json* ZTNewsFeedListModel::getNewsFeedInfoData(const ui::IndexPath& indexPath) const
{
    const fnd::Json* rows = newsFeedClient_ ? newsFeedClient_->newsArray() : nullptr;
    if (!rows || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows->size())
        return nullptr;
    return &(*rows)[static_cast<std::size_t>(indexPath.row)];
}
