// Full-screen video: the sandbox's sample trailer decoded for real, "完成",
// and the addresses and streams that cannot play.
#include "tests/support/KeyWindow.h"
#include "tests/support/SandboxTest.h"
#include "tests/support/Snapshots.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/MoviePlayer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/testing/EventDriver.h"

#include <any>

namespace {

using ui::testing::EventDriver;

// Puts an empty host controller in the key window and records the reason of each playback-finished
// notification in order, so a test can tell one notification from two.
class MoviePlayerTest : public pgtest::WithKeyWindow<pgtest::SandboxTest> {
protected:
    void SetUp() override
    {
        // The base goes first because it provides the window used just below.
        pgtest::WithKeyWindow<pgtest::SandboxTest>::SetUp();
        host = std::make_shared<ui::ViewController>();
        window->setRootViewController(host);
        pump();
        // The returned observer has to be kept in a member for as long as the reasons are wanted.
        // The any_cast needs the exact type: a notification carrying anything other than a
        // MovieFinishReason would throw here.
        finished = fnd::NotificationCenter::defaultCenter().addObserver(
            std::string(kit::kMoviePlayerPlaybackDidFinishNotification), [this](const fnd::Notification& note) {
                reasons.push_back(std::any_cast<kit::MovieFinishReason>(note.userInfo));
            });
    }
    void TearDown() override
    {
        // The callback captures this, so the observer is given up before the rest of the fixture
        // is taken apart.
        finished.reset();
        host.reset();
        pgtest::WithKeyWindow<pgtest::SandboxTest>::TearDown();
    }
    // As the game page plays a trailer: made with the address, prepared,
    // presented full screen, then given the full-screen controls.
    std::shared_ptr<kit::MoviePlayerViewController> play(const std::string& url)
    {
        auto screen = kit::MoviePlayerViewController::make(url);
        screen->moviePlayer()->prepareToPlay();
        kit::presentMoviePlayerViewController(*host, screen);
        screen->moviePlayer()->setControlStyle(kit::MovieControlStyle::Fullscreen);
        // Lets the presentation animation run its full length, so callers see the settled screen.
        advance(ui::ViewController::kPresentDuration);
        return screen;
    }

    std::shared_ptr<ui::ViewController> host;
    fnd::Observer finished;
    std::vector<kit::MovieFinishReason> reasons;
};

TEST_F(MoviePlayerTest, TheSampleTrailerPlaysUntilDone)
{
    const std::string url = server->baseURL(sandbox::Service::Community) + "media/trailer.mp4";
    auto screen = play(url);
    ASSERT_EQ(kit::MoviePlayerViewController::front(), screen);
    auto player = screen->moviePlayer();
    EXPECT_EQ(player->contentURL(), url);
    EXPECT_TRUE(player->isPreparedToPlay());
    EXPECT_EQ(player->controlStyle(), kit::MovieControlStyle::Fullscreen);
    EXPECT_EQ(player->playbackState(), kit::MoviePlaybackState::Playing);
    EXPECT_EQ(host->presentedViewController(), screen);

    // Paused from here on, the trailer cannot end by itself before "完成" is
    // pressed, however slowly a busy machine decodes it: a paused player
    // still shows its first frame.
    player->pause();
    EXPECT_EQ(player->playbackState(), kit::MoviePlaybackState::Paused);
    // A failure also ends the wait, so a broken decode is reported by the next assertion at once
    // instead of after the full timeout.
    ASSERT_TRUE(waitFor([&] { return static_cast<bool>(player->currentFrame()) || player->hasFailed(); }, 30));
    ASSERT_FALSE(player->hasFailed());
    EXPECT_EQ(player->currentFrame().pixelSize(), (ui::Size{480, 270}));
    EXPECT_FALSE(EventDriver::findByText("无法播放", screen->view())); // only shown ones are found
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "movie-player-trailer.png"));
    EXPECT_TRUE(reasons.empty());

    ASSERT_TRUE(EventDriver::tapText("完成"));
    // The button has already finished the movie. A second finish would add another entry to
    // reasons, and the comparison with a one-element list would fail.
    screen->pressDone(); // only once
    EXPECT_EQ(reasons, std::vector<kit::MovieFinishReason>{kit::MovieFinishReason::UserExited});
    EXPECT_EQ(player->playbackState(), kit::MoviePlaybackState::Stopped);
    // The player stops as soon as the button is pressed, but the controller leaves the host and
    // front() only after the dismissal has run.
    advance(ui::ViewController::kPresentDuration);
    EXPECT_FALSE(host->presentedViewController());
    EXPECT_FALSE(kit::MoviePlayerViewController::front());
}

TEST_F(MoviePlayerTest, WhatCannotPlayShowsSoAndFetchesNothingElse)
{
    const std::string page = server->baseURL(sandbox::Service::Community) + "pages/guide_1.html";
    struct Case {
        std::string url;
        bool prepared;
    };
    // The first three addresses are refused up front, so the player never counts as prepared. The
    // guide page is a reachable address and does get prepared; it fails later, when its content
    // turns out not to be a movie.
    for (const Case& c : {Case{"file:///etc/passwd", false}, Case{"rtsp://127.0.0.1/x", false},
                          Case{"not an address", false}, Case{page, true}}) {
        SCOPED_TRACE(c.url);
        // All cases share one fixture, so the previous case's PlaybackError must be cleared for
        // the one-element comparison below to hold.
        reasons.clear();
        auto screen = play(c.url);
        auto player = screen->moviePlayer();
        EXPECT_EQ(player->isPreparedToPlay(), c.prepared);
        ASSERT_TRUE(waitFor([&] { return player->hasFailed(); }, 30));
        pump();
        EXPECT_FALSE(player->currentFrame());
        EXPECT_TRUE(EventDriver::findByText("无法播放", screen->view()));
        EXPECT_EQ(reasons, std::vector<kit::MovieFinishReason>{kit::MovieFinishReason::PlaybackError});
        // A failed movie stays on screen until it is dismissed. It must be gone before the next
        // case presents its own player on the same host.
        screen->pressDone();
        advance(ui::ViewController::kPresentDuration);
        EXPECT_FALSE(host->presentedViewController());
    }
}

} // namespace
