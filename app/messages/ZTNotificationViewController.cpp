/*
 * Shows a pull-to-refresh table of notices, with the rows kept in a ZTNoticeListModel that answers
 * the table's questions. createUI builds the table, connects the model and starts the first
 * refresh; when notices arrive, the model's observer calls noticesArrived, which ends the refresh
 * and reloads. A tap looks up the enclosing ZTNoticeViewController through the view tree and
 * pushes the notice's page on the navigation controller of that tab's parent.
 */
#include "app/messages/ZTNotificationViewController.h"

#include "app/messages/ZTNoticeViewController.h"
#include "app/partner/news/ZTNewsTableViewCell.h"
#include "app/partner/notices/ZTNoticeListModel.h"
#include "app/shell/views/RefreshControls.h"
#include "app/shell/views/ZTPromptView.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

ZTNotificationViewController::ZTNotificationViewController() = default;
ZTNotificationViewController::~ZTNotificationViewController() = default;

const std::shared_ptr<ZTNoticeListModel>& ZTNotificationViewController::noticeDataModel()
{
    if (!noticeDataModel_)
        noticeDataModel_ = std::make_shared<ZTNoticeListModel>();
    // Handed over on each call, not just at creation: a model first asked for before the view
    // loaded got a null table, and the next call puts that right.
    noticeDataModel_->setTableview(tableView_);
    return noticeDataModel_;
}

void ZTNotificationViewController::createUI()
{
    auto self = sharedAs<ZTNotificationViewController>();
    view()->setBackgroundColor(ui::Color::white());
    tableView_ = ui::TableView::make(view()->bounds());
    tableView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableView_);

    // Until the first answer, and never again.
    promptView_ = ZTPromptView::initWithView();
    tableView_->addSubview(promptView_);

    // Called after tableView_ is set, so the model receives the real table.
    auto& model = noticeDataModel();
    std::weak_ptr<ZTNotificationViewController> weak = self;
    // Set before the first refresh starts, so its answer finds an observer. The weak capture
    // avoids a cycle, since the page owns the model.
    model->setNoticeObserver([weak] {
        if (auto page = weak.lock())
            page->noticesArrived();
    });
    RefreshControls::add(*tableView_, model, &ZTNoticeListModel::pullDownRefresh, &ZTNoticeListModel::pullUpLoadMore,
                         kRefreshFontSize);
    // The header exists only after RefreshControls::add. Its state label is then changed from the
    // common 13 points to 12, so this has to follow that call.
    auto header = kit::refreshHeader(*tableView_);
    header->stateLabel()->setFont(ui::Font::systemFont(kHeaderStateFontSize));
    header->beginRefreshing();

    failureObservers_ = ZTContentPage::observeFailures(view(), tableView_);
}

void ZTNotificationViewController::noticesArrived()
{
    // Runs for each answer, first page or next; hiding the prompt again after the first time
    // changes nothing.
    RefreshControls::endRefreshing(*tableView_);
    tableView_->reloadData();
    promptView_->setHidden(true);
}

int ZTNotificationViewController::numberOfRows(ui::TableView&, int section)
{
    return noticeDataModel()->numberOfRowsInSection(section);
}

std::shared_ptr<ui::TableViewCell> ZTNotificationViewController::cellForRow(ui::TableView& table,
                                                                            const ui::IndexPath& indexPath)
{
    return ZTNewsTableViewCell::rowCell(table, ZTNewsTableViewCell::kNoticeIdentifier, indexPath,
                                        noticeDataModel()->getNoticeData(indexPath));
}

double ZTNotificationViewController::heightForRow(ui::TableView&, const ui::IndexPath&)
{
    return ZTNewsTableViewCell::kRowHeight;
}

// Walks up from this page's view through the scroll view that holds it until a view's next
// responder is the tab, as a controller is for its own root view. The result is cached weakly; a
// failed search isn't cached, so the next tap tries again.
std::shared_ptr<ZTNoticeViewController> ZTNotificationViewController::findNoticeVC()
{
    if (auto found = noticeVC_.lock())
        return found;
    for (auto v = view(); v; v = v->superview()) {
        if (auto tab = std::dynamic_pointer_cast<ZTNoticeViewController>(v->nextResponder())) {
            noticeVC_ = tab;
            return tab;
        }
    }
    return nullptr;
}

void ZTNotificationViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    auto tab = findNoticeVC();
    // Each link may be missing, for instance when the page isn't inside a tab; then, or when the
    // row has no notice, the tap is ignored.
    auto root = tab ? tab->parentVC() : nullptr;
    auto nav = root ? root->navigationController() : nullptr;
    if (!nav || !noticeDataModel()->getNoticeData(indexPath))
        return;
    auto page = ZTContentPage::make(kPageTitle, noticeDataModel()->cellNoticeDetaileAtIndexPath(indexPath));
    // Has to be set before the push, which is when the navigation controller reads it.
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}
