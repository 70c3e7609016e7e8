/*
 * Shows a fixed list of titles in a table and pushes another screen when one of the first two rows
 * is chosen. createUI builds the table and makes this controller both its data source and its
 * delegate, so rows, footer and taps all come back here. The chosen row stays selected while the
 * pushed screen is open and is cleared when this one appears again. Target screens are created
 * through Storyboards, so their scenes must be registered before a tap.
 */
#include "app/messages/settings/ZTSettingViewController.h"

#include "app/messages/settings/ZTSettingCell.h"
#include "app/partner/ZTWebViewController.h"
#include "app/service/ZTConfig.h"
#include "app/shell/Storyboards.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

ZTSettingViewController::ZTSettingViewController() = default;
ZTSettingViewController::~ZTSettingViewController() = default;

// The configured base address comes first and kAboutQuery is appended as it stands, with no
// separator added between them.
std::string ZTSettingViewController::aboutURL() { return ZTConfig::contentScriptURL() + std::string(kAboutQuery); }

void ZTSettingViewController::createUI()
{
    showNavigationBar(std::string(kTitle));
    view()->setBackgroundColor(ui::Color::white());
    auto self = sharedAs<ZTSettingViewController>();
    // The tag is what promptViewButtonClick_action checks before it pops; without it the back
    // button would be ignored unless its tag already matched.
    backButton()->setTag(kBackTag);
    backButton()->removeAllTargets();
    backButton()->addTarget(self, &ZTSettingViewController::promptViewButtonClick_action,
                            ui::ControlEvent::TouchUpInside);

    const ui::Rect bounds = view()->bounds();
    contentView_ = ui::View::make({0, kBarHeight, bounds.width(), bounds.height() - kBarHeight});
    contentView_->setBackgroundColor(ui::Color::white());
    view()->addSubview(contentView_);
    tableView_ = ui::TableView::make(contentView_->bounds());
    tableView_->setIdentifier("settingTable");
    tableView_->setBackgroundColor(backgroundColor());
    // The table's own separators are off because each cell draws its line itself.
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    // The class has to be registered under the same identifier that cellForRow dequeues with.
    tableView_->registerCellClass<ZTSettingCell>(std::string(ZTSettingCell::kReuseIdentifier));
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    contentView_->addSubview(tableView_);
}

void ZTSettingViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // There is no table until createUI has run.
    if (!tableView_)
        return;
    // Clears the highlight left by the row that opened the previous screen, with no animation.
    if (const auto selected = tableView_->indexPathForSelectedRow())
        tableView_->deselectRow(*selected, false);
}

void ZTSettingViewController::promptViewButtonClick_action(ui::Button& sender)
{
    if (sender.tag() != kBackTag)
        return;
    if (auto nav = navigationController())
        nav->popViewController(true);
}

int ZTSettingViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(titles_.size()); }

std::shared_ptr<ui::TableViewCell> ZTSettingViewController::cellForRow(ui::TableView& table,
                                                                       const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<ZTSettingCell>(
        table.dequeueReusableCell(std::string(ZTSettingCell::kReuseIdentifier), indexPath));
    // The index is checked before titles_ is read; a row out of range gets its cell back unfilled,
    // and a failed cast returns null.
    if (!cell || indexPath.row < 0 || indexPath.row >= static_cast<int>(titles_.size()))
        return cell;
    cell->titleLabel()->setText(std::string(titles_[static_cast<std::size_t>(indexPath.row)]));
    cell->detaileLabel()->setHidden(true);
    // Set on every pass, true or false, because a reused cell may come from another position. With
    // two titles, row 0 shows its line and row 1, the last, hides it.
    cell->lineView()->setHidden(indexPath.row == static_cast<int>(titles_.size()) - 1);
    return cell;
}

double ZTSettingViewController::heightForRow(ui::TableView&, const ui::IndexPath&) { return ZTSettingCell::kHeight; }

double ZTSettingViewController::heightForFooter(ui::TableView&, int) { return kFooterHeight; }

std::shared_ptr<ui::View> ZTSettingViewController::viewForFooter(ui::TableView& table, int)
{
    // The footer is a plain band in the same grey as the cells' lines, as wide as the table.
    auto footer = ui::View::make({0, 0, table.frame().width(), kFooterHeight});
    footer->setBackgroundColor(ZTSettingCell::lineColor());
    return footer;
}

void ZTSettingViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    // Rows are matched by position, not by title, so reordering titles_ means changing these
    // numbers too. A row past the second does nothing.
    if (indexPath.row == 0)
        openAbout();
    else if (indexPath.row == 1)
        openSuggest();
}

void ZTSettingViewController::openAbout()
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto page = Storyboards::instantiate(Storyboards::kConcept, kWebIdentifier);
    // The web page is set up before it is pushed. If the scene turns out to be of another class,
    // the setup is skipped and the page is pushed as it came.
    if (auto web = std::dynamic_pointer_cast<ZTWebViewController>(page)) {
        web->setTitleStr(std::string(kAboutTitle));
        web->setIsConcept(true);
        web->setShowLoadingView(false);
        web->setIsRootController(false);
        web->setUrlString(aboutURL());
    }
    nav->pushViewController(page, true);
}

void ZTSettingViewController::openSuggest()
{
    // The form needs no setup, so it is created and pushed in one step, and only if there is a
    // navigation controller to take it.
    if (auto nav = navigationController())
        nav->pushViewController(Storyboards::instantiate(Storyboards::kHome, kSuggestIdentifier), true);
}
