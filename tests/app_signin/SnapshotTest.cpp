// The sign-in screen paints (crashes are what this catches; pixels are not
// compared). PLUMGROVE_SNAPSHOT_DIR keeps the picture for a person to look at.
#include "app/shell/views/ZTCustomTextField.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "tests/app_signin/SignInTestSupport.h"
#include "tests/support/Snapshots.h"

#include <filesystem>

namespace {

using namespace signintest;

// Checks both named images before painting, because a placeholder would paint without a crash and
// so slip past the snapshot.
TEST_F(SignInTest, TheSignInScreenRendersWithItsImages)
{
    launch();
    auto screen = loginScreen();
    EXPECT_FALSE(ui::Image::named(ZTNewLoginViewController::kBackgroundImage).isPlaceholder());
    EXPECT_FALSE(ui::Image::named(ZTNewLoginViewController::kLogoImage).isPlaceholder());
    screen->accountTxtField()->setText(kMember);

    // A fatal assertion inside a helper returns from that helper alone; this wrapper makes it end
    // the test too.
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "sign-in.png"));
}

TEST_F(SignInTest, ThePaymentSheetOfTheSimulatorRenders)
{
    launch();
    // The amount counts hundredths: 1990 becomes ¥19.90 in the sheet's title, which also repeats
    // order_no.
    const std::string charge =
        R"({"id":"ch_1","object":"charge","livemode":false,"paid":false,"channel":"alipay","amount":1990,)"
        R"("order_no":"P201604200001","credential":{"object":"credential","alipay":{"orderInfo":"x"}}})";
    kit::PaymentClient::createPayment(charge, "MorvexHarbor", nullptr);
    // Stops here when no sheet came up, since the next line dereferences it.
    ASSERT_TRUE(ui::ActionSheet::topSheet());
    EXPECT_EQ(ui::ActionSheet::topSheet()->title(), "模拟支付宝 ¥19.90 · 订单 P201604200001");

    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "payment-sheet.png"));
}

} // namespace
