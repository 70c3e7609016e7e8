/*
 * Runs the news search screen. The button, the keyboard's search key and the pull controls all end
 * in a request on the list model, which holds the hits the table's rows are read from. Results
 * come back as notifications, not return values: they reload the table, end the refresh controls,
 * remove the loading box or show a message. The screen listens only between viewWillAppear and
 * viewWillDisappear, and the handlers use views that createUI makes, so createUI has to run first.
 */
#include "app/partner/news/ZTSearchViewController.h"

#include "app/partner/ZTContentPage.h"
#include "app/partner/news/ZTNewsFeedListModel.h"
#include "app/partner/news/ZTNewsTableViewCell.h"
#include "app/service/client/ZTNewsFeedClient.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/Storyboards.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/VQActivityIndicatorView.h"
#include "app/shell/views/RefreshControls.h"
#include "app/shell/views/ZTPromptView.h"

#include "platform/foundation/JsonFull.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

ZTSearchViewController::ZTSearchViewController() = default;
ZTSearchViewController::~ZTSearchViewController() = default;

// The table and the prompt are handed over on every call, not just when the model is made. A model
// first asked for before createUI would otherwise keep the null views of that moment.
const std::shared_ptr<ZTNewsFeedListModel>& ZTSearchViewController::searchModel()
{
    if (!searchModel_)
        searchModel_ = std::make_shared<ZTNewsFeedListModel>();
    searchModel_->setSearchTableView(tableView_);
    searchModel_->setPromptView(promptView_);
    return searchModel_;
}

void ZTSearchViewController::createUI()
{
    auto self = sharedAs<ZTSearchViewController>();
    showNavigationBar(std::string(kTitle));
    // The targets already on the button are removed so that a tap runs btnBackClick alone, which
    // also closes the keyboard and the loading box.
    backButton()->removeAllTargets();
    backButton()->addTarget(self, &ZTSearchViewController::btnBackClick, ui::ControlEvent::TouchUpInside);
    view()->setBackgroundColor(ui::Color::white());
    const ui::Rect bounds = view()->bounds();
    const double width = bounds.width();

    // At width 320 the box runs from x 10 to 250 and the button from 256 to 310. Both end at y
    // 104, 8 points above the table.
    baseSearchView_ = ui::View::make({kBoxX, kBoxY, width - kBoxRightGap, kBoxHeight});
    baseSearchView_->setBackgroundColor(boxColor());
    baseSearchView_->layer().cornerRadius = kBoxRadius;
    baseSearchView_->layer().borderWidth = kBoxBorder;
    baseSearchView_->layer().borderColor = boxBorderColor();
    view()->addSubview(baseSearchView_);

    // The field lies inside the box, so its x and y count from the box's corner: a box 240 wide
    // gives a field 224 wide.
    searchTxtField_ = ui::TextField::make(
        {kFieldInset, 0, baseSearchView_->bounds().width() - 2 * kFieldInset, kBoxHeight});
    searchTxtField_->setBackgroundColor(boxColor());
    searchTxtField_->setBorderStyle(ui::TextBorderStyle::None);
    searchTxtField_->setFont(ui::Font::systemFont(kFieldFontSize));
    searchTxtField_->setReturnKeyType(ui::ReturnKeyType::Search);
    searchTxtField_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(self));
    searchTxtField_->setIdentifier("searchTxtField");
    baseSearchView_->addSubview(searchTxtField_);

    searchBtn_ = ui::Button::make({width - kButtonRightGap, kBoxY, kButtonWidth, kBoxHeight});
    searchBtn_->setTitle(std::string(kSearchTitle), ui::ControlState::Normal);
    searchBtn_->setTitleColor(RWColor::colorWithHex("666666", 1), ui::ControlState::Normal);
    searchBtn_->titleLabel()->setFont(ui::Font::systemFont(kFieldFontSize));
    searchBtn_->setIdentifier("searchBtn");
    searchBtn_->addTarget(self, &ZTSearchViewController::search_action, ui::ControlEvent::TouchUpInside);
    view()->addSubview(searchBtn_);

    // The table takes the rest of the height below kTableY, measured once from the view's bounds
    // at this point.
    tableView_ = ui::TableView::make({0, kTableY, width, bounds.height() - kTableY});
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    view()->addSubview(tableView_);

    promptView_ = ZTPromptView::initWithView();
    tableView_->addSubview(promptView_);
    RefreshControls::add(*tableView_, self, &ZTSearchViewController::pullDown, &ZTSearchViewController::pullUp,
                         kRefreshFontSize);
}

void ZTSearchViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    observe();
}

// Subscribes to the notifications that report the progress of a search. The handlers hold the
// controller weakly, because it owns the observers itself and a strong capture would close a
// cycle.
void ZTSearchViewController::observe()
{
    std::weak_ptr<ZTSearchViewController> weak = sharedAs<ZTSearchViewController>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    // `act` is a plain function pointer, so the handlers below can capture nothing and reach the
    // screen only through the reference they are given, after the weak pointer has been locked.
    auto on = [&](std::string_view name, void (*act)(ZTSearchViewController&)) {
        observers_.push_back(center.addObserver(std::string(name), [weak, act](const fnd::Notification&) {
            if (auto self = weak.lock())
                act(*self);
        }));
    };
    // Old observers go first, so a second viewWillAppear without a disappearance between leaves
    // one set and not two.
    observers_.clear();
    on(ZTBaseRequest::kNetworkIsAvailableNotification, [](ZTSearchViewController& s) { s.endRefreshing(); });
    on(ZTNewsFeedClient::kReloadDataNotification, [](ZTSearchViewController& s) { s.tableView_->reloadData(); });
    on(ZTBaseRequest::kHiddenLoadingViewNotification, [](ZTSearchViewController& s) { s.hideLoadingBox(); });
    // A search without hits shows a short message and also uncovers the prompt view that lies in
    // the table.
    on(ZTNewsFeedClient::kShowMessageNotification, [](ZTSearchViewController& s) {
        QX::showSuccess(kNoHitsText, s.view());
        s.promptView_->setHidden(false);
    });
    // A failure can follow a pull or a button search, so both the refresh controls and the loading
    // box are ended before the message shows.
    on(ZTBaseRequest::kRequestFailureNotification, [](ZTSearchViewController& s) {
        s.endRefreshing();
        s.hideLoadingBox();
        QX::showSuccess(kFailedText, s.view());
    });
}

void ZTSearchViewController::viewWillDisappear(bool animated)
{
    // Once the observers are gone, no notification can take the loading box down, so it is removed
    // here. A search still running when the screen goes away no longer reaches it.
    hideLoadingBox();
    observers_.clear();
    BaseViewController::viewWillDisappear(animated);
}

void ZTSearchViewController::externTouchMethod(const ui::TouchSet&) { searchTxtField_->resignFirstResponder(); }

void ZTSearchViewController::endRefreshing() { RefreshControls::endRefreshing(*tableView_); }

void ZTSearchViewController::hideLoadingBox() { VQActivityIndicatorView::sharedIndicator()->hideIndicatorInView(view()); }

void ZTSearchViewController::search_action()
{
    const std::string& text = searchTxtField_->text();
    if (text.empty()) {
        QX::showSuccess(kEmptyText, view());
        return;
    }
    // Blanks are searched as typed.
    auto& indicator = *VQActivityIndicatorView::sharedIndicator();
    // An earlier search may still have its box up, so it is taken down before a new one is shown.
    indicator.hideIndicatorInView(view());
    indicator.showIndicatorInView(view());
    searchModel()->searchPullDownRefreshKeywords(text);
    searchTxtField_->resignFirstResponder();
}

bool ZTSearchViewController::textFieldShouldReturn(ui::TextField& field)
{
    // search_action returns early on an empty field, before it closes the keyboard. Resigning here
    // closes it in that case too.
    field.resignFirstResponder();
    search_action();
    return true;
}

void ZTSearchViewController::btnBackClick()
{
    // Without a navigation controller nothing is popped, but the keyboard and the loading box
    // still go.
    if (auto nav = navigationController())
        nav->popViewController(true);
    searchTxtField_->resignFirstResponder();
    hideLoadingBox();
}

// Reads the field as it stands now, while pullUp passes no text and leaves the model to continue
// its own search. Text typed but not yet searched therefore affects a pull-down and not a pull-up.
void ZTSearchViewController::pullDown() { searchModel()->searchPullDownRefreshKeywords(searchTxtField_->text()); }

void ZTSearchViewController::pullUp() { searchModel()->searchPullUpLoadMoreKeywords(); }

int ZTSearchViewController::numberOfRows(ui::TableView&, int section)
{
    return searchModel()->searchNumberOfRowsInSection(section);
}

std::shared_ptr<ui::TableViewCell> ZTSearchViewController::cellForRow(ui::TableView& table,
                                                                      const ui::IndexPath& indexPath)
{
    // The row number goes along with the item because the cell takes its background from it.
    return ZTNewsTableViewCell::rowCell(table, ZTNewsTableViewCell::kSearchIdentifier, indexPath,
                                        searchModel()->getSearchNewFeedInforDic(indexPath));
}

double ZTSearchViewController::heightForRow(ui::TableView&, const ui::IndexPath&)
{
    return ZTNewsTableViewCell::kRowHeight;
}

void ZTSearchViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    // The model raises the reading count and returns the changed item. Without one there is
    // nothing to open, and the row is left alone.
    const auto hit = searchModel()->updateNewFeedInfo(indexPath);
    if (!hit)
        return;
    // Only the tapped row is redrawn, before the article is pushed, so the raised count is there
    // on return.
    table.reloadRows({indexPath}, ui::TableViewRowAnimation::None);
    if (auto nav = navigationController())
        nav->pushViewController(ZTContentPage::make(kArticleTitle, ZTContentPage::itemAddress(&*hit)), true);
}

void registerNewsSearchScreen()
{
    Storyboards::registerScene<ZTSearchViewController>(Storyboards::kHome,
                                                       ZTSearchViewController::kStoryboardIdentifier);
}
