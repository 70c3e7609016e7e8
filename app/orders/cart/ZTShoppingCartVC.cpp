/*
 * Runs the cart screen around one list of row layouts, cellFrames_, which the table, the footer
 * and the requests work from. A load replaces that list, and showLines then picks between the
 * table with its footer and the empty sign. After a row or its count changes, the table is redrawn
 * and resetFooterView works the footer out again from the list. Requests, the alert and the order
 * observer hold the screen weakly, so a late answer does not touch a screen that is gone. The
 * views must exist before an answer arrives, since showing the lines uses them.
 */
#include "app/orders/cart/ZTShoppingCartVC.h"

#include "app/orders/cart/ZTShoppingCartCell.h"
#include "app/orders/cart/ZTShoppingCartCellFrame.h"
#include "app/orders/confirm/ZTSureOrderVC.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTShoppingCartEntity.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/RefreshControls.h"
#include "app/shell/views/UIButton+ButtonIndexPath.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

ui::Color cartHex(std::string_view code) { return ZTCommonMethod::hexColor(code, 1); }

ui::Rect appFrame() { return ui::Screen::main().applicationFrame(); }

double lineHeight(double size) { return ui::Font::systemFont(size).lineHeight(); }

} // namespace

ZTShoppingCartVC::ZTShoppingCartVC() = default;
ZTShoppingCartVC::~ZTShoppingCartVC() = default;

void ZTShoppingCartVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // Observed once, for as long as the screen lives.
    orderObserver_.reset();
    // A strong pointer captured by the handler would let the screen's own observer keep it alive.
    std::weak_ptr<ZTShoppingCartVC> weak = sharedAs<ZTShoppingCartVC>();
    orderObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTSureOrderVC::kCreateOrderSuccessNotification), [weak](const fnd::Notification& note) {
            if (auto self = weak.lock())
                self->createOrderSuccess(note);
        });
}

// The order matters: the footer is placed under the table's lower edge, and both resetFooterView
// and the answer to loadData work on views made in the steps before them.
void ZTShoppingCartVC::createUI()
{
    view()->setBackgroundColor(ui::Color::white());
    showNavigationBar(std::string(kTitle));
    createBarItems();
    createTable();
    createFooter();
    resetFooterView();
    loadData();
}

// The cart may have changed while another screen was in front, so the list is fetched anew. The
// new layouts start unchosen, which also drops the choices made before leaving.
void ZTShoppingCartVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    loadData();
}

void ZTShoppingCartVC::createBarItems()
{
    completebutton_ = ui::Button::make({0, 0, 60, 40});
    completebutton_->setTitle(std::string(kEditTitle), ui::ControlState::Normal);
    completebutton_->setTitle(std::string(kDoneTitle), ui::ControlState::Selected);
    completebutton_->setTitleColor(ui::Color::rgb(167, 167, 167), ui::ControlState::Normal);
    completebutton_->titleLabel()->setFont(ui::Font::systemFont(14));
    completebutton_->setTitleEdgeInsets({0, 20, 0, 0});
    completebutton_->setIdentifier("cartEdit");
    completebutton_->addTarget(sharedAs<ZTShoppingCartVC>(), &ZTShoppingCartVC::editMethod,
                               ui::ControlEvent::TouchUpInside);
    // The negative space pulls the button 12 points closer to the right edge.
    navigationbar()->setRightItems(
        {ui::BarButtonItem::fixedSpace(-12), ui::BarButtonItem::withCustomView(completebutton_)});
}

void ZTShoppingCartVC::createTable()
{
    const ui::Rect bounds = view()->bounds();
    // Room is left for the bar and the footer, and for a second strip of the footer's height
    // without a navigation controller. For a view 640 high the table gets 640 - 64 - 49 = 527, or
    // 478 without one; the footer follows at 591 or 542.
    double height = bounds.height() - kBarBottom - kFooterHeight;
    if (!navigationController())
        height -= kFooterHeight;
    tableView_ = ui::TableView::make({0, kBarBottom, bounds.width(), height});
    auto self = sharedAs<ZTShoppingCartVC>();
    tableView_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setIdentifier("cartTable");
    RefreshControls::addHeader(*tableView_, self, &ZTShoppingCartVC::refreshData, kRefreshFontSize);
    view()->addSubview(tableView_);
}

void ZTShoppingCartVC::createFooter()
{
    const double W = appFrame().width();
    auto self = sharedAs<ZTShoppingCartVC>();
    auto footer = ui::ImageView::make({0, tableView_->frame().maxY(), W, kFooterHeight});
    footer->setImage(ZTCommonMethod::imageNamed(kFooterImage).stretchable(5, 5));
    // The buttons sit inside this image view, so it has to let touches through to them.
    footer->setUserInteractionEnabled(true);
    footerView_ = footer;

    selectAll_ = ui::Button::make({0, 0, 90, kFooterHeight});
    selectAll_->setImage(ZTCommonMethod::imageNamed(ZTShoppingCartCellFrame::kChooseImage), ui::ControlState::Normal);
    selectAll_->setImage(ZTCommonMethod::imageNamed(ZTShoppingCartCellFrame::kChosenImage),
                         ui::ControlState::Selected);
    selectAll_->setTitle(std::string(kSelectAllTitle), ui::ControlState::Normal);
    selectAll_->titleLabel()->setFont(ui::Font::systemFont(14));
    selectAll_->setTitleColor(cartHex(kGreyColor), ui::ControlState::Normal);
    selectAll_->setImageEdgeInsets({0, -20, 0, 0});
    selectAll_->setIdentifier("cartSelectAll");
    selectAll_->addTarget(self, &ZTShoppingCartVC::selectAllMethod, ui::ControlEvent::TouchUpInside);
    footerView_->addSubview(selectAll_);

    settlementButton_ = ui::Button::make({W - 95, 7, 90, 35});
    settlementButton_->setBackgroundColor(cartHex(kSettleColor));
    settlementButton_->setBackgroundImage(ui::Image::withColor(cartHex(kSettleHighlightedColor)),
                                          ui::ControlState::Highlighted);
    settlementButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    settlementButton_->layer().cornerRadius = 3;
    // Without clipping, the highlighted background picture would show square corners over the
    // rounded ones.
    settlementButton_->setClipsToBounds(true);
    settlementButton_->setIdentifier("cartSettle");
    settlementButton_->addTarget(self, &ZTShoppingCartVC::settlementMethod, ui::ControlEvent::TouchUpInside);
    footerView_->addSubview(settlementButton_);

    const double L14 = lineHeight(14);
    // The label runs from 90, where select-all ends, to W - 108, 13 points before the settle
    // button at W - 95. For a width of 360 that is 90 to 252, with the button from 265.
    priceLabel_ = ui::Label::make({90, 10, W - 90 - 18 - 90, L14});
    priceLabel_->setTextColor(cartHex(kTotalColor));
    priceLabel_->setFont(ui::Font::systemFont(14));
    priceLabel_->setTextAlignment(ui::TextAlignment::Right);
    footerView_->addSubview(priceLabel_);

    tipLabel_ = ui::Label::make({90, priceLabel_->frame().maxY() + 2, priceLabel_->frame().width(), lineHeight(10)});
    tipLabel_->setTextColor(cartHex(kGreyColor));
    tipLabel_->setFont(ui::Font::systemFont(10));
    tipLabel_->setTextAlignment(ui::TextAlignment::Right);
    tipLabel_->setText(std::string(kPostageText));
    footerView_->addSubview(tipLabel_);

    view()->addSubview(footerView_);
}

// ---- loading

void ZTShoppingCartVC::loadData()
{
    // Nothing cancels an earlier load, so when two overlap each readable reply replaces the list
    // and the last to arrive stays. A failed load leaves the present rows as they are and only
    // stops the refresh header.
    std::weak_ptr<ZTShoppingCartVC> weak = sharedAs<ZTShoppingCartVC>();
    ZTStoreClient::requestForGetShoppingCartDetail(
        [weak](std::shared_ptr<ZTShoppingCartEntity> cart) {
            auto self = weak.lock();
            if (!self)
                return;
            // A reply that does not read is a failed load.
            if (cart)
                self->applyCart(*cart);
            else
                self->endRefreshing();
        },
        [weak](const fnd::Error&) {
            if (auto self = weak.lock())
                self->endRefreshing();
        });
}

// Builds new layouts instead of updating the old ones, so choices are not carried over. A request
// or alert still holding an old layout keeps it alive, but changes to that layout no longer reach
// the rows on screen.
void ZTShoppingCartVC::applyCart(const ZTShoppingCartEntity& cart)
{
    cellFrames_.clear();
    for (const auto& line : cart.shoppingcart) {
        // Empty entries are dropped here, so each layout made by a load has a line.
        if (!line)
            continue;
        auto frame = std::make_shared<ZTShoppingCartCellFrame>();
        frame->setOrderGoodsEntity(line);
        cellFrames_.push_back(std::move(frame));
    }
    showLines();
}

void ZTShoppingCartVC::showLines()
{
    if (cellFrames_.empty())
        createNoGoodsSign();
    else
        reloadContentView();
}

// Undoes everything createNoGoodsSign hides before the rows are drawn; the two must stay mirror
// images, or a cart that fills again would keep a part hidden.
void ZTShoppingCartVC::reloadContentView()
{
    emptySign_.hide();
    footerView_->setHidden(false);
    tableView_->setHidden(false);
    completebutton_->setHidden(false);
    tableView_->reloadData();
    endRefreshing();
    resetFooterView();
}

void ZTShoppingCartVC::createNoGoodsSign()
{
    tableView_->setHidden(true);
    footerView_->setHidden(true);
    completebutton_->setHidden(true);
    endRefreshing();
    // The height handed to the sign is what lies below the bar, less one footer height when no
    // parentVC is set: for a frame 640 high, 576 with it and 527 without.
    double A = appFrame().height() - kBarBottom;
    if (!parentVC())
        A -= kFooterHeight;
    emptySign_.show(*view(), ZTCommonMethod::imageNamed(kEmptyImage), kEmptyText, A);
}

void ZTShoppingCartVC::endRefreshing()
{
    // Does nothing until createTable has made the table.
    if (tableView_)
        RefreshControls::endRefreshing(*tableView_, true, false);
}

// ---- rows

std::shared_ptr<ZTShoppingCartCellFrame> ZTShoppingCartVC::frameAt(const ui::Button& sender) const
{
    // The row number was stored on the button when its cell was filled, and the list may have
    // become shorter since. A missing, negative or too large row gives null, which saveCount takes
    // as nothing to do. The sign is checked before the cast, as a negative row would turn into a
    // huge index.
    const auto indexPath = ButtonIndexPath::indexPath(sender);
    if (!indexPath || indexPath->row < 0 || static_cast<std::size_t>(indexPath->row) >= cellFrames_.size())
        return nullptr;
    return cellFrames_[static_cast<std::size_t>(indexPath->row)];
}

void ZTShoppingCartVC::selectAction(ui::Button&)
{
    // The mark was already switched on the layout by the row's own handler; this only brings the
    // table and the footer in line with it.
    tableView_->reloadData();
    resetFooterView();
}

void ZTShoppingCartVC::addAction(ui::Button& sender) { saveCount(sender, +1); }

void ZTShoppingCartVC::deleteAction(ui::Button& sender) { saveCount(sender, -1); }

void ZTShoppingCartVC::saveCount(ui::Button& sender, int step)
{
    // The row clears this mark when the count stood at its limit and did not move. Going on would
    // send an unchanged count and, on failure, take back a step that was never made.
    if (!ButtonIndexPath::isResponse(sender))
        return;
    auto frame = frameAt(sender);
    if (!frame || !frame->orderGoodsEntity())
        return;
    const auto& line = *frame->orderGoodsEntity();
    Tools::showRequestHud();
    // The request carries the new count itself, not the step, which is kept only for taking the
    // change back. The layout is captured strongly because the list may be replaced before the
    // answer comes.
    std::weak_ptr<ZTShoppingCartVC> weak = sharedAs<ZTShoppingCartVC>();
    // Each answer moves only the line its request was made for.
    ZTStoreClient::requestForEditFromShoppingCart(
        line.good_id.value_or(""), line.num, line.style_index,
        [weak](std::shared_ptr<const fnd::Json>) {
            // The indicator is taken down even when the screen is gone, since it does not belong
            // to the screen.
            Tools::hideHudMessage();
            if (auto self = weak.lock()) {
                self->tableView_->reloadData();
                self->resetFooterView();
            }
        },
        [weak, frame, step](const fnd::Error& error) {
            auto self = weak.lock();
            // A refusal's toast, shown by the client, has taken the indicator
            // away; a refusal without a message showed none.
            if (error.domain != ZTCommunityReply::kRefusedDomain) {
                // Other failures have shown nothing yet, so the message is put up here, or just
                // the indicator removed when there is no screen left to show it on.
                if (self)
                    Tools::showToastWithMessage(error.message, self->view());
                else
                    Tools::hideHudMessage();
            } else if (error.message.empty()) {
                Tools::hideHudMessage();
            }
            // Subtracting the step, rather than restoring an old count, keeps other taps intact: 3
            // goes to 4 and then 5, the first request fails, and 5 - 1 leaves 4. For minus the
            // step is -1, so this adds one back.
            frame->orderGoodsEntity()->num -= step;
            if (self) {
                self->tableView_->reloadData();
                self->resetFooterView();
            }
        });
}

int ZTShoppingCartVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(cellFrames_.size()); }

std::shared_ptr<ui::TableViewCell> ZTShoppingCartVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    const std::string identifier(ZTShoppingCartCell::kReuseIdentifier);
    auto cell = table.dequeueReusableCellAs<ZTShoppingCartCell>(identifier);
    if (!cell)
        cell = std::make_shared<ZTShoppingCartCell>(ui::TableViewCellStyle::Default, identifier);
    // A row outside the list leaves the cell without a new layout instead of reading past the end.
    if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < cellFrames_.size())
        cell->setCellFrame(cellFrames_[static_cast<std::size_t>(indexPath.row)]);
    // Done on every reuse, because the index path on the buttons must be that of the row now
    // shown; with a stale one frameAt would save the count of another line.
    cell->addTarget(sharedAs<ZTShoppingCartVC>(), &ZTShoppingCartVC::selectAction, &ZTShoppingCartVC::addAction,
                    &ZTShoppingCartVC::deleteAction, indexPath);
    return cell;
}

double ZTShoppingCartVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= cellFrames_.size())
        return 0;
    return cellFrames_[static_cast<std::size_t>(indexPath.row)]->cellHeight;
}

// ---- footer

ZTShoppingCartVC::Frames ZTShoppingCartVC::chosenFrames() const
{
    Frames chosen;
    // Copies the shared pointers, so the result stays usable after the list is replaced by a load.
    std::copy_if(cellFrames_.begin(), cellFrames_.end(), std::back_inserter(chosen),
                 [](const auto& frame) { return frame->isSelected; });
    return chosen;
}

std::string ZTShoppingCartVC::settlementTitle(const Frames& frames)
{
    // Counts pieces, not lines, and filters by the choice itself, so the whole list can be passed.
    // Chosen counts of 2 and 3 beside an unchosen 4 give "结算(5)"; a sum below 1 gives the bare
    // title.
    std::int64_t pieces = 0;
    for (const auto& frame : frames)
        if (frame->isSelected && frame->orderGoodsEntity())
            pieces += frame->orderGoodsEntity()->num;
    if (pieces < 1)
        return std::string(kSettleTitle);
    return std::string(kSettleTitle) + "(" + std::to_string(pieces) + ")";
}

std::int64_t ZTShoppingCartVC::totalFen(const Frames& frames)
{
    std::int64_t total = 0;
    for (const auto& frame : frames) {
        if (!frame->isSelected)
            continue;
        // A style is found only through a line, so the count can be read without another check. A
        // chosen line whose style is gone adds nothing to the total, though its pieces still count
        // in the settle title.
        if (const auto style = frame->chosenStyle())
            total = entity::addLineFen(total, entity::toFen(style->price), frame->orderGoodsEntity()->num);
    }
    return total;
}

// Derives the footer from the list each time rather than adjusting it, so it has to be called
// after every change of choice, count or rows. An empty list counts as all chosen, since no line
// is unchosen.
void ZTShoppingCartVC::resetFooterView()
{
    selectAll_->setSelected(std::all_of(cellFrames_.begin(), cellFrames_.end(),
                                        [](const auto& frame) { return frame->isSelected; }));
    // In edit mode the same button reads "删除", and a new settle title would overwrite that.
    if (!editing_)
        settlementButton_->setTitle(settlementTitle(cellFrames_), ui::ControlState::Normal);

    const std::string prefix(kTotalPrefix);
    ui::AttributedString total(prefix + "￥" + entity::fenText(totalFen(cellFrames_)));
    // Ranges in the attributed text are counted in UTF-16 units, not bytes: "合计：" is 3 units but 9
    // bytes in UTF-8, so the string's size would stretch the small font into the amount.
    const std::size_t prefixLength = fnd::utf16Length(prefix);
    total.addForegroundColor({0, total.length()}, cartHex(kTotalColor));
    total.addFont({0, prefixLength}, ui::Font::systemFont(10));
    total.addFont({prefixLength, total.length() - prefixLength}, ui::Font::systemFont(14));
    priceLabel_->setAttributedText(std::move(total));
}

void ZTShoppingCartVC::selectAllMethod()
{
    // The button does not switch itself, so the new state is the opposite of the one shown. The
    // table is redrawn only if some line really changed; resetFooterView then sets the mark again
    // from the lines.
    const bool select = !selectAll_->isSelected();
    selectAll_->setSelected(select);
    bool changed = false;
    for (const auto& frame : cellFrames_) {
        if (frame->isSelected != select) {
            frame->isSelected = select;
            changed = true;
        }
    }
    if (changed)
        tableView_->reloadData();
    resetFooterView();
}

// Choices survive the switch, so lines chosen for settling are the ones "删除" acts on, and the
// other way round. The flag is flipped first because resetFooterView reads it to decide whether
// the settle title may return.
void ZTShoppingCartVC::editMethod()
{
    editing_ = !editing_;
    completebutton_->setSelected(editing_);
    priceLabel_->setHidden(editing_);
    tipLabel_->setHidden(editing_);
    if (editing_)
        settlementButton_->setTitle(std::string(kDeleteTitle), ui::ControlState::Normal);
    else
        resetFooterView();
}

// ---- settle and delete

ZTGoodsLines ZTShoppingCartVC::goodsLines(const Frames& frames)
{
    // Uses goodsId, the same id createOrderSuccess later compares, so an ordered line is found
    // again in the list.
    ZTGoodsLines lines;
    for (const auto& frame : frames)
        if (frame->isSelected && frame->orderGoodsEntity())
            lines.push_back({frame->goodsId(), frame->orderGoodsEntity()->num, frame->orderGoodsEntity()->style_index});
    return lines;
}

std::string ZTShoppingCartVC::goodIdIndexes(const Frames& frames)
{
    // Unlike goodsLines this does not look at the choice: every layout passed with a line is
    // named, so callers must pass only the lines to delete. A line with goods id "12" and style
    // index 0 becomes "12,0".
    fnd::Json keys = fnd::Json::array();
    for (const auto& frame : frames) {
        const auto& line = frame->orderGoodsEntity();
        if (line)
            keys.push_back(line->good_id.value_or("") + "," + std::to_string(line->style_index));
    }
    // With the replace handler a broken UTF-8 byte in an id is substituted instead of making the
    // dump throw.
    return keys.dump(2, ' ', false, fnd::Json::error_handler_t::replace);
}

// One button serves both modes, and editing_ decides which. Each branch stops with a toast when
// nothing is chosen, so neither an empty delete nor an empty order goes out.
void ZTShoppingCartVC::settlementMethod()
{
    if (editing_) {
        auto chosen = chosenFrames();
        if (chosen.empty()) {
            Tools::showToastWithMessage(kNothingToDeleteText);
            return;
        }
        auto alert = ui::AlertView::make(std::string(kDeleteAlertTitle), std::string(kDeleteAlertMessage), {},
                                         std::string(kDeleteConfirmTitle), {std::string(kDeleteCancelTitle)});
        std::weak_ptr<ZTShoppingCartVC> weak = sharedAs<ZTShoppingCartVC>();
        // The lines chosen when the alert was shown are the ones deleted.
        alert->setClickHandler([weak, chosen = std::move(chosen)](ui::AlertView&, int buttonIndex) {
            if (buttonIndex != 0)
                return;
            if (auto self = weak.lock())
                self->deleteLines(chosen);
        });
        alert->show();
        return;
    }
    // The whole list can be passed, as goodsLines leaves out the unchosen lines.
    auto lines = goodsLines(cellFrames_);
    if (lines.empty()) {
        Tools::showToastWithMessage(kNothingToSettleText);
        return;
    }
    auto confirm = std::make_shared<ZTSureOrderVC>();
    confirm->setSendArr(std::move(lines));
    confirm->setIs_from_shoppingcart(true);
    // Without a navigation controller the confirmation is not shown and is dropped on return.
    if (auto nav = navigationController())
        nav->pushViewController(confirm, true);
}

void ZTShoppingCartVC::deleteLines(Frames chosen)
{
    std::weak_ptr<ZTShoppingCartVC> weak = sharedAs<ZTShoppingCartVC>();
    // The keys are built before the lines are moved into the answer's handler; afterwards the list
    // here would be empty.
    const std::string keys = goodIdIndexes(chosen);
    // Only an accepted delete takes the lines out; the client shows a refusal.
    ZTStoreClient::requestForDeleteFromShoppingCart(
        keys,
        [weak, chosen = std::move(chosen)] {
            if (auto self = weak.lock())
                self->removeFrames(chosen);
        },
        nullptr);
}

void ZTShoppingCartVC::removeFrames(const Frames& gone)
{
    // By goods and style: a load since may have made new rows of the same lines.
    std::erase_if(cellFrames_, [&](const auto& frame) {
        // Both goods id and style index must match, so another style of the same goods stays. The
        // count is not compared, as it may have changed since the delete was sent. Remaining rows
        // keep their choice.
        const auto& line = frame->orderGoodsEntity();
        return line && std::any_of(gone.begin(), gone.end(), [&](const auto& g) {
                   const auto& l = g->orderGoodsEntity();
                   return l && l->good_id == line->good_id && l->style_index == line->style_index;
               });
    });
    showLines();
}

void ZTShoppingCartVC::createOrderSuccess(const fnd::Notification& note)
{
    // The pointer form of any_cast gives null for an object of another type instead of throwing,
    // which is how a note without lines is told apart.
    const auto* ordered = std::any_cast<ZTGoodsLines>(&note.object);
    if (!ordered) {
        // An edited order names no lines: the rows are only redrawn.
        tableView_->reloadData();
        return;
    }
    std::erase_if(cellFrames_, [&](const auto& frame) {
        const auto& line = frame->orderGoodsEntity();
        return line && std::any_of(ordered->begin(), ordered->end(), [&](const ZTGoodsLine& o) {
                   // Compared by goodsId, because the ordered lines were named with it;
                   // removeFrames compares the lines' own good_id, the id its delete request used.
                   // Ordered lines no longer in the list are simply not found.
                   return o.good_id == frame->goodsId() && o.style_index == line->style_index;
               });
    });
    showLines();
}

// Has to run before the screen can be found by its class name through CodeScreens.
void registerShoppingCartScreen() { CodeScreens::registerClass<ZTShoppingCartVC>(ZTShoppingCartVC::kClassName); }
