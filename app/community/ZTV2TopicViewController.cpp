/*
 * Every load goes through loadContentDataWith, whose answer reaches applyAnswer; that updates the
 * topic layouts and the banner list, then the header, and finally reloads the table. The table
 * callbacks read only the stored layouts, with the section number as index. Because requests
 * overlap, each carries the generation it was sent in, and an answer from an earlier generation
 * does not touch the lists.
 */
#include "app/community/ZTV2TopicViewController.h"

#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/community/ZTV2TopicCell.h"
#include "app/community/ZTV2TopicCellFrame.h"
#include "app/community/ZTV2TopicHeader.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/entity/ZTV2HomeEntity.h"
#include "app/shell/views/RefreshControls.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

double topicScreenWidth() { return ui::Screen::main().applicationFrame().width(); }

} // namespace

// The banner list is allocated once and afterwards only cleared and refilled in place. Replacing
// the object would leave the header's weak reference empty.
ZTV2TopicViewController::ZTV2TopicViewController()
    : showBanners_(std::make_shared<std::vector<std::shared_ptr<ZTAdEntity>>>())
{
}

// The table shares ownership of the header, so the header can outlive this controller; its
// scrolling is stopped here explicitly.
ZTV2TopicViewController::~ZTV2TopicViewController()
{
    if (headerView_)
        headerView_->stopAutoScroll();
}

void ZTV2TopicViewController::createUI()
{
    showUserCenterBtn();
    // The first page is asked for before the table exists.
    loadData();
    createTable();
}

void ZTV2TopicViewController::createTable()
{
    showNavigationBar(std::string(kTitle));
    const ui::Rect bounds = view()->bounds();
    // In a view 568 high the table is 450 high and runs from 65 to 515.
    auto table = ui::TableView::make({bounds.minX(), 65, bounds.width(), bounds.height() - 64 - 49 - 5},
                                     ui::TableViewStyle::Grouped);
    table->setBackgroundColor(ui::Color::clear());
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setScrollsToTop(true);
    auto self = sharedAs<ZTV2TopicViewController>();
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));

    RefreshControls::add(*table, self, &ZTV2TopicViewController::refreshMethod,
                         &ZTV2TopicViewController::loadMoreMethod, kRefreshFontSize);

    view()->addSubview(table);
    // The view owns the table and this reference is weak, so users of contentTable() check for
    // null.
    contentTable_ = table;
}

void ZTV2TopicViewController::loadData() { loadContentDataWith(true, 0); }

void ZTV2TopicViewController::refreshMethod() { loadContentDataWith(true, 0); }

void ZTV2TopicViewController::loadMoreMethod()
{
    // The number of cards shown is the offset of the next page: with 20 cards, skip is 20. With no
    // cards it is 0, and the request counts as one for the first page.
    loadContentDataWith(true, static_cast<std::int32_t>(showContents_.size()));
}

void ZTV2TopicViewController::loadContentDataWith(bool isHasBanner, std::int32_t skip)
{
    // Only a first-page request starts a new generation; later pages carry the current one. A
    // pull-down therefore invalidates the pages still under way for the old list.
    if (skip == 0)
        ++generation_;
    const std::uint64_t generation = generation_;
    // Held weakly, so that a pending request does not keep the controller alive.
    std::weak_ptr<ZTV2TopicViewController> weak = sharedAs<ZTV2TopicViewController>();
    auto answered = [weak, generation, skip](const std::shared_ptr<ZTV2HomeEntity>& answer, bool failed) {
        auto self = weak.lock();
        if (!self)
            return;
        // A page of a list since started afresh only ends its own control.
        if (generation != self->generation_) {
            // An outdated first page ends nothing, because the newer first-page request that
            // replaced it ends the controls with its own answer.
            if (skip != 0)
                if (auto table = self->contentTable())
                    if (auto footer = kit::refreshFooter(*table))
                        footer->endRefreshing();
            return;
        }
        // A failure leaves the cards and banners as they are.
        if (failed)
            self->endRefreshing();
        else
            self->applyAnswer(answer, skip);
    };
    // Success and failure share one handler, so the generation check covers both.
    ZTCommunityClient::requestForGetHomeHotTopicsWithIsHasBanner(
        isHasBanner, skip, 0, [answered](std::shared_ptr<ZTV2HomeEntity> answer) { answered(answer, false); },
        [answered](const fnd::Error&) { answered(nullptr, true); });
}

void ZTV2TopicViewController::endRefreshing()
{
    if (auto table = contentTable())
        RefreshControls::endRefreshing(*table);
}

void ZTV2TopicViewController::applyAnswer(const std::shared_ptr<ZTV2HomeEntity>& answer, std::int32_t skip)
{
    endRefreshing();
    // A null answer counts as an empty page; for the first page this empties the list.
    static const ZTV2HomeEntity none;
    const ZTV2HomeEntity& home = answer ? *answer : none;
    // The old content is dropped only now, not when the request is sent, so it stays visible
    // during a reload and survives a failed one.
    if (skip == 0) {
        showContents_.clear();
        showBanners_->clear();
    }
    // Banners that come with a later page replace the current ones; a later page without banners
    // leaves them alone.
    if (!home.banner_recommends.empty() && skip != 0)
        showBanners_->clear();
    showBanners_->insert(showBanners_->end(), home.banner_recommends.begin(), home.banner_recommends.end());
    for (const auto& topic : home.topics) {
        auto frame = std::make_shared<ZTV2TopicCellFrame>();
        // The layout is computed here once per topic, and heightForRow then just reads its
        // cellHeight.
        frame->setTopicEntity(topic);
        showContents_.push_back(std::move(frame));
    }
    refreshContentView();
    if (auto table = contentTable())
        table->reloadData();
}

void ZTV2TopicViewController::refreshContentView()
{
    auto table = contentTable();
    if (!showBanners_->empty()) {
        createHeaderView();
        if (table && table->tableHeaderView())
            table->tableHeaderView()->setHidden(false);
        // The list object is the same as before, but its contents changed, so it is set again to
        // make the carousel reload.
        headerView_->setRecommends(showBanners_);
    } else if (table && table->tableHeaderView()) {
        // Hidden, the header keeps its place at the top of the table.
        table->tableHeaderView()->setHidden(true);
    }
}

void ZTV2TopicViewController::createHeaderView()
{
    // At width 360 the header is 199 high: 185 for the proportional part plus a fixed 14.
    const double w = topicScreenWidth();
    if (!headerView_)
        headerView_ = ZTV2TopicHeader::initWithFrame({0, 0, w, w * 185 / 360 + 14});
    headerView_->setParentVC(parentVC());
    // The header is created once but handed to the table on every call, which also attaches one
    // made before the table existed.
    if (auto table = contentTable())
        table->setTableHeaderView(headerView_);
}

void ZTV2TopicViewController::tableViewScrollToTop()
{
    if (auto table = contentTable())
        table->setContentOffset({0, 0}, true);
}

int ZTV2TopicViewController::numberOfSections(ui::TableView&) { return static_cast<int>(showContents_.size()); }

int ZTV2TopicViewController::numberOfRows(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> ZTV2TopicViewController::cellForRow(ui::TableView& table,
                                                                        const ui::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellAs<ZTV2TopicCell>(std::string(kCellIdentifier));
    if (!cell)
        cell = std::make_shared<ZTV2TopicCell>(ui::TableViewCellStyle::Default, std::string(kCellIdentifier));
    // A negative section becomes a huge unsigned number, so the one comparison rejects both ends
    // of the range.
    const auto section = static_cast<std::size_t>(indexPath.section);
    if (section < showContents_.size())
        cell->setCellFrame(showContents_[section]);
    return cell;
}

double ZTV2TopicViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto section = static_cast<std::size_t>(indexPath.section);
    return section < showContents_.size() ? showContents_[section]->cellHeight : 0;
}

// Each card is its own section, so this header height is the gap above a card: 7 points at width
// 360.
double ZTV2TopicViewController::heightForHeader(ui::TableView&, int) { return topicScreenWidth() * 7 / 360; }

double ZTV2TopicViewController::heightForFooter(ui::TableView&, int) { return kNoFooter; }

void ZTV2TopicViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto section = static_cast<std::size_t>(indexPath.section);
    if (section >= showContents_.size())
        return;
    auto detail = std::make_shared<ZTHomeDetailVC>();
    detail->setTopicEntity(showContents_[section]->topicEntity());
    pushTopic(detail);
}

// The push goes through the parent's navigation controller; without a parent or a navigation
// controller the tap does nothing.
void ZTV2TopicViewController::pushTopic(const std::shared_ptr<ui::ViewController>& detail)
{
    if (auto parent = parentVC())
        if (auto nav = parent->navigationController())
            nav->pushViewController(detail, true);
}
