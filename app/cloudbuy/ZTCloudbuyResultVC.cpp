/*
 * Registers the result screen with CodeScreens under its class name.
 */
#include "app/cloudbuy/ZTCloudbuyResultVC.h"

#include "app/shell/CodeScreens.h"

void registerCloudbuyResultScreen()
{
    CodeScreens::registerClass<ZTCloudbuyResultVC>(ZTCloudbuyResultVC::kClassName);
}
