#include "app/store/goods/ZTCommentEditVC.h"

#include "app/service/entity/ZTInnerGoodsEntity.h"

#include <string>

ZTCommentEditVC::ZTCommentEditVC() : PlaceholderScreen(std::string(kClassName)) {}

void ZTCommentEditVC::setGoodsEntity(std::shared_ptr<ZTInnerGoodsEntity> goods)
{
    goodsEntity_ = std::move(goods);
    setDetail(goodsEntity_ ? goodsEntity_->id.value_or("") + " " + goodsEntity_->name.value_or("") : std::string());
}
