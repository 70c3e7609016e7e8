#pragma once

// Fixtures of the cloud-buy rows: rows laid out at the screen sizes a test
// chooses, and rows on a plain screen at the root of a stack against the
// sandbox.

#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/service/ZTConfig.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTCloudbuyDetailEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "tests/app_store/StoreTestSupport.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace cloudbuytest {

// The characters of a label's attributed text drawn orange, by UTF-16 index.
inline std::vector<std::size_t> orangeAt(const ui::Label& label)
{
    std::vector<std::size_t> out;
    const auto& text = *label.attributedText();
    for (std::size_t i = 0; i < text.length(); ++i)
        if (text.attributesAt(i).foregroundColor == ZTCommonMethod::hexColor("ff5800", 1))
            out.push_back(i);
    return out;
}

// The host of the service's pages for each value of the user-defaults flag
// "isTest": absent or false the web host, true its test twin.
struct WebHost {
    std::optional<bool> isTest;
    const char* setting; // the sandbox's setting naming the host
    sandbox::Service service;

    // Writes the flag (absent: removed).
    void apply() const
    {
        auto& defaults = fnd::UserDefaults::standard();
        if (isTest)
            defaults.setBool(ZTConfig::kIsTestKey, *isTest);
        else
            defaults.removeObject(ZTConfig::kIsTestKey);
    }
    std::string name() const { return setting + std::string(isTest ? (*isTest ? " true" : " false") : " unset"); }
};
inline constexpr std::array<WebHost, 3> kWebHosts = {WebHost{std::nullopt, "web_url", sandbox::Service::Web},
                                                     WebHost{false, "web_url", sandbox::Service::Web},
                                                     WebHost{true, "web_test_url", sandbox::Service::WebTest}};

// The screen's size comes back after each test.
class RowLayoutTest : public pgtest::Test {
protected:
    void TearDown() override
    {
        ui::Screen::main().reset();
        pgtest::Test::TearDown();
    }
};

class RowSandboxTest : public storetest::StoreStackTest {
protected:
    void SetUp() override
    {
        StoreStackTest::SetUp();
        // The sandbox's issues start and close relative to its real time.
        using namespace std::chrono;
        clock().set(duration<double>(system_clock::now().time_since_epoch()).count());
        parent = std::make_shared<BaseViewController>();
        host(parent);
    }
    // Requests answered and transitions over.
    void finish()
    {
        settle();
        advance(1);
        settle();
    }
    // The detail screen opened with the record, pushed on the stack as it stands.
    std::shared_ptr<ZTCloudbuyDetailVC> openDetail(const std::shared_ptr<ZTCloudbuyEntity>& record)
    {
        auto detail = std::make_shared<ZTCloudbuyDetailVC>();
        detail->setCloudbuyEntity(record);
        nav->pushViewController(detail, true);
        finish();
        return detail;
    }
    // The detail as the service answers it.
    std::shared_ptr<ZTCloudbuyDetailEntity> load(const std::string& goodsId, std::int32_t cloudNum)
    {
        auto g = got<ZTCloudbuyDetailEntity>();
        ZTStoreClient::requestForGetCloudBuyDetailWithID(goodsId, cloudNum, storetest::onRecord(g),
                                                         storetest::onError(g));
        [&] { wait(g); }();
        return g->record;
    }

    std::shared_ptr<BaseViewController> parent;
};

} // namespace cloudbuytest
