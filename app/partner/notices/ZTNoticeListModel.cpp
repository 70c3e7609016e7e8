/*
 * Supplies the notices table with rows and paging from a client it makes on first use. Requests go
 * out through that client, and its change handler turns each answer into a call to the observer or
 * a reload of the table. The row methods read the client's list directly, so no second copy has to
 * be kept in step.
 */
#include "app/partner/notices/ZTNoticeListModel.h"

#include "app/partner/ZTContentPage.h"
#include "app/service/client/ZTNoticeClient.h"

#include "platform/foundation/JsonFull.h"

ZTNoticeListModel::ZTNoticeListModel() = default;
ZTNoticeListModel::~ZTNoticeListModel() = default;

const std::shared_ptr<ZTNoticeClient>& ZTNoticeListModel::noticeClient()
{
    if (!noticeClient_) {
        noticeClient_ = ZTNoticeClient::create();
        // The model owns the client and the client keeps this handler, so a strong capture would
        // keep both alive forever. The model must itself be held by a shared_ptr: otherwise this
        // weak pointer is empty and every change is dropped.
        std::weak_ptr<ZTNoticeListModel> weak = weak_from_this();
        noticeClient_->setChangeHandler([weak](ZTNoticeClient::Property property) {
            auto self = weak.lock();
            if (!self)
                return;
            if (property == ZTNoticeClient::Property::MessageList) {
                if (self->noticeObserver_)
                    self->noticeObserver_();
            } else if (auto table = self->tableview()) {
                // Also after a page 1 without a list: no row it no longer holds stays shown.
                table->reloadData();
            }
        });
    }
    return noticeClient_;
}

void ZTNoticeListModel::pullDownRefresh() { noticeClient()->cmsRequestNoticeMessagePage(1, {}); }

void ZTNoticeListModel::pullUpLoadMore()
{
    auto& client = noticeClient();
    client->cmsRequestNoticeMessagePage(client->page() + 1, {});
}

void ZTNoticeListModel::requestForNoticeData() { pullDownRefresh(); }

int ZTNoticeListModel::numberOfRowsInSection(int) const
{
    // Counting rows does not create the client: before the first request there are simply none.
    return noticeClient_ ? static_cast<int>(noticeClient_->noticeArray().size()) : 0;
}

const fnd::Json* ZTNoticeListModel::getNoticeData(const ui::IndexPath& indexPath) const
{
    // The sign is checked before the cast to an unsigned type. The returned pointer leads into the
    // client's own list, so use it at once and do not keep it across a reply.
    if (!noticeClient_ || indexPath.row < 0)
        return nullptr;
    const auto& rows = noticeClient_->noticeArray();
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < rows.size() ? &rows[row] : nullptr;
}

std::optional<std::string> ZTNoticeListModel::cellNoticeDetaileAtIndexPath(const ui::IndexPath& indexPath) const
{
    return ZTContentPage::itemAddress(getNoticeData(indexPath));
}
