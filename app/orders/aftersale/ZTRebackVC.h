#pragma once

// The return of goods of a received order: the member ticks the lines to
// return (all to start with) and sees the service's estimate of the refund
// for them, writes a reason and may add up to six photos. "提交申请" uploads
// the photos, then sends the request; once the service has taken it the order
// reads as returned (status 45), "rebackCommitSuccess" tells the orders list
// and the screen goes back. A refusal shows the service's message and
// changes nothing.

#include "app/shell/BaseViewController.h"

#include "platform/ui/TableView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class Label;
class ScrollView;
class TapGestureRecognizer;
} // namespace ui

class RWTextView;
class ZTAddresField;
class ZTPhotoChooseView;
class ZTRebackCellFrame;
struct ZTInnerOrderEntity;
struct ZTOrderDetailEntity;

class ZTRebackVC : public BaseViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr std::string_view kClassName = "ZTRebackVC";
    static constexpr std::string_view kTitle = "申请退货";
    // Posted with the order (shared_ptr<ZTInnerOrderEntity>) once its return was taken.
    static constexpr std::string_view kRebackCommitSuccessNotification = "rebackCommitSuccess";
    static constexpr std::int32_t kReturnedStatus = 45;
    static constexpr std::string_view kGoodsTitle = "订单商品";
    static constexpr std::string_view kRefundName = "预估退款金额：￥";
    static constexpr std::string_view kNote =
        "以上金额仅作参考，具体金额以客服确认为准。同时代金券优先使用于退货商品，敬请知晓。";
    static constexpr std::string_view kReasonName = "退款理由:";
    static constexpr std::string_view kCommitTitle = "提交申请";
    static constexpr std::string_view kEstimatingText = "金额计算中...";
    static constexpr std::string_view kNoReasonText = "请输入退货理由";
    static constexpr std::string_view kNothingTickedText = "请选择退货商品";
    static constexpr std::string_view kCommittingText = "退货申请中...";
    static constexpr std::string_view kCommittedText = "申请退货成功";
    // Shown when the photos did not all arrive and the service said nothing.
    static constexpr std::string_view kUploadFailedText = "图片上传失败，请重试";
    static constexpr std::int32_t kReasonLimit = 100;
    static constexpr double kBottomHeight = 40;
    static constexpr double kGap = 6;
    static constexpr double kGoodsHeaderHeight = 31;
    static constexpr double kReasonHeight = 134;
    static constexpr double kPhotosHeight = 170;

    ZTRebackVC();
    ~ZTRebackVC() override;
    const char* className() const override { return "ZTRebackVC"; }

    // Not kept alive: the orders list owns the order. Read when the views are built.
    void setOrderEntity(const std::shared_ptr<ZTInnerOrderEntity>& order) { orderEntity_ = order; }
    std::shared_ptr<ZTInnerOrderEntity> orderEntity() const { return orderEntity_.lock(); }

    void createUI() override;

    // The select box of a row: unticks or ticks its line, then asks for the estimate.
    void cellSelectMethod(ui::Button& sender);
    // Asks the service for the refund of the ticked lines.
    void amountGet();
    // "提交申请".
    void commitReback();
    // Both inputs give up the keyboard.
    void hideKeyboard();
    // The "good_id_indexes" text of the lines: a pretty-printed JSON array
    // of "goods id,style index" texts, in the lines' order.
    static std::string goodIdIndexes(const std::vector<std::shared_ptr<ZTOrderDetailEntity>>& lines);

    const std::vector<std::shared_ptr<ZTRebackCellFrame>>& cellFrames() const { return cellFrames_; }
    const std::vector<std::shared_ptr<ZTOrderDetailEntity>>& selectArr() const { return selectArr_; }
    const std::shared_ptr<ui::ScrollView>& baseView() const { return baseView_; }
    const std::shared_ptr<ui::View>& goodsView() const { return goodsView_; }
    const std::shared_ptr<ui::TableView>& goodsTable() const { return goodsTable_; }
    const std::shared_ptr<ui::View>& refundView() const { return refundView_; }
    const std::shared_ptr<ZTAddresField>& refundField() const { return refundField_; }
    const std::shared_ptr<ui::Label>& noteLabel() const { return noteLabel_; }
    const std::shared_ptr<ui::View>& reasonView() const { return reasonView_; }
    const std::shared_ptr<RWTextView>& reasonField() const { return reasonField_; }
    const std::shared_ptr<ZTPhotoChooseView>& photochooseView() const { return photochooseView_; }
    const std::shared_ptr<ui::Button>& commitButton() const { return commitButton_; }

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

private:
    void createGoodsView(double W);
    void createRefundView(double W);
    void createReasonView(double W);
    void tapBase(ui::TapGestureRecognizer&) { hideKeyboard(); }
    // After the photos (their ids joined by ",", none without photos).
    void sendReback(const std::optional<std::string>& imageIds);

    std::weak_ptr<ZTInnerOrderEntity> orderEntity_;
    std::vector<std::shared_ptr<ZTRebackCellFrame>> cellFrames_;
    std::vector<std::shared_ptr<ZTOrderDetailEntity>> selectArr_;
    std::shared_ptr<ui::ScrollView> baseView_;
    std::shared_ptr<ui::View> goodsView_;
    std::shared_ptr<ui::TableView> goodsTable_;
    std::shared_ptr<ui::View> refundView_;
    std::shared_ptr<ZTAddresField> refundField_;
    std::shared_ptr<ui::Label> noteLabel_;
    std::shared_ptr<ui::View> reasonView_;
    std::shared_ptr<RWTextView> reasonField_;
    std::shared_ptr<ZTPhotoChooseView> photochooseView_;
    std::shared_ptr<ui::Button> commitButton_;
};
