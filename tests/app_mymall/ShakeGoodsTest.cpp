// The shake screen against the sandbox: its layout, a shake's vibration and
// request, and which answers reach the card (each success, the last to
// arrive staying; none for a screen that is gone or covered).
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/ZTShakeResult.h"
#include "app/store/lists/ZTShakeGoodsVC.h"
#include "tests/app_mymall/MyMallTestSupport.h"
#include "tests/support/Snapshots.h"

#include "platform/kit/SystemSound.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <atomic>
#include <memory>

namespace {

using namespace mymalltest;
using kit::SystemSound;

// Sends shake motions through the application and checks what follows: the sound played, the
// requests in the sandbox's log and the goods on the card. open() clears the log after pushing the
// screen, so rocks() counts from there. Tests that depend on the order of answers route the path
// to goodsReply() and hold an answer back until releaseHeldReplies(). They use waitFor() while a
// held answer is still out, and settle() once everything can end.
constexpr std::string_view kRock = "mall/rock_good";

// A successful answer with one goods. Price and platform are fixed, since the tests tell goods
// apart by name. With held set, the sandbox keeps the answer back until the test releases it.
sandbox::Reply goodsReply(const std::string& id, const std::string& name, bool held = false)
{
    auto reply = sandbox::Reply::json(
        Json{{"code", 0}, {"message", ""}, {"good", {{"id", id}, {"name", name}, {"price", 12.5}, {"platform", 2}}}});
    reply.hold = held;
    return reply;
}

class ShakeGoodsTest : public MyMallScreenTest {
protected:
    std::shared_ptr<ZTShakeGoodsVC> open()
    {
        auto screen = push<ZTShakeGoodsVC>([](ZTShakeGoodsVC&) {});
        server->clearLog();
        return screen;
    }
    // Goes through the application and not straight to the screen, so it also tests whether the
    // screen is in a position to receive motions.
    static void shakePhone() { ui::Application::shared().sendMotion(ui::MotionType::Shake); }
    std::size_t rocks() const { return asked(kRock).size(); }
    // "(none)" means that the card has no goods, an empty string that its goods has no name; the
    // two must not be mixed up while waiting for an answer.
    static std::string cardName(const ZTShakeGoodsVC& screen)
    {
        auto goods = screen.shakeResult()->goodsEntity();
        return goods ? goods->name.value_or("") : std::string("(none)");
    }
};

TEST_F(ShakeGoodsTest, PictureTipAndHiddenCardAboveTheStacksBottom)
{
    auto screen = open();
    const double W = screen->view()->bounds().width();
    // The tip and the card are placed from the bottom of the stack's view, not of the screen's
    // own.
    const double B = nav->view()->bounds().height();
    auto title = std::dynamic_pointer_cast<ui::Label>(screen->navigationbar()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "帕一发");
    EXPECT_FALSE(screen->navigationbar()->isHidden());
    // Over the picture, which reaches up into it.
    EXPECT_EQ(screen->view()->subviews().back(), screen->navigationbar());

    const ui::Size picture = screen->shakeImageView()->image().size();
    EXPECT_EQ(screen->shakeImageView()->image().name(), ZTCommonMethod::imageNamed("zt_store_shake_icon").name());
    // Centred across the width: a picture 200 points wide on a 320-point screen would start at 60.
    EXPECT_EQ(screen->shakeImageView()->frame(), ui::Rect((W - picture.width) / 2, 40, picture.width, picture.height));

    auto tip = screen->tipLabel();
    EXPECT_EQ(tip->frame(), ui::Rect(0, B - 120, W, ui::Font::systemFont(14).lineHeight()));
    EXPECT_EQ(tip->text(), "摇一摇，会帕出什么呢");
    EXPECT_EQ(tip->font(), ui::Font::systemFont(14));
    EXPECT_EQ(tip->textColor(), ui::Color::hex(0xc6c6c6));
    EXPECT_EQ(tip->textAlignment(), ui::TextAlignment::Center);
    EXPECT_FALSE(tip->isHidden());

    auto card = screen->shakeResult();
    // The card has the same top as the tip (448 when the stack is 568 high), which is why one is
    // hidden whenever the other shows. Its width is 300 on any screen.
    EXPECT_EQ(card->frame(), ui::Rect(10, B - 120, 300, 55));
    EXPECT_TRUE(card->isHidden());
    EXPECT_EQ(card->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(card->layer().borderWidth, 1);
    EXPECT_EQ(card->layer().borderColor, ui::Color::hex(0xcccccc));
    EXPECT_EQ(card->parentVC(), screen);
    // Needed from the start: motions reach the screen only while it is first responder.
    EXPECT_TRUE(screen->isFirstResponder());
}

TEST_F(ShakeGoodsTest, AShakeVibratesOnceAndAsksOnceForTheCard)
{
    auto screen = open();
    // Only a motion that ends as a shake counts.
    screen->motionBegan(ui::MotionType::Shake);
    screen->motionCancelled(ui::MotionType::Shake);
    // This motion does end, but not as a shake, so the screen has to look at the type as well.
    screen->motionEnded(ui::MotionType::None);
    settle();
    EXPECT_TRUE(SystemSound::playedSounds().empty());
    EXPECT_EQ(rocks(), 0u);

    shakePhone();
    settle();
    EXPECT_EQ(SystemSound::playedSounds(), std::vector<int>{4095});
    // Fatal, because the next checks index the first request.
    ASSERT_EQ(rocks(), 1u);
    EXPECT_EQ(asked(kRock)[0].method, "GET");
    EXPECT_TRUE(asked(kRock)[0].params.empty());
    EXPECT_TRUE(screen->tipLabel()->isHidden());
    EXPECT_FALSE(screen->shakeResult()->isHidden());
    // Keeps the first goods at hand, so that its id can be compared with that of the second shake.
    auto goods = screen->shakeResult()->goodsEntity();
    ASSERT_TRUE(goods);
    EXPECT_TRUE(goods->id);
    EXPECT_EQ(screen->shakeResult()->nameLabel()->text(), goods->name.value_or(""));
    pgtest::snapshotScreen(home(), "shake.png");

    // The next shake brings another goods of the catalogue onto the card.
    shakePhone();
    settle();
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(SystemSound::playedSounds(), (std::vector<int>{4095, 4095}));
    EXPECT_EQ(rocks(), 2u);
    ASSERT_TRUE(screen->shakeResult()->goodsEntity());
    EXPECT_NE(screen->shakeResult()->goodsEntity()->id, goods->id);
}

TEST_F(ShakeGoodsTest, ShakesCountOnlyWhileTheScreenIsOnTop)
{
    auto screen = open();
    nav->pushViewController(std::make_shared<BaseViewController>(), false);
    settle();
    EXPECT_FALSE(screen->isFirstResponder());
    shakePhone();
    settle();
    EXPECT_TRUE(SystemSound::playedSounds().empty());
    EXPECT_EQ(rocks(), 0u);
    EXPECT_TRUE(screen->shakeResult()->isHidden());

    nav->popViewController(false);
    settle();
    // Being uncovered is enough: the screen takes the first responder role back without help from
    // the test.
    EXPECT_TRUE(screen->isFirstResponder());
    shakePhone();
    settle();
    // One sound and one request in all, so the shake made while the screen was covered is not made
    // up for later.
    EXPECT_EQ(SystemSound::playedSounds().size(), 1u);
    EXPECT_EQ(rocks(), 1u);
}

TEST_F(ShakeGoodsTest, TwoQuickShakesAskTwiceAndTheLastAnswerStays)
{
    auto screen = open();
    // The route's function holds its own share of the counter, which is atomic because the server
    // may answer on another thread.
    auto turn = std::make_shared<std::atomic<int>>(0);
    server->route(Service::Community, "GET", std::string(kRock), [turn](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        // The first answer is held back until the second has arrived.
        return ++*turn == 1 ? goodsReply("g1", "先摇到的", true) : goodsReply("g2", "后摇到的");
    });
    shakePhone();
    // The first request must have reached the server before the second shake, otherwise it would
    // be unclear which shake gets the held answer.
    ASSERT_TRUE(waitFor([&] { return rocks() == 1; }));
    shakePhone();
    ASSERT_TRUE(waitFor([&] { return cardName(*screen) == "后摇到的"; }));
    EXPECT_EQ(SystemSound::playedSounds(), (std::vector<int>{4095, 4095}));
    EXPECT_EQ(rocks(), 2u);

    // The older request is now answered last, and its goods replaces the newer one: the order of
    // arrival decides, not the order of the shakes.
    server->releaseHeldReplies();
    settle();
    EXPECT_EQ(cardName(*screen), "先摇到的");
    EXPECT_EQ(screen->shakeResult()->nameLabel()->text(), "先摇到的");
}

TEST_F(ShakeGoodsTest, RepliesWithoutAGoodsShowTheCardEmptyAndFailuresNothing)
{
    struct Case {
        std::string what;
        sandbox::Reply reply;
        bool cardShown;
    };
    // An answer with code 0 but no goods still counts as a success and shows an empty card. A
    // status of 500 or a body that is no JSON is a failure and leaves the tip in place.
    const std::vector<Case> cases = {
        {"no good", sandbox::Reply::json(Json{{"code", 0}, {"message", ""}}), true},
        {"server error", sandbox::Reply::text("busy", "text/plain", 500), false},
        {"not JSON", sandbox::Reply::text("<html>", "text/html"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new screen for each case, so the card starts hidden and without goods.
        auto screen = open();
        server->route(Service::Community, "GET", std::string(kRock),
                      [reply = c.reply](const sandbox::RecordedRequest&, sandbox::Sandbox&) { return reply; });
        shakePhone();
        settle();
        EXPECT_EQ(rocks(), 1u);
        EXPECT_EQ(screen->shakeResult()->isHidden(), !c.cardShown);
        EXPECT_EQ(screen->tipLabel()->isHidden(), c.cardShown);
        EXPECT_FALSE(screen->shakeResult()->goodsEntity());
        EXPECT_EQ(screen->shakeResult()->nameLabel()->text(), "");
    }
}

TEST_F(ShakeGoodsTest, AnAnswerAfterTheScreenHasGoneDoesNothing)
{
    auto screen = open();
    server->route(Service::Community, "GET", std::string(kRock),
                  [](const sandbox::RecordedRequest&, sandbox::Sandbox&) { return goodsReply("g1", "迟到的", true); });
    shakePhone();
    // The pop must come while the request is under way; without this wait the screen could go
    // before anything was asked.
    ASSERT_TRUE(waitFor([&] { return rocks() == 1; }));
    std::weak_ptr<ZTShakeGoodsVC> weak = screen;
    nav->popViewController(false);
    screen.reset();
    // Lets the work left over from the pop run, so that it no longer holds the screen.
    pump();
    EXPECT_TRUE(weak.expired()) << "the request holds the screen";
    // The late answer now finds no screen. The test passes if handling it neither crashes nor
    // plays another sound.
    server->releaseHeldReplies();
    settle();
    EXPECT_EQ(SystemSound::playedSounds().size(), 1u);
}

} // namespace
