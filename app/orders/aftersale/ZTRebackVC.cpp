#include "app/orders/aftersale/ZTRebackVC.h"

#include "app/service/entity/ZTInnerOrderEntity.h"

#include <string>

ZTRebackVC::ZTRebackVC() : PlaceholderScreen(std::string(kClassName)) {}

void ZTRebackVC::setOrderEntity(std::shared_ptr<ZTInnerOrderEntity> order)
{
    orderEntity_ = std::move(order);
    setDetail(orderEntity_ ? orderEntity_->extern_order_id.value_or("") : std::string());
}
