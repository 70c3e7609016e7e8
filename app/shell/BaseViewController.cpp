/*
 * Gives a screen its own bar, a swipe-back rule and the slide that uncovers the side menu. The
 * bar, back button and line are made in viewDidLoad, so methods that touch them from outside load
 * the view first. Each appearance hides the stack's bar and takes over its pop recognizer again.
 * The slide flips the shared InfoCenter flag, and the user button's selected state follows it.
 */
#include "app/shell/BaseViewController.h"

#include "app/shell/InfoCenter.h"
#include "app/shell/kit/Tools.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"

#include <algorithm>
#include <cstring>

BaseViewController::BaseViewController() = default;
BaseViewController::~BaseViewController() = default;

bool BaseViewController::isSideMenuContainer() const
{
    // Compares the text, not the pointers. A subclass that reports another class name must
    // override this to keep its stack from swiping back.
    return std::strcmp(className(), "ZTSiedslipViewController") == 0;
}

void BaseViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    auto v = view();
    v->setBackgroundColor(backgroundColor());

    const double width = ui::Screen::main().applicationFrame().width();
    navigationbar_ = RWNavigationBar::make({0, 0, width, kBarHeight});
    navigationbar_->setShowBackItem(true);
    navigationbar_->setBarTintColor(ui::Color::white());
    v->addSubview(navigationbar_);
    // The stack of this moment: a screen loaded before it is pushed keeps none.
    navigationbar_->setNavigationController(navigationController());
    navigationbar_->setHidden(true);

    auto self = sharedAs<BaseViewController>();
    backButton_ = ui::Button::make(ui::ButtonType::Custom);
    backButton_->setFrame({0, 0, 44, 44});
    backButton_->setImage(ui::Image::named(kBackImage), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::named(kBackImage), ui::ControlState::Highlighted);
    // Equal and opposite insets shift the chevron by 18 points without resizing it.
    backButton_->setImageEdgeInsets({0, -18, 0, 18});
    backButton_->setIdentifier("backButton");
    backButton_->addTarget(self, &BaseViewController::backToSuperviewAction, ui::ControlEvent::TouchUpInside);
    navigationbar_->setLeftItem(ui::BarButtonItem::withCustomView(backButton_));

    // At y 63 and 1 high, the line fills the last row of the 64-point bar and hides along with it.
    lineView_ = ui::View::make({0, kLineY, width, 1});
    lineView_->setBackgroundColor(lineColor());
    navigationbar_->addSubview(lineView_);

    // Both steps come last: createUI may rely on the bar, the button and the line being there.
    adoptPopGesture();
    createUI();
}

ui::Rect BaseViewController::belowStatusBar()
{
    ui::Rect area = view()->bounds();
    area.origin.y += ui::Screen::kStatusBarHeight;
    area.size.height -= ui::Screen::kStatusBarHeight;
    return area;
}

ui::Rect BaseViewController::contentArea()
{
    const ui::Rect bounds = view()->bounds();
    // On a 375 by 667 view with the bar shown and no tab bar, top is 64 and the height 667 - 64 =
    // 603.
    const double top = navigationbar_->isHidden() ? belowStatusBar().y() : kBarHeight;
    double bottom = bounds.maxY();
    // A tab screen is built before its tab bar controller fits its view above
    // the bar, so the bar's top is measured on the controller's view.
    if (auto tabs = tabBarController(); tabs && !tabs->tabBar()->isHidden())
        bottom = tabs->view()->bounds().height() - ui::TabBar::kHeight;
    // The height is held at zero or more for a view shorter than its bars.
    return {bounds.x(), top, bounds.width(), std::max(0.0, bottom - top)};
}

// Called at load and again on appearance: a screen loaded before its push has no stack yet, and
// another screen of the stack may have taken the delegate since.
void BaseViewController::adoptPopGesture()
{
    auto nav = navigationController();
    if (!nav)
        return;
    auto pop = nav->interactivePopGestureRecognizer();
    pop->setEnabled(true);
    std::shared_ptr<ui::GestureRecognizerDelegate> delegate = sharedAs<BaseViewController>();
    pop->setDelegate(delegate);
}

void BaseViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(true, false);
    adoptPopGesture();
    // Also undoes the light style that an opened side menu sets.
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
}

void BaseViewController::viewWillDisappear(bool animated) { ui::ViewController::viewWillDisappear(animated); }

void BaseViewController::touchesBegan(const ui::TouchSet& touches, const ui::Event&) { externTouchMethod(touches); }

bool BaseViewController::gestureRecognizerShouldBegin(ui::GestureRecognizer&)
{
    if (isSideMenuContainer())
        return false;
    // A screen with the menu swipe keeps the rightward drag for the menu, so going back by swipe
    // is refused however deep the stack is.
    if (swipe_)
        return false;
    auto nav = navigationController();
    return !(nav && nav->viewControllers().size() == 1);
}

void BaseViewController::showNavigationBar(std::optional<std::string> title)
{
    loadViewIfNeeded();
    // An existing title view is kept: a label takes the new text, while any other view ignores the
    // title and is only resized.
    if (auto existing = navigationbar_->titleView()) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(existing); label && title)
            label->setText(*title);
        existing->sizeToFit();
    } else {
        auto label = ui::Label::make();
        label->setText(title.value_or(""));
        label->setFont(ui::Font::systemFont(kTitleFontSize));
        label->sizeToFit();
        navigationbar_->setTitleView(label);
    }
    navigationbar_->setNeedsLayout();
    navigationbar_->setHidden(false);
    // Shows the line again, so hideSepratorLine has to be called after showNavigationBar to have
    // an effect.
    lineView_->setHidden(false);
}

void BaseViewController::hideSepratorLine()
{
    loadViewIfNeeded();
    lineView_->setHidden(true);
}

void BaseViewController::showTips(std::optional<std::string_view> text)
{
    if (!text || text->empty())
        return;
    Tools::showToastWithMessage(*text);
}

std::shared_ptr<ui::Button> BaseViewController::userButton()
{
    // One button serves the whole life of the screen, so its selected state survives being set as
    // the left item again.
    if (!userButton_) {
        userButton_ = ui::Button::make(ui::ButtonType::Custom);
        userButton_->setFrame({0, 0, 44, 44});
        userButton_->setImageEdgeInsets({0, -15, 0, 18});
        userButton_->setImage(ui::Image::named(kUserImage), ui::ControlState::Normal);
        userButton_->setImage(ui::Image::named(kUserSelectedImage), ui::ControlState::Selected);
        userButton_->setIdentifier("userButton");
        userButton_->addTarget(sharedAs<BaseViewController>(), &BaseViewController::siedslipAction,
                               ui::ControlEvent::TouchUpInside);
    }
    return userButton_;
}

void BaseViewController::showUserCenterBtn()
{
    loadViewIfNeeded();
    // The screen owns the observer, so the handler holds it weakly; a strong capture could keep
    // the screen alive through its own member.
    std::weak_ptr<BaseViewController> weak = sharedAs<BaseViewController>();
    changeItemImageObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(InfoCenter::kChangeItemImageNotification), [weak](const fnd::Notification&) {
            if (auto self = weak.lock())
                self->changeItemImage();
        });
    // Takes the place of the back button set at load.
    navigationbar_->setLeftItem(ui::BarButtonItem::withCustomView(userButton()));
}

void BaseViewController::changeItemImage()
{
    loadViewIfNeeded();
    auto button = userButton();
    button->setSelected(false);
    navigationbar_->setLeftItem(ui::BarButtonItem::withCustomView(button));
}

void BaseViewController::addShowSiedslipGesture()
{
    auto recognizer = std::make_shared<ui::SwipeGestureRecognizer>();
    recognizer->direction = ui::SwipeDirection::Right;
    std::weak_ptr<BaseViewController> weak = sharedAs<BaseViewController>();
    recognizer->addAction([weak](ui::GestureRecognizer& r) {
        // The action can run in other states of the recognizer; acting on them too would toggle
        // the menu more than once per swipe.
        if (r.state() != ui::kGestureRecognized)
            return;
        if (auto self = weak.lock())
            self->siedslipAction();
    });
    // Setting swipe_ also turns off swipe-back in gestureRecognizerShouldBegin.
    swipe_ = recognizer;
    view()->addGestureRecognizer(recognizer);
}

// Toggles, so the same call opens and closes. Without a tab bar controller nothing moves, but the
// flag, the status bar and the button still change.
void BaseViewController::siedslipAction()
{
    loadViewIfNeeded();
    std::shared_ptr<ui::View> moved;
    if (auto tabs = tabBarController())
        moved = tabs->view();
    const double width = ui::Screen::main().bounds().width();
    const double x0 = moved ? moved->center().x : 0;

    auto& info = InfoCenter::defaultsInfoCenter();
    info.setIsLeftMenuShow(!info.isLeftMenuShow());
    const bool open = info.isLeftMenuShow();
    // Flipped rather than set from the flag, so it matches the menu only while both change
    // together.
    if (moved)
        moved->setUserInteractionEnabled(!moved->isUserInteractionEnabled());
    // Light status-bar glyphs over the menu's dark ground.
    ui::Application::shared().setStatusBarStyle(open ? ui::StatusBarStyle::LightContent
                                                     : ui::StatusBarStyle::Default);

    // The block captures locals by reference, which relies on animate running it before returning.
    ui::View::animate(kSlideDuration, [&] {
        if (moved) {
            // On a 414-point screen dx is 300: opening moves the centre from 207 to 507, closing
            // brings it back to 207.
            const double dx = width * kSlideRatio;
            moved->setCenter({open ? x0 + dx : x0 - dx, moved->bounds().midY()});
            moved->setTransform(open ? ui::Transform::scale(kSlideScale, kSlideScale) : ui::Transform::identity());
        }
        auto button = userButton();
        button->setSelected(open);
        navigationbar_->setLeftItem(ui::BarButtonItem::withCustomView(button));
    });
}

void BaseViewController::backToSuperviewAction() { navigationbar_->backAction(); }
