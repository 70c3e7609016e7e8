/*
 * Builds order entities in memory and drives the orders list screen inside a test window. The free
 * functions fill in goods lines and orders field by field without a request, so a cell or its
 * frame can be tested on a chosen record. The fixture instead shows the real screen through open()
 * and then looks up its frames, rows and cells by order number. Call open() first, because the
 * lookups need the screen it returns.
 */
#pragma once

// The orders list on a stack of its own against the sandbox, and order
// records made in place for the card's layouts.

#include "app/orders/list/ZTPurchasedCell.h"
#include "app/orders/list/ZTPurchasedCellFrame.h"
#include "app/orders/list/ZTPurchasedGoodsVC.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/shell/BaseViewController.h"

#include "platform/kit/ProgressHUD.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "tests/support/ClientSandboxTest.h"

#include <memory>
#include <string>
#include <vector>

namespace orderlisttest {

using sandbox::Json;
using sandbox::Service;

inline double W() { return ui::Screen::main().applicationFrame().width(); }

// A goods line of `num` at `price` yuan of goods named `name`.
inline std::shared_ptr<ZTOrderDetailEntity> line(std::string name, float price, int num, int platform = 2)
{
    auto detail = std::make_shared<ZTOrderDetailEntity>();
    detail->price = price;
    detail->num = num;
    detail->good = std::make_shared<ZTInnerGoodsEntity>();
    // The id is built before the next line moves name away: "tea" gives the id "g-tea".
    detail->good->id = "g-" + name;
    detail->good->name = std::move(name);
    detail->good->platform = platform;
    return detail;
}

inline std::shared_ptr<ZTInnerOrderEntity> order(int platform, int status,
                                                 std::vector<std::shared_ptr<ZTOrderDetailEntity>> lines,
                                                 std::string number = "ZT1")
{
    auto o = std::make_shared<ZTInnerOrderEntity>();
    // Built before number is moved from; the default gives id "id-ZT1" and order number "ZT1".
    o->id = "id-" + number;
    o->extern_order_id = std::move(number);
    o->platform = platform;
    o->status = status;
    o->status_message = "状态";
    o->details = std::move(lines);
    return o;
}

class OrderListTest : public pgtest::ClientWindowTest {
protected:
    std::shared_ptr<ZTPurchasedGoodsVC> open()
    {
        // A plain controller is the root, so the list is a pushed screen with something beneath it
        // to return to.
        nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
        window->setRootViewController(nav);
        pump();
        auto screen = std::make_shared<ZTPurchasedGoodsVC>();
        nav->pushViewController(screen, false);
        settle();
        return screen;
    }

    std::vector<sandbox::RecordedRequest> asked(std::string_view path) const
    {
        return server->requests(Service::Community, path);
    }

    // The order numbers of the cards, in order.
    static std::vector<std::string> numbers(const ZTPurchasedGoodsVC& screen)
    {
        std::vector<std::string> out;
        for (const auto& f : screen.showOrderFrames())
            out.push_back(f->orderEntity()->extern_order_id.value_or(""));
        // An order without a number still adds an empty string, so positions here match positions
        // among the frames.
        return out;
    }

    static int rowOf(const ZTPurchasedGoodsVC& screen, std::string_view number)
    {
        const auto list = numbers(screen);
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] == number)
                return static_cast<int>(i);
        // A miss fails the test without stopping it, and row 0 is returned so that the caller can
        // carry on.
        ADD_FAILURE() << "no card for " << number;
        return 0;
    }

    // The card of the order, scrolled into view.
    std::shared_ptr<ZTPurchasedCell> card(const ZTPurchasedGoodsVC& screen, std::string_view number)
    {
        const ui::IndexPath path{0, rowOf(screen, number)};
        screen.tableView()->scrollToRow(path, ui::TableViewScrollPosition::Top, false);
        pump();
        // The result is null if the row has no cell or one of another type, so check it before
        // use.
        return std::dynamic_pointer_cast<ZTPurchasedCell>(screen.tableView()->cellForRow(path));
    }

    // Texts of the heads-up messages on the window, in order.
    std::vector<std::string> shownTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(window))
            if (hud->isShowing())
                texts.push_back(hud->labelText());
        return texts;
    }

    std::shared_ptr<ui::NavigationController> nav;
};

} // namespace orderlisttest
