#pragma once

// Order confirmation, between choosing goods and paying. Opened with the
// goods lines of a new order ("确认订单"), or with an unpaid order to edit
// ("编辑订单"). Every amount on it is the server's: it asks for a price
// preview when it opens and after each change of address, delivery option or
// coupons, and shows the last preview the server accepted. "提交订单" creates
// (or changes) the order and hands it to the pay screen. A submit that got no
// usable answer keeps the table and shows the screen's failure text. A new
// order's create goes out only once the member's newest orders were read
// (else the failure text, nothing sent); without an answer they are read
// again, and an unpaid one that matches what was submitted and was not there
// before (the server took it after all) goes to the pay screen instead of
// being offered for a second submit. When that second read fails too, the
// create is kept with the orders read before it: the next press of the same
// order looks for its order first and sends a create only when none is found.

#include "app/orders/confirm/ZTGoodsLine.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/views/ZTEmptySign.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/TableView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fnd {
struct Error;
}
namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

struct ZTAddressEntity;
struct ZTCouponEntity;
struct ZTInnerOrderEntity;
struct ZTMakeOrderEntity;
struct ZTOrderListEntity;

class ZTSureOrderVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTSureOrderVC";
    static constexpr std::string_view kNewTitle = "确认订单";
    static constexpr std::string_view kEditTitle = "编辑订单";
    static constexpr std::string_view kLoadingText = "正在生成订单...";
    static constexpr std::string_view kNoGoodsText = "请选择商品之后再创建订单";
    static constexpr std::string_view kSubmitNoGoodsText = "请选择商品之后再提交订单";
    static constexpr std::string_view kNoAddressText = "您还未选择地址";
    static constexpr std::string_view kStockTipText = "商品库存不足，再去看看别的商品吧.";
    static constexpr std::string_view kSubmitFailedText = "支付订单生成失败，请重试!";
    static constexpr std::string_view kSubmitTitle = "提交订单";
    static constexpr std::string_view kNoGoodsImage = "zt_store_nogoods";
    // The first preview's refusal for a style without enough stock.
    static constexpr int kNoStockCode = 13203;
    // Posted when an order was created (the goods lines, ZTGoodsLines, as
    // object) or edited (no object).
    static constexpr std::string_view kCreateOrderSuccessNotification = "createOrderSuccess";
    // Posted at every disappearance: the message field gives up the keyboard.
    static constexpr std::string_view kTapMethodNotification = "tapMethod";
    static constexpr double kPayBarHeight = 44;
    static constexpr double kSubmitWidth = 92;
    // How many of the newest orders are read before a new order's create and
    // after one without an answer.
    static constexpr int kRecentOrdersLimit = 10;

    ZTSureOrderVC();
    ~ZTSureOrderVC() override;
    const char* className() const override { return "ZTSureOrderVC"; }

    // ---- set by the opener before the push
    void setSendArr(ZTGoodsLines sendArr);
    const ZTGoodsLines& sendArr() const { return sendArr_; }
    void setIs_from_shoppingcart(bool fromCart) { is_from_shoppingcart_ = fromCart; }
    bool is_from_shoppingcart() const { return is_from_shoppingcart_; }
    // The unpaid order to change; edit mode whatever else is set.
    void setOrderEntity(std::shared_ptr<ZTInnerOrderEntity> order) { orderEntity_ = std::move(order); }
    const std::shared_ptr<ZTInnerOrderEntity>& orderEntity() const { return orderEntity_; }

    // ---- state
    bool isEdit() const { return orderEntity_ != nullptr; }
    // The last preview the server accepted; none until the first.
    const std::shared_ptr<ZTMakeOrderEntity>& contentEntity() const { return contentEntity_; }
    const std::shared_ptr<ZTAddressEntity>& selectedAddress() const { return selectedAddress_; }
    int selected_delivertype() const { return selected_delivertype_; }
    const std::vector<std::string>& selectCouponIds() const { return selectCouponIds_; }
    const std::optional<std::string>& user_message() const { return user_message_; }
    bool isEditAddress() const { return isEditAddress_; }

    // ---- views (none until made)
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ui::View>& footerView() const { return footerView_; }
    const std::shared_ptr<ui::Label>& payLabel() const { return payLabel_; }
    const std::shared_ptr<ui::Label>& discountLabel() const { return discountLabel_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
    const std::shared_ptr<ui::ImageView>& tipImageView() const { return tipSign_.imageView(); }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipSign_.label(); }
    const std::shared_ptr<ui::Label>& firstLoadLabel() const { return firstLoadLabel_; }

    // The goods lines as the "shoppingcart" parameter: pretty-printed JSON.
    static std::string shoppingcartText(const ZTGoodsLines& lines);
    // The lines of an order, in the order of its details.
    static ZTGoodsLines linesOf(const ZTInnerOrderEntity& order);

    void createUI() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfSections(ui::TableView&) override { return 4; }
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override;
    double heightForRow(ui::TableView&, const ui::IndexPath&) override;
    double heightForHeader(ui::TableView&, int section) override;
    double heightForFooter(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView&, const ui::IndexPath&) override;

    void submitOrder();

private:
    using Coupons = std::vector<std::shared_ptr<ZTCouponEntity>>;

    // What an accepted first preview sets besides the reply.
    using Adopt = std::function<void(ZTSureOrderVC&, const ZTMakeOrderEntity&)>;

    // What the member chose that the server prices.
    struct Choice {
        std::shared_ptr<ZTAddressEntity> address;
        int deliverType = 0;
        Coupons coupons;
        std::vector<std::string> couponIds;
    };
    Choice choice() const;
    // Back to what the shown price was made for, rows included.
    void restoreChoice(const Choice& choice);

    void loadOrderInfo();
    void loadOrderDetail();
    void requestFirstPreview(const std::string& cart, const std::optional<std::string>& addressId,
                             const std::optional<std::string>& couponIds, const std::optional<std::string>& orderId,
                             int deliverType, const std::optional<std::string>& message, Adopt adopt);
    void firstPreviewAccepted(const std::shared_ptr<ZTMakeOrderEntity>& reply);
    void firstPreviewRefused(const ZTMakeOrderEntity& reply);
    void loadOrderInfoWithAddressID(std::optional<std::string> addressId, std::string couponIds, int deliverType,
                                    std::optional<std::string> message);
    void registerObservers();
    void selectAddress(std::shared_ptr<ZTAddressEntity> address);
    void selectDeliver(int type);
    void selectCoupons(Coupons coupons);
    void keyboardWillChangeFrame(const fnd::Notification& note);
    void keyboardWillHide();

    void createFooterCommit();
    void resetPriceNeedPay();
    void createTable();
    void showTipView(const std::string& text);
    void createTipContent(const std::string& text);
    // What a new order's create sends; a change of any of it is another order.
    struct Submission {
        ZTGoodsLines lines; // sorted
        std::string couponIds;
        int deliverType = 0;
        std::optional<std::string> addressId;
        std::string message;
        bool operator==(const Submission&) const = default;
    };
    // A create and the numbers of the member's newest orders read before it went out.
    struct Attempt {
        Submission submission;
        std::vector<std::string> ordersBefore;
    };
    Submission submission() const;
    // The newest orders were read: an unresolved create of the same order is
    // looked for among them first; otherwise a new create goes out.
    void ordersReadBeforeCreate(const ZTOrderListEntity& list);
    // Sends the create (or the edit) under the loading heads-up.
    void sendSubmit();
    void submitFailed(const std::string& text);
    void submitUnanswered();
    void findSubmittedOrder();
    // Opens the pay screen for the order the kept create made, when the list holds it.
    bool takeSubmittedOrder(const ZTOrderListEntity& list);
    static bool isSubmittedOrder(const ZTInnerOrderEntity& order, const Attempt& attempt);
    void showPayViewController(const std::shared_ptr<ZTInnerOrderEntity>& order);
    std::optional<std::string> selectedAddressId() const;
    double viewHeight();

    ZTGoodsLines sendArr_;
    bool is_from_shoppingcart_ = false;
    std::shared_ptr<ZTInnerOrderEntity> orderEntity_;
    std::shared_ptr<ZTMakeOrderEntity> contentEntity_;
    // The coupon-ids text the accepted preview was priced with (an edit submits it).
    std::string pricedCouponIds_;
    // The choice the accepted preview was priced with: a refused or failed
    // re-price goes back to it, so "应付" is always what "提交订单" sends.
    Choice pricedChoice_;
    // Raised by every re-price; only the latest one's answer counts.
    std::uint64_t repriceGeneration_ = 0;
    std::shared_ptr<ZTAddressEntity> selectedAddress_;
    int selected_delivertype_ = 0;
    Coupons couponIds_;
    std::vector<std::string> selectCouponIds_;
    std::optional<std::string> user_message_;
    bool isEditAddress_ = false;
    // The last create, kept from when it goes out until its outcome is known
    // (its answer, or a read of the orders after it): none while it is known.
    std::optional<Attempt> attempt_;

    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::View> footerView_;
    std::shared_ptr<ui::Label> payLabel_;
    std::shared_ptr<ui::Label> discountLabel_;
    std::shared_ptr<ui::Button> submitButton_;
    ZTEmptySign tipSign_;
    std::shared_ptr<ui::Label> firstLoadLabel_;
    std::vector<fnd::Observer> observers_;
};

void registerSureOrderScreen();
