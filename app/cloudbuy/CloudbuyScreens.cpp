/*
 * Registers the cloud-buy screens by calling the register function each screen supplies itself, so
 * a further screen of this group needs its include and its call here.
 */
#include "app/cloudbuy/CloudbuyScreens.h"

#include "app/cloudbuy/ZTAwardOrderVC.h"
#include "app/cloudbuy/ZTCloudCodeDetailVC.h"
#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/cloudbuy/ZTCloudbuyListVC.h"
#include "app/cloudbuy/ZTCloudbuyResultVC.h"
#include "app/cloudbuy/ZTReceivePrizeVC.h"

void registerCloudbuyScreens()
{
    registerCloudbuyDetailScreen();
    registerCloudbuyListScreen();
    registerAwardOrderScreen();
    registerCloudCodeDetailScreen();
    registerCloudbuyResultScreen();
    registerReceivePrizeScreen();
}
