/*
 * Plays a web video through the media engine and shows it on a full-screen controller. play()
 * creates the engine on first use; the engine's handlers store frames and pass changes to
 * report(), which updates the player's state and calls the change handler. The controller sets
 * that handler in loadView() and answers with redraws, refreshed controls and, at the end of the
 * video, finish(). A failure only posts its notification and shows the message, so the screen
 * stays up until it is dismissed.
 */
#include "platform/kit/MoviePlayer.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"

#include "platform/kit/internal/MovieEngine.h"

#include <QtCore/QUrl>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kit {

// ---- the player

MoviePlayerController::MoviePlayerController(std::string contentURL) : url_(std::move(contentURL)) {}

// Defined here because destroying the unique_ptr needs the complete MovieEngine type, which the
// header only declares.
MoviePlayerController::~MoviePlayerController() = default;

void MoviePlayerController::prepareToPlay()
{
    // Both flags stay set once set, so the engine is made at most once and a refused address is
    // not tried again.
    if (prepared_ || failed_)
        return;
    const QUrl url(QString::fromStdString(url_), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https"))) {
        fnd::logInfo("movie player refused an address that is not http or https");
        failed_ = true;
        return;
    }
    const auto make = detail::movieEngineMaker();
    // movieEngineMaker() keeps its first result for the whole process, so once the module fails to
    // open, later players fail here too.
    if (!make) {
        failed_ = true;
        return;
    }
    prepared_ = true;
    // The handlers hold a plain this pointer, which fits because the player owns the engine and
    // can be neither copied nor moved.
    detail::MovieEngine::Handlers handlers;
    // The row length is passed along because a QImage row can take more bytes than its pixels
    // need.
    handlers.frame = [this](const QImage& image) {
        frame_ = ui::Image::fromPixels(image.constBits(), image.width(), image.height(),
                                       static_cast<int>(image.bytesPerLine()));
        report(Event::Frame);
    };
    handlers.change = [this](detail::MovieEngine::Change change) {
        // Whatever is neither progress nor failure counts as the end.
        report(change == detail::MovieEngine::Change::Progress ? Event::Progress
               : change == detail::MovieEngine::Change::Failed ? Event::Failed
                                                               : Event::Ended);
    };
    engine_.reset(make(url, std::move(handlers)));
}

void MoviePlayerController::play()
{
    prepareToPlay();
    if (!engine_ || failed_)
        return;
    // Cleared so that the end of a replay is reported again; report() drops a second end while
    // this is set.
    ended_ = false;
    engine_->play();
    state_ = MoviePlaybackState::Playing;
}

void MoviePlayerController::pause()
{
    // Only a playing player can become paused. The controller relies on this when it disappears
    // after finish(): the stopped state survives its pause() call.
    if (!engine_ || state_ != MoviePlaybackState::Playing)
        return;
    engine_->pause();
    state_ = MoviePlaybackState::Paused;
}

void MoviePlayerController::stop()
{
    // The engine is kept, so a later play() uses the same one without preparing again.
    if (engine_)
        engine_->stop();
    state_ = MoviePlaybackState::Stopped;
}

double MoviePlayerController::currentPlaybackTime() const
{
    return engine_ ? engine_->position() : 0;
}

double MoviePlayerController::duration() const
{
    return engine_ ? engine_->duration() : 0;
}

void MoviePlayerController::report(Event event)
{
    // Failure and end are each reported once, while frames and progress always pass. Flags and
    // state change before the handler runs, so the handler already sees the player as stopped.
    if (event == Event::Failed) {
        if (failed_)
            return;
        failed_ = true;
        state_ = MoviePlaybackState::Stopped;
    } else if (event == Event::Ended) {
        if (ended_)
            return;
        ended_ = true;
        state_ = MoviePlaybackState::Stopped;
    }
    if (onChange_) {
        auto handler = onChange_; // it may replace itself
        handler(event);
    }
}

// ---- the screen

namespace {

// Held weakly so that this record does not keep a dismissed player screen alive.
std::weak_ptr<MoviePlayerViewController>& frontPlayer()
{
    static std::weak_ptr<MoviePlayerViewController> front;
    return front;
}

// Draws the player's latest frame aspect-fit.
class PictureView : public ui::View {
public:
    explicit PictureView(std::weak_ptr<MoviePlayerController> player) : player_(std::move(player))
    {
        setBackgroundColor(ui::Color::black());
        setUserInteractionEnabled(false);
    }
    const char* className() const override { return "MoviePictureView"; }
    bool hasCustomDrawing() const override { return true; }
    void draw(ui::GraphicsContext& g, const ui::Rect&) override
    {
        auto player = player_.lock();
        if (!player || !player->currentFrame())
            return;
        const ui::Size size = player->currentFrame().size();
        if (size.width <= 0 || size.height <= 0)
            return;
        // The smaller ratio makes the whole frame fit. A 640 by 360 frame in a 320 by 480 view
        // gives k = min(0.5, 1.33) = 0.5, so it is drawn 320 by 180 at y = 150.
        const double k = std::min(bounds().width() / size.width, bounds().height() / size.height);
        const double w = size.width * k, h = size.height * k;
        g.drawImage(player->currentFrame(),
                    {(bounds().width() - w) / 2, (bounds().height() - h) / 2, w, h});
    }

private:
    std::weak_ptr<MoviePlayerController> player_;
};

std::string clockText(double seconds)
{
    // Infinite, NaN and negative times show as 0:00, and fractions are cut off, so 125.9 gives
    // "2:05". Minutes do not roll over into hours: 3725 gives "62:05".
    const long s = std::isfinite(seconds) ? std::max(0L, std::lround(std::floor(seconds))) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", s / 60, s % 60);
    return text;
}

constexpr double kPlayerBarHeight = 64;

} // namespace

MoviePlayerViewController::MoviePlayerViewController(std::string contentURL)
    : player_(std::make_shared<MoviePlayerController>(std::move(contentURL)))
{
    player_->setControlStyle(MovieControlStyle::Fullscreen);
}

MoviePlayerViewController::~MoviePlayerViewController() = default;

std::shared_ptr<MoviePlayerViewController> MoviePlayerViewController::make(std::string contentURL)
{
    return std::make_shared<MoviePlayerViewController>(std::move(contentURL));
}

std::shared_ptr<MoviePlayerViewController> MoviePlayerViewController::front()
{
    auto player = frontPlayer().lock();
    // A screen that still exists but is no longer presented does not count as the front one.
    return player && player->presentingViewController() ? player : nullptr;
}

void MoviePlayerViewController::loadView()
{
    const ui::Rect b = ui::Screen::main().bounds();
    auto root = ui::View::make(b);
    root->setBackgroundColor(ui::Color::black());
    setView(root);

    picture_ = std::make_shared<PictureView>(player_);
    picture_->setFrame(b);
    picture_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    root->addSubview(picture_);

    const ui::Color barColour = ui::Color::white(0.1, 0.75);
    const ui::Color textColour = ui::Color::white(1, 0.9);
    // The button actions and the change handler are stored in objects this controller owns; a
    // strong pointer in them would form a cycle and keep the screen alive.
    std::weak_ptr<MoviePlayerViewController> weak = sharedAs<MoviePlayerViewController>();

    auto top = ui::View::make({0, 0, b.width(), kPlayerBarHeight});
    top->setBackgroundColor(barColour);
    root->addSubview(top);
    auto done = ui::Button::make({4, ui::Screen::kStatusBarHeight, 56, 44});
    done->setTitle(std::string(kDoneTitle), ui::ControlState::Normal);
    done->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    done->titleLabel()->setFont(ui::Font::boldSystemFont(16));
    done->addAction(
        [weak](ui::Control&) {
            if (auto self = weak.lock())
                self->pressDone();
        },
        ui::ControlEvent::TouchUpInside);
    top->addSubview(done);
    auto label = [&](double x, ui::TextAlignment alignment) {
        auto l = ui::Label::make({x, ui::Screen::kStatusBarHeight, 44, 44});
        l->setFont(ui::Font::systemFont(12));
        l->setTextColor(textColour);
        l->setTextAlignment(alignment);
        top->addSubview(l);
        return l;
    };
    elapsed_ = label(64, ui::TextAlignment::Right);
    remaining_ = label(b.width() - 52, ui::TextAlignment::Left);
    timeLine_ = ui::ProgressView::make();
    // Fills the gap between the two time labels with 8 points on either side: at a width of 320
    // the labels cover 64 to 108 and 268 to 312, and the line runs from 116 to 260. The offset of
    // 21 centres its 2 points in the 44-point row.
    timeLine_->setFrame({116, ui::Screen::kStatusBarHeight + 21, b.width() - 176, 2});
    timeLine_->setProgressTintColor(ui::Color::white());
    timeLine_->setTrackTintColor(ui::Color::white(1, 0.3));
    top->addSubview(timeLine_);

    auto bottom = ui::View::make({0, b.height() - kPlayerBarHeight, b.width(), kPlayerBarHeight});
    bottom->setBackgroundColor(barColour);
    root->addSubview(bottom);
    playPause_ = ui::Button::make({(b.width() - 88) / 2, 10, 88, 44});
    playPause_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    playPause_->titleLabel()->setFont(ui::Font::systemFont(16));
    playPause_->addAction(
        [weak](ui::Control&) {
            auto self = weak.lock();
            if (!self)
                return;
            // Both the paused and the stopped state lead to play(), so the button also restarts a
            // video.
            if (self->player_->playbackState() == MoviePlaybackState::Playing)
                self->player_->pause();
            else
                self->player_->play();
            self->showControls();
        },
        ui::ControlEvent::TouchUpInside);
    bottom->addSubview(playPause_);

    message_ = ui::Label::make({0, (b.height() - 30) / 2, b.width(), 30});
    message_->setText(std::string(kCannotPlayText));
    message_->setFont(ui::Font::systemFont(17));
    message_->setTextColor(textColour);
    message_->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(message_);

    player_->setChangeHandler([weak](MoviePlayerController::Event event) {
        if (auto self = weak.lock())
            self->changed(event);
    });
    showControls();
}

void MoviePlayerViewController::showControls()
{
    // The labels and buttons are null until loadView() has made them.
    if (!isViewLoaded())
        return;
    const double position = player_->currentPlaybackTime(), length = player_->duration();
    elapsed_->setText(clockText(position));
    // Shows the whole length, not the time left.
    remaining_->setText(clockText(length));
    // The length is 0 until it is known, so the line stays empty instead of dividing by zero.
    timeLine_->setProgress(length > 0 ? position / length : 0);
    const bool playing = player_->playbackState() == MoviePlaybackState::Playing;
    playPause_->setTitle(std::string(playing ? kPauseTitle : kPlayTitle), ui::ControlState::Normal);
    playPause_->setEnabled(!player_->hasFailed());
    message_->setHidden(!player_->hasFailed());
}

void MoviePlayerViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // A screen that has finished does not start again if it reappears.
    if (finished_)
        return;
    player_->play();
    // A refused address or a missing engine sets the failed flag without going through report(),
    // so the change handler hears nothing and the failure is passed on by hand. failurePosted_
    // keeps it from being posted twice.
    if (player_->hasFailed())
        changed(MoviePlayerController::Event::Failed);
    showControls();
}

void MoviePlayerViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    player_->pause();
}

void MoviePlayerViewController::changed(MoviePlayerController::Event event)
{
    if (event == MoviePlayerController::Event::Frame && picture_)
        picture_->setNeedsDisplay();
    showControls();
    // finished_ stays false here, which leaves the done button working on the failed screen.
    if (event == MoviePlayerController::Event::Failed && !failurePosted_ && !finished_) {
        failurePosted_ = true;
        fnd::NotificationCenter::defaultCenter().post(kMoviePlayerPlaybackDidFinishNotification, player_.get(), {},
                                                      MovieFinishReason::PlaybackError);
    }
    if (event == MoviePlayerController::Event::Ended)
        finish(MovieFinishReason::PlaybackEnded, true);
}

void MoviePlayerViewController::pressDone() { finish(MovieFinishReason::UserExited, true); }

void MoviePlayerViewController::finish(MovieFinishReason reason, bool dismiss)
{
    if (finished_)
        return;
    // Set before anything is posted, so an observer that leads back into finish() returns at once.
    finished_ = true;
    // Keeps the controller alive to the end of this method, even if an observer or the dismissal
    // drops the last other reference.
    auto keep = sharedAs<MoviePlayerViewController>();
    // Stopped before posting, so observers find the player in the stopped state.
    player_->stop();
    showControls();
    fnd::NotificationCenter::defaultCenter().post(kMoviePlayerPlaybackDidFinishNotification, player_.get(), {},
                                                  reason);
    if (dismiss && presentingViewController())
        dismissViewController(true);
}

void presentMoviePlayerViewController(ui::ViewController& presenter, std::shared_ptr<MoviePlayerViewController> player)
{
    if (!player)
        return;
    // Recorded first, because the pointer is moved away in the next step.
    frontPlayer() = player;
    presenter.presentViewController(std::move(player), true);
}

} // namespace kit
