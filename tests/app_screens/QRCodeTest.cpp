// The invitation screen: its two addresses, the QR picture the sandbox draws,
// the layout of its texts, and sharing the invitation.
#include "app/account/BindedUser.h"
#include "app/service/ZTConfig.h"
#include "app/shell/ZTQRCodeVC.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/RWActionSheet.h"
#include "app/shell/kit/RWShareFunction.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/support/ClientSandboxTest.h"
#include "tests/support/LoopbackFetch.h"

#include <cstdlib>

namespace {

using ui::testing::EventDriver;

// Runs the invitation screen against a local sandbox server and checks its addresses, picture,
// layout and sharing. SetUp() copies the server's addresses into the settings and binds a user
// with id 42; the screen builds the invitation link from these, and the QR address carries that
// link as its text. open() puts the screen in the window, which starts loading the picture, so
// tests that depend on the load wait for the request or for the network to go idle. The bound user
// and the share records are global and are reset around each test.
class QRCodeTest : public pgtest::ClientWindowTest {
protected:
    void SetUp() override
    {
        pgtest::ClientWindowTest::SetUp();
        RWShareFunction::share().resetForTesting();
        const auto settings = server->settings();
        // The addresses are read from the running server, so the screen's requests reach this
        // test's sandbox.
        for (const auto key : {ZTConfig::kWebURLKey, ZTConfig::kWebTestURLKey, ZTConfig::kApiURLKey,
                               ZTConfig::kApiTestURLKey})
            fnd::Settings::set(key, settings.value(std::string(key), std::string()));
        gBindedUser.replace(fnd::Json{{"id", "42"}, {"nick", "竹影清风"}});
    }
    void TearDown() override
    {
        // The bound user is a global object and would otherwise carry over into the next test.
        gBindedUser.clear();
        RWShareFunction::share().resetForTesting();
        pgtest::ClientWindowTest::TearDown();
    }
    std::shared_ptr<ZTQRCodeVC> open()
    {
        auto screen = std::make_shared<ZTQRCodeVC>();
        // The screen is the stack's root, so the test has no push animation to wait for.
        auto nav = ui::NavigationController::withRoot<ui::NavigationController>(screen);
        window->setRootViewController(nav);
        pump();
        return screen;
    }
    void snapshot(const std::string& name)
    {
        std::filesystem::path dir = home();
        // When the variable is set, its directory replaces the test's home as the place for the
        // picture.
        if (const char* keep = std::getenv("PLUMGROVE_SNAPSHOT_DIR"))
            dir = keep;
        std::string error;
        EXPECT_TRUE(render::snapshotScreen(dir / name, &error)) << error;
    }
};

// Both addresses switch together on one flag, and a flag that was never set has to behave like
// false.
TEST_F(QRCodeTest, TheLinkAndTheQRAddressFollowIsTest)
{
    const auto settings = server->settings();
    const std::string web = settings["web_url"], webTest = settings["web_test_url"];
    const std::string api = settings["api_url"], apiTest = settings["api_test_url"];
    struct Case {
        std::optional<bool> isTest;
        std::string web;
        std::string api;
    };
    for (const auto& c : {Case{std::nullopt, web, api}, Case{false, web, api}, Case{true, webTest, apiTest}}) {
        SCOPED_TRACE(c.isTest ? (*c.isTest ? "true" : "false") : "unset");
        // The defaults are shared, so the unset case removes the key instead of relying on nobody
        // having written it.
        auto& defaults = fnd::UserDefaults::standard();
        if (c.isTest)
            defaults.setBool(ZTConfig::kIsTestKey, *c.isTest);
        else
            defaults.removeObject(ZTConfig::kIsTestKey);
        const auto link = ZTQRCodeVC::invitationLink();
        EXPECT_EQ(link, c.web + "register?invited_by_user_id=42");
        EXPECT_EQ(ZTQRCodeVC::qrCodeAddress(), c.api + "util/qrcode?text=" + fnd::percentEncodeComponent(link));
        // Spelled out once without the encoder. The link's own "?" and "=" have to arrive as %3F
        // and %3D, or they could be read as part of the outer address.
        EXPECT_TRUE(ZTQRCodeVC::qrCodeAddress().ends_with("register%3Finvited_by_user_id%3D42"));
    }
}

TEST_F(QRCodeTest, TheSandboxDrawsTheQRPictureOfTheText)
{
    const auto png = pgtest::fetchBytes(server->port(), "/community/util/qrcode?text=hello");
    ASSERT_GT(png.size(), 24u);
    // The fetched bytes may have something ahead of the picture, so the offsets below are counted
    // from the PNG signature.
    const auto start = png.find("\x89PNG");
    ASSERT_NE(start, std::string::npos);
    const auto body = png.substr(start);
    const auto side = [&body](std::size_t at) {
        // Puts four big-endian bytes together. Each goes through uint8_t first, because a plain
        // char may be signed: 0x89 would widen to 0xFFFFFF89 and overwrite the higher bytes.
        return (std::uint32_t(std::uint8_t(body[at])) << 24) | (std::uint32_t(std::uint8_t(body[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(body[at + 2])) << 8) | std::uint32_t(std::uint8_t(body[at + 3]));
    };
    // In a PNG the width is at byte 16 and the height at byte 20, after the 8-byte signature and
    // the header chunk's length and type. Here (21 + 8) x 6 = 174 pixels.
    EXPECT_EQ(side(16), (21u + 8) * 6) << "version 1: 21 modules and the quiet zone, 6 pixels each";
    EXPECT_EQ(side(20), side(16));
    for (const auto& target : {std::string("/community-test/util/qrcode?text="),
                               "/community/util/qrcode?text=" + std::string(1025, 'a')}) {
        SCOPED_TRACE(target.size());
        EXPECT_EQ(pgtest::fetchBytes(server->port(), target), "") << "refused";
        // The server has recorded the refused request with its full target, so the empty result is
        // its answer and not a connection that failed.
        const auto request = server->lastRequest(sandbox::Service::Community, "util/qrcode");
        ASSERT_TRUE(request);
        EXPECT_EQ(request->target, target);
    }
}

TEST_F(QRCodeTest, TheScreenShowsTheQRPictureAndSharesTheInvitation)
{
    auto screen = open();
    // Centred on a 375-point screen: (375 - 115) / 2 = 130.
    EXPECT_EQ(screen->qrImageView()->frame(), (ui::Rect{(375 - 115) / 2.0, 94, 115, 115}));
    // The placeholder is an image too, so waiting for any image would end before the download; the
    // width check asks for a picture of real size as well.
    ASSERT_TRUE(waitFor([&] { return !screen->qrImageView()->image().isPlaceholder() &&
                                     screen->qrImageView()->image().size().width > 100; }));
    pump();
    const auto request = server->lastRequest(sandbox::Service::Community, "util/qrcode");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->queryValue("text"), ZTQRCodeVC::invitationLink());
    EXPECT_EQ(screen->rewardLabel()->text(),
              "好东西要和兄弟一起分享！点击分享竹溪会给朋友，每当有一个朋友注册使用后，您将获得5元代金券，全场商品均可使用，还可抵扣邮费。");
    snapshot("invitation.png");

    ASSERT_TRUE(EventDriver::tap(screen->shareButton()));
    advance(0.3);
    ASSERT_TRUE(screen->shareSheet());
    // Builds the SMS share from the same text and link without sending anything, so its content
    // and address can be checked on their own.
    const auto sms = RWActionSheet::shareData(
        RWActionSheet::Dictionary{{"content", ZTQRCodeVC::shareText()}, {"shareURL", ZTQRCodeVC::invitationLink()}},
        RWShareFunction::kPlatformSMS);
    EXPECT_EQ(sms.content, "我最近正在使用@竹溪会，一款属于的男人的应用，非常有意思哦，你也来试试吧！");
    EXPECT_EQ(sms.url, ZTQRCodeVC::invitationLink());
    snapshot("invitation-share.png");
    ASSERT_TRUE(EventDriver::tapText("复制链接"));
    EXPECT_EQ(ui::Pasteboard::general().string(), ZTQRCodeVC::invitationLink());
    // SetUp() emptied the records, so a count of one means that copying the link was recorded
    // exactly once.
    ASSERT_EQ(RWShareFunction::share().records().size(), 1u);
    EXPECT_EQ(RWShareFunction::share().records().front().shareUrl, ZTQRCodeVC::invitationLink());
    EXPECT_EQ(RWShareFunction::share().records().front().sharePlateForm, RWShareFunction::kPlatformCopyLink);
}

TEST_F(QRCodeTest, AFailedLoadKeepsThePlaceholder)
{
    // Set before the screen opens, because opening it starts the load from this address.
    fnd::Settings::set(ZTConfig::kApiURLKey, server->baseURL(sandbox::Service::Community) + "missing/");
    auto screen = open();
    // The order of the waits matters. The task count is also zero before the load has begun, so
    // the request must be seen at the server first; only then does an idle network mean that the
    // load has failed.
    ASSERT_TRUE(waitFor([&] { return server->lastRequest(sandbox::Service::Community, "missing/util/qrcode").has_value(); }));
    ASSERT_TRUE(waitFor([] { return net::runningTaskCount() == 0; }));
    pump();
    EXPECT_EQ(screen->qrImageView()->image().size(), ui::Image::named(ZTQRCodeVC::kPlaceholderImage).size());
    EXPECT_FALSE(screen->qrImageView()->image().isNull());
}

TEST_F(QRCodeTest, TheTextsAreAsHighAsTheyNeedOnNarrowAndWidePhones)
{
    for (const auto& [size, scale] : {std::pair{ui::Size{320, 568}, 2.0}, std::pair{ui::Size{414, 736}, 3.0}}) {
        SCOPED_TRACE(size.width);
        // The screen takes its widths from the configured size, so the size has to be set before
        // it is opened.
        ui::Screen::main().configure(size, scale);
        auto screen = open();
        const double W = size.width;
        const auto reward = screen->rewardLabel()->frame();
        EXPECT_EQ(reward.origin, (ui::Point{5, 94 + 115 + 30}));
        // The label leaves 5 points on both sides, hence W - 10: 310 on the narrow phone and 404
        // on the wide one. The height of 1e6 stands for no limit, so the measured text is not cut.
        EXPECT_DOUBLE_EQ(reward.height(), NSStringQen::stringSizeWithFont(ZTQRCodeVC::rewardText(),
                                                                          ui::Font::systemFont(12), W - 10, 1e6,
                                                                          ui::LineBreakMode::WordWrap)
                                              .height);
        EXPECT_GT(reward.height(), ui::Font::systemFont(12).lineHeight() * 1.5) << "more than one line";
        EXPECT_EQ(screen->shareButton()->frame(), (ui::Rect{10, reward.maxY() + 15, W - 20, 40}));
        const auto tip = screen->tipImageView()->frame();
        EXPECT_EQ(tip.origin, (ui::Point{5, screen->shareButton()->frame().maxY() + 10}));
        const auto rules = screen->rulesLabel()->frame();
        EXPECT_EQ(rules.x(), tip.maxX() + 5);
        EXPECT_DOUBLE_EQ(rules.maxX(), W - 10);
        // The rules stand beside the tip image and are never lower than it, so the larger of the
        // image's height and the text's counts.
        EXPECT_DOUBLE_EQ(rules.height(),
                         std::max(tip.height(), NSStringQen::stringSizeWithFont(std::string(ZTQRCodeVC::kRulesText),
                                                                                ui::Font::systemFont(10), rules.width(),
                                                                                1e6, ui::LineBreakMode::WordWrap)
                                                    .height));
        EXPECT_GT(rules.height(), tip.height()) << "two lines of rules are higher than the tip";
        // Lets the picture's load finish before the screen is taken down, so the next pass does
        // not start with a request from the previous size still running.
        ASSERT_TRUE(waitFor([] { return net::runningTaskCount() == 0; }));
        window->setRootViewController(nullptr);
        pump();
    }
}

} // namespace
