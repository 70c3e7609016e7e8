// A script's step ends when what it started has come in: the answers to the
// requests it sent and the pictures it asked for, decoded and shown, however
// slowly they come; a request that never ends holds it only for a while.
#include "tests/support/SandboxTest.h"

#include "platform/kit/WebImage.h"
#include "platform/render/Automation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;

// A button that asks a server, over a slow link, for an answer that names a
// picture, which comes over a slow link too.
class SettleTest : public pgtest::SandboxTest {
protected:
    void SetUp() override
    {
        pgtest::SandboxTest::SetUp();
        kit::resetWebImageForTesting();
        const auto served = ui::Image::withColor(ui::Color::rgb(40, 120, 200), {40, 30});
        servedPixels = served.pixelSize();
        const auto png = served.pngData();
        answer(sandbox::Service::Community, "GET", "photo.png",
               sandbox::Reply::text(std::string(png.begin(), png.end()), "image/png"));
        answer(sandbox::Service::Community, "GET", "answer",
               sandbox::Reply::json({{"text", "答复"}, {"picture", server->baseURL(sandbox::Service::Community) + "photo.png"}}));
        // Each takes a few tenths of a second.
        server->injectSlowLink(sandbox::Service::Community, "GET", "photo.png", 1);
        server->injectSlowLink(sandbox::Service::Community, "GET", "answer", 0.4);

        window = ui::Window::make();
        button = ui::Button::make(ui::ButtonType::System);
        button->setFrame({20, 160, 335, 44});
        button->setTitle("读取", ui::ControlState::Normal);
        window->addSubview(button);
        answerLabel = ui::Label::make({20, 220, 335, 30});
        window->addSubview(answerLabel);
        picture = ui::ImageView::make({20, 260, 40, 30});
        window->addSubview(picture);
        button->addAction(
            [this](ui::Control&) {
                manager = net::HTTPSessionManager::create();
                manager->GET(
                    server->baseURL(sandbox::Service::Community) + "answer", nullptr,
                    [this](net::JsonValue value) {
                        answerLabel->setText((*value)["text"].get<std::string>());
                        kit::setImageWithURL(*picture, (*value)["picture"].get<std::string>());
                    },
                    [](const fnd::Error&) {});
            },
            ui::ControlEvent::TouchUpInside);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        kit::resetWebImageForTesting();
        pgtest::SandboxTest::TearDown();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::Label> answerLabel;
    std::shared_ptr<ui::ImageView> picture;
    std::shared_ptr<net::HTTPSessionManager> manager;
    ui::Size servedPixels;
};

TEST_F(SettleTest, AStepEndsOnceTheAnswersAndPicturesItStartedAreIn)
{
    auto result = render::ScriptRunner().runText("tap 读取\n");
    ASSERT_TRUE(result.ok) << result.message;
    // Looked at as the next step would, without letting anything run.
    EXPECT_EQ(answerLabel->text(), "答复");
    ASSERT_TRUE(picture->image());
    EXPECT_EQ(picture->image().pixelSize(), servedPixels);
    EXPECT_EQ(net::runningTaskCount(), 0u);
    EXPECT_EQ(kit::ImageManager::shared().runningDownloads(), 0u);
}

// Work a timer starts while the script waits (a screen that comes by
// itself asks for its replies and pictures) is in before the next step, as
// a tap's is: waiting for a text, or for a while, ends settled.
TEST_F(SettleTest, WorkStartedByATimerWhileAScriptWaitsIsInBeforeTheNextStep)
{
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"wait", "wait 0.5\n"},
        {"waitfor", "waitfor 读取\nwait 0.01\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answerLabel->setText("");
        picture->setImage({});
        auto timer = fnd::Timer::scheduled(0.005, false,
                                           [this](fnd::Timer&) { button->sendActions(ui::ControlEvent::TouchUpInside); });
        auto result = render::ScriptRunner().runText(c.script);
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(answerLabel->text(), "答复");
        ASSERT_TRUE(picture->image());
        EXPECT_EQ(picture->image().pixelSize(), servedPixels);
        kit::resetWebImageForTesting();
    }
}

TEST_F(SettleTest, AnAnswerThatNeverComesHoldsAStepOnlyForItsBound)
{
    server->injectFault(sandbox::Service::Community, "GET", "answer", sandbox::Fault::Stall);
    std::vector<std::string> log;
    render::ScriptOptions options;
    options.settleTimeout = 0.3;
    options.log = [&](const std::string& line) { log.push_back(line); };
    const auto start = std::chrono::steady_clock::now();
    auto result = render::ScriptRunner(options).runText("tap 读取\n");
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_GE(took, 0.3);
    EXPECT_LT(took, 5);
    EXPECT_EQ(answerLabel->text(), "");
    EXPECT_THAT(log.back(), HasSubstr("still 1 requests or pictures on their way after 0.3 s"));
    server->releaseHeldReplies();
}

} // namespace
