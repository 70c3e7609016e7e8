#pragma once

// The refund of a whole paid order with a written reason. Nothing opens it
// yet; an opener hands it the order and pushes it. "提交申请" sends the
// reason to the account service; once the service has taken it
// "refundSuccess" tells the orders list and the screen goes back. A refusal
// shows the service's text and the screen stays.

#include "app/shell/BaseViewController.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Button;
class Label;
class TapGestureRecognizer;
} // namespace ui

class RWTextView;
struct ZTInnerOrderEntity;

class ZTRefundVC : public BaseViewController {
public:
    static constexpr std::string_view kClassName = "ZTRefundVC";
    static constexpr std::string_view kTitle = "申请退款";
    // Posted with the order (shared_ptr<ZTInnerOrderEntity>) once its refund was taken.
    static constexpr std::string_view kRefundSuccessNotification = "refundSuccess";
    static constexpr std::string_view kTipFormat = "退回订单金额%s元,含发货邮费%s元";
    static constexpr std::string_view kReasonName = "退款理由:";
    static constexpr std::string_view kCommitTitle = "提交申请";
    static constexpr std::string_view kNoReasonText = "请撰写退款理由";
    static constexpr std::string_view kRefundedText = "申请退款成功";
    static constexpr std::int32_t kReasonLimit = 100;
    static constexpr double kTipHeight = 30;
    static constexpr double kReasonHeight = 134;
    static constexpr double kButtonHeight = 35;

    ZTRefundVC();
    ~ZTRefundVC() override;
    const char* className() const override { return "ZTRefundVC"; }

    // Not kept alive: the orders list owns the order.
    void setOrderEntity(const std::shared_ptr<ZTInnerOrderEntity>& order) { orderEntity_ = order; }
    std::shared_ptr<ZTInnerOrderEntity> orderEntity() const { return orderEntity_.lock(); }

    void createUI() override;
    // "提交申请".
    void commitRefund();
    void hideKeyboard();

    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::View>& reasonPanel() const { return reasonPanel_; }
    const std::shared_ptr<RWTextView>& reasonView() const { return reasonView_; }
    const std::shared_ptr<ui::Button>& commitButton() const { return commitButton_; }

private:
    void tapView(ui::TapGestureRecognizer&) { hideKeyboard(); }

    std::weak_ptr<ZTInnerOrderEntity> orderEntity_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::View> reasonPanel_;
    std::shared_ptr<RWTextView> reasonView_;
    std::shared_ptr<ui::Button> commitButton_;
};

// Registers the screen under its class name (the developer opener's way in).
void registerRefundScreen();
