#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/TableView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZTNoticeClient;

// The partner's notices ten a page for the notifications page: a pull-down
// asks for page 1, a pull-up for the page after the last one that arrived, so
// a failed page is asked for again. The rows are the client's notices.
class ZTNoticeListModel : public std::enable_shared_from_this<ZTNoticeListModel> {
public:
    // The change a page follows to learn that a notice reply arrived.
    static constexpr std::string_view kNoticeKeyPath = "noticeClient.messageList";

    ZTNoticeListModel();
    ~ZTNoticeListModel();
    ZTNoticeListModel(const ZTNoticeListModel&) = delete;
    ZTNoticeListModel& operator=(const ZTNoticeListModel&) = delete;

    std::string_view noticeObserverKeyPath() const { return kNoticeKeyPath; }
    // Called on every notice reply, whatever it held, before the rows change.
    void setNoticeObserver(std::function<void()> observer) { noticeObserver_ = std::move(observer); }

    // Made on first use.
    const std::shared_ptr<ZTNoticeClient>& noticeClient();

    void pullDownRefresh();
    void pullUpLoadMore();
    // Page 1, as a pull-down asks it.
    void requestForNoticeData();
    int numberOfRowsInSection(int section) const;
    // None past the rows.
    const fnd::Json* getNoticeData(const ui::IndexPath& indexPath) const;
    // The content host's page of the row's "url"; none past the rows or for
    // a "url" that is not a plain path on that host.
    std::optional<std::string> cellNoticeDetaileAtIndexPath(const ui::IndexPath& indexPath) const;

    // Reloaded whenever the rows changed (held weakly).
    void setTableview(const std::shared_ptr<ui::TableView>& table) { tableview_ = table; }
    std::shared_ptr<ui::TableView> tableview() const { return tableview_.lock(); }

private:
    std::shared_ptr<ZTNoticeClient> noticeClient_;
    std::weak_ptr<ui::TableView> tableview_;
    std::function<void()> noticeObserver_;
};
