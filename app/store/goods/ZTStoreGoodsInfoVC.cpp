/*
 * Shows one goods with its comments, reports and detail text, and leads on to ordering or the
 * cart. loadContentData() sends three requests as one numbered cycle; each outcome is counted by
 * loadComplete(), and the last one runs cycleCompleted(), which builds or renews table, header and
 * bottom bar. The table methods derive their sections from the loaded data on each call, so a
 * change to that data needs a reload. The bar opens the style sheet, whose callbacks end in
 * buyRightNow() or addToShoppingcart().
 */
#include "app/store/goods/ZTStoreGoodsInfoVC.h"

#include "app/community/detail/ZTHomeDetailVC.h"
#include "app/orders/cart/ZTShoppingCartVC.h"
#include "app/orders/confirm/ZTSureOrderVC.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTGoodsCommentEntity.h"
#include "app/service/entity/ZTGoodsCommentsEntity.h"
#include "app/service/entity/ZTGoodsTopicsEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTShoppingCartEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/RWActionSheet.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/RefreshControls.h"
#include "app/store/goods/GoodsPageParts.h"
#include "app/store/goods/StyleView.h"
#include "app/store/goods/ZTGoodsCellHeader.h"
#include "app/store/goods/ZTGoodsCommentCell.h"
#include "app/store/goods/ZTGoodsCommentCellFrame.h"
#include "app/store/goods/ZTGoodsCommentListVC.h"
#include "app/store/goods/ZTGoodsDetailCell.h"
#include "app/store/goods/ZTGoodsHeaderView.h"
#include "app/store/goods/ZTGoodsMutual.h"
#include "app/store/goods/ZTGoodsStyleShowView.h"
#include "app/store/goods/ZTGoodsTopicCell.h"
#include "app/store/goods/ZTGoodsTopicListVC.h"
#include "app/store/home/ZTGoodsTopicCellFrame.h"

#include "platform/kit/Refresh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace {

double screenWidth() { return ui::Screen::main().applicationFrame().width(); }

// "宝贝评价（12）".
std::string countedTitle(std::string_view pattern, std::int32_t count)
{
    std::string title(pattern);
    // Plain text replacement, not printf formatting: only the first "%d" is filled in, and a
    // pattern without one comes back unchanged.
    if (const auto at = title.find("%d"); at != std::string::npos)
        title.replace(at, 2, std::to_string(count));
    return title;
}

} // namespace

ZTStoreGoodsInfoVC::ZTStoreGoodsInfoVC() = default;
ZTStoreGoodsInfoVC::~ZTStoreGoodsInfoVC() = default;

// ---- building and loading

void ZTStoreGoodsInfoVC::createUI()
{
    topicFrames_.clear();
    commentFrames_.clear();
    setTitle(std::string(kTitle));
    showNavigationBar(std::string(kTitle));

    auto self = sharedAs<ZTStoreGoodsInfoVC>();
    auto cart = ui::Button::make({0, 0, kBarButtonSize, kBarButtonSize});
    cart->setImage(ZTCommonMethod::imageNamed("zt_goods_shoppingcart"), ui::ControlState::Normal);
    cart->setImage(ZTCommonMethod::imageNamed("zt_goods_shoppingcart_s"), ui::ControlState::Highlighted);
    cart->addTarget(self, &ZTStoreGoodsInfoVC::shoppingshowMethod, ui::ControlEvent::TouchUpInside);
    cart->setIdentifier("goodsCart");
    auto share = ui::Button::make({0, 0, kBarButtonSize, kBarButtonSize});
    share->setImage(ZTCommonMethod::imageNamed("zt_goods_share"), ui::ControlState::Normal);
    share->setImage(ZTCommonMethod::imageNamed("zt_goods_share_s"), ui::ControlState::Highlighted);
    // Left plus 5 and right minus 5 move the picture 5 points to the right without changing its
    // size.
    share->setImageEdgeInsets({0, 5, 0, -5});
    share->addTarget(self, &ZTStoreGoodsInfoVC::shareMethod, ui::ControlEvent::TouchUpInside);
    share->setIdentifier("goodsShare");
    navigationbar()->setRightItems({ui::BarButtonItem::fixedSpace(-12), ui::BarButtonItem::withCustomView(cart),
                                    ui::BarButtonItem::withCustomView(share)});
    // Comes last because without an id the cycle ends inside this call, and the table and the
    // bottom bar are then built before createUI() returns.
    loadContentData();
}

// The id of the held record wins over goods_id_, so once a goods has loaded, later requests follow
// that record. An empty string counts as no id on both sides.
std::optional<std::string> ZTStoreGoodsInfoVC::currentId() const
{
    if (goodsEntity_ && goodsEntity_->id && !goodsEntity_->id->empty())
        return goodsEntity_->id;
    if (!goods_id_.empty())
        return goods_id_;
    return std::nullopt;
}

void ZTStoreGoodsInfoVC::loadContentData()
{
    // The new number makes older answers stale. If cycle 1 is still waiting when a pull starts
    // cycle 2, the answers of cycle 1 neither store data nor count towards the end of cycle 2.
    const std::uint64_t cycle = ++cycle_;
    errorTip_.clear();
    // The failure state belongs to one cycle. Only the goods request sets it; a failed comment or
    // report request just counts as done.
    infoFailed_ = false;
    const auto id = currentId();
    if (!id) {
        // Nothing to ask by: the cycle ends at once with its tip.
        loadNumber_ = 0;
        cycleCompleted();
        return;
    }
    // One for each request below, set before the first is sent so that even an immediate answer
    // counts down from the right number. Another request would need a higher number here and a
    // loadComplete() call on both of its outcomes, or the cycle would end too early or not at all.
    loadNumber_ = 3;
    // Held weakly so that a waiting request doesn't keep a closed page alive.
    std::weak_ptr<ZTStoreGoodsInfoVC> weak = sharedAs<ZTStoreGoodsInfoVC>();
    // Runs `apply` on the page only for an answer of the running cycle.
    auto current = [weak, cycle]() -> std::shared_ptr<ZTStoreGoodsInfoVC> {
        auto self = weak.lock();
        return self && self->cycle_ == cycle ? self : nullptr;
    };

    ZTStoreClient::requestForGetGoodsInfoWithGoodsId(
        *id,
        [current, cycle](std::shared_ptr<ZTInnerGoodsEntity> goods) {
            auto self = current();
            if (!self)
                return;
            // An answer without a goods keeps the record held.
            if (goods)
                self->goodsEntity_ = std::move(goods);
            self->loadComplete(cycle);
        },
        [current, cycle](const fnd::Error& error) {
            auto self = current();
            if (!self)
                return;
            // Kept apart from the text because the message may be empty; the flag still stops
            // cycleCompleted() from treating the failure as a goods that doesn't exist.
            self->infoFailed_ = true;
            self->errorTip_ = error.message;
            self->loadComplete(cycle);
        });

    ZTStoreClient::requestForGetGoodsTopicWithGoodsID(
        *id, kPageSize, 0, std::nullopt,
        [current, cycle](std::shared_ptr<ZTGoodsTopicsEntity> page) {
            auto self = current();
            if (!self)
                return;
            // Without a page the total and the rows stay as they were, but the request is still
            // counted off below.
            if (page) {
                self->report_total_ = page->total;
                self->topicFrames_.clear();
                for (const auto& topic : page->topics) {
                    auto frame = std::make_shared<ZTGoodsTopicCellFrame>();
                    frame->setTopicEntity(topic);
                    self->topicFrames_.push_back(std::move(frame));
                }
                // On a refresh the table is already on screen and must learn of the new rows at
                // once. During the first cycle there is no table yet and the call does nothing.
                self->reloadTable();
            }
            self->loadComplete(cycle);
        },
        [current, cycle](const fnd::Error&) {
            if (auto self = current())
                self->loadComplete(cycle);
        });

    ZTStoreClient::requestForGetGoodsCommentWithGoodsID(
        *id, false, kPageSize, 0, std::nullopt,
        [current, cycle](std::shared_ptr<ZTGoodsCommentsEntity> page) {
            auto self = current();
            if (!self)
                return;
            if (page) {
                self->comment_total_ = page->total;
                // The whole list is replaced, which also drops comments put in front by a
                // notification since the last load; from here on the server's page decides.
                self->commentFrames_.clear();
                for (const auto& comment : page->comments) {
                    auto frame = std::make_shared<ZTGoodsCommentCellFrame>();
                    frame->setCommentEntity(comment);
                    self->commentFrames_.push_back(std::move(frame));
                }
                self->reloadTable();
            }
            self->loadComplete(cycle);
        },
        [current, cycle](const fnd::Error&) {
            if (auto self = current())
                self->loadComplete(cycle);
        });
}

void ZTStoreGoodsInfoVC::loadComplete(std::uint64_t cycle)
{
    // The count runs 3, 2, 1, 0 and the step to 0 finishes the cycle. A stale cycle, or a call
    // after the count is used up, must not go further, since it would finish the page early or
    // push the count below 0.
    if (cycle != cycle_ || loadNumber_ <= 0)
        return;
    if (--loadNumber_ == 0)
        cycleCompleted();
}

void ZTStoreGoodsInfoVC::cycleCompleted()
{
    // Counts ended cycles of every outcome, including one that failed or had no id.
    ++completions_;
    // The choice goes by priority: the goods request's error text first, then the tip for a
    // missing goods if nothing failed, and otherwise an earlier tip is hidden. A record from an
    // earlier cycle is kept after a failure, so the tip can appear over a filled page.
    if (!errorTip_.empty()) {
        showTip(errorTip_);
        Tools::hideHudMessage();
    } else if (!infoFailed_ && !goodsEntity_) {
        showTip(std::string(kNoGoodsTip));
    } else if (auto tip = tipLabel()) {
        tip->setHidden(true);
    }
    // The table is made when the first cycle ends, not in createUI(), which is why other methods
    // test table_ before using it. Later cycles stop the refresh control and renew header and
    // rows.
    if (!table_) {
        makeTable();
    } else {
        RefreshControls::endRefreshing(*table_);
        placeHeader();
        table_->reloadData();
    }
    placeBar();
    // The table comes after the tip: keep the tip readable over it.
    if (auto tip = tipLabel(); tip && !tip->isHidden())
        view()->bringSubviewToFront(tip.get());
}

std::shared_ptr<ui::Label> ZTStoreGoodsInfoVC::tipLabel()
{
    // The tip has no member of its own and is found by its tag. The cast gives null both when no
    // such view exists and when the tagged view isn't a label.
    return std::dynamic_pointer_cast<ui::Label>(view()->viewWithTag(kTipTag));
}

void ZTStoreGoodsInfoVC::showTip(const std::string& text)
{
    auto tip = tipLabel();
    if (!tip) {
        tip = ui::Label::make({0, 90, screenWidth(), 80});
        tip->setTag(kTipTag);
        tip->setTextColor(RWColor::colorWithHex("aeaeae", 1));
        tip->setFont(ui::Font::systemFont(14));
        // In UIKit 0 lifts the limit on lines, so a long error text wraps instead of being cut to
        // one line.
        tip->setNumberOfLines(0);
        tip->setTextAlignment(ui::TextAlignment::Center);
        view()->addSubview(tip);
    }
    tip->setText(text);
    tip->setHidden(false);
}

void ZTStoreGoodsInfoVC::makeTable()
{
    const ui::Rect bounds = view()->bounds();
    // The table starts at kBarHeight but its height is taken from the full view, so it ends
    // kTableBottomSpace - kBarHeight above the lower edge. Changing either constant moves that
    // end.
    table_ = ui::TableView::make({0, kBarHeight, bounds.width(), bounds.height() - kTableBottomSpace},
                                 ui::TableViewStyle::Grouped);
    auto self = sharedAs<ZTStoreGoodsInfoVC>();
    table_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    table_->setBackgroundColor(ui::Color::clear());
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setIdentifier("goodsTable");
    view()->addSubview(table_);
    header_ = ZTGoodsHeaderView::make();
    header_->setParentVC(self);
    // Needs both table_ and header_, so it can run only after the two have been made.
    placeHeader();
    // A pull starts the same full cycle as the first load, with all three requests.
    RefreshControls::addHeader(*table_, self, &ZTStoreGoodsInfoVC::loadContentData, kRefreshFontSize);
}

void ZTStoreGoodsInfoVC::placeHeader()
{
    header_->setGoodsEntity(goodsEntity_);
    // The height is read after the goods has been handed over, so that it belongs to the record
    // now held.
    header_->setFrame({0, 0, screenWidth(), header_->viewHeight()});
    // Set again so the table takes the header's new height.
    table_->setTableHeaderView(header_);
}

void ZTStoreGoodsInfoVC::placeBar()
{
    // The bar is made anew at the end of each cycle. The old one has to leave the view first, or
    // bars would pile up on top of each other.
    if (mutual_)
        mutual_->removeFromSuperview();
    const double height = view()->bounds().height();
    mutual_ = ZTGoodsMutual::make({0, height - kMutualHeight, screenWidth(), kMutualHeight});
    auto self = sharedAs<ZTStoreGoodsInfoVC>();
    mutual_->setParentVC(self);
    mutual_->setGoodsEntity(goodsEntity_);
    mutual_->addTargetForInnerStore(self, &ZTStoreGoodsInfoVC::buyMethod, &ZTStoreGoodsInfoVC::addMethod);
    // Added after the table, so the bar lies above it where the two meet.
    view()->addSubview(mutual_);
}

// The table never asks for rows a list no longer holds.
void ZTStoreGoodsInfoVC::reloadTable()
{
    if (table_)
        table_->reloadData();
}

// ---- appearance, notifications and the keyboard

void ZTStoreGoodsInfoVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    observeNotifications();
    keyboard_.start(sharedAs<ZTStoreGoodsInfoVC>(), &ZTStoreGoodsInfoVC::mutualView, &ZTStoreGoodsInfoVC::keyboardShow,
                    &ZTStoreGoodsInfoVC::keyboardHidden);
}

void ZTStoreGoodsInfoVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Keyboard watching ends with the page's appearance, so typing on a covering screen doesn't
    // move this bar. The data observers go on, so a comment or report made there still reaches the
    // lists.
    keyboard_.stop();
    // The page can be left before the first cycle has ended, and then there is no header yet.
    if (header_)
        header_->stopMethod();
}

// Replaced, never added twice; kept while other screens cover the page.
void ZTStoreGoodsInfoVC::observeNotifications()
{
    observers_.clear();
    std::weak_ptr<ZTStoreGoodsInfoVC> weak = sharedAs<ZTStoreGoodsInfoVC>();
    observers_ = GoodsPageParts::observeChanges({
        [weak](std::shared_ptr<ZTGoodsCommentEntity> comment) {
            if (auto self = weak.lock()) {
                // Put in front because the page shows only the first kShownComments entries; at
                // the end of the list the new comment could stay out of sight.
                self->commentFrames_.insert(self->commentFrames_.begin(),
                                            GoodsPageParts::memberCommentFrame(comment, self->goodsEntity_));
                self->reloadTable();
            }
        },
        [weak](std::shared_ptr<ZTTopicEntity> topic) {
            auto self = weak.lock();
            // The page's current id goes along with the topic, and a null frame means there is
            // nothing to insert. A page that is gone takes the same way out.
            auto frame = self ? GoodsPageParts::memberReportFrame(topic, self->currentId()) : nullptr;
            if (!frame)
                return;
            self->topicFrames_.insert(self->topicFrames_.begin(), std::move(frame));
            self->reloadTable();
        },
        [weak](const std::string& topicId) {
            // Reloads only when removeReport() returns true. As the page shows just the front
            // report, taking that one out brings up the next, and taking out the last one ends the
            // section.
            if (auto self = weak.lock(); self && GoodsPageParts::removeReport(self->topicFrames_, topicId))
                self->reloadTable();
        },
    });
}

void ZTStoreGoodsInfoVC::keyboardShow(double keyboardHeight)
{
    if (!mutual_)
        return;
    // Puts the bar's lower edge on top of the keyboard. For example, a view 640 high, a keyboard
    // of 216.5 and a bar of 45 give 640 - 216 - 45 = 379. Rounding down lets the bar reach less
    // than a point into the keyboard, never leaving a gap.
    const double barY = view()->bounds().height() - std::floor(keyboardHeight) - kMutualHeight;
    ui::Rect frame = mutual_->frame();
    frame.origin.y = barY;
    mutual_->setFrame(frame);
    GoodsPageParts::coverAbove(*view(), masksView_, barY);
}

void ZTStoreGoodsInfoVC::keyboardHidden()
{
    if (mutual_) {
        ui::Rect frame = mutual_->frame();
        // Back to the same place placeBar() uses, so the two expressions have to change together.
        frame.origin.y = view()->bounds().height() - kMutualHeight;
        mutual_->setFrame(frame);
        mutual_->innerGoods();
    }
    // The cover is only taken off the screen; masksView_ stays set and is passed in again when the
    // keyboard next appears.
    if (masksView_)
        masksView_->removeFromSuperview();
}

// ---- bar, titles and rows

void ZTStoreGoodsInfoVC::shoppingshowMethod()
{
    auto cart = std::make_shared<ZTShoppingCartVC>();
    cart->setParentVC(sharedAs<ZTStoreGoodsInfoVC>());
    if (auto nav = navigationController())
        nav->pushViewController(cart, true);
}

void ZTStoreGoodsInfoVC::shareMethod()
{
    shareSheet_ = GoodsPageParts::showShareSheet(goodsEntity_, sharedAs<ZTStoreGoodsInfoVC>());
}

void ZTStoreGoodsInfoVC::showMoreCommentAction()
{
    auto list = std::make_shared<ZTGoodsCommentListVC>();
    list->setGoodsEntity(goodsEntity_);
    if (auto nav = navigationController())
        nav->pushViewController(list, true);
}

void ZTStoreGoodsInfoVC::showMoreTopicAction()
{
    auto list = std::make_shared<ZTGoodsTopicListVC>();
    list->setGoodsEntity(goodsEntity_);
    if (auto nav = navigationController())
        nav->pushViewController(list, true);
}

// Section numbers are positions, not fixed values: a part without data is left out and the
// following ones move up. With no comments, two reports and a detail text, section 0 is Reports
// and section 1 is Detail; with comments as well, Reports becomes 1 and Detail 2. Code that gets a
// number from the table must translate it through sectionAt().
std::vector<ZTStoreGoodsInfoVC::Section> ZTStoreGoodsInfoVC::sections() const
{
    std::vector<Section> shown;
    if (!commentFrames_.empty())
        shown.push_back(Section::Comments);
    if (!topicFrames_.empty())
        shown.push_back(Section::Reports);
    // It is enough that the text is present; an empty one still gives the section its title row.
    if (goodsEntity_ && goodsEntity_->details_html)
        shown.push_back(Section::Detail);
    return shown;
}

std::optional<ZTStoreGoodsInfoVC::Section> ZTStoreGoodsInfoVC::sectionAt(int section) const
{
    const auto shown = sections();
    // The data may have changed since the table was told its sections, so a number past the end
    // gives no section instead of reading outside the vector.
    if (section < 0 || static_cast<std::size_t>(section) >= shown.size())
        return std::nullopt;
    return shown[static_cast<std::size_t>(section)];
}

int ZTStoreGoodsInfoVC::numberOfSections(ui::TableView&) { return static_cast<int>(sections().size()); }

int ZTStoreGoodsInfoVC::numberOfRows(ui::TableView&, int section)
{
    const auto shown = sectionAt(section);
    if (!shown)
        return 0;
    // One title row plus the comments on show. If kShownComments were 3, seven comments would give
    // 1 + 3 = 4 rows and two would give 1 + 2 = 3.
    if (*shown == Section::Comments)
        return 1 + static_cast<int>(std::min(commentFrames_.size(), kShownComments));
    // The title row and one content row: the first report, or the detail text.
    return 2;
}

std::shared_ptr<ui::TableViewCell> ZTStoreGoodsInfoVC::titleRow(ui::TableView& table, Section section)
{
    const std::string identifier(ZTGoodsCellHeader::kReuseIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTGoodsCellHeader>(identifier);
    if (!cell)
        cell = std::make_shared<ZTGoodsCellHeader>(identifier);
    // A reused title row keeps only this section's action.
    cell->removeTarget(this, &ZTStoreGoodsInfoVC::showMoreCommentAction);
    cell->removeTarget(this, &ZTStoreGoodsInfoVC::showMoreTopicAction);
    auto self = sharedAs<ZTStoreGoodsInfoVC>();
    switch (section) {
    case Section::Comments:
        // The number is the total sent with the last page, not the count of comments held here,
        // which is limited by the page size.
        cell->setShowTitle(countedTitle(kCommentsTitle, comment_total_));
        cell->hiddenMoreButton(false);
        cell->addTarget(self, &ZTStoreGoodsInfoVC::showMoreCommentAction);
        cell->moreButton()->setIdentifier("goodsMoreComments");
        break;
    case Section::Reports:
        cell->setShowTitle(countedTitle(kReportsTitle, report_total_));
        cell->hiddenMoreButton(false);
        cell->addTarget(self, &ZTStoreGoodsInfoVC::showMoreTopicAction);
        cell->moreButton()->setIdentifier("goodsMoreReports");
        break;
    case Section::Detail:
        cell->setShowTitle(std::string(kDetailTitle));
        cell->hiddenMoreButton(true);
        // A recycled row may still carry the identifier of a section that has a "more" button, so
        // it is cleared along with hiding the button.
        cell->moreButton()->setIdentifier("");
        break;
    }
    return cell;
}

std::shared_ptr<ui::TableViewCell> ZTStoreGoodsInfoVC::cellForRow(ui::TableView& table,
                                                                  const ui::IndexPath& indexPath)
{
    const auto section = sectionAt(indexPath.section);
    // The table must be given a cell for each row it asks for, so an unknown section gets a blank
    // one.
    if (!section)
        return std::make_shared<ui::TableViewCell>();
    if (indexPath.row == 0)
        return titleRow(table, *section);
    switch (*section) {
    case Section::Comments: {
        const std::string identifier(ZTGoodsCommentCell::kReuseIdentifier);
        auto cell = table.dequeueReusableCellAs<ZTGoodsCommentCell>(identifier);
        if (!cell)
            cell = std::make_shared<ZTGoodsCommentCell>(identifier);
        // Row 0 is the title, so row 1 shows comment 0 and row 3 shows comment 2. heightForRow()
        // uses the same shift, and the two must agree.
        const auto index = static_cast<std::size_t>(indexPath.row - 1);
        cell->setCellFrame(index < commentFrames_.size() ? commentFrames_[index] : nullptr);
        return cell;
    }
    case Section::Reports: {
        const std::string identifier(ZTGoodsTopicCell::kReuseIdentifier);
        auto cell = table.dequeueReusableCellAs<ZTGoodsTopicCell>(identifier);
        if (!cell)
            cell = std::make_shared<ZTGoodsTopicCell>(identifier);
        // Only the first report appears here; the others are reached through the title row's
        // button.
        cell->setCellFrame(topicFrames_.empty() ? nullptr : topicFrames_.front());
        return cell;
    }
    case Section::Detail: {
        const std::string identifier(ZTGoodsDetailCell::kReuseIdentifier);
        auto cell = table.dequeueReusableCellAs<ZTGoodsDetailCell>(identifier);
        if (!cell)
            cell = std::make_shared<ZTGoodsDetailCell>(identifier);
        // The page owns the table and the table holds the cell; a strong pointer in the cell's
        // block would close that ring and keep the page alive.
        std::weak_ptr<ZTStoreGoodsInfoVC> weak = sharedAs<ZTStoreGoodsInfoVC>();
        // Heights asked again without configuring the row again: a new
        // configuration would load the page again, and so on for ever.
        cell->setCompleteBlock([weak](float height) {
            auto self = weak.lock();
            if (!self || !self->table_)
                return;
            self->table_->beginUpdates();
            // Stored before endUpdates(), because that is when the table asks heightForRow() again
            // and must get the new value.
            self->cell_detail_height_ = height;
            self->table_->endUpdates();
        });
        // Comes after setCompleteBlock(), so that a page that finishes quickly already finds the
        // block in place.
        cell->setRequestURL(goodsEntity_ ? goodsEntity_->details_html.value_or("") : std::string());
        return cell;
    }
    }
    // Each case above returns by itself; this answers for a value outside the switch.
    return std::make_shared<ui::TableViewCell>();
}

double ZTStoreGoodsInfoVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto section = sectionAt(indexPath.section);
    if (!section)
        return 0;
    // Title rows grow with the screen: 40 at a width of 360, 80 at 720.
    if (indexPath.row == 0)
        return static_cast<float>(screenWidth() * 40 / 360);
    switch (*section) {
    case Section::Comments: {
        const auto index = static_cast<std::size_t>(indexPath.row - 1);
        return index < commentFrames_.size() ? commentFrames_[index]->cellHeight : 0;
    }
    case Section::Reports:
        return topicFrames_.empty() ? 0 : topicFrames_.front()->cellHeight;
    case Section::Detail:
        // A negative stored height counts as 0, so the table isn't handed a negative row.
        return std::max(0.0f, cell_detail_height_);
    }
    return 0;
}

double ZTStoreGoodsInfoVC::heightForHeader(ui::TableView&, int) { return screenWidth() * 12 / 360; }

// Almost 0 instead of 0, which a grouped table in UIKit would replace by its default gap. The
// space between sections comes from the header alone.
double ZTStoreGoodsInfoVC::heightForFooter(ui::TableView&, int) { return 0.000001; }

void ZTStoreGoodsInfoVC::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    // An empty optional compares unequal to Reports, so an unknown section leaves here too.
    // Titles, comments and the detail text don't react to a tap; only the single report row does.
    if (sectionAt(indexPath.section) != Section::Reports || indexPath.row != 1 || topicFrames_.empty())
        return;
    auto topic = topicFrames_.front()->topicEntity();
    auto nav = navigationController();
    if (!topic || !nav)
        return;
    auto detail = std::make_shared<ZTHomeDetailVC>();
    detail->setTopicEntity(topic);
    nav->pushViewController(detail, true);
}

// ---- the style sheet, buy now and the cart

void ZTStoreGoodsInfoVC::buyMethod() { showStyleSheet(StyleView::kOperaBuy); }

void ZTStoreGoodsInfoVC::addMethod() { showStyleSheet(StyleView::kOperaAdd); }

// Buying and adding share one sheet, made on first use and then kept. Only operaStyle differs, and
// the sheet holds it until sureOpera() reads it back.
void ZTStoreGoodsInfoVC::showStyleSheet(std::int32_t operaStyle)
{
    // The bar is on screen even when no goods has loaded, and its buttons then do nothing.
    if (!goodsEntity_)
        return;
    if (!styleView_)
        styleView_ = StyleView::make();
    // The goods is set before the frame, because the frame is taken from viewSize() and should fit
    // the goods now shown.
    styleView_->setGoodsEntity(goodsEntity_);
    styleView_->setFrame({{0, 0}, styleView_->viewSize()});
    styleView_->setOpera_style(operaStyle);
    auto self = sharedAs<ZTStoreGoodsInfoVC>();
    styleView_->addTarget(self, &ZTStoreGoodsInfoVC::buyRightNow, &ZTStoreGoodsInfoVC::addToShoppingcart,
                          &ZTStoreGoodsInfoVC::sureOpera, &ZTStoreGoodsInfoVC::closeChooseView);
    if (!styleShowView_)
        styleShowView_ = ZTGoodsStyleShowView::make();
    styleShowView_->setContentView(styleView_);
    styleShowView_->show();
}

void ZTStoreGoodsInfoVC::sureOpera()
{
    if (!styleView_)
        return;
    // One callback serves both modes, so the value last set by showStyleSheet() decides which way
    // to go. Any other value does nothing.
    if (styleView_->opera_style() == StyleView::kOperaBuy)
        buyRightNow();
    else if (styleView_->opera_style() == StyleView::kOperaAdd)
        addToShoppingcart();
}

// The common gate before buying and adding. Once it returns true, the callers rely on styleView_
// and goodsEntity_ being set and use them without testing again.
bool ZTStoreGoodsInfoVC::checkChoice()
{
    if (!styleView_ || !goodsEntity_)
        return false;
    // The number is tested before the style, so if both are missing only the stock text appears.
    if (styleView_->selected_number() == 0) {
        Tools::showToastWithMessage(kNoStockText);
        return false;
    }
    if (styleView_->selected_style() == StyleView::kNoStyle) {
        Tools::showToastWithMessage(kNoStyleText);
        return false;
    }
    return true;
}

void ZTStoreGoodsInfoVC::buyRightNow()
{
    if (!checkChoice())
        return;
    // Used without a test: showStyleSheet() makes styleShowView_ in the same call as styleView_,
    // and checkChoice() has just found the latter.
    styleShowView_->hidden();
    auto confirm = std::make_shared<ZTSureOrderVC>();
    // The order screen takes a list; from here it gets a single entry of goods id, number and
    // style.
    confirm->setSendArr(
        {{goodsEntity_->id.value_or(""), styleView_->selected_number(), styleView_->selected_style()}});
    if (auto nav = navigationController())
        nav->pushViewController(confirm, true);
}

void ZTStoreGoodsInfoVC::addToShoppingcart()
{
    if (!checkChoice())
        return;
    // The success callback captures nothing of the page, so the toast can appear even after the
    // page has been closed.
    ZTStoreClient::requestForAddGoodsToShoppingCartWithGoodsID(
        goodsEntity_->id.value_or(""), styleView_->selected_number(), styleView_->selected_style(),
        [](std::shared_ptr<ZTShoppingCartEntity>) { Tools::showToastWithMessage(kAddedText); },
        // A refusal is already the client's toast; a failed request shows
        // nothing (offline, the request layer's notice).
        nullptr);
    // The sheet closes as soon as the request is sent, without waiting for the answer. If the
    // request fails, the member has to open it again to repeat the choice.
    styleShowView_->hidden();
}

void ZTStoreGoodsInfoVC::closeChooseView()
{
    if (styleShowView_)
        styleShowView_->hidden();
}

void registerStoreGoodsInfoScreen()
{
    // The key is kClassName, so changing that constant changes the name this screen is registered
    // under.
    CodeScreens::registerClass<ZTStoreGoodsInfoVC>(ZTStoreGoodsInfoVC::kClassName);
}
