/*
 * Opens the confirmation screen for given goods lines and lets tests reach the cells in its nested
 * tables. SetUp registers the confirmation and pay screens before a test can push one, then starts
 * the observer that fills createdWith, which collects until a test clears it. From there row()
 * casts the first cell of an outer section, and messageRow() steps from the goods section's cell
 * into the table inside it.
 */
#pragma once

// The order confirmation on a stack of its own against the sandbox, with its
// pay screen registered and every "createOrderSuccess" object recorded.

#include "app/orders/confirm/ZTGoodsInfoView.h"
#include "app/orders/confirm/ZTGoodsSelectedCell.h"
#include "app/orders/confirm/ZTSureOrderCell.h"
#include "app/orders/confirm/ZTSureOrderVC.h"
#include "app/orders/pay/ZTOrderCompleteVC.h"

#include "platform/foundation/NotificationCenter.h"
#include "tests/support/ScreenStackTest.h"

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace confirmtest {

class ConfirmTest : public pgtest::ScreenStackTest {
protected:
    void SetUp() override
    {
        pgtest::ScreenStackTest::SetUp();
        registerSureOrderScreen();
        registerOrderCompleteScreen();
        created = fnd::NotificationCenter::defaultCenter().addObserver(
            std::string(ZTSureOrderVC::kCreateOrderSuccessNotification),
            [this](const fnd::Notification& note) { createdWith.push_back(note.object); });
    }

    std::shared_ptr<ZTSureOrderVC> open(ZTGoodsLines lines, bool fromCart = false)
    {
        return push([&](ZTSureOrderVC& s) {
            s.setSendArr(lines);
            s.setIs_from_shoppingcart(fromCart);
        });
    }
    template <class Prepare>
    std::shared_ptr<ZTSureOrderVC> push(Prepare&& prepare)
    {
        // The base class is named because this push hides its template of the same name.
        return ScreenStackTest::push<ZTSureOrderVC>(std::forward<Prepare>(prepare));
    }
    static std::shared_ptr<ZTSureOrderCell> row(ZTSureOrderVC& s, int section)
    {
        return std::dynamic_pointer_cast<ZTSureOrderCell>(s.tableView()->cellForRow({section, 0}));
    }
    // The message row of the goods section.
    static std::shared_ptr<ZTGoodsSelectedCell> messageRow(ZTSureOrderVC& s)
    {
        auto goods = row(s, ZTSureOrderCell::kGoods)->goodsInfoView();
        // The count is read from the table since it varies with the goods: 3 rows make the message
        // row index 2.
        const int rows = goods->tableView()->numberOfRowsInSection(0);
        return std::dynamic_pointer_cast<ZTGoodsSelectedCell>(goods->tableView()->cellForRow({0, rows - 1}));
    }

    fnd::Observer created;
    std::vector<std::any> createdWith;
};

} // namespace confirmtest
