#include "app/orders/confirm/ZTDeliverVC.h"

#include "app/service/entity/ZTDeliverEntity.h"
#include "app/shell/CodeScreens.h"

ZTDeliverVC::ZTDeliverVC() : PlaceholderScreen(std::string(kClassName)) { showValues(); }

void ZTDeliverVC::setSelect_deliver_type(int type)
{
    select_deliver_type_ = type;
    showValues();
}

void ZTDeliverVC::setDelivers(std::vector<std::shared_ptr<ZTDeliverEntity>> delivers)
{
    delivers_ = std::move(delivers);
    showValues();
}

void ZTDeliverVC::showValues()
{
    std::string shown = "类型 " + std::to_string(select_deliver_type_) + " /";
    for (const auto& deliver : delivers_)
        if (deliver)
            shown += " " + std::to_string(deliver->type) + " " + deliver->name.value_or("");
    setDetail(shown);
}

void registerDeliverScreen() { CodeScreens::registerClass<ZTDeliverVC>(ZTDeliverVC::kClassName); }
