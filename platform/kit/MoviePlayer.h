#pragma once

// Full-screen video: a player that fetches and decodes an http or https
// address (the platform's media stack stays behind MoviePlayer.cpp) and the
// screen that shows it.

#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ui {
class Button;
class Label;
class ProgressView;
class View;
} // namespace ui

namespace kit {

namespace detail {
class MovieEngine;
} // namespace detail

enum class MovieControlStyle { None, Embedded, Fullscreen };
enum class MoviePlaybackState { Stopped, Playing, Paused };
enum class MovieFinishReason { PlaybackEnded, PlaybackError, UserExited };

// Posted once per player when its playback ends for good; the sender is the
// player (MoviePlayerController*), the user info its MovieFinishReason.
inline constexpr std::string_view kMoviePlayerPlaybackDidFinishNotification =
    "MPMoviePlayerPlaybackDidFinishNotification";

// Plays one address. Decoding runs on the media stack's own threads; every
// change reaches the change handler on the main run loop.
class MoviePlayerController {
public:
    enum class Event { Frame, Progress, Failed, Ended };

    explicit MoviePlayerController(std::string contentURL);
    ~MoviePlayerController();
    MoviePlayerController(const MoviePlayerController&) = delete;
    MoviePlayerController& operator=(const MoviePlayerController&) = delete;

    const std::string& contentURL() const { return url_; }
    // Starts fetching and decoding. Only http and https addresses are taken;
    // any other fails at once (hasFailed()) and nothing is fetched.
    void prepareToPlay();
    // From prepareToPlay() on, for an address that was taken.
    bool isPreparedToPlay() const { return prepared_; }
    void play();
    void pause();
    void stop();
    MoviePlaybackState playbackState() const { return state_; }
    MovieControlStyle controlStyle() const { return controlStyle_; }
    void setControlStyle(MovieControlStyle style) { controlStyle_ = style; }
    // Seconds (0 until known).
    double currentPlaybackTime() const;
    double duration() const;
    // The latest decoded frame (null before the first), at scale 1.
    const ui::Image& currentFrame() const { return frame_; }
    // The address was refused or the stream cannot be decoded.
    bool hasFailed() const { return failed_; }
    bool hasEnded() const { return ended_; }

    void setChangeHandler(std::function<void(Event)> handler) { onChange_ = std::move(handler); }

private:
    void report(Event event);

    std::string url_;
    std::unique_ptr<detail::MovieEngine> engine_; // the media stack's side
    bool prepared_ = false;
    bool failed_ = false;
    bool ended_ = false;
    MoviePlaybackState state_ = MoviePlaybackState::Stopped;
    MovieControlStyle controlStyle_ = MovieControlStyle::Embedded;
    ui::Image frame_;
    std::function<void(Event)> onChange_;
};

// The phone's full-screen movie screen: black, the picture aspect-fit, a bar
// with "完成", the time line of the real position and duration, and a
// play/pause button; "无法播放" when the stream cannot be played. It starts
// playing once shown. "完成" (or the end of the video) dismisses it, animated,
// after posting kMoviePlayerPlaybackDidFinishNotification (user exited,
// playback ended; a failure posts playback error when it happens).
class MoviePlayerViewController : public ui::ViewController {
public:
    static constexpr std::string_view kDoneTitle = "完成";
    static constexpr std::string_view kPlayTitle = "播放";
    static constexpr std::string_view kPauseTitle = "暂停";
    static constexpr std::string_view kCannotPlayText = "无法播放";

    explicit MoviePlayerViewController(std::string contentURL);
    ~MoviePlayerViewController() override;
    static std::shared_ptr<MoviePlayerViewController> make(std::string contentURL);
    const char* className() const override { return "MoviePlayerViewController"; }

    const std::shared_ptr<MoviePlayerController>& moviePlayer() const { return player_; }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::LightContent; }

    // ---- test driver
    // The player screen presented last, while it is up.
    static std::shared_ptr<MoviePlayerViewController> front();
    void pressDone();

private:
    friend void presentMoviePlayerViewController(ui::ViewController&, std::shared_ptr<MoviePlayerViewController>);
    void changed(MoviePlayerController::Event event);
    void finish(MovieFinishReason reason, bool dismiss);
    void showControls();

    std::shared_ptr<MoviePlayerController> player_;
    bool finished_ = false;
    bool failurePosted_ = false;
    std::shared_ptr<ui::View> picture_;
    std::shared_ptr<ui::Button> playPause_;
    std::shared_ptr<ui::ProgressView> timeLine_;
    std::shared_ptr<ui::Label> elapsed_;
    std::shared_ptr<ui::Label> remaining_;
    std::shared_ptr<ui::Label> message_;
};

// Presents the player full screen over `presenter`, animated.
void presentMoviePlayerViewController(ui::ViewController& presenter, std::shared_ptr<MoviePlayerViewController> player);

} // namespace kit
