#pragma once

#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ViewController;
}

class ZTAddressCell;
class ZTAddressCellFrame;
class ZTAmountView;
class ZTCouponShowView;
class ZTGoodsInfoView;
class ZTNoAddressCell;
class ZTNoAddressCellFrame;
struct ZTAddressEntity;
struct ZTCouponEntity;
struct ZTMakeOrderEntity;

// Every row of the order confirmation: by its style the chosen address (or
// the prompt for one), the goods section, the coupon row or the settlement.
// It shows exactly one of its five views at a time, each made the first time
// a style needs it; every setter lays the shown view out completely, so a
// reused row keeps nothing of another style.
//
// The screen calls, for each row: setParentVC, setShowStyle, setOrderEntity,
// then setSelectAddress (style 0) or setCouponEntitys (style 2).
class ZTSureOrderCell : public ui::TableViewCell {
public:
    static constexpr int kAddress = 0;
    static constexpr int kGoods = 1;
    static constexpr int kCoupon = 2;
    static constexpr int kAmount = 3;
    static constexpr std::string_view kReuseIdentifier = "SureOrderCell";
    static constexpr std::string_view kNoStyleText = "请先设置showStyle";

    ZTSureOrderCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    ~ZTSureOrderCell() override;
    const char* className() const override { return "ZTSureOrderCell"; }

    void setParentVC(const std::shared_ptr<ui::ViewController>& parentVC) { parentVC_ = parentVC; }
    void setShowStyle(int showStyle);
    int showStyle() const { return showStyle_; }
    // The screen's reply, held weakly. Before any style, only a toast.
    void setOrderEntity(const std::shared_ptr<ZTMakeOrderEntity>& reply);
    void setSelectAddress(std::shared_ptr<ZTAddressEntity> address);
    void setCouponEntitys(std::vector<std::shared_ptr<ZTCouponEntity>> coupons);

    // The views made so far (none before a style needed them).
    const std::shared_ptr<ZTAddressCell>& addressCell() const { return addressCell_; }
    const std::shared_ptr<ZTNoAddressCell>& noAddressCell() const { return noAddressCell_; }
    const std::shared_ptr<ZTGoodsInfoView>& goodsInfoView() const { return goodsInfoView_; }
    const std::shared_ptr<ZTCouponShowView>& couponShowView() const { return couponShowView_; }
    const std::shared_ptr<ZTAmountView>& amountView() const { return amountView_; }
    // The one view shown now, none before the first.
    std::shared_ptr<ui::View> shownView() const;

private:
    void show(const std::shared_ptr<ui::View>& view, double height);
    void showCoupons();

    int showStyle_ = -1;
    bool isSetStyle_ = false;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::weak_ptr<ZTMakeOrderEntity> orderEntity_;
    std::shared_ptr<ZTAddressEntity> selectAddress_;
    std::vector<std::shared_ptr<ZTCouponEntity>> couponEntitys_;

    std::shared_ptr<ZTAddressCell> addressCell_;
    std::shared_ptr<ZTAddressCellFrame> addressCellFrame_;
    std::shared_ptr<ZTNoAddressCell> noAddressCell_;
    std::shared_ptr<ZTNoAddressCellFrame> noAddressCellFrame_;
    std::shared_ptr<ZTGoodsInfoView> goodsInfoView_;
    std::shared_ptr<ZTCouponShowView> couponShowView_;
    std::shared_ptr<ZTAmountView> amountView_;
};
