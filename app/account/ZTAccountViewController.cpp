/*
 * Holds the login page and the sign-up page side by side in one paged scroll view and moves
 * between them by swipe or by a button on each page. The pages are made on first request and kept,
 * and createUI adds them as child controllers and connects their buttons. One flag shared by the
 * scroll callbacks lets each page movement close the keyboards once and is cleared when the
 * movement ends. The keyboard manager's earlier state is saved on appearing and put back on
 * disappearing, so those two calls have to come in pairs.
 */
#include "app/account/ZTAccountViewController.h"

#include "app/account/User.h"
#include "app/account/ZTAccountPages.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/kit/HUDView+QX.h"

#include "platform/kit/KeyboardManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

// The holder is returned by reference, so shareViewController can fill it and resetForTesting can
// empty it. As a function-local static it is made on the first call and does not depend on the
// order of static initialization.
std::shared_ptr<ZTAccountViewController>& accountScreenInstance()
{
    static std::shared_ptr<ZTAccountViewController> instance;
    return instance;
}

constexpr double kBackFont = 14;
const ui::Rect kBackFrame{0, 20, 64, 44};

} // namespace

std::shared_ptr<ZTAccountViewController> ZTAccountViewController::shareViewController()
{
    auto& instance = accountScreenInstance();
    if (!instance)
        instance = std::make_shared<ZTAccountViewController>();
    return instance;
}

// Drops only the holder's reference: a controller still held elsewhere, for example by a
// navigation stack, lives on beside the next one.
void ZTAccountViewController::resetForTesting() { accountScreenInstance().reset(); }

ZTAccountViewController::ZTAccountViewController() = default;
ZTAccountViewController::~ZTAccountViewController() = default;

// The account is handed over only when the page is made. setUserAccount therefore has to come
// before the first call here, and createUI makes that call at the latest.
const std::shared_ptr<LoginViewController>& ZTAccountViewController::loginViewController()
{
    if (!loginViewController_) {
        loginViewController_ = std::make_shared<LoginViewController>();
        loginViewController_->setUserAccount(userAccount_);
    }
    return loginViewController_;
}

const std::shared_ptr<SignInViewController>& ZTAccountViewController::signInViewController()
{
    if (!signInViewController_)
        signInViewController_ = std::make_shared<SignInViewController>();
    return signInViewController_;
}

void ZTAccountViewController::setUserAccount(std::string account) { userAccount_ = std::move(account); }

void ZTAccountViewController::createUI()
{
    auto root = view();
    const auto bounds = root->bounds();
    const double W = ui::Screen::main().bounds().width();
    auto self = sharedAs<ZTAccountViewController>();

    auto background = ui::ImageView::make(bounds);
    background->setImage(ui::Image::named(kBackgroundImage));
    background->setContentMode(ui::ContentMode::ScaleAspectFill);
    background->setClipsToBounds(true);
    // The scroll view and both pages sit inside this picture, so it has to accept touches for them
    // to receive any.
    background->setUserInteractionEnabled(true);
    root->addSubview(background);

    scrollView_ = ui::ScrollView::make(bounds);
    scrollView_->setPagingEnabled(true);
    scrollView_->setBounces(false);
    scrollView_->setBackgroundColor(ui::Color::clear());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    // Two screen widths give two pages, and a height of 0 leaves nothing to scroll vertically. On
    // a screen 375 points wide the content is 750 wide and the sign-up page starts at x 375.
    // Paging steps by the scroll view's own width, so that width must equal W for the pages to
    // line up.
    scrollView_->setContentSize({2 * W, 0});
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self));
    scrollView_->setIdentifier("accountScrollView");
    background->addSubview(scrollView_);

    const auto pageBounds = scrollView_->bounds();
    // Each page is added in the usual containment order: child controller first, then its view,
    // then didMoveToParentViewController. The accessor also makes the page if nothing asked for it
    // before.
    auto login = loginViewController();
    addChildViewController(login);
    login->view()->setFrame(pageBounds);
    scrollView_->addSubview(login->view());
    login->didMoveToParentViewController(this);
    login->goSignUpButton()->addTarget(self, &ZTAccountViewController::goSign, ui::ControlEvent::TouchUpInside);

    auto sign = signInViewController();
    addChildViewController(sign);
    auto signFrame = pageBounds;
    signFrame.origin.x = W;
    sign->view()->setFrame(signFrame);
    scrollView_->addSubview(sign->view());
    sign->didMoveToParentViewController(this);
    sign->buttonGoLogin()->addTarget(self, &ZTAccountViewController::goLogin, ui::ControlEvent::TouchUpInside);

    backButton_ = ui::Button::make(kBackFrame);
    // White, as the title and the status bar are, on the dark picture.
    backButton_->setImage(ui::Image::named(kLightBackImage), ui::ControlState::Normal);
    backButton_->setImage(ui::Image::named(kLightBackImage), ui::ControlState::Highlighted);
    backButton_->setTitle(std::string(kBackTitle), ui::ControlState::Normal);
    backButton_->titleLabel()->setFont(ui::Font::systemFont(kBackFont));
    backButton_->setIdentifier("backButton");
    backButton_->addTarget(self, &ZTAccountViewController::backAction, ui::ControlEvent::TouchUpInside);
    // Added to the root after the picture, so the button lies above the scroll view and stays in
    // place while the pages slide under it.
    root->addSubview(backButton_);

    // A strong capture would let the registered handler keep this controller alive.
    std::weak_ptr<ZTAccountViewController> weak = self;
    failureObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTBaseRequest::kRequestFailureNotification), [weak](const fnd::Notification&) {
            if (auto me = weak.lock())
                me->closePromptView();
        });
}

void ZTAccountViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent, true);
    setNeedsStatusBarAppearanceUpdate();
    auto& manager = kit::KeyboardManager::shared();
    // Saved before switching off, so leaving restores what was set instead of always switching the
    // manager on. A second appearance without a disappearance between would save false.
    keyboardManagerWasEnabled_ = manager.enable();
    manager.setEnable(false);
}

void ZTAccountViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    kit::KeyboardManager::shared().setEnable(keyboardManagerWasEnabled_);
}

// The animated move also raises scrollViewDidScroll, which closes the keyboards directly; the
// notification tells other listeners. The end of the animation then clears keyboardsClosed_.
void ZTAccountViewController::goSign()
{
    scrollView_->setContentOffset({ui::Screen::main().bounds().width(), 0}, true);
    fnd::NotificationCenter::defaultCenter().post(kHiddenKeyboardNotification);
}

void ZTAccountViewController::goLogin()
{
    // Called before the slide starts, so what it fills in is there when the login page comes into
    // view.
    loginViewController()->fillSavedCredentials();
    scrollView_->setContentOffset({0, 0}, true);
    fnd::NotificationCenter::defaultCenter().post(kHiddenKeyboardNotification);
}

// Works through the accessors, so a call before createUI meets no null page but makes both.
void ZTAccountViewController::hidePagesKeyboards()
{
    loginViewController()->hideKeyboard();
    signInViewController()->hideKeyboard();
}

void ZTAccountViewController::backAction()
{
    hidePagesKeyboards();
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ZTAccountViewController::closePromptView() { QX::hideHUDForView(view()); }

// Called for every change of the offset during a movement, so the flag lets only the first call
// through to the pages.
void ZTAccountViewController::scrollViewDidScroll(ui::ScrollView&)
{
    if (keyboardsClosed_)
        return;
    // Set before the keyboards close, so a scroll event raised by the closing itself does not come
    // through again.
    keyboardsClosed_ = true;
    hidePagesKeyboards();
}

// The end of a swipe that ran on after the finger left; the next movement may close the keyboards
// again.
void ZTAccountViewController::scrollViewDidEndDecelerating(ui::ScrollView&) { keyboardsClosed_ = false; }

// A page change by a button ends without a deceleration: the next drag must
// still close the keyboards.
void ZTAccountViewController::scrollViewDidEndScrollingAnimation(ui::ScrollView&) { keyboardsClosed_ = false; }
