/*
 * Builds the news list and ties it to its model. createUI makes the bar, the search button and the
 * table, connects the model, and only then starts the pull-down that asks for the first page. A
 * reply comes back through the model's observer to newsArrived, which ends the refresh, reloads
 * the table and hides the prompt. The table's questions are answered from the model, so the screen
 * holds no rows of its own.
 */
#include "app/partner/news/ZTNewsFeedViewController.h"

#include "app/partner/news/ZTNewsFeedListModel.h"
#include "app/partner/news/ZTNewsTableViewCell.h"
#include "app/shell/Storyboards.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/views/RefreshControls.h"
#include "app/shell/views/ZTPromptView.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

ZTNewsFeedViewController::ZTNewsFeedViewController() = default;
ZTNewsFeedViewController::~ZTNewsFeedViewController() = default;

const std::shared_ptr<ZTNewsFeedListModel>& ZTNewsFeedViewController::listModel()
{
    // Has to be made as a shared_ptr, since the model hands weak pointers to itself to its
    // callbacks.
    if (!listModel_)
        listModel_ = std::make_shared<ZTNewsFeedListModel>();
    return listModel_;
}

void ZTNewsFeedViewController::createUI()
{
    ReturnBackToRefresh_ = false;
    auto self = sharedAs<ZTNewsFeedViewController>();
    showNavigationBar(std::string(kTitle));
    // The bar has to be shown before its title view can be read. The cast gives null when that
    // view is not a label.
    titleLabel_ = std::dynamic_pointer_cast<ui::Label>(navigationbar()->titleView());
    view()->setBackgroundColor(ui::Color::white());

    btnSearch_ = ui::Button::make({0, 0, kSearchSide, kSearchSide});
    btnSearch_->setTitle(std::string(kSearchTitle), ui::ControlState::Normal);
    btnSearch_->setTitleColor(RWColor::colorWithHex(kSearchColor, 1), ui::ControlState::Normal);
    btnSearch_->titleLabel()->setFont(ui::Font::systemFont(kSearchFontSize));
    btnSearch_->setIdentifier("btnSearch");
    btnSearch_->addTarget(self, &ZTNewsFeedViewController::searchClick, ui::ControlEvent::TouchUpInside);
    navigationbar()->setRightItem(ui::BarButtonItem::withCustomView(btnSearch_));

    ui::Rect frame = view()->bounds();
    // The table takes what is left under the bar: in a view 600 high with a bar of 60 it would
    // start at 60 and be 540 high.
    frame.origin.y = kBarHeight;
    frame.size.height -= kBarHeight;
    tableView_ = ui::TableView::make(frame);
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableView_);

    auto& model = listModel();
    model->setTableView(tableView_);
    // The screen owns the model and the model keeps this observer, so a strong capture would close
    // a circle and neither would be freed.
    std::weak_ptr<ZTNewsFeedViewController> weak = self;
    model->setNewsFeedObserver([weak] {
        if (auto screen = weak.lock())
            screen->newsArrived();
    });
    RefreshControls::add(*tableView_, model, &ZTNewsFeedListModel::pullDownRefresh,
                         &ZTNewsFeedListModel::pullUpLoadMore, kRefreshFontSize);

    // Until the first reply.
    promptView_ = ZTPromptView::initWithView();
    tableView_->addSubview(promptView_);
    // Comes last, because the refresh it starts needs the handlers, the observer and the prompt
    // set up above.
    kit::refreshHeader(*tableView_)->beginRefreshing();
}

void ZTNewsFeedViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // False on the first appearance, so the refresh begun in createUI is not started twice.
    // Nothing here clears it after a return, so coming back from the search screen also reloads
    // once an article has been opened.
    if (ReturnBackToRefresh_)
        kit::refreshHeader(*tableView_)->beginRefreshing();
    // Kept only while the screen is showing: viewWillDisappear replaces it with an empty value, so
    // failures that arrive while another screen is in front are not handled here.
    failureObservers_ = ZTContentPage::observeFailures(view(), tableView_);
}

void ZTNewsFeedViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    failureObservers_ = {};
}

void ZTNewsFeedViewController::newsArrived()
{
    endRefreshing();
    tableView_->reloadData();
    // Hidden after any reply, even one that left the list empty.
    promptView_->setHidden(true);
}

void ZTNewsFeedViewController::endRefreshing() { RefreshControls::endRefreshing(*tableView_); }

void ZTNewsFeedViewController::searchClick()
{
    // Without a navigation controller the tap does nothing.
    if (auto nav = navigationController())
        nav->pushViewController(Storyboards::instantiate(Storyboards::kHome, kSearchScene), true);
}

void ZTNewsFeedViewController::btnBackClick() { backToSuperviewAction(); }

int ZTNewsFeedViewController::numberOfRows(ui::TableView&, int section)
{
    return listModel()->numberOfRowsInSection(section);
}

std::shared_ptr<ui::TableViewCell> ZTNewsFeedViewController::cellForRow(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath)
{
    // The item is looked up afresh for each cell, as the pointer is good only until the rows
    // change.
    return ZTNewsTableViewCell::rowCell(table, ZTNewsTableViewCell::kNewsIdentifier, indexPath,
                                        listModel()->getNewsFeedInfoData(indexPath));
}

double ZTNewsFeedViewController::heightForRow(ui::TableView&, const ui::IndexPath&)
{
    return ZTNewsTableViewCell::kRowHeight;
}

void ZTNewsFeedViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const fnd::Json* item = listModel()->getNewsFeedInfoData(indexPath);
    auto nav = navigationController();
    // Checked before the flag is set, so a tap that opens nothing does not cause a reload on the
    // next appearance.
    if (!item || !nav)
        return;
    ReturnBackToRefresh_ = true;
    // The address is taken from the item now; the article page is not given the pointer into the
    // client's list.
    nav->pushViewController(ZTContentPage::make(kTitle, ZTContentPage::itemAddress(item)), true);
}

void registerNewsFeedScreen()
{
    // Ties the identifier to this class, so the scene has to be registered before it is
    // instantiated by name.
    Storyboards::registerScene<ZTNewsFeedViewController>(Storyboards::kNew,
                                                         ZTNewsFeedViewController::kStoryboardIdentifier);
}
