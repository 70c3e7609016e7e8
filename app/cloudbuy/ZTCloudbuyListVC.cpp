#include "app/cloudbuy/ZTCloudbuyListVC.h"

#include "app/shell/CodeScreens.h"

ZTCloudbuyListVC::ZTCloudbuyListVC() = default;
ZTCloudbuyListVC::~ZTCloudbuyListVC() = default;

void registerCloudbuyListScreen() { CodeScreens::registerClass<ZTCloudbuyListVC>(ZTCloudbuyListVC::kClassName); }
