#pragma once

// Order confirmation, opened with the goods lines of a new order. Until the
// screen itself is built it keeps the lines it was handed and shows them
// ("ZTSureOrderVC: g1005 × 1, 款式 0").

#include "app/orders/confirm/ZTGoodsLine.h"
#include "app/shell/Storyboards.h"

#include <string_view>

class ZTSureOrderVC : public PlaceholderScreen {
public:
    static constexpr std::string_view kClassName = "ZTSureOrderVC";

    ZTSureOrderVC();
    const char* className() const override { return "ZTSureOrderVC"; }

    void setSendArr(ZTGoodsLines sendArr);
    const ZTGoodsLines& sendArr() const { return sendArr_; }

private:
    ZTGoodsLines sendArr_;
};

void registerSureOrderScreen();
