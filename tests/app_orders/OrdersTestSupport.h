#pragma once

// A sandbox-backed fixture for the store's order, address, payment, search
// and content clients: what a call's callbacks saw, and what the sandbox
// received.

#include "app/service/client/ZTOrderClient.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/service/entity/ZTMakeOrderEntity.h"
#include "app/service/entity/ZTOrderListEntity.h"
#include "app/service/request/ZTBaseRequest.h"
#include "platform/net/NetworkActivityIndicator.h"
#include "tests/app_service/ServiceTestSupport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ordtest {

using fnd::Json;
using sandbox::Service;

// What one call's callbacks received.
template <class V>
struct Got {
    int successes = 0;
    int failures = 0;
    V value{};
    std::optional<fnd::Error> error;
    bool done() const { return successes + failures > 0; }

    auto onSuccess()
    {
        return [this](V v) {
            ++successes;
            value = std::move(v);
        };
    }
    std::function<void()> onDone()
    {
        return [this] { ++successes; };
    }
    std::function<void(const fnd::Error&)> onFailure()
    {
        return [this](const fnd::Error& e) {
            ++failures;
            error = e;
        };
    }
};

// A table row's call: it runs `answered` once the request answered, either way.
using Send = std::function<void(std::function<void()> answered)>;

// A failure callback that only reports that the call answered.
inline std::function<void(const fnd::Error&)> either(std::function<void()> answered)
{
    return [answered](const fnd::Error&) { answered(); };
}

class OrdersTest : public svctest::ServiceTest {
protected:
    // Pumps until the call answered.
    template <class G>
    void wait(G& got)
    {
        ASSERT_TRUE(waitFor([&got] { return got.done(); })) << "no answer";
    }
    // Pumps until no request is running and what they delivered has run.
    void quiet()
    {
        waitFor([] { return net::NetworkActivityIndicator::shared().activityCount() == 0; });
        pump();
    }
    // The parameters of the last request to `path`, as the sandbox read them.
    Json paramsOf(Service service, std::string_view path)
    {
        auto request = server->lastRequest(service, path);
        return request ? request->params : Json();
    }
    // The same, as a sorted map (the order of keys on the wire differs by transport).
    nlohmann::json sentParams(Service service, std::string_view path)
    {
        return nlohmann::json::parse(paramsOf(service, path).dump());
    }
    std::string methodOf(Service service, std::string_view path)
    {
        auto request = server->lastRequest(service, path);
        return request ? request->method : std::string();
    }
    // Sends one call on an empty log and expects a single answer, and the
    // last request to `path` to have had this method and exactly these parameters.
    void expectRequest(const Send& send, Service service, std::string_view method, std::string_view path,
                       const nlohmann::json& sent)
    {
        server->clearLog();
        int answers = 0;
        send([&answers] { ++answers; });
        ASSERT_TRUE(waitFor([&] { return answers > 0; }));
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(methodOf(service, path), method);
        EXPECT_EQ(sentParams(service, path), sent);
    }
    // A new unpaid own-store order of one goods, priced and created as the
    // confirmation does (none when a step failed).
    std::shared_ptr<ZTInnerOrderEntity> newOrder()
    {
        const std::string cart = R"([{"good_id":"g1003","num":1,"style_index":1}])";
        Got<std::shared_ptr<ZTMakeOrderEntity>> preview;
        ZTOrderClient::requestForCreateOrder(cart, {}, {}, {}, 0, {}, preview.onSuccess(), preview.onFailure());
        wait(preview);
        if (!preview.value || !preview.value->default_address || preview.value->deliver_types.empty())
            return nullptr;
        Got<std::shared_ptr<ZTInnerOrderEntity>> created;
        ZTOrderClient::requestForInnerOrderCreate(cart, "", preview.value->deliver_types[0]->type,
                                                  preview.value->default_address->id, "", true, created.onSuccess(),
                                                  created.onFailure());
        wait(created);
        return created.value && created.value->extern_order_id ? created.value : nullptr;
    }
    // The order of that id or external number as the service lists it now.
    std::shared_ptr<ZTInnerOrderEntity> listed(const std::string& idOrNumber)
    {
        Got<std::shared_ptr<ZTOrderListEntity>> got;
        ZTOrderClient::reqestForGetOrderListWithSort({}, 0, 50, got.onSuccess(), got.onFailure());
        wait(got);
        if (got.value)
            for (const auto& order : got.value->orders)
                if (order->id == idOrNumber || order->extern_order_id == idOrNumber)
                    return order;
        return nullptr;
    }
    // Sends a community POST the way the seller's back office or the payment
    // service would, and waits for it.
    Json backOffice(std::string_view path, const Json& parameters)
    {
        auto got = std::make_shared<Got<net::JsonValue>>();
        ZTBaseRequest::communityRequestForPostWithParameters(&parameters, path, false, false, got->onSuccess(),
                                                             got->onFailure());
        waitFor([got] { return got->done(); });
        return got->value ? *got->value : Json();
    }
};

} // namespace ordtest
