#pragma once

// Both goods pages pushed on a stack over a plain root, against the sandbox:
// what the sandbox received and snapshots of the screen.

#include "tests/app_goods/GoodsTestSupport.h"
#include "tests/app_store/StoreTestSupport.h"

#include "app/account/BindedUser.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace goodstest {

using Items = std::vector<std::pair<std::string, std::string>>;

class GoodsPageTest : public storetest::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        root = std::make_shared<BaseViewController>();
        nav = ui::NavigationController::withRoot(root);
        window->setRootViewController(nav);
        pump();
    }
    void TearDown() override
    {
        gBindedUser.clear();
        StoreTest::TearDown();
    }

    // The page pushed with a goods record of that id and platform (or only
    // the id), once `ready` says its loads have come.
    template <class Page>
    std::shared_ptr<Page> push(const std::string& id, bool byIdOnly, std::int32_t platform,
                               const std::function<bool(Page&)>& ready,
                               const std::optional<std::string>& name = std::nullopt)
    {
        auto p = std::make_shared<Page>();
        if (byIdOnly) {
            p->setGoods_id(id);
        } else {
            auto goods = std::make_shared<ZTInnerGoodsEntity>();
            goods->id = id;
            goods->name = name;
            goods->platform = platform;
            p->setGoodsEntity(goods);
        }
        nav->pushViewController(p, false);
        pump();
        EXPECT_TRUE(waitFor([p, ready] { return ready(*p); })) << id;
        settle();
        window->layoutIfNeeded();
        return p;
    }
    // The query and form items of the last request of the path.
    Items sent(std::string_view path)
    {
        auto rec = lastRequest(path);
        Items all = rec.queryItems;
        all.insert(all.end(), rec.formItems.begin(), rec.formItems.end());
        return all;
    }
    void look(const std::string& name)
    {
        pictures();
        window->layoutIfNeeded();
        ASSERT_TRUE(snapshotScreen(home(), name));
    }

    std::shared_ptr<BaseViewController> root;
    std::shared_ptr<ui::NavigationController> nav;
};

} // namespace goodstest
