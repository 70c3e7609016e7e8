#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/Application.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Window;
}

// The application's delegate: at launch starts usage analytics and puts the
// root screen, inside a navigation stack whose bar stays hidden, into the
// window; afterwards takes payment returns. Nothing is done at suspension,
// resumption or termination.
class AppDelegate : public ui::ApplicationDelegate {
public:
    // Setting of the usage-analytics application key (24 hexadecimal digits).
    static constexpr std::string_view kAnalyticsKeyKey = "analytics_key";
    static constexpr std::string_view kDefaultAnalyticsKey = "4f1c9e27b3a85d6e0c7b2a91";

    std::shared_ptr<ui::Window> window;

    bool didFinishLaunching(ui::Application& application, const ui::LaunchOptions& options) override;
    // Payment returns ("MorvexHarbor://safepay/...") go to the payment
    // client; every other URL is ignored. Always answers yes.
    bool openURL(ui::Application& application, const std::string& url, const std::string& sourceApplication) override;

    // The screens the application builds, registered with the screen
    // registry before the first screen is made.
    static void registerScreens();
    // What a payment that came back through the return URL ended with.
    static void handlePaymentReturn(const std::string& result, const std::optional<fnd::Error>& error);
    // True for our scheme (in any case) with the host "safepay".
    static bool isPaymentReturnURL(std::string_view url);
};
