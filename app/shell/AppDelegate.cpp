#include "app/shell/AppDelegate.h"

#include "app/account/ZTAccountInfoViewController.h"
#include "app/account/ZTAccountViewController.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/account/UserCenterScreens.h"
#include "app/cloudbuy/ZTAwardOrderVC.h"
#include "app/cloudbuy/ZTCloudCodeDetailVC.h"
#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/cloudbuy/ZTCloudbuyListVC.h"
#include "app/cloudbuy/ZTCloudbuyResultVC.h"
#include "app/cloudbuy/ZTReceivePrizeVC.h"
#include "app/account/ZTNewSignViewController.h"
#include "app/account/ZTNickChangeViewController.h"
#include "app/community/CommunityScreens.h"
#include "app/messages/MessageScreens.h"
#include "app/messages/ZTAccountCenterViewController.h"
#include "app/messages/settings/SettingsScreens.h"
#include "app/orders/RWPayFunction.h"
#include "app/orders/address/ZTAddressListVC.h"
#include "app/orders/aftersale/ZTRefundVC.h"
#include "app/orders/cart/ZTShoppingCartVC.h"
#include "app/orders/confirm/ZTDeliverVC.h"
#include "app/orders/confirm/ZTSureOrderVC.h"
#include "app/orders/coupon/ZTCouponVC.h"
#include "app/orders/coupon/ZTUserStoreInfoVC.h"
#include "app/orders/list/ZTPurchasedGoodsVC.h"
#include "app/orders/pay/ZTOrderCompleteVC.h"
#include "app/partner/ZTGameInfoViewController.h"
#include "app/partner/home/HomeViewController.h"
#include "app/partner/ZTWebViewController.h"
#include "app/partner/ZTWebViewVC.h"
#include "app/partner/news/ZTNewsFeedViewController.h"
#include "app/partner/news/ZTSearchViewController.h"
#include "app/service/ZTConfig.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/RootViewController.h"
#include "app/shell/ScreenPlaceholders.h"
#include "app/shell/Storyboards.h"
#include "app/shell/ZTQRCodeVC.h"
#include "app/shell/ZTSiedslipViewController.h"
#include "app/shell/kit/Tools.h"
#include "app/store/StoreScreens.h"
#include "app/store/home/ZTStoreViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/kit/Analytics.h"
#include "platform/kit/KeyboardManager.h"
#include "platform/kit/PaymentClient.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cctype>

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void AppDelegate::registerScreens()
{
    Storyboards::registerScene<RootViewController>(Storyboards::kMain, RootViewController::kStoryboardIdentifier);
    CodeScreens::registerClass<ZTSiedslipViewController>(ZTNewLoginViewController::kSideMenuClass);
    CodeScreens::registerClass<ZTNewSignViewController>(ZTNewLoginViewController::kSignUpClass);
    Storyboards::registerScene<ZTNickChangeViewController>(Storyboards::kHome,
                                                           ZTNickChangeViewController::kStoryboardIdentifier);
    registerUserCenterScreens();
    CodeScreens::registerClass<ZTAccountInfoViewController>("ZTAccountInfoViewController");
    registerCommunityScreens();
    registerMessageScreens();
    StoreScreens::registerScreens();
    registerStoreHomeScreen();
    CodeScreens::registerClass<ZTQRCodeVC>(ZTQRCodeVC::kClassName);
    CodeScreens::registerClass(ZTAccountViewController::kClassName, [] { return ZTAccountViewController::shareViewController(); });
    registerNewsFeedScreen();
    registerNewsSearchScreen();
    registerSureOrderScreen();
    registerAddressListScreen();
    registerDeliverScreen();
    registerOrderCompleteScreen();
    registerWebViewScreen();
    registerContentWebScreen();
    registerCloudbuyDetailScreen();
    registerCloudbuyListScreen();
    registerAwardOrderScreen();
    registerCloudCodeDetailScreen();
    registerCloudbuyResultScreen();
    registerReceivePrizeScreen();
    registerShoppingCartScreen();
    registerCouponScreens();
    registerMyMallScreens();
    registerOrderListScreens();
    registerRefundScreen();
    registerAccountCenterScreen();
    registerSettingsScreens();
    registerGameInfoScreens();
    registerHomeScreen();
}

bool AppDelegate::didFinishLaunching(ui::Application&, const ui::LaunchOptions&)
{
    // Before anything reads the home: what a crash left half-written goes.
    fnd::removeInterruptedWrites(fnd::Paths::home());
    if (ZTConfig::rsaPublicKey().empty())
        fnd::logWarning("the setting rsa_public_key is missing: account-service requests with a body will fail");
    fnd::Settings::registerDefault(kAnalyticsKeyKey, std::string(kDefaultAnalyticsKey));
    kit::Analytics::setAppVersion(fnd::Bundle::main().infoString("CFBundleShortVersionString").value_or(""));
    kit::Analytics::startWithAppkey(fnd::Settings::get(kAnalyticsKeyKey), kit::Analytics::ReportPolicy::BatchAtLaunch,
                                    std::nullopt);
    kit::Analytics::setCrashReportEnabled(true);
    // Keyboard avoidance watches the keyboard from its first use on.
    kit::KeyboardManager::shared().setEnable(true);

    registerScreens();
    auto root = Storyboards::instantiate(Storyboards::kMain, RootViewController::kStoryboardIdentifier);
    auto navigation = ui::NavigationController::withRoot(root);
    navigation->setNavigationBarHidden(true, false);

    // The platform gives the application no window of its own: the one window
    // is made here, key and visible before the first screen loads.
    if (!window)
        window = ui::Window::make();
    window->makeKeyAndVisible();
    window->setRootViewController(navigation);
    return true;
}

bool AppDelegate::isPaymentReturnURL(std::string_view url)
{
    const auto sep = url.find("://");
    if (sep == std::string_view::npos)
        return false;
    if (!equalsIgnoringCase(url.substr(0, sep), RWPayFunction::kURLScheme))
        return false;
    auto rest = url.substr(sep + 3);
    const auto hostEnd = rest.find_first_of("/?#");
    return rest.substr(0, hostEnd) == kit::PaymentClient::kReturnHost;
}

bool AppDelegate::openURL(ui::Application&, const std::string& url, const std::string&)
{
    if (isPaymentReturnURL(url))
        kit::PaymentClient::handleOpenURL(url, &AppDelegate::handlePaymentReturn);
    else
        fnd::logInfo("ignored an opened URL: " + fnd::redactURL(url));
    return true;
}

void AppDelegate::handlePaymentReturn(const std::string& result, const std::optional<fnd::Error>& error)
{
    if (result == RWPayFunction::kSuccessResult) {
        RWPayFunction::postPayComplete(result);
        return;
    }
    RWPayFunction::logFailure(error);
    const long code = error ? error->code : 0;
    if (code != RWPayFunction::kNetworkFailureCode) {
        fnd::NotificationCenter::defaultCenter().post(RWPayFunction::kPaySuccessNotification);
        RWPayFunction::postPayComplete(result);
    }
    Tools::showToastWithMessage(RWPayFunction::toastForErrorCode(code));
}
