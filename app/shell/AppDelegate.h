#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/Application.h"

#include <functional>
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
// resumption or termination. The screens it shows come from the screen
// registry, filled by the application's entry before launch.
class AppDelegate : public ui::ApplicationDelegate {
public:
    // Setting of the usage-analytics application key (24 hexadecimal digits).
    static constexpr std::string_view kAnalyticsKeyKey = "analytics_key";
    static constexpr std::string_view kDefaultAnalyticsKey = "4f1c9e27b3a85d6e0c7b2a91";

    // What a payment that came back through the return URL ended with.
    using PaymentReturnHandler = std::function<void(const std::string& result, const std::optional<fnd::Error>& error)>;

    std::shared_ptr<ui::Window> window;

    bool didFinishLaunching(ui::Application& application, const ui::LaunchOptions& options) override;
    // Payment returns ("MorvexHarbor://safepay/...") go to the payment
    // client; every other URL is ignored. Always answers yes.
    bool openURL(ui::Application& application, const std::string& url, const std::string& sourceApplication) override;

    // Where payment returns go: the scheme the payment service returns to,
    // and who takes what the payment client makes of a return. Until it is
    // set no URL is a payment return.
    static void setPaymentReturn(std::string scheme, PaymentReturnHandler handler);
    // True for the payment scheme (in any case) with the host "safepay".
    static bool isPaymentReturnURL(std::string_view url);
};
