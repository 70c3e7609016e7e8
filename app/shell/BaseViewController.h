#pragma once

#include "app/shell/RWNavigationBar.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Color.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class Button;
class SwipeGestureRecognizer;
} // namespace ui

// The base of nearly every screen: a light grey view with its own bar
// (hidden until showNavigationBar), a back button and a line under the bar,
// the rule that lets the stack's swipe-back start, the createUI step, a toast
// shortcut, a touch hook, and the side-menu slide of the tab screens.
//
// The screen becomes the delegate of its stack's interactive pop recognizer
// at load and on every appearance; gestureRecognizerShouldBegin is the back rule.
class BaseViewController : public ui::ViewController, public ui::GestureRecognizerDelegate {
public:
    BaseViewController();
    ~BaseViewController() override;
    const char* className() const override { return "BaseViewController"; }

    static constexpr double kBarHeight = 64;
    static constexpr double kLineY = 63;
    static constexpr double kTitleFontSize = 16;
    static constexpr std::string_view kBackImage = "btn_back";
    // The same chevron in white, for a back control on a dark ground.
    static constexpr std::string_view kLightBackImage = "btn_back_white";
    static constexpr std::string_view kUserImage = "用户";
    static constexpr std::string_view kUserSelectedImage = "用户_pressed";
    // The slide moves the tab bar controller's view by this share of the screen width.
    static constexpr double kSlideRatio = 300.0 / 414.0;
    static constexpr double kSlideScale = 0.8;
    static constexpr double kSlideDuration = 0.2;
    static ui::Color backgroundColor() { return ui::Color::rgb(248, 248, 248); }
    static ui::Color lineColor() { return ui::Color::rgb(225, 225, 225); }

    // ---- what subclasses override
    // The last step of the load: build the views here.
    virtual void createUI() {}
    // Gets the touch set of touchesBegan (unless a subclass overrides that).
    virtual void externTouchMethod(const ui::TouchSet& /*touches*/) {}
    // True for the side-menu container, whose stack never swipes back. The
    // default recognises it by its class name.
    virtual bool isSideMenuContainer() const;

    void viewDidLoad() override;
    // Subclasses call the base first.
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;

    // ---- what screens call
    // Shows the own bar with a title in its title view; none keeps the title
    // the title view already has.
    void showNavigationBar(std::optional<std::string> title);
    const std::shared_ptr<RWNavigationBar>& navigationbar() const { return navigationbar_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    // The view's bounds less the status bar at their top: where a screen that
    // shows no bar lays out its content (the status bar belongs to the system).
    ui::Rect belowStatusBar();
    // Where a list or a page of the screen goes: the view's width, below the
    // own bar when it shows (else below the status bar), down to what the
    // screen really shows of the view: the tab bar's top while a tab bar
    // shows this screen, else the view's bottom.
    ui::Rect contentArea();
    void hideSepratorLine();
    // A toast of the text; nothing for an empty or missing one.
    void showTips(std::optional<std::string_view> text);

    // The user button (made on first use) as the bar's left item; follows "changeItemImage".
    void showUserCenterBtn();
    std::shared_ptr<ui::Button> userButton();
    void changeItemImage();
    // The right swipe that opens the side menu.
    void addShowSiedslipGesture();
    const std::shared_ptr<ui::SwipeGestureRecognizer>& swipe() const { return swipe_; }
    // Opens or closes the side menu by sliding the tab bar controller's view.
    void siedslipAction();

    // The container through which a tab screen pushes (held weakly).
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& controller) { parentVC_ = controller; }

    // Pops the stack the bar was given at load (animated).
    void backToSuperviewAction();

    // The back rule, asked by the stack's pop recognizer.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

protected:
    // The interactive pop recognizer of the screen's stack, enabled, with this screen as delegate.
    void adoptPopGesture();

private:
    std::shared_ptr<RWNavigationBar> navigationbar_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::SwipeGestureRecognizer> swipe_;
    std::weak_ptr<ui::ViewController> parentVC_;
    std::shared_ptr<ui::Button> userButton_;
    fnd::Observer changeItemImageObserver_;
};
