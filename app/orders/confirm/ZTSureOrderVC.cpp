/*
 * Runs the order confirmation from first price to payment. createUI asks for a preview of the new
 * lines or of the edited order, and an accepted one builds the pay bar and the table. Later
 * choices of address, delivery option and coupons arrive as notifications, take effect at once and
 * ask for a new price; without one the choice returns to pricedChoice_. Submitting a new order
 * first reads the recent orders, so that a create left without an answer can be found again
 * instead of repeated. contentEntity_ holds the last accepted preview, which the rows, pay bar and
 * submit read.
 */
#include "app/orders/confirm/ZTSureOrderVC.h"

#include "app/orders/address/ZTAddressCellFrame.h"
#include "app/orders/address/ZTAddressListVC.h"
#include "app/orders/address/ZTNoAddressCellFrame.h"
#include "app/orders/confirm/ZTAmountView.h"
#include "app/orders/confirm/ZTCouponShowView.h"
#include "app/orders/confirm/ZTDeliverVC.h"
#include "app/orders/confirm/ZTGoodsInfoView.h"
#include "app/orders/confirm/ZTGoodsSelectedCell.h"
#include "app/orders/confirm/ZTSureOrderCell.h"
#include "app/orders/coupon/ZTCouponVC.h"
#include "app/orders/list/ZTOrderStatus.h"
#include "app/orders/pay/ZTOrderCompleteVC.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTOrderClient.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTMakeOrderEntity.h"
#include "app/service/entity/ZTOrderListEntity.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

constexpr double kGap = 8;
// Used where no header or footer should be seen. It is not 0 because a grouped table of the UIKit
// kind can take 0 as a wish for its default spacing.
constexpr double kNone = 0.001;
constexpr double kCouponRowHeight = 40;

double sureScreenWidth() { return ui::Screen::main().applicationFrame().width(); }

std::string joined(const std::vector<std::string>& ids) { return fnd::join(ids, ","); }

// Null entries are left out, so the coupons 3, null and 7 give "3,7".
std::string joinedIds(const std::vector<std::shared_ptr<ZTCouponEntity>>& coupons)
{
    std::vector<std::string> ids;
    for (const auto& coupon : coupons)
        if (coupon)
            ids.push_back(coupon->id.value_or(""));
    return joined(ids);
}

// The pointer belongs to the reply and is valid only while the caller keeps that reply. It is null
// when any step on the way is missing.
const ZTAmountEntity* amountsOf(const ZTMakeOrderEntity* reply)
{
    return reply && reply->order ? reply->order->settlement_detail.get() : nullptr;
}

// The delivery option a preview was priced with, which a create sends.
int deliverTypeOf(const ZTMakeOrderEntity* reply) { return reply && reply->order ? reply->order->deliver_type : 0; }

// An order without a settlement counts as one without coupons.
std::vector<std::string> couponIdsOf(const ZTInnerOrderEntity* order)
{
    return order && order->settlement_detail ? order->settlement_detail->coupon_ids.texts() : std::vector<std::string>{};
}

// The lines in one order, so that two lists of the same lines compare equal.
ZTGoodsLines sortedLines(ZTGoodsLines lines)
{
    // Compares all three fields, so lines that differ in any of them have one fixed order. Lines
    // are not merged: two lines of one piece each do not equal a single line of two.
    std::sort(lines.begin(), lines.end(), [](const ZTGoodsLine& a, const ZTGoodsLine& b) {
        return std::tie(a.good_id, a.style_index, a.num) < std::tie(b.good_id, b.style_index, b.num);
    });
    return lines;
}

} // namespace

ZTSureOrderVC::ZTSureOrderVC() = default;
ZTSureOrderVC::~ZTSureOrderVC() = default;

void ZTSureOrderVC::setSendArr(ZTGoodsLines sendArr) { sendArr_ = std::move(sendArr); }

// Writes the cart as a JSON array with one object per line, in the order given. Previews and
// creates both send this text, so the goods priced and the goods ordered are described alike.
std::string ZTSureOrderVC::shoppingcartText(const ZTGoodsLines& lines)
{
    fnd::Json list = fnd::Json::array();
    for (const ZTGoodsLine& line : lines)
        list.push_back(fnd::Json{{"good_id", line.good_id}, {"num", line.num}, {"style_index", line.style_index}});
    return fnd::writeJsonPretty(list);
}

// Turns an order's details back into goods lines, to price an edit again and to recognise a
// submitted order. Null details are skipped.
ZTGoodsLines ZTSureOrderVC::linesOf(const ZTInnerOrderEntity& order)
{
    ZTGoodsLines lines;
    for (const auto& detail : order.details) {
        if (!detail)
            continue;
        // The id inside the goods comes first, then the one on the detail itself. With neither,
        // the line keeps an empty id and is not dropped.
        const std::optional<std::string> id = detail->good && detail->good->id ? detail->good->id : detail->good_id;
        lines.push_back({id.value_or(""), detail->num, detail->style_index});
    }
    return lines;
}

double ZTSureOrderVC::viewHeight() { return view()->bounds().height(); }

// Empty both without an address and for an address that has no id.
std::optional<std::string> ZTSureOrderVC::selectedAddressId() const
{
    return selectedAddress_ ? selectedAddress_->id : std::nullopt;
}

// ---- opening

void ZTSureOrderVC::createUI()
{
    // Choices of an earlier opening are dropped before the first request. For an edit this also
    // means that loadOrderDetail joins an empty list of coupon ids.
    couponIds_.clear();
    user_message_.reset();
    selectCouponIds_.clear();
    if (isEdit()) {
        showNavigationBar(std::string(kEditTitle));
        loadOrderDetail();
    } else {
        showNavigationBar(std::string(kNewTitle));
        loadOrderInfo();
    }
}

// Prices a new order with no address, coupons or message, and takes its starting choice from the
// reply.
void ZTSureOrderVC::loadOrderInfo()
{
    if (sendArr_.empty()) {
        Tools::showToastWithMessage(kNoGoodsText);
        return;
    }
    requestFirstPreview(shoppingcartText(sendArr_), std::nullopt, std::nullopt, std::nullopt, 0, std::nullopt,
                        [](ZTSureOrderVC& self, const ZTMakeOrderEntity& reply) {
                            const auto& types = reply.deliver_types;
                            // Starts with the first option offered: types 2 and 5 select 2. An
                            // empty list, or a null first entry, selects 0.
                            self.selected_delivertype_ = types.empty() || !types.front() ? 0 : types.front()->type;
                            self.selectedAddress_ = reply.default_address;
                            self.pricedCouponIds_.clear();
                        });
}

// Prices the order being edited with its own goods, address, delivery option and message. It reads
// orderEntity_ unchecked, so it may run only for an edit.
void ZTSureOrderVC::loadOrderDetail()
{
    const ZTInnerOrderEntity& order = *orderEntity_;
    const std::string couponText = joined(selectCouponIds_);
    requestFirstPreview(shoppingcartText(linesOf(order)), order.address ? order.address->id : std::nullopt,
                        couponText, order.id, order.deliver_type, order.message,
                        [couponText](ZTSureOrderVC& self, const ZTMakeOrderEntity&) {
                            // The starting choice comes from the order itself, not from the reply.
                            // selectCouponIds_ takes the order's coupons for later re-prices,
                            // while pricedCouponIds_ keeps the ids this preview was really asked
                            // with, as those are what an edit submits.
                            const ZTInnerOrderEntity& edited = *self.orderEntity_;
                            self.selected_delivertype_ = edited.deliver_type;
                            self.selectedAddress_ = edited.address;
                            self.selectCouponIds_ = couponIdsOf(&edited);
                            self.pricedCouponIds_ = couponText;
                        });
}

// Shared by both openings. The callers differ in adopt, which sets their starting choice and runs
// only for a reply with code 0. The callbacks hold the screen weakly, so leaving it does not keep
// it alive until the answer comes.
void ZTSureOrderVC::requestFirstPreview(const std::string& cart, const std::optional<std::string>& addressId,
                                        const std::optional<std::string>& couponIds,
                                        const std::optional<std::string>& orderId, int deliverType,
                                        const std::optional<std::string>& message, Adopt adopt)
{
    Tools::showHudWithMessage(std::string(kLoadingText));
    std::weak_ptr<ZTSureOrderVC> weak = sharedAs<ZTSureOrderVC>();
    ZTOrderClient::requestForCreateOrder(
        cart, addressId, couponIds, orderId, deliverType, message,
        [weak, adopt](std::shared_ptr<ZTMakeOrderEntity> reply) {
            auto self = weak.lock();
            if (!self || !reply) {
                Tools::hideHudMessage();
                return;
            }
            // A refused first preview (of an edit too) leaves the screen without a price.
            if (reply->code != 0) {
                self->firstPreviewRefused(*reply);
                return;
            }
            // The choice is adopted first because firstPreviewAccepted copies it into
            // pricedChoice_. The other way round, a failed re-price would restore a choice without
            // this address and delivery option.
            adopt(*self, *reply);
            self->firstPreviewAccepted(reply);
        },
        [weak](const fnd::Error& error) {
            // There is no table yet to keep showing, so the error is written onto the screen
            // itself.
            if (auto self = weak.lock())
                self->createTipContent(error.message);
            Tools::hideHudMessage();
        });
}

// The order matters: the reply is stored before the rows and the pay bar read it, the pay bar
// exists before resetPriceNeedPay, which does nothing without it, and the table exists before it
// is reloaded.
void ZTSureOrderVC::firstPreviewAccepted(const std::shared_ptr<ZTMakeOrderEntity>& reply)
{
    contentEntity_ = reply;
    pricedChoice_ = choice();
    createFooterCommit();
    createTable();
    resetPriceNeedPay();
    tableView_->reloadData();
    Tools::hideHudMessage();
}

// Neither the pay bar nor the table is built here, so nothing can be submitted from a refused
// opening. Lack of stock also gets a lasting tip besides the toast.
void ZTSureOrderVC::firstPreviewRefused(const ZTMakeOrderEntity& reply)
{
    if (!reply.message || reply.message->empty()) {
        Tools::hideHudMessage();
        return;
    }
    if (reply.code == kNoStockCode)
        showTipView(std::string(kStockTipText));
    Tools::showToastWithMessage(*reply.message);
}

// ---- re-pricing

void ZTSureOrderVC::loadOrderInfoWithAddressID(std::optional<std::string> addressId, std::string couponIds,
                                               int deliverType, std::optional<std::string> message)
{
    // Asks for a new price for a choice that is already set in the members. An accepted answer
    // confirms that choice, and any other outcome takes it back through restoreChoice.
    std::string cart;
    std::optional<std::string> orderId;
    // An edit prices the order's own lines and sends its id, while a new order prices the lines it
    // was handed.
    if (isEdit()) {
        Tools::showHudWithMessage(std::string(kLoadingText));
        cart = shoppingcartText(linesOf(*orderEntity_));
        orderId = orderEntity_->id;
    } else {
        if (sendArr_.empty()) {
            Tools::showToastWithMessage(kNoGoodsText);
            return;
        }
        // From the first change of address on, a new order re-prices quietly.
        if (!isEditAddress_)
            Tools::showHudWithMessage(std::string(kLoadingText));
        cart = shoppingcartText(sendArr_);
    }
    std::weak_ptr<ZTSureOrderVC> weak = sharedAs<ZTSureOrderVC>();
    const bool edit = isEdit();
    // Numbers the requests so that only the latest one counts. If request 1 is answered after
    // request 2 went out, the counter is at 2 and answer 1 is dropped, so an old price cannot
    // cover a newer choice. The number is taken after the empty-cart return, since a request that
    // is not sent must not cancel one under way.
    const std::uint64_t generation = ++repriceGeneration_;
    // A price the server does not give leaves the choice it was asked for.
    auto unpriced = [weak, generation] {
        // Checks the number again for the error path, where a late failure must not undo a newer
        // choice.
        auto self = weak.lock();
        if (self && generation == self->repriceGeneration_)
            self->restoreChoice(self->pricedChoice_);
    };
    // The choice is copied as asked when the request goes out and becomes pricedChoice_ only if
    // this very request is accepted.
    ZTOrderClient::requestForCreateOrder(
        cart, addressId, couponIds, orderId, deliverType, message,
        [weak, couponIds, generation, asked = choice(), unpriced](std::shared_ptr<ZTMakeOrderEntity> reply) {
            auto self = weak.lock();
            // A later re-price is on its way: its answer decides.
            if (!self || generation != self->repriceGeneration_) {
                Tools::hideHudMessage();
                return;
            }
            if (!reply) {
                Tools::hideHudMessage();
                unpriced();
                return;
            }
            // A refused preview prices nothing: the last accepted one stays.
            if (reply->code != 0) {
                if (reply->message && !reply->message->empty())
                    Tools::showToastWithMessage(*reply->message);
                else
                    Tools::hideHudMessage();
                unpriced();
                return;
            }
            // The reply, its coupon ids and its choice change together. The pay bar, an edit's
            // submit and the fallback choice would otherwise speak of different previews.
            self->contentEntity_ = reply;
            self->pricedCouponIds_ = couponIds;
            self->pricedChoice_ = asked;
            self->resetPriceNeedPay();
            if (self->tableView_)
                self->tableView_->reloadData();
            Tools::hideHudMessage();
        },
        [edit, unpriced](const fnd::Error& error) {
            Tools::hideHudMessage();
            // Only an edit shows the error's text. A new order goes back to the last priced choice
            // without a word.
            if (edit && !error.message.empty())
                Tools::showToastWithMessage(error.message);
            unpriced();
        });
}

// A copy of everything a re-price can change. A further kind of choice has to be added here and in
// restoreChoice, or it would stay changed after a failed re-price.
ZTSureOrderVC::Choice ZTSureOrderVC::choice() const
{
    return {selectedAddress_, selected_delivertype_, couponIds_, selectCouponIds_};
}

// Reloads the table because the rows already show the choice that is being taken back. The price
// needs no reset, as contentEntity_ was not replaced.
void ZTSureOrderVC::restoreChoice(const Choice& choice)
{
    selectedAddress_ = choice.address;
    selected_delivertype_ = choice.deliverType;
    couponIds_ = choice.coupons;
    selectCouponIds_ = choice.couponIds;
    if (tableView_)
        tableView_->reloadData();
}

void ZTSureOrderVC::registerObservers()
{
    // Dropped first because the screen registers at every appearance; otherwise a single selection
    // would be handled twice after coming back from another screen. They are not dropped on
    // disappearing, so a choice made on a pushed screen still arrives.
    observers_.clear();
    auto& center = fnd::NotificationCenter::defaultCenter();
    std::weak_ptr<ZTSureOrderVC> weak = sharedAs<ZTSureOrderVC>();
    // Wraps each handler so that it runs only while the screen exists. The center holds a weak
    // pointer and cannot keep the screen alive.
    auto on = [&](std::string_view name, std::function<void(ZTSureOrderVC&, const fnd::Notification&)> handle) {
        observers_.push_back(center.addObserver(std::string(name), [weak, handle](const fnd::Notification& note) {
            if (auto self = weak.lock())
                handle(*self, note);
        }));
    };
    on(ZTAddressListVC::kSelectAddressNotification, [](ZTSureOrderVC& self, const fnd::Notification& note) {
        // The cast matches the exact type, so the poster has to send a shared_ptr to
        // ZTAddressEntity. Anything else, like a null address, counts as no address chosen.
        const auto* address = std::any_cast<std::shared_ptr<ZTAddressEntity>>(&note.object);
        self.selectAddress(address ? *address : nullptr);
    });
    on(ZTDeliverVC::kSelectDeliverSuccessNotification, [](ZTSureOrderVC& self, const fnd::Notification& note) {
        const auto* deliver = std::any_cast<std::shared_ptr<ZTDeliverEntity>>(&note.object);
        // Unlike a missing address, a missing delivery option is ignored and the present one
        // stays.
        if (deliver && *deliver)
            self.selectDeliver((*deliver)->type);
    });
    on(ZTCouponVC::kSelectCouponNotification, [](ZTSureOrderVC& self, const fnd::Notification& note) {
        const auto* coupons = std::any_cast<Coupons>(&note.object);
        // No list means no coupons, so a notification without one takes back the coupons picked
        // before.
        self.selectCoupons(coupons ? *coupons : Coupons{});
    });
    on(ZTGoodsSelectedCell::kUserLeaveMessageNotification, [](ZTSureOrderVC& self, const fnd::Notification& note) {
        // Only remembered. Typing does not ask for a new price; the text goes along with the next
        // re-price or the submit.
        if (const auto* text = std::any_cast<std::string>(&note.object))
            self.user_message_ = *text;
    });
    on(ui::Keyboard::kWillChangeFrameNotification,
       [](ZTSureOrderVC& self, const fnd::Notification& note) { self.keyboardWillChangeFrame(note); });
    on(ui::Keyboard::kWillHideNotification, [](ZTSureOrderVC& self, const fnd::Notification&) { self.keyboardWillHide(); });
}

void ZTSureOrderVC::selectAddress(std::shared_ptr<ZTAddressEntity> address)
{
    // Before the first accepted preview there is no price to renew and no table to update, so a
    // selection is ignored. The delivery option and the coupons follow the same rule.
    if (!contentEntity_)
        return;
    // The same address edited: only its row changes, the price does not.
    if (address && selectedAddress_ && address->id && address->id == selectedAddress_->id) {
        // The fallback choice gets the edited address as well. Without this a later failed
        // re-price would bring back the old text under the same id.
        if (pricedChoice_.address && pricedChoice_.address->id == address->id)
            pricedChoice_.address = address;
        selectedAddress_ = std::move(address);
        if (tableView_)
            tableView_->reloadRows({ui::IndexPath{0, 0}}, ui::TableViewRowAnimation::None);
        return;
    }
    // Set before the request, so that already this re-price of a new order runs without the
    // loading heads-up.
    isEditAddress_ = true;
    selectedAddress_ = std::move(address);
    loadOrderInfoWithAddressID(selectedAddressId(), joined(selectCouponIds_), selected_delivertype_, user_message_);
}

void ZTSureOrderVC::selectDeliver(int type)
{
    if (!contentEntity_)
        return;
    selected_delivertype_ = type;
    loadOrderInfoWithAddressID(selectedAddressId(), joined(selectCouponIds_), selected_delivertype_, user_message_);
}

void ZTSureOrderVC::selectCoupons(Coupons coupons)
{
    if (!contentEntity_)
        return;
    couponIds_ = std::move(coupons);
    // Built anew for each selection, so a coupon no longer picked falls away. An edit starts from
    // the coupons its order already has and adds the picks without repeating one: an order with 3
    // and 5 and picks 5 and 9 give 3, 5, 9. For a new order the same picks give 5, 9.
    selectCouponIds_ = isEdit() ? couponIdsOf(orderEntity_.get()) : std::vector<std::string>{};
    for (const auto& coupon : couponIds_) {
        if (!coupon)
            continue;
        const std::string id = coupon->id.value_or("");
        if (std::find(selectCouponIds_.begin(), selectCouponIds_.end(), id) == selectCouponIds_.end())
            selectCouponIds_.push_back(id);
    }
    loadOrderInfoWithAddressID(selectedAddressId(), joined(selectCouponIds_), selected_delivertype_, user_message_);
}

// ---- appearance and the keyboard

void ZTSureOrderVC::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    registerObservers();
}

void ZTSureOrderVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // Makes a message row give up the keyboard when the screen leaves, which also ends its
    // editing.
    fnd::NotificationCenter::defaultCenter().post(kTapMethodNotification);
}

void ZTSureOrderVC::keyboardWillChangeFrame(const fnd::Notification& note)
{
    // The frame is read from userInfo. Without it, or before the table exists, there is nothing to
    // fit.
    const auto* info = std::any_cast<ui::KeyboardInfo>(&note.userInfo);
    if (!info || !tableView_)
        return;
    // The table ends at the keyboard's upper edge, and the pay bar is not subtracted because the
    // keyboard lies over it. Taking a view height of 568, a bar of 64 and a keyboard of 216.5, the
    // table gets 568 - (216 + 64) = 288.
    tableView_->setFrame(
        {0, kBarHeight, view()->bounds().width(), viewHeight() - (std::floor(info->frameEnd.height()) + kBarHeight)});
}

void ZTSureOrderVC::keyboardWillHide()
{
    // Gives the table the same frame createTable does, with room for the pay bar again. The two
    // have to be changed together.
    if (tableView_)
        tableView_->setFrame({0, kBarHeight, view()->bounds().width(), viewHeight() - kBarHeight - kPayBarHeight});
}

// ---- pay bar, table and tips

void ZTSureOrderVC::createFooterCommit()
{
    // Made once. Later prices only change the texts, in resetPriceNeedPay.
    if (footerView_)
        return;
    const double W = sureScreenWidth();
    footerView_ = ui::View::make({0, viewHeight() - kPayBarHeight, W, kPayBarHeight});
    footerView_->setBackgroundColor(ui::Color::rgb(240, 240, 240));
    footerView_->setIdentifier("orderPayBar");
    view()->addSubview(footerView_);

    payLabel_ = ui::Label::make();
    payLabel_->setFont(ui::Font::systemFont(18));
    payLabel_->setTextColor(ZTCommonMethod::hexColor("ff5800", 1));
    footerView_->addSubview(payLabel_);

    discountLabel_ = ui::Label::make();
    discountLabel_->setFont(ui::Font::systemFont(12));
    discountLabel_->setTextColor(ZTCommonMethod::hexColor("777777", 1));
    footerView_->addSubview(discountLabel_);

    // The button fills the bar's right end; the labels are placed from the left by
    // resetPriceNeedPay, which has to run before they show anything.
    submitButton_ = ui::Button::make({W - kSubmitWidth, 0, kSubmitWidth, kPayBarHeight});
    submitButton_->setBackgroundColor(ZTCommonMethod::hexColor("ff5800", 1));
    submitButton_->setTitle(std::string(kSubmitTitle), ui::ControlState::Normal);
    submitButton_->setTitleColor(ZTCommonMethod::hexColor("ffffff", 1), ui::ControlState::Normal);
    submitButton_->titleLabel()->setFont(ui::Font::systemFont(14));
    submitButton_->setIdentifier("orderSubmit");
    submitButton_->addTarget(sharedAs<ZTSureOrderVC>(), &ZTSureOrderVC::submitOrder, ui::ControlEvent::TouchUpInside);
    footerView_->addSubview(submitButton_);
}

// Shows the amounts of the last accepted preview, or 0 when it has no settlement. Both are turned
// into whole fen before being compared and printed, so the test for a discount is one on integers.
void ZTSureOrderVC::resetPriceNeedPay()
{
    if (!footerView_)
        return;
    const ZTAmountEntity* amounts = amountsOf(contentEntity_.get());
    const std::int64_t pay = amounts ? entity::toFen(amounts->pay_amount) : 0;
    const std::int64_t discount = amounts ? entity::toFen(amounts->discount) : 0;
    const ui::Font payFont = payLabel_->font();
    const std::string payText = "应付:￥" + entity::fenText(pay);
    payLabel_->setText(payText);
    // Needs its frame before the discount is placed, because the note starts 10 after this label
    // ends. A pay text 100 wide ends at 106, so the note starts at 116.
    payLabel_->setFrame({6, (kPayBarHeight - payFont.lineHeight()) / 2, payFont.widthOf(payText), payFont.lineHeight()});

    // Hidden and not just emptied: when a re-price takes the discount away, the label still holds
    // its old text.
    discountLabel_->setHidden(discount <= 0);
    if (discount > 0) {
        const ui::Font noteFont = discountLabel_->font();
        const std::string note = "(已减免" + entity::fenText(discount) + "元)";
        discountLabel_->setText(note);
        discountLabel_->setFrame({payLabel_->frame().maxX() + 10, (kPayBarHeight - noteFont.lineHeight()) / 2,
                                  noteFont.widthOf(note), noteFont.lineHeight()});
    }
}

void ZTSureOrderVC::createTable()
{
    if (tableView_)
        return;
    tableView_ = ui::TableView::make({0, kBarHeight, sureScreenWidth(), viewHeight() - kBarHeight - kPayBarHeight},
                                     ui::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(ZTCommonMethod::hexColor("e3e3e3", 1));
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setIdentifier("orderTable");
    tableView_->registerCellClass<ZTSureOrderCell>(std::string(ZTSureOrderCell::kReuseIdentifier));
    // The table gets its source and delegate only here, after the first preview was accepted, so
    // its rows can count on contentEntity_.
    tableView_->setDataSource(sharedAs<ZTSureOrderVC>());
    tableView_->setDelegate(sharedAs<ZTSureOrderVC>());
    view()->addSubview(tableView_);
}

// One row per section, with the section's number serving as the style of ZTSureOrderCell.
// Reordering the sections therefore means renumbering the styles.
int ZTSureOrderVC::numberOfRows(ui::TableView&, int) { return 1; }

// Heights are worked out without the cells, from the data and the same helper classes the cells
// use. A change to an address or goods layout has to reach both sides, or content is cut off or
// followed by a gap.
double ZTSureOrderVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    switch (indexPath.section) {
    case ZTSureOrderCell::kAddress:
        return selectedAddress_ ? ZTAddressCellFrame::cellHeightWith(*selectedAddress_) : ZTNoAddressCellFrame::kCellHeight;
    case ZTSureOrderCell::kGoods:
        return ZTGoodsInfoView::contentHeight(contentEntity_.get());
    case ZTSureOrderCell::kCoupon:
        return kCouponRowHeight;
    default:
        return ZTAmountView::contentHeight();
    }
}

double ZTSureOrderVC::heightForHeader(ui::TableView&, int) { return kNone; }

double ZTSureOrderVC::heightForFooter(ui::TableView&, int section)
{
    // The gap separates one section from the next, so the settlement, being the last, gets none.
    return section == ZTSureOrderCell::kAmount ? kNone : kGap;
}

std::shared_ptr<ui::TableViewCell> ZTSureOrderVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    auto cell = std::dynamic_pointer_cast<ZTSureOrderCell>(
        table.dequeueReusableCell(std::string(ZTSureOrderCell::kReuseIdentifier), indexPath));
    if (!cell)
        return cell;
    cell->setParentVC(sharedAs<ZTSureOrderVC>());
    cell->setShowStyle(indexPath.section);
    // The cell holds the reply weakly, so contentEntity_ is what keeps it alive while the rows
    // show it.
    cell->setOrderEntity(contentEntity_);
    if (indexPath.section == ZTSureOrderCell::kAddress)
        cell->setSelectAddress(selectedAddress_);
    else if (indexPath.section == ZTSureOrderCell::kCoupon)
        cell->setCouponEntitys(couponIds_);
    return cell;
}

void ZTSureOrderVC::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    // Deselected first so that the row is not still marked when the member returns from the
    // address list.
    table.deselectRow(indexPath, true);
    if (indexPath.section == ZTSureOrderCell::kAddress) {
        // The list gets the present address to mark its choice and answers by notification, which
        // selectAddress handles; nothing is returned directly.
        auto list = std::make_shared<ZTAddressListVC>();
        list->setIsShowEditing(false);
        list->setSelectAddress(selectedAddress_);
        if (auto nav = navigationController())
            nav->pushViewController(list, true);
    } else if (indexPath.section == ZTSureOrderCell::kCoupon) {
        Tools::showToastWithMessage(Tools::kComingSoonText);
    }
}

// Covers both a refused opening, where there may be no table yet, and a refused submit, where the
// table is hidden so that the tip takes its place.
void ZTSureOrderVC::showTipView(const std::string& text)
{
    if (tableView_)
        tableView_->setHidden(true);
    const double A = ui::Screen::main().applicationFrame().height() - 64 - 49;
    tipSign_.show(*view(), ZTCommonMethod::imageNamed(kNoGoodsImage), text, A);
}

void ZTSureOrderVC::createTipContent(const std::string& text)
{
    firstLoadLabel_ = ui::Label::make({0, 90, sureScreenWidth(), 80});
    firstLoadLabel_->setTextColor(ZTCommonMethod::hexColor("aeaeae", 1));
    firstLoadLabel_->setFont(ui::Font::systemFont(14));
    firstLoadLabel_->setTextAlignment(ui::TextAlignment::Center);
    // 0 lifts the limit on lines, so a long error text wraps inside the label.
    firstLoadLabel_->setNumberOfLines(0);
    firstLoadLabel_->setText(text);
    view()->addSubview(firstLoadLabel_);
}

// ---- submit

void ZTSureOrderVC::submitOrder()
{
    // Checks what can be checked here and then takes one of two ways. An edit is sent at once,
    // because it names an order that already exists. A new order goes through the list of recent
    // orders and ordersReadBeforeCreate first.
    if (!isEdit() && sendArr_.empty()) {
        Tools::showToastWithMessage(kSubmitNoGoodsText);
        return;
    }
    // Also protects sendSubmit, which reads the address without checking it.
    if (!selectedAddress_) {
        Tools::showToastWithMessage(kNoAddressText);
        return;
    }
    Tools::showHudWithMessage(std::string(kLoadingText));
    if (isEdit()) {
        sendSubmit();
        return;
    }
    // The orders the member has before this create goes out: only one that
    // is not among them can be the order a create without an answer made.
    // Unread, the create is not sent, so that nothing is taken for it.
    std::weak_ptr<ZTSureOrderVC> weak = sharedAs<ZTSureOrderVC>();
    ZTOrderClient::reqestForGetOrderListWithSort(
        std::nullopt, 0, kRecentOrdersLimit,
        [weak](std::shared_ptr<ZTOrderListEntity> list) {
            auto self = weak.lock();
            // A list that came back with an error code counts as unread, just like no list at all.
            if (!self || !list || list->code != 0) {
                Tools::hideHudMessage();
                if (self)
                    self->submitUnanswered();
                return;
            }
            self->ordersReadBeforeCreate(*list);
        },
        [weak](const fnd::Error&) {
            Tools::hideHudMessage();
            if (auto self = weak.lock())
                self->submitUnanswered();
        });
}

// Describes the order as it would be sent now, so that two presses can be compared. The lines are
// sorted, so their order in the cart makes no difference. The delivery option is that of the
// priced preview, which can differ from the selected one while a re-price is under way.
ZTSureOrderVC::Submission ZTSureOrderVC::submission() const
{
    return {sortedLines(sendArr_), joinedIds(couponIds_), deliverTypeOf(contentEntity_.get()), selectedAddressId(),
            user_message_.value_or("")};
}

// Decides whether a press makes a new order or finishes an earlier one. Suppose the list held A
// and B, the create got no answer and looking for it failed too. The next press with the same
// content reads C, A, B; C was not there before, so if it matches it goes to payment and no second
// create is sent.
void ZTSureOrderVC::ordersReadBeforeCreate(const ZTOrderListEntity& list)
{
    Submission now = submission();
    // An earlier press of this same order may have made it: that one is paid,
    // not a second one made.
    if (attempt_ && attempt_->submission == now && takeSubmittedOrder(list))
        return;
    // These numbers are the baseline for isSubmittedOrder. Orders without a number are left out,
    // and that check refuses them as well.
    std::vector<std::string> numbers;
    for (const auto& order : list.orders)
        if (order && order->extern_order_id)
            numbers.push_back(*order->extern_order_id);
    // Stored before sending, since the answer, or the lack of one, is judged against it. It
    // replaces the attempt of an earlier press.
    attempt_ = Attempt{std::move(now), std::move(numbers)};
    sendSubmit();
}

// Sends the order and sorts the outcome three ways: a definite answer ends the attempt, a possible
// but unknown success is looked up in the order list, and a request that made nothing lets the
// member try again.
void ZTSureOrderVC::sendSubmit()
{
    const int deliverType = deliverTypeOf(contentEntity_.get());
    std::weak_ptr<ZTSureOrderVC> weak = sharedAs<ZTSureOrderVC>();
    auto failed = [weak](const fnd::Error& error) {
        auto self = weak.lock();
        if (!self) {
            Tools::hideHudMessage();
            return;
        }
        // A refusal in the service's words (or the screen's text).
        if (error.domain == ZTCommunityReply::kRefusedDomain) {
            // A refusal is definite, so no order exists for this attempt and the next press starts
            // afresh.
            self->attempt_.reset();
            Tools::hideHudMessage();
            self->submitFailed(!error.message.empty() ? error.message : std::string(kSubmitFailedText));
            return;
        }
        // No usable answer: a new order may have been made all the same,
        // unless nothing was sent.
        if (!self->isEdit() && error.domain != ZTBaseRequest::kOfflineErrorDomain) {
            self->findSubmittedOrder();
            return;
        }
        // Reached by an edit, which cannot make a second order, and by a new order that was never
        // sent because the device is offline.
        self->attempt_.reset();
        Tools::hideHudMessage();
        self->submitUnanswered();
    };
    auto done = [weak](std::shared_ptr<ZTInnerOrderEntity> order) {
        auto self = weak.lock();
        if (!self) {
            Tools::hideHudMessage();
            return;
        }
        // A new order the service took without handing it back: look for it.
        if (!self->isEdit() && !order) {
            self->findSubmittedOrder();
            return;
        }
        self->attempt_.reset();
        Tools::hideHudMessage();
        self->showPayViewController(order);
    };
    if (isEdit()) {
        // The coupons the shown amount was priced with.
        ZTOrderClient::requestForEditOrderWithOrderID(orderEntity_->id, orderEntity_->extern_order_id,
                                                      pricedCouponIds_, deliverType, selectedAddress_->id,
                                                      user_message_, done, failed);
    } else {
        // Sends the values submission() records, so that attempt_ describes this request. A field
        // added here belongs there too if it tells one order from another.
        ZTOrderClient::requestForInnerOrderCreate(shoppingcartText(sendArr_), joinedIds(couponIds_), deliverType,
                                                  selectedAddress_->id, user_message_, is_from_shoppingcart_, done,
                                                  failed);
    }
}

// Used for refusals. The text stays on the screen as a tip in place of the table, besides the
// toast, whereas submitUnanswered leaves the table for another try.
void ZTSureOrderVC::submitFailed(const std::string& text)
{
    Tools::hideHudMessage();
    showTipView(text);
    Tools::showToastWithMessage(text);
}

void ZTSureOrderVC::submitUnanswered()
{
    // The table and the pay bar stay: "提交订单" tries again.
    Tools::showToastWithMessage(kSubmitFailedText);
}

void ZTSureOrderVC::findSubmittedOrder()
{
    // The loading heads-up stays up (and takes every touch) until it is known.
    Tools::showHudWithMessage(std::string(kLoadingText));
    std::weak_ptr<ZTSureOrderVC> weak = sharedAs<ZTSureOrderVC>();
    // Reads as many orders as the list before the create did, so what was recent then and what is
    // recent now cover the same span.
    ZTOrderClient::reqestForGetOrderListWithSort(
        std::nullopt, 0, kRecentOrdersLimit,
        [weak](std::shared_ptr<ZTOrderListEntity> list) {
            Tools::hideHudMessage();
            auto self = weak.lock();
            if (!self)
                return;
            if (list && list->code == 0) {
                // On a match payment has already been opened, so nothing is left to do but return.
                if (self->takeSubmittedOrder(*list))
                    return;
                // Read, and not there: nothing was made.
                self->attempt_.reset();
            }
            // Unread, the create stays unresolved for the next press.
            self->submitUnanswered();
        },
        [weak](const fnd::Error&) {
            Tools::hideHudMessage();
            if (auto self = weak.lock())
                self->submitUnanswered();
        });
}

// Looks through the list in its order and opens payment for the first match. True means the
// attempt is settled and the caller must send nothing more; false changes nothing.
bool ZTSureOrderVC::takeSubmittedOrder(const ZTOrderListEntity& list)
{
    if (!attempt_)
        return false;
    for (const auto& order : list.orders)
        if (order && isSubmittedOrder(*order, *attempt_)) {
            // Cleared before payment opens, so a later press of the same content starts a new
            // attempt and does not take this order again.
            attempt_.reset();
            Tools::hideHudMessage();
            showPayViewController(order);
            return true;
        }
    return false;
}

bool ZTSureOrderVC::isSubmittedOrder(const ZTInnerOrderEntity& order, const Attempt& attempt)
{
    // Newest first: the first unpaid order of these lines, address and
    // message that the member did not have before the create went out.
    const auto& before = attempt.ordersBefore;
    // An order without a number cannot be checked against the earlier ones, so it is never taken
    // for the new one.
    if (!order.extern_order_id || std::find(before.begin(), before.end(), *order.extern_order_id) != before.end())
        return false;
    const Submission& sent = attempt.submission;
    // Every condition has to hold. A missing message equals an empty one, as in submission(), and
    // the lines are sorted on both sides because the service may return them in another order.
    return order.status == ZTOrderStatus::kUnpaid && order.address && order.address->id == sent.addressId &&
           order.message.value_or("") == sent.message && sortedLines(linesOf(order)) == sent.lines;
}

// Reports the order as made and moves on to payment, for an edit, a fresh create and a create
// found again alike. The notification of a new order carries the lines that were ordered; that of
// an edit carries none.
void ZTSureOrderVC::showPayViewController(const std::shared_ptr<ZTInnerOrderEntity>& order)
{
    auto& center = fnd::NotificationCenter::defaultCenter();
    if (isEdit())
        center.post(kCreateOrderSuccessNotification, this);
    else
        center.post(kCreateOrderSuccessNotification, this, sendArr_);
    // An edit pays under the number it already had and ignores the answer's order, which may be
    // null. A new order takes the number of the one handed in.
    const std::optional<std::string> orderId = isEdit() ? orderEntity_->extern_order_id
                                                        : order ? order->extern_order_id : std::nullopt;
    auto pay = std::make_shared<ZTOrderCompleteVC>();
    pay->setOrder_id(orderId);
    pay->setPushVC(sharedAs<ZTSureOrderVC>());
    // Without a navigation controller the success is still announced, but no payment screen opens.
    if (auto nav = navigationController())
        nav->pushViewController(pay, true);
}

// Ties the screen to its class name, so that CodeScreens knows it by that name.
void registerSureOrderScreen() { CodeScreens::registerClass<ZTSureOrderVC>(ZTSureOrderVC::kClassName); }
