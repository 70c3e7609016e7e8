#include "app/cloudbuy/ZTMyCloudbuyVC.h"

#include "app/shell/CodeScreens.h"

#include <string>

ZTMyCloudbuyVC::ZTMyCloudbuyVC() : PlaceholderScreen(std::string(kClassName)) {}

void registerMyCloudbuyScreen() { CodeScreens::registerClass<ZTMyCloudbuyVC>(ZTMyCloudbuyVC::kClassName); }
