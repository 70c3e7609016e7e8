#pragma once

#include "platform/ui/Event.h"
#include "platform/ui/View.h"

#include <map>
#include <memory>

namespace ui {

class ViewController;

namespace WindowLevel {
inline constexpr double Normal = 0;
inline constexpr double StatusBar = 1000;
inline constexpr double Alert = 2000;
} // namespace WindowLevel

// A top-level view. Hidden until shown; the application lists the visible
// ones back to front. Touches come in through handleTouch().
class Window : public View {
public:
    Window(); // the screen's bounds
    explicit Window(const Rect& frame);
    ~Window() override;
    static std::shared_ptr<Window> make();
    static std::shared_ptr<Window> make(const Rect& frame);
    const char* className() const override { return "Window"; }

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    virtual void becomeKeyWindow() {}
    virtual void resignKeyWindow() {}
    double windowLevel() const { return level_; }
    void setWindowLevel(double level);
    void setHidden(bool hidden) override;

    // The screen whose view fills the window (defined with ViewController).
    std::shared_ptr<ViewController> rootViewController() const { return rootViewController_; }
    void setRootViewController(std::shared_ptr<ViewController> controller);

    // One finger's event in window coordinates. Began hit-tests, finds the
    // gesture recognizers of the hit view and its ancestors, then delivers:
    // recognizers first, the view unless a recognizer took the touch.
    void handleTouch(int touchId, TouchPhase phase, Point locationInWindow);
    void cancelAllTouches();
    bool hasActiveTouches() const { return !touches_.empty(); }

private:
    friend class GestureRecognizer;
    void deliver(const std::shared_ptr<Touch>& touch, TouchPhase phase);

    double level_ = WindowLevel::Normal;
    std::shared_ptr<ViewController> rootViewController_;
    std::map<int, std::shared_ptr<Touch>> touches_;
    double lastTapTime_ = -1;
    Point lastTapPoint_;
    int lastTapCount_ = 0;
};

} // namespace ui
