/*
 * Gathers the partner screens' registrations in one call, which has to run before anything looks
 * one of these screens up in the registry.
 */
#include "app/partner/PartnerScreens.h"

#include "app/partner/ZTGameInfoViewController.h"
#include "app/partner/ZTWebViewController.h"
#include "app/partner/ZTWebViewVC.h"
#include "app/partner/home/HomeViewController.h"
#include "app/partner/news/ZTNewsFeedViewController.h"
#include "app/partner/news/ZTSearchViewController.h"

void registerPartnerScreens()
{
    registerNewsFeedScreen();
    registerNewsSearchScreen();
    registerWebViewScreen();
    registerContentWebScreen();
    registerGameInfoScreens();
    registerHomeScreen();
}
