#include "app/messages/ZTAccountCenterViewController.h"

#include "app/service/entity/ZTAccountEntity.h"
#include "app/shell/CodeScreens.h"

ZTAccountCenterViewController::ZTAccountCenterViewController() : PlaceholderScreen(std::string(kClassName)) {}

void ZTAccountCenterViewController::setAccount(std::shared_ptr<ZTAccountEntity> account)
{
    account_ = std::move(account);
    setDetail(account_ ? account_->id.value_or("") + " " + account_->nick.value_or("") : std::string());
}

void registerAccountCenterScreen()
{
    CodeScreens::registerClass<ZTAccountCenterViewController>(ZTAccountCenterViewController::kClassName);
}
