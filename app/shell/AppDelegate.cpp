/*
 * Starts the application and later routes the URLs it is opened with. The launch goes in order:
 * clean-up of interrupted writes, analytics, then the root screen in a navigation stack and
 * window. Payment returns depend on one process-wide route that setPaymentReturn fills; openURL
 * tests each URL against it and hands a match to the payment client.
 */
#include "app/shell/AppDelegate.h"

#include "app/service/ZTConfig.h"
#include "app/shell/RootViewController.h"
#include "app/shell/Storyboards.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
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

// The size test comes first because std::equal reads as many characters of b as a has. The casts
// keep negative char values out of tolower, where they are undefined.
bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

struct PaymentReturnRoute {
    std::string scheme;
    AppDelegate::PaymentReturnHandler handler;
};

PaymentReturnRoute& paymentReturnRoute()
{
    static PaymentReturnRoute route;
    return route;
}

} // namespace

void AppDelegate::setPaymentReturn(std::string scheme, PaymentReturnHandler handler)
{
    paymentReturnRoute() = {std::move(scheme), std::move(handler)};
}

bool AppDelegate::didFinishLaunching(ui::Application&, const ui::LaunchOptions&)
{
    // Before anything reads the home: what a crash left half-written goes.
    fnd::removeInterruptedWrites(fnd::Paths::home());
    if (ZTConfig::rsaPublicKey().empty())
        fnd::logWarning("the setting rsa_public_key is missing: account-service requests with a body will fail");
    // The default must be registered before the get below, which otherwise finds no key on a fresh
    // install.
    fnd::Settings::registerDefault(kAnalyticsKeyKey, std::string(kDefaultAnalyticsKey));
    kit::Analytics::setAppVersion(fnd::Bundle::main().infoString("CFBundleShortVersionString").value_or(""));
    kit::Analytics::startWithAppkey(fnd::Settings::get(kAnalyticsKeyKey), kit::Analytics::ReportPolicy::BatchAtLaunch,
                                    std::nullopt);
    kit::Analytics::setCrashReportEnabled(true);
    // Keyboard avoidance watches the keyboard from its first use on.
    kit::KeyboardManager::shared().setEnable(true);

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
    // An empty scheme means no route is set; without this test "://safepay" would match it.
    const auto& scheme = paymentReturnRoute().scheme;
    if (scheme.empty() || !equalsIgnoringCase(url.substr(0, sep), scheme))
        return false;
    auto rest = url.substr(sep + 3);
    const auto hostEnd = rest.find_first_of("/?#");
    return rest.substr(0, hostEnd) == kit::PaymentClient::kReturnHost;
}

bool AppDelegate::openURL(ui::Application&, const std::string& url, const std::string&)
{
    // Calling an empty std::function throws, so a route without a handler counts as ignored.
    if (isPaymentReturnURL(url) && paymentReturnRoute().handler)
        kit::PaymentClient::handleOpenURL(url, paymentReturnRoute().handler);
    else
        fnd::logInfo("ignored an opened URL: " + fnd::redactURL(url));
    return true;
}
