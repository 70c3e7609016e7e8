#include "app/cloudbuy/ZTAwardOrderVC.h"

#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/CodeScreens.h"

ZTAwardOrderVC::ZTAwardOrderVC() = default;
ZTAwardOrderVC::~ZTAwardOrderVC() = default;

void ZTAwardOrderVC::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    showNavigationBar(std::string(kTitle));
}

void registerAwardOrderScreen()
{
    CodeScreens::registerClass<ZTAwardOrderVC>(ZTAwardOrderVC::kClassName);
}
