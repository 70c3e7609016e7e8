// Addresses from outside: a URL the system opens the application with (the
// payment return among them), and texts put into or read from query strings.

#include "fuzz/FuzzSupport.h"

#include "app/AppComposition.h"
#include "app/service/request/ZTBaseClient.h"
#include "app/shell/AppDelegate.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/kit/PaymentClient.h"
#include "platform/net/Request.h"
#include "platform/ui/Application.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::prepare(fuzz::Clock::Manual);
    const std::string url(fuzz::text(data, size));
    // Payment returns go where the application sends them.
    static const auto delegate = [] {
        composeApplication();
        return std::make_shared<AppDelegate>();
    }();
    delegate->openURL(ui::Application::shared(), url, "com.example.source");
    kit::PaymentClient::handleOpenURL(url, [](const std::string&, const std::optional<fnd::Error>&) {});
    fnd::RunLoop::main().advance(5);

    fnd::redactURL(url);
    fnd::percentDecode(url);
    // The text as a query, and as the key and value of a parameter.
    const auto split = url.find('=');
    fnd::Json parameters = fnd::Json::object();
    parameters[url.substr(0, split)] = split == std::string::npos ? std::string() : url.substr(split + 1);
    net::formEncode(parameters);
    ZTBaseClient::severExchangeForRequest(url, parameters);
    ZTBaseClient::URLEscapesUsingEncoding(url);
    return 0;
}
