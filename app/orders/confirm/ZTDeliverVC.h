#pragma once

// The delivery choice of an order, opened from the confirmation's delivery
// row with the options of the last price preview. Until the screen itself is
// built it keeps what it was handed and shows it
// ("ZTDeliverVC: 类型 1 / 1 普通快递 2 顺丰速运 3 门店自提").

#include "app/shell/Storyboards.h"

#include <memory>
#include <string_view>
#include <vector>

struct ZTDeliverEntity;

class ZTDeliverVC : public PlaceholderScreen {
public:
    static constexpr std::string_view kClassName = "ZTDeliverVC";
    // Posted when another type is chosen, with the option
    // (std::shared_ptr<ZTDeliverEntity>) as object.
    static constexpr std::string_view kSelectDeliverSuccessNotification = "selectDeliverSuccess";

    ZTDeliverVC();
    const char* className() const override { return "ZTDeliverVC"; }

    // The delivery type of the priced order when the choice opens.
    void setSelect_deliver_type(int type);
    int select_deliver_type() const { return select_deliver_type_; }
    void setDelivers(std::vector<std::shared_ptr<ZTDeliverEntity>> delivers);
    const std::vector<std::shared_ptr<ZTDeliverEntity>>& delivers() const { return delivers_; }

private:
    void showValues();

    int select_deliver_type_ = 0;
    std::vector<std::shared_ptr<ZTDeliverEntity>> delivers_;
};

void registerDeliverScreen();
