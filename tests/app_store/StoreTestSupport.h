#pragma once

// The store client against a fresh sandbox in every test: what the callbacks
// received, what the sandbox received, and what the window shows.

#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/store/StoreScreens.h"
#include "app/store/goods/ZTGoodsInfoVC.h"
#include "app/store/goods/ZTGoodsWebShowVC.h"
#include "app/store/goods/ZTStoreGoodsInfoVC.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/WebImage.h"
#include "platform/net/HTTPSessionManager.h"
#include "platform/render/Renderer.h"
#include "platform/ui/NavigationController.h"
#include "tests/app_service/ServiceTestSupport.h"
#include "tests/support/RecordOutcome.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace storetest {

using fnd::Json;

// What one call's callbacks received.
template <class R>
using Got = pgtest::RecordOutcome<R>;

// Nothing to hand over: a plain success.
struct Nothing {};

template <class R>
ZTStoreClient::Record<R> onRecord(const std::shared_ptr<Got<R>>& got)
{
    return pgtest::recordInto(got);
}
inline ZTStoreClient::Done onDone(const std::shared_ptr<Got<Nothing>>& got) { return pgtest::doneInto(got); }
template <class R>
ZTStoreClient::Failure onError(const std::shared_ptr<Got<R>>& got)
{
    return pgtest::failInto(got);
}

// One operation's request as the sandbox must receive it: the method, the
// path, every parameter sent (any other is a fault) and whether the loading
// indicator shows while it runs.
struct RequestCase {
    const char* name;
    std::function<void(std::function<void()> finished)> call;
    const char* method;
    const char* path;
    std::map<std::string, std::string> params;
    bool loading = false;
};

// Callbacks that only report that the call finished.
template <class R>
ZTStoreClient::Record<R> finishing(std::function<void()> finished)
{
    return [finished](std::shared_ptr<R>) { finished(); };
}
inline ZTStoreClient::Done finishingDone(std::function<void()> finished)
{
    return [finished] { finished(); };
}
inline ZTStoreClient::Failure finishingFailure(std::function<void()> finished)
{
    return [finished](const fnd::Error&) { finished(); };
}

class StoreTest : public svctest::ServiceTest {
protected:
    void checkRequests(const std::vector<RequestCase>& cases)
    {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            server->clearLog();
            auto finished = std::make_shared<bool>(false);
            c.call([finished] { *finished = true; });
            EXPECT_EQ(showsIndicator(), c.loading);
            ASSERT_TRUE(waitFor([finished] { return *finished; }));
            const auto all = server->requests();
            ASSERT_EQ(all.size(), 1u);
            const auto& rec = all.front();
            EXPECT_EQ(rec.service, sandbox::Service::Community);
            EXPECT_EQ(rec.method, c.method);
            EXPECT_EQ(rec.path, c.path);
            std::map<std::string, std::string> sent;
            for (const auto& [key, value] : rec.queryItems)
                sent[key] = value;
            for (const auto& [key, value] : rec.formItems)
                sent[key] = value;
            EXPECT_EQ(sent, c.params);
            if (std::string_view(c.method) == "GET")
                EXPECT_TRUE(rec.formItems.empty() && rec.body.empty());
            else
                EXPECT_TRUE(rec.queryItems.empty());
            EXPECT_FALSE(showsIndicator());
        }
    }

    template <class R>
    static std::shared_ptr<Got<R>> got()
    {
        return std::make_shared<Got<R>>();
    }
    template <class R>
    void wait(const std::shared_ptr<Got<R>>& g)
    {
        ASSERT_TRUE(waitFor([g] { return g->done(); }));
    }

    // The last request the store's path received on the community service.
    sandbox::RecordedRequest lastRequest(std::string_view path)
    {
        auto rec = server->lastRequest(sandbox::Service::Community, path);
        EXPECT_TRUE(rec.has_value()) << path;
        return rec.value_or(sandbox::RecordedRequest{});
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
    bool showsText(const std::string& text) const
    {
        for (const auto& t : shownTexts())
            if (t == text)
                return true;
        return false;
    }
    bool showsIndicator() const
    {
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(window))
            if (hud->isShowing() && hud->mode() == kit::ProgressHUD::Mode::Indeterminate)
                return true;
        return false;
    }

    // Until the pictures asked for have arrived.
    void pictures()
    {
        waitFor([] { return kit::ImageManager::shared().runningDownloads() == 0 && net::runningTaskCount() == 0; });
        pump();
    }
    // The view with its pictures as a PNG in the test's home, and in
    // $PLUMGROVE_KEEP_SNAPSHOTS too when it names a folder, to be looked at.
    void snapshotWithPictures(ui::View& view, const std::string& name)
    {
        pictures();
        view.layoutIfNeeded();
        std::string error;
        EXPECT_TRUE(render::snapshotView(view, home() / name, &error)) << error;
        if (const char* dir = std::getenv("PLUMGROVE_KEEP_SNAPSHOTS"))
            render::snapshotView(view, std::filesystem::path(dir) / name);
    }

    // Replaces a store route for one test.
    using ServiceTest::answer;
    void answer(const std::string& method, const std::string& path, sandbox::Reply reply)
    {
        answer(sandbox::Service::Community, method, path, std::move(reply));
    }
};

// A screen at the root of the window's stack, for pieces that push pages.
class StoreStackTest : public StoreTest {
protected:
    void host(std::shared_ptr<ui::ViewController> root)
    {
        nav = ui::NavigationController::withRoot(std::move(root));
        window->setRootViewController(nav);
        settle();
    }
    // The page on top of the stack once the push has ended.
    std::shared_ptr<ui::ViewController> top()
    {
        settle();
        return nav->topViewController();
    }
    void back()
    {
        nav->popToRootViewController(false);
        settle();
    }

    std::shared_ptr<ui::NavigationController> nav;
};

// A goods page as its opener left it: which page and the goods it was handed.
struct GoodsPage {
    std::string name;
    std::shared_ptr<ZTInnerGoodsEntity> goods;
};
inline std::optional<GoodsPage> goodsPageOf(const std::shared_ptr<ui::ViewController>& screen)
{
    if (auto page = std::dynamic_pointer_cast<ZTStoreGoodsInfoVC>(screen))
        return GoodsPage{page->className(), page->goodsEntity()};
    if (auto page = std::dynamic_pointer_cast<ZTGoodsWebShowVC>(screen))
        return GoodsPage{page->className(), page->goodsEntity()};
    if (auto page = std::dynamic_pointer_cast<ZTGoodsInfoVC>(screen))
        return GoodsPage{page->className(), page->goodsEntity()};
    return std::nullopt;
}

// A refusal as the failure callback receives it.
inline void expectRefusal(const std::optional<fnd::Error>& error, long code, const std::string& message)
{
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, ZTCommunityReply::kRefusedDomain);
    EXPECT_EQ(error->code, code);
    EXPECT_EQ(error->message, message);
}

} // namespace storetest
