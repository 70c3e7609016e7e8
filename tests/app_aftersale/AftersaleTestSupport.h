#pragma once

// The screens after an order on a stack of their own against the sandbox,
// with the sandbox's orders as the orders list reads them.

#include "app/service/client/ZTOrderClient.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/service/entity/ZTOrderListEntity.h"
#include "app/shell/BaseViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "tests/support/ScreenStackTest.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace aftersaletest {

using sandbox::Json;
using sandbox::Service;

inline double W() { return ui::Screen::main().applicationFrame().width(); }

inline std::string titleOf(const BaseViewController& screen)
{
    auto title = std::dynamic_pointer_cast<ui::Label>(screen.navigationbar()->titleView());
    return title ? title->text() : std::string();
}

// What was posted under one name, in order.
class Posts {
public:
    explicit Posts(std::string_view name)
        : observer_(fnd::NotificationCenter::defaultCenter().addObserver(
              std::string(name), [this](const fnd::Notification& note) { objects.push_back(note.object); }))
    {
    }
    std::size_t count() const { return objects.size(); }
    template <class T>
    std::shared_ptr<T> object(std::size_t index) const
    {
        const auto* o = std::any_cast<std::shared_ptr<T>>(&objects.at(index));
        return o ? *o : nullptr;
    }
    std::vector<std::any> objects;

private:
    fnd::Observer observer_;
};

class AftersaleTest : public pgtest::ScreenStackTest {
protected:
    // The sandbox's orders as the list reads them; the test holds them (the
    // screens hold theirs weakly).
    void loadOrders()
    {
        bool done = false;
        ZTOrderClient::reqestForGetOrderListWithSort(
            std::nullopt, 0, 50,
            [this, &done](std::shared_ptr<ZTOrderListEntity> reply) {
                if (reply)
                    orders = reply->orders;
                done = true;
            },
            [&done](const fnd::Error&) { done = true; });
        waitFor([&] { return done; });
        pump();
    }
    std::shared_ptr<ZTInnerOrderEntity> orderOf(std::string_view id)
    {
        if (orders.empty())
            loadOrders();
        for (const auto& o : orders)
            if (o && o->id.value_or("") == id)
                return o;
        ADD_FAILURE() << "no order " << id;
        return nullptr;
    }
    // The sandbox's record of the order.
    Json stored(const std::string& id)
    {
        Json found;
        server->withState([&](Json& s) {
            for (const Json& o : s["order_area"]["orders"])
                if (o.value("id", "") == id)
                    found = o;
        });
        return found;
    }

    std::vector<std::shared_ptr<ZTInnerOrderEntity>> orders;
};

} // namespace aftersaletest
