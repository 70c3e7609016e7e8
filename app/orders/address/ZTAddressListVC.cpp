#include "app/orders/address/ZTAddressListVC.h"

#include "app/service/entity/ZTAddressEntity.h"
#include "app/shell/CodeScreens.h"

ZTAddressListVC::ZTAddressListVC() : PlaceholderScreen(std::string(kClassName)) { showValues(); }

void ZTAddressListVC::setIsShowEditing(bool isShowEditing)
{
    isShowEditing_ = isShowEditing;
    showValues();
}

void ZTAddressListVC::setSelectAddress(std::shared_ptr<ZTAddressEntity> address)
{
    selectAddress_ = std::move(address);
    showValues();
}

void ZTAddressListVC::showValues()
{
    const std::string chosen = selectAddress_ ? selectAddress_->id.value_or("?") : std::string("未选地址");
    setDetail(std::string(isShowEditing_ ? "管理" : "选择") + ", " + chosen);
}

void registerAddressListScreen() { CodeScreens::registerClass<ZTAddressListVC>(ZTAddressListVC::kClassName); }
