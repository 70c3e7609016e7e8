#include "app/orders/confirm/ZTSureOrderVC.h"

#include "app/shell/CodeScreens.h"

ZTSureOrderVC::ZTSureOrderVC() : PlaceholderScreen(std::string(kClassName)) {}

void ZTSureOrderVC::setSendArr(ZTGoodsLines sendArr)
{
    sendArr_ = std::move(sendArr);
    std::string shown;
    for (const auto& line : sendArr_) {
        if (!shown.empty())
            shown += "; ";
        shown += line.good_id + " × " + std::to_string(line.num) + ", 款式 " + std::to_string(line.style_index);
    }
    setDetail(shown);
}

void registerSureOrderScreen() { CodeScreens::registerClass<ZTSureOrderVC>(ZTSureOrderVC::kClassName); }
