#include "app/cloudbuy/ZTCloudbuyDetailVC.h"

#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/CodeScreens.h"

ZTCloudbuyDetailVC::ZTCloudbuyDetailVC() : PlaceholderScreen(std::string(kClassName)) {}

void ZTCloudbuyDetailVC::setCloudbuyEntity(std::shared_ptr<ZTCloudbuyEntity> cloudbuy)
{
    cloudbuy_ = std::move(cloudbuy);
    setDetail(cloudbuy_ ? cloudbuy_->id.value_or("") + " 第" + std::to_string(cloudbuy_->cloud_num) + "云" : std::string());
}

void registerCloudbuyDetailScreen()
{
    CodeScreens::registerClass<ZTCloudbuyDetailVC>(ZTCloudbuyDetailVC::kClassName);
}
