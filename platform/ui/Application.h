#pragma once

#include "platform/ui/Responder.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Window;
class Application;

using LaunchOptions = std::map<std::string, std::string>;

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    virtual bool didFinishLaunching(Application&, const LaunchOptions&) { return true; }
    // A URL opened by another application (or the system) for this one.
    virtual bool openURL(Application&, const std::string& /*url*/, const std::string& /*sourceApplication*/)
    {
        return false;
    }
    virtual void willResignActive(Application&) {}
    virtual void didEnterBackground(Application&) {}
    virtual void willEnterForeground(Application&) {}
    virtual void didBecomeActive(Application&) {}
    virtual void willTerminate(Application&) {}
};

enum class StatusBarStyle { Default, LightContent };
enum class ApplicationState { Active, Inactive, Background };

class Application {
public:
    static Application& shared();

    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ApplicationDelegate> delegate() const { return delegate_; }
    // Did-finish-launching, then did-become-active.
    bool launch(const LaunchOptions& options = {});
    bool handleOpenURL(const std::string& url, const std::string& sourceApplication = {});
    void enterBackground();
    void enterForeground();
    void terminate();
    ApplicationState state() const { return state_; }

    // Visible windows, back to front (by level, then by when they were shown).
    const std::vector<std::shared_ptr<Window>>& windows() const { return windows_; }
    std::shared_ptr<Window> keyWindow() const;
    std::shared_ptr<Window> firstWindow() const;
    std::shared_ptr<Window> lastWindow() const;

    // Other applications' URLs: opening is recorded, never performed. A URL
    // opens when it has a valid scheme that is http(s) or an installed one
    // (compared case-blind). launch() takes the installed schemes from the
    // setting kInstalledSchemesSetting when it has a value.
    static constexpr std::string_view kInstalledSchemesSetting = "installed_schemes";
    bool canOpenURL(const std::string& url) const;
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }
    void setInstalledSchemes(std::vector<std::string> schemes) { installedSchemes_ = std::move(schemes); }
    const std::vector<std::string>& installedSchemes() const { return installedSchemes_; }
    // "a, B ,c" -> {"a", "b", "c"}: trimmed, lower-cased; empty entries and
    // texts that are no scheme are left out.
    static std::vector<std::string> parseSchemeList(std::string_view text);
    // The simulator shows an opened address that is no web page for a moment
    // over the status bar ("已打开 <address>"); none when nothing shows.
    static constexpr double kOpenedBannerDuration = 1.5;
    std::optional<std::string> openedBanner() const;

    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    bool isNetworkActivityIndicatorVisible() const { return networkActivityVisible_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityVisible_ = visible; }

    // A shake, sent to the first responder (else the key window).
    void sendMotion(MotionType motion);
    // The phone vibrates for kVibrationDuration on the run loop's clock; the
    // simulator shows it by shaking the phone sideways, headless nothing shows.
    static constexpr double kVibrationDuration = 0.3;
    void vibrate();
    bool isVibrating() const;
    // How far the phone is moved sideways now, in points (0 when still).
    double vibrationOffset() const;
    // Lays out every visible window now (the scheduled pass does this).
    void layoutWindows();
    void scheduleLayout();

    // Back to a fresh state: no windows, delegate, URLs or first responder.
    void reset();

    // Windows report here.
    void windowDidShow(const std::shared_ptr<Window>& window);
    void windowDidHide(const Window* window);
    void windowDidBecomeKey(const std::shared_ptr<Window>& window);
    void windowLevelChanged();

private:
    Application() = default;
    std::shared_ptr<ApplicationDelegate> delegate_;
    ApplicationState state_ = ApplicationState::Inactive;
    std::vector<std::shared_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
    std::vector<std::string> openedURLs_;
    std::vector<std::string> installedSchemes_;
    std::string bannerURL_;
    double bannerStart_ = -1;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    bool networkActivityVisible_ = false;
    std::uint64_t layoutTask_ = 0;
    bool inLayout_ = false;
    bool dirtyDuringLayout_ = false;
    double vibrationStart_ = -1;
};

// Resets the process-wide UI state (application, keyboard, pasteboard, edit
// menu, screen, image cache). Test suites register it as a reset hook.
void resetForTesting();

} // namespace ui
