/*
 * Runs the sign-in screen that the process shares, held by a function-local static. Once loaded,
 * it watches text changes and tries to resume the archived session; if that fails, the form is
 * left for the member. The form's path goes from firstFailedCheck to the AccountModel request,
 * then to the notification and on to the home or nickname screen. Illegal account input is undone
 * by two callbacks together: textFieldShouldChangeCharacters saves the text before an edit, and
 * accountTextDidChange puts it back if the result is not allowed.
 */
#include "app/account/ZTNewLoginViewController.h"

#include "app/account/AccountModel.h"
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/account/ZTAccountForm.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/Storyboards.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/JXBaseObject.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/views/ZTCustomTextField.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include <algorithm>

namespace {

// Returns the static pointer by reference so that sharedLoginView can fill it and resetForTesting
// can empty it.
std::shared_ptr<ZTNewLoginViewController>& sharedInstance()
{
    static std::shared_ptr<ZTNewLoginViewController> instance;
    return instance;
}

constexpr double kSmallButtonWidth = 80;
constexpr double kSmallButtonHeight = 30;
constexpr double kLabelGap = 5;
constexpr double kLoginBottom = 63;
constexpr double kEndEditingDuration = 0.3;

} // namespace

// Creates the screen on the first call. The static shares ownership, so popping the screen from a
// stack does not destroy it, and its fields keep their text.
std::shared_ptr<ZTNewLoginViewController> ZTNewLoginViewController::sharedLoginView()
{
    auto& instance = sharedInstance();
    if (!instance)
        instance = std::make_shared<ZTNewLoginViewController>();
    return instance;
}

void ZTNewLoginViewController::showSharedLoginView(ui::NavigationController& nav)
{
    auto login = sharedLoginView();
    // Having a parent is the sign that the screen is already in place; pushing it then would put
    // the same instance on a stack twice.
    if (login->parentViewController())
        nav.popToRootViewController(true);
    else
        nav.pushViewController(login, true);
}

void ZTNewLoginViewController::resetForTesting() { sharedInstance().reset(); }

ZTNewLoginViewController::ZTNewLoginViewController() = default;
ZTNewLoginViewController::~ZTNewLoginViewController() = default;

std::shared_ptr<ZTCustomTextField> ZTNewLoginViewController::makeField(const ui::Rect& frame,
                                                                       std::string_view placeholder)
{
    // The delegate is weak because the screen owns its fields; a strong pointer back would keep
    // both alive for good.
    std::weak_ptr<ui::TextFieldDelegate> delegate = sharedAs<ZTNewLoginViewController>();
    return ZTAccountForm::makeField(frame, placeholder, delegate);
}

void ZTNewLoginViewController::createUI()
{
    // s scales the side margin, the gap between the fields and the login button's distance from
    // the bottom. Field heights, the small buttons, kLogoTop and kLabelGap are used unscaled.
    const double s = ZTAccountForm::scale();
    const double m = 20 * s;
    auto root = view();
    const auto bounds = root->bounds();
    const double W = bounds.width();

    root->setBackgroundColor(ZTAccountForm::kViewBackground);
    backgroundImgView_ = ui::ImageView::make(bounds);
    backgroundImgView_->setImage(ui::Image::named(kBackgroundImage));
    backgroundImgView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    backgroundImgView_->setClipsToBounds(true);
    // As in UIKit, an image view takes no touches by default. The whole form lies in baseView_
    // inside this one, so without this line the fields and buttons would not respond.
    backgroundImgView_->setUserInteractionEnabled(true);
    root->addSubview(backgroundImgView_);
    baseView_ = ui::View::make(bounds);
    baseView_->setBackgroundColor(ui::Color::clear());
    backgroundImgView_->addSubview(baseView_);

    auto logo = ui::ImageView::make(ui::Image::named(kLogoImage));
    const auto logoSize = logo->image().size();
    // Centred by its own image width: a logo 100 wide in a view 375 wide starts at 137.5. It is
    // added to the root after the background, so it is drawn above the form layer.
    logo->setFrame({(W - logoSize.width) / 2, kLogoTop, logoSize.width, logoSize.height});
    logo->setIdentifier("logo");
    root->addSubview(logo);

    // The account field is centred vertically and the password row hangs from it. With a view 667
    // high and a field 47 high it would start at 310.
    const ui::Rect accountFrame{m, (bounds.height() - kFieldHeight) / 2, W - 2 * m, kFieldHeight};
    accountTxtField_ = makeField(accountFrame, kAccountPlaceholder);
    accountTxtField_->setKeyboardType(ui::KeyboardType::ASCIICapable);
    accountTxtField_->setIdentifier("accountTxtField");
    baseView_->addSubview(accountTxtField_);

    auto accountLabel = ZTAccountForm::captionFor(accountFrame, "账号");
    baseView_->addSubview(accountLabel);

    auto self = sharedAs<ZTNewLoginViewController>();
    const auto labelFrame = accountLabel->frame();
    // Shares the account field's right edge and is centred on the caption's height: a caption with
    // midY 200 gives y = 185.
    registerButton_ = ZTAccountForm::linkButton({accountFrame.maxX() - kSmallButtonWidth, labelFrame.midY() - kSmallButtonHeight / 2,
                                  kSmallButtonWidth, kSmallButtonHeight},
                                 "注册", ZTAccountForm::kLinkColor);
    registerButton_->setIdentifier("registerButton");
    registerButton_->addTarget(self, &ZTNewLoginViewController::registerAction, ui::ControlEvent::TouchUpInside);
    baseView_->addSubview(registerButton_);

    const ui::Rect passwordFrame{m, accountFrame.maxY() + ZTAccountForm::kFieldGap * s, W - 2 * m, kFieldHeight};
    passwordTxtField_ = makeField(passwordFrame, kPasswordPlaceholder);
    passwordTxtField_->setSecureTextEntry(true);
    passwordTxtField_->setIdentifier("passwordTxtField");
    baseView_->addSubview(passwordTxtField_);
    baseView_->addSubview(ZTAccountForm::captionFor(passwordFrame, "密码"));

    // Placed from the bottom of the view, unlike the fields above, so the space between them
    // changes with the screen height. Its lower edge ends 63 * s above the bottom.
    loginButton_ = ZTAccountForm::filledButton(
        ui::Rect{m, bounds.height() - kLoginBottom * s - kFieldHeight, W - 2 * m, kFieldHeight}, "登录");
    loginButton_->setIdentifier("loginButton");
    loginButton_->addTarget(self, &ZTNewLoginViewController::LoginAction, ui::ControlEvent::TouchUpInside);
    baseView_->addSubview(loginButton_);

    const auto loginFrame = loginButton_->frame();
    // Fits into the space left under the login button: at s = 1 it starts 58 above the view's
    // bottom and ends 28 above it.
    forgetPwdButton_ = ZTAccountForm::linkButton({loginFrame.maxX() - kSmallButtonWidth, loginFrame.maxY() + kLabelGap,
                                   kSmallButtonWidth, kSmallButtonHeight},
                                  "忘记密码?", ui::Color::black());
    forgetPwdButton_->setIdentifier("forgetPwdButton");
    forgetPwdButton_->addTarget(self, &ZTNewLoginViewController::showForgetView, ui::ControlEvent::TouchUpInside);
    baseView_->addSubview(forgetPwdButton_);
}

void ZTNewLoginViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    std::weak_ptr<ZTNewLoginViewController> weak = sharedAs<ZTNewLoginViewController>();
    // The handler does not look at which field changed, so an edit of the password also rechecks
    // the account text. It captures the screen weakly because the screen itself keeps the
    // observer.
    textChangeObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ui::TextField::kTextDidChangeNotification), [weak](const fnd::Notification&) {
            if (auto self = weak.lock())
                self->accountTextDidChange();
        });
    loginSavedAccount();
}

// Empty text passes, since all_of is true for an empty range; otherwise the field could not be
// cleared. "a_b" passes and "_ab" does not. The test is made per byte, so a Chinese character
// fails on its UTF-8 bytes.
bool ZTNewLoginViewController::isAcceptableAccountInput(std::string_view text)
{
    const bool allowed = std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
    return allowed && !(!text.empty() && text.front() == '_');
}

// Undoes an edit that made the account text illegal. With "ab" in the field, typing "-" saves "ab"
// first, the field then holds "ab-", and this puts "ab" back. If no edit was recorded yet, the
// field is emptied.
void ZTNewLoginViewController::accountTextDidChange()
{
    if (!accountTxtField_ || isAcceptableAccountInput(accountTxtField_->text()))
        return;
    QX::showSuccess(kIllegalAccountText);
    accountTxtField_->setText(accountLastInput_.value_or(""));
}

// Checks the archived token first and falls back to the saved name and password only when the
// token does not pass. The HUD goes up before the check, so each way out of the callbacks has to
// hide it; a new branch must do the same.
void ZTNewLoginViewController::loginSavedAccount()
{
    if (!User::defauleUser()->isLogin())
        return;
    Tools::showHudWithMessage(std::nullopt);
    std::weak_ptr<ZTNewLoginViewController> weak = sharedAs<ZTNewLoginViewController>();
    AccountModel::isEffectiveForUserTokenSuccessBlock([weak](bool valid) {
        if (valid) {
            Tools::hideHudMessage();
            if (auto self = weak.lock())
                self->showHomeVC();
            return;
        }
        // The archived session is dropped before a new sign-in is tried, so if that sign-in fails
        // or cannot start, the old token is not left behind as a login.
        User::cleanUserInfo();
        const auto name = ZTSavedCredentials::userName();
        const auto password = ZTSavedCredentials::password();
        auto self = weak.lock();
        // Without a screen or a complete pair of credentials there is nothing to retry with, so
        // the form simply stays.
        if (!self || !name || name->empty() || !password || password->empty()) {
            Tools::hideHudMessage();
            return;
        }
        // The HUD stays up across this second request and is hidden whatever its result. Unlike
        // LoginAction, this path neither posts the login notification nor looks at is_setnick; it
        // goes straight to the home screen.
        AccountModel::loginNoMasksByPhoneNumber(*name, *password, self, [weak](bool signedIn) {
            if (signedIn)
                if (auto me = weak.lock())
                    me->showHomeVC();
            Tools::hideHudMessage();
        });
    });
}

// The order decides which text is shown when several checks fail. Both empty checks come before
// the account's form, and the blank is looked for before checkPassword, so "a b" is reported for
// its blank even if checkPassword would refuse it too.
std::optional<std::string_view> ZTNewLoginViewController::firstFailedCheck(std::string_view account,
                                                                           std::string_view password)
{
    if (account.empty())
        return kEmptyAccountText;
    if (password.empty())
        return kEmptyPasswordText;
    if (!JXBaseObject::checkInputUserName(account))
        return kBadAccountText;
    if (password.find(' ') != std::string_view::npos)
        return kBlankInPasswordText;
    if (!JXBaseObject::checkPassword(password))
        return kBadPasswordText;
    return std::nullopt;
}

// Signs in with the form. The account is captured as a copy, so the value stored on success is the
// one that was sent, even if the field is edited while the request runs.
void ZTNewLoginViewController::LoginAction()
{
    hideKeyboard();
    // The saved account changes only with a sign-in that succeeded, so that
    // the silent re-login keeps a matching pair.
    const std::string account = accountTxtField_->text();
    const std::string password = passwordTxtField_->text();
    if (auto failure = firstFailedCheck(account, password)) {
        QX::showSuccess(*failure);
        return;
    }
    std::weak_ptr<ZTNewLoginViewController> weak = sharedAs<ZTNewLoginViewController>();
    AccountModel::loginByPhoneNumber(account, password, sharedAs<ZTNewLoginViewController>(),
                                     [weak, account](bool signedIn) {
                                         // May be null if the screen has gone. The account is
                                         // still stored and the notification still posted then;
                                         // only the field and the navigation are skipped.
                                         auto self = weak.lock();
                                         if (!signedIn) {
                                             fnd::logDebug("登陆失败");
                                             return;
                                         }
                                         // The sign-in stored the account and password.
                                         User::defauleUser()->userLoginAccount = account;
                                         // Only the password is cleared; the account name stays
                                         // for the next sign-in.
                                         if (self)
                                             self->passwordTxtField_->setText("");
                                         fnd::NotificationCenter::defaultCenter().post(
                                             kLoginStatusChangedNotification);
                                         if (!self)
                                             return;
                                         // A member who has set a nickname goes home; any other is
                                         // sent to the nickname screen first.
                                         if (gBindedUser.flag("is_setnick")) {
                                             self->showHomeVC();
                                         } else if (auto nav = self->navigationController()) {
                                             pushNickScreen(*nav);
                                         }
                                     });
}

// Takes the navigation controller as an argument because the sign-up screen calls it too, with its
// own controller.
void ZTNewLoginViewController::pushNickScreen(ui::NavigationController& nav)
{
    nav.pushViewController(Storyboards::instantiate(Storyboards::kHome, kNickStoryboardIdentifier), true);
}

// Screens built in code are made by class name through CodeScreens, those from a storyboard by
// identifier through Storyboards. With no navigation controller, this and the two methods below do
// nothing.
void ZTNewLoginViewController::registerAction()
{
    if (auto nav = navigationController())
        nav->pushViewController(CodeScreens::make(kSignUpClass), true);
}

void ZTNewLoginViewController::showForgetView()
{
    if (auto nav = navigationController())
        nav->pushViewController(Storyboards::instantiate(Storyboards::kUserCenter, kForgetStoryboardIdentifier), true);
}

void ZTNewLoginViewController::showHomeVC()
{
    if (auto nav = navigationController())
        nav->pushViewController(CodeScreens::make(kSideMenuClass), true);
}

// The null check lets this run before createUI has made the fields, for instance when the view
// disappears early.
void ZTNewLoginViewController::hideKeyboard()
{
    for (const auto& field : {accountTxtField_, passwordTxtField_})
        if (field && field->canResignFirstResponder())
            field->resignFirstResponder();
}

void ZTNewLoginViewController::touchesBegan(const ui::TouchSet&, const ui::Event&)
{
    hideKeyboard();
    // Also ends editing in any other view under the root, beyond the two fields hideKeyboard
    // knows.
    view()->endEditing(true);
}

void ZTNewLoginViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // The gesture belongs to the navigation controller, not to this screen, so the setting also
    // holds for the screens that follow. Nothing in this class turns it on again.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
    hideKeyboard();
}

// A negative y means the root view has been shifted up; it is animated back to 0 before editing
// ends. A view already at 0 is left alone, and ending the edit is never refused.
bool ZTNewLoginViewController::textFieldShouldEndEditing(ui::TextField&)
{
    auto root = view();
    if (root->frame().y() < 0) {
        ui::View::animate(kEndEditingDuration, [root] {
            auto frame = root->frame();
            frame.origin.y = 0;
            root->setFrame(frame);
        });
    }
    return true;
}

// Called before the edit is applied, so the field still holds the text to return to. An edit is
// never refused here; accountTextDidChange judges the result afterwards. The account text is saved
// for edits of the password as well, which does no harm as it is the current text.
bool ZTNewLoginViewController::textFieldShouldChangeCharacters(ui::TextField&, ui::TextRange, const std::string&)
{
    accountLastInput_ = accountTxtField_ ? accountTxtField_->text() : std::string();
    return true;
}

// Both fields share this delegate, so they are told apart by address. Return in the password field
// signs in; in the account field it only closes the keyboard.
bool ZTNewLoginViewController::textFieldShouldReturn(ui::TextField& field)
{
    field.resignFirstResponder();
    if (&field == passwordTxtField_.get())
        LoginAction();
    return true;
}
