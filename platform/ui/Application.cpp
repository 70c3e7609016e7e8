/*
 * Holds the state of the one application object and passes life-cycle events to its delegate.
 * Windows report showing, hiding, key and level changes here; windows_ is kept back to front by
 * level, and keyWindow_ refers weakly to the key one. scheduleLayout() gathers layout requests
 * into one run-loop task that runs layoutWindows(). Opened URLs are recorded rather than carried
 * out. The banner and the vibration are worked out on demand from a start time on the run loop's
 * clock, where -1 means not started.
 */
#include "platform/ui/Application.h"

#include "platform/ui/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MissingImages.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/PhotoAlbum.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/Strings.h"

#include <QtCore/QUrl>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace ui {

Application& Application::shared()
{
    static Application app;
    return app;
}

bool Application::launch(const LaunchOptions& options)
{
    // The schemes are in place before the delegate runs, so didFinishLaunching() can already ask
    // canOpenURL(). Without the setting the present list stays.
    if (auto schemes = fnd::Settings::value(kInstalledSchemesSetting))
        setInstalledSchemes(parseSchemeList(*schemes));
    bool ok = true;
    if (auto d = delegate_)
        ok = d->didFinishLaunching(*this, options);
    state_ = ApplicationState::Active;
    // The delegate is read again because the first call may have replaced it. This call is made
    // even when ok is false.
    if (auto d = delegate_)
        d->didBecomeActive(*this);
    return ok;
}

bool Application::handleOpenURL(const std::string& url, const std::string& sourceApplication)
{
    if (auto d = delegate_)
        return d->openURL(*this, url, sourceApplication);
    return false;
}

void Application::enterBackground()
{
    if (state_ == ApplicationState::Background)
        return;
    // During willResignActive() state() still gives the old state; it turns to Background before
    // didEnterBackground(). The local copy keeps the delegate alive if it is replaced during its
    // own call.
    if (auto d = delegate_)
        d->willResignActive(*this);
    state_ = ApplicationState::Background;
    if (auto d = delegate_)
        d->didEnterBackground(*this);
}

void Application::enterForeground()
{
    if (state_ != ApplicationState::Background)
        return;
    if (auto d = delegate_)
        d->willEnterForeground(*this);
    state_ = ApplicationState::Active;
    if (auto d = delegate_)
        d->didBecomeActive(*this);
}

void Application::terminate()
{
    if (auto d = delegate_)
        d->willTerminate(*this);
}

std::shared_ptr<Window> Application::keyWindow() const { return keyWindow_.lock(); }
std::shared_ptr<Window> Application::firstWindow() const { return windows_.empty() ? nullptr : windows_.front(); }
std::shared_ptr<Window> Application::lastWindow() const { return windows_.empty() ? nullptr : windows_.back(); }

namespace {
// Gives the lower-cased scheme, or an empty string when strict parsing fails or there is no
// scheme.
std::string schemeOf(const std::string& url)
{
    QUrl u(QString::fromStdString(url), QUrl::StrictMode);
    if (!u.isValid() || u.scheme().isEmpty())
        return {};
    return u.scheme().toLower().toStdString();
}
} // namespace

bool Application::canOpenURL(const std::string& url) const
{
    std::string scheme = schemeOf(url);
    if (scheme.empty())
        return false;
    if (scheme == "http" || scheme == "https")
        return true;
    // Both sides are lower-cased because setInstalledSchemes() stores texts as given, unlike
    // parseSchemeList().
    return std::any_of(installedSchemes_.begin(), installedSchemes_.end(), [&](const std::string& s) {
        return QString::fromStdString(s).toLower().toStdString() == scheme;
    });
}

bool Application::openURL(const std::string& url)
{
    if (!canOpenURL(url)) {
        fnd::logInfo("cannot open URL: " + fnd::redactURL(url));
        return false;
    }
    openedURLs_.push_back(url);
    fnd::logInfo("opened URL: " + fnd::redactURL(url));
    if (const std::string scheme = schemeOf(url); scheme != "http" && scheme != "https") {
        bannerURL_ = url;
        bannerStart_ = fnd::RunLoop::main().now();
    }
    return true;
}

std::vector<std::string> Application::parseSchemeList(std::string_view text)
{
    std::vector<std::string> schemes;
    for (const std::string& part : fnd::split(text, ",")) {
        std::string scheme = fnd::asciiLowercase(fnd::trimWhitespaceAndNewlines(part));
        // RFC 3986: a letter, then letters, digits, "+", "-" or ".".
        const bool valid = !scheme.empty() && std::isalpha(static_cast<unsigned char>(scheme[0])) &&
                           std::all_of(scheme.begin(), scheme.end(), [](char c) {
                               // The cast matters because isalnum() is undefined for a negative
                               // char. "Foo, 1ab, foo" gives {"foo"}: "1ab" starts with a digit
                               // and the second "foo" is already listed.
                               return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                           });
        if (valid && std::find(schemes.begin(), schemes.end(), scheme) == schemes.end())
            schemes.push_back(std::move(scheme));
    }
    return schemes;
}

std::optional<std::string> Application::openedBanner() const
{
    if (bannerStart_ < 0)
        return std::nullopt;
    // The range is half-open: at 1.4 s the banner shows, at 1.5 s it is gone. A clock that is
    // behind the start also shows nothing.
    const double shown = fnd::RunLoop::main().now() - bannerStart_;
    if (shown < 0 || shown >= kOpenedBannerDuration)
        return std::nullopt;
    return "已打开 " + bannerURL_;
}

void Application::setStatusBarStyle(StatusBarStyle style, bool) { statusBarStyle_ = style; }
void Application::setStatusBarHidden(bool hidden, bool) { statusBarHidden_ = hidden; }

void Application::vibrate() { vibrationStart_ = fnd::RunLoop::main().now(); }

bool Application::isVibrating() const
{
    if (vibrationStart_ < 0)
        return false;
    const double elapsed = fnd::RunLoop::main().now() - vibrationStart_;
    return elapsed >= 0 && elapsed < kVibrationDuration;
}

double Application::vibrationOffset() const
{
    if (!isVibrating())
        return 0;
    // At 0.0125 s, 1/24 of the duration, the sine is at its first peak and the offset is 6 * 23/24
    // = 5.75 points.
    const double elapsed = fnd::RunLoop::main().now() - vibrationStart_;
    // Six swings that die away.
    return 6 * (1 - elapsed / kVibrationDuration) * std::sin(elapsed / kVibrationDuration * 12 * M_PI);
}

void Application::sendMotion(MotionType motion)
{
    std::shared_ptr<Responder> target = Responder::firstResponder();
    if (!target)
        target = keyWindow();
    if (!target)
        return;
    target->motionBegan(motion);
    target->motionEnded(motion);
}

void Application::layoutWindows()
{
    if (inLayout_)
        return;
    inLayout_ = true;
    // Layout may mark views again; a few rounds settle it, and a view that
    // always asks again cannot hang the run loop.
    for (int round = 0; round < 4; ++round) {
        dirtyDuringLayout_ = false;
        // A copy is walked because layout may show or hide windows and so change windows_ under
        // the loop.
        auto windows = windows_;
        for (auto& w : windows)
            w->layoutIfNeeded();
        if (!dirtyDuringLayout_)
            break;
    }
    inLayout_ = false;
}

void Application::scheduleLayout()
{
    // A request made during layout sets just the flag, which gives layoutWindows() another round
    // within its limit of four.
    if (inLayout_) {
        dirtyDuringLayout_ = true;
        return;
    }
    auto& loop = fnd::RunLoop::main();
    // Replacing the pending task folds many requests into one pass. Zero means no task is pending,
    // so the task clears layoutTask_ before it does its work.
    if (layoutTask_)
        loop.cancel(layoutTask_);
    layoutTask_ = loop.after(0, [this] {
        layoutTask_ = 0;
        layoutWindows();
    });
}

void Application::windowDidShow(const std::shared_ptr<Window>& window)
{
    if (std::find(windows_.begin(), windows_.end(), window) != windows_.end())
        return;
    // The first window of a higher level marks the spot, so the new one lands above its equals:
    // among levels 0, 0, 2 a window of level 0 goes in at index 2.
    auto at = std::find_if(windows_.begin(), windows_.end(),
                           [&](const auto& w) { return w->windowLevel() > window->windowLevel(); });
    windows_.insert(at, window);
}

void Application::windowDidHide(const Window* window)
{
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w.get() == window; });
    if (it == windows_.end())
        return;
    // The list may hold the last reference, so this copy keeps the window alive for
    // resignKeyWindow().
    auto keep = *it;
    windows_.erase(it);
    if (keyWindow_.lock().get() == window) {
        keep->resignKeyWindow();
        // Cleared before a successor is chosen, so windowDidBecomeKey() finds no old key window
        // and does not make this one resign twice.
        keyWindow_.reset();
        // The key passes to the topmost remaining normal window.
        for (auto w = windows_.rbegin(); w != windows_.rend(); ++w)
            if ((*w)->windowLevel() <= WindowLevel::Normal) {
                windowDidBecomeKey(*w);
                break;
            }
        // With no window at or below Normal, the topmost of any level takes the key; with no
        // windows left there is no key window.
        if (keyWindow_.expired() && !windows_.empty())
            windowDidBecomeKey(windows_.back());
    }
}

void Application::windowDidBecomeKey(const std::shared_ptr<Window>& window)
{
    auto old = keyWindow_.lock();
    if (old == window)
        return;
    if (old)
        old->resignKeyWindow();
    // Set between the two calls: keyWindow() gives the old window during resignKeyWindow() and the
    // new one during becomeKeyWindow(). A null window leaves no key window.
    keyWindow_ = window;
    if (window)
        window->becomeKeyWindow();
}

void Application::windowLevelChanged()
{
    // The sort is stable so that windows of equal level keep their order.
    std::stable_sort(windows_.begin(), windows_.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() < b->windowLevel(); });
}

void Application::reset()
{
    if (layoutTask_)
        fnd::RunLoop::main().cancel(layoutTask_);
    layoutTask_ = 0;
    // The local list holds the windows until the function ends, so those it alone owns are
    // destroyed after the fields below are cleared.
    auto windows = std::move(windows_);
    windows_.clear();
    keyWindow_.reset();
    delegate_.reset();
    state_ = ApplicationState::Inactive;
    openedURLs_.clear();
    installedSchemes_.clear();
    bannerURL_.clear();
    bannerStart_ = -1;
    statusBarStyle_ = StatusBarStyle::Default;
    statusBarHidden_ = false;
    networkActivityVisible_ = false;
    vibrationStart_ = -1;
}

void resetForTesting()
{
    // Done first, while the windows and the delegate are still in place.
    Responder::forceResignFirstResponder();
    Application::shared().reset();
    Keyboard::shared().reset();
    Pasteboard::general().clear();
    MenuController::shared().reset();
    Screen::main().reset();
    setImagesDirectory({});
    setFailedPictureName({});
    View::setAnimationsEnabled(true);
    PhotoAlbum::resetForTesting();
    ImagePickerController::resetForTesting();
    View::resetAnimations();
}

} // namespace ui
