/*
 * Builds the sign-up form and takes a new member from a phone number to a signed-in session.
 * getCaptchaAction requests the code and drives the countdown on its button; registerAction checks
 * the form and registers. After a short delay loginAction signs in with the phone and password
 * still in the fields, so these must not be cleared before that. signInRegistered then stores the
 * phone, posts the login notification and lets leaveAfterSignIn choose the next screen. Callbacks
 * into the screen hold it weakly, so leaving the form midway is allowed.
 */
#include "app/account/ZTNewSignViewController.h"

#include "app/account/ZTPasswordRule.h"

#include "app/account/AccountModel.h"
#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/account/ZTAccountForm.h"
#include "app/account/ZTCodeCountdown.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/account/ZTPasswordRule.h"
#include "app/service/client/ZTAccountClient.h"
#include "app/shell/Storyboards.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/JXBaseObject.h"
#include "app/shell/views/ZTCustomTextField.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace {

constexpr double kFontSize = ZTAccountForm::kFontSize;
constexpr double kTitleWidth = 60;
constexpr double kTitleHeight = 20;
constexpr double kBarButtonSide = 44;
constexpr double kCodeButtonWidth = 100;
constexpr double kStatementWidth = 80;
constexpr double kStatementHeight = 30;
constexpr double kStatementGap = 10;
const ui::Color kStatementColor = ui::Color::rgb(42, 42, 42);
const ui::Color kCountingColor = ui::Color::rgb(153, 153, 153);

// Used for the button's first look in createUI and again by the countdown when it is idle. It sets
// everything showCodeButtonCounting changes, above all the interaction flag; a property set in
// only one of the two would stick.
void showCodeButtonIdle(ui::Button& button)
{
    button.setTitle(std::string(ZTNewSignViewController::kSendCodeTitle), ui::ControlState::Normal);
    button.titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    button.setTitleColor(ZTAccountForm::kLinkColor, ui::ControlState::Normal);
    button.setUserInteractionEnabled(true);
}

// Turning interaction off is what keeps a second code from being requested while the count runs.
void showCodeButtonCounting(ui::Button& button, int seconds)
{
    button.setTitle(fnd::format(ZTNewSignViewController::kResendFormat, seconds), ui::ControlState::Normal);
    button.titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    button.setTitleColor(kCountingColor, ui::ControlState::Normal);
    button.setUserInteractionEnabled(false);
}

} // namespace

ZTNewSignViewController::ZTNewSignViewController() = default;
ZTNewSignViewController::~ZTNewSignViewController() = default;

// Adds the field and its caption to the root view and makes the screen the field's weak delegate,
// so textFieldShouldReturn is reached from each field made here.
std::shared_ptr<ZTCustomTextField> ZTNewSignViewController::addField(const ui::Rect& frame,
                                                                     std::string_view placeholder,
                                                                     std::string caption, std::string identifier)
{
    std::weak_ptr<ui::TextFieldDelegate> delegate = sharedAs<ZTNewSignViewController>();
    auto field = ZTAccountForm::makeField(frame, placeholder, delegate);
    field->setIdentifier(std::move(identifier));
    view()->addSubview(field);
    view()->addSubview(ZTAccountForm::captionFor(frame, std::move(caption)));
    return field;
}

void ZTNewSignViewController::createUI()
{
    const double s = ZTAccountForm::scale();
    const double m = 20 * s;
    // The gap and the side margin grow with the screen scale while the row height stays fixed.
    const double gap = ZTAccountForm::kFieldGap * s;
    const double height = ZTAccountForm::kFieldHeight;
    auto root = view();
    const double W = root->bounds().width();
    auto self = sharedAs<ZTNewSignViewController>();

    root->setBackgroundColor(ZTAccountForm::kViewBackground);
    showNavigationBar(std::nullopt);
    hideSepratorLine();
    // Nor the bar's own hairline: the form's ground starts right under the bar.
    navigationbar()->setShadowImage(ui::Image());
    titleLabel_ = ui::Label::make({0, 0, kTitleWidth, kTitleHeight});
    titleLabel_->setText(std::string(kTitleText));
    titleLabel_->setFont(ui::Font::systemFont(kTitleFontSize));
    titleLabel_->setTextColor(ui::Color::black());
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    navigationbar()->setTitleView(titleLabel_);
    loginItemButton_ = ZTAccountForm::linkButton({0, 0, kBarButtonSide, kBarButtonSide}, std::string(kBackTitle),
                                                 ZTAccountForm::kLinkColor);
    loginItemButton_->setIdentifier("loginItemButton");
    loginItemButton_->addTarget(self, &ZTNewSignViewController::backAction, ui::ControlEvent::TouchUpInside);
    navigationbar()->setRightItem(ui::BarButtonItem::withCustomView(loginItemButton_));

    // Each row starts at the lower edge of the one before plus the gap, so a change in height or
    // order moves everything below it. The first row counts from kBarHeight, as the fields lie in
    // the root view under the bar.
    const ui::Rect phoneFrame{m, kBarHeight + gap, W - 2 * m, height};
    accountTxtField_ = addField(phoneFrame, kPhonePlaceholder, "手机号", "accountTxtField");

    const ui::Rect passwordFrame{m, phoneFrame.maxY() + gap, W - 2 * m, height};
    passwordTxtField_ = addField(passwordFrame, kPasswordPlaceholder, "密码", "passwordTxtField");
    passwordTxtField_->setSecureTextEntry(true);

    const ui::Rect codeFrame{m, passwordFrame.maxY() + gap, W - 2 * m, height};
    captchaTxtField_ = addField(codeFrame, kCodePlaceholder, "验证码", "captchaTxtField");
    // Lets the system keyboard offer the code from an incoming message.
    captchaTxtField_->setTextContentType(ui::TextContentType::OneTimeCode);
    captchaButton_ = ui::Button::make({0, 0, kCodeButtonWidth, height});
    showCodeButtonIdle(*captchaButton_);
    captchaButton_->setIdentifier("captchaButton");
    captchaButton_->addTarget(self, &ZTNewSignViewController::getCaptchaAction, ui::ControlEvent::TouchUpInside);
    // The button is the field's right view and so stays inside the code row; the Always mode keeps
    // it visible before, during and after typing.
    captchaTxtField_->setRightView(captchaButton_);
    captchaTxtField_->setRightViewMode(ui::TextFieldViewMode::Always);

    confirmButton_ = ZTAccountForm::filledButton({m, codeFrame.maxY() + gap, W - 2 * m, height},
                                                 std::string(kConfirmTitle));
    confirmButton_->setIdentifier("confirmButton");
    confirmButton_->addTarget(self, &ZTNewSignViewController::registerAction, ui::ControlEvent::TouchUpInside);
    root->addSubview(confirmButton_);

    statementButton_ = ZTAccountForm::linkButton({W - m - kStatementWidth, confirmButton_->frame().maxY() + kStatementGap,
                                                  kStatementWidth, kStatementHeight},
                                                 std::string(kStatementTitle), kStatementColor);
    statementButton_->setIdentifier("statementButton");
    statementButton_->addTarget(self, &ZTNewSignViewController::createDutyStatement, ui::ControlEvent::TouchUpInside);
    root->addSubview(statementButton_);

    // Made after captchaButton_, which it is handed. The owner is passed as a weak pointer to
    // const void, so the countdown needs no knowledge of this class and does not keep the screen
    // alive.
    timer_ = std::make_unique<ZTCodeCountdown>(std::weak_ptr<const void>(self), captchaButton_,
                                               ZTCodeCountdown::Look{showCodeButtonCounting, showCodeButtonIdle});
}

void ZTNewSignViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default, true);
    setNeedsStatusBarAppearanceUpdate();
}

// Checks run in the order of the rows, and the first failure is the one shown. The code is tested
// for length only, counted in UTF-16 units and not bytes: a full-width digit counts as 1, though
// it takes 3 bytes in UTF-8.
std::optional<std::string_view> ZTNewSignViewController::firstFailedCheck(std::string_view phone,
                                                                          std::string_view password,
                                                                          std::string_view code)
{
    if (phone.empty())
        return kEmptyPhoneText;
    if (!JXBaseObject::isMobileNumber(phone))
        return kBadPhoneText;
    // The sign-in form refuses a blank, so no password with one is created.
    if (auto refused = ZTPasswordRule::failure(password))
        return refused;
    if (fnd::utf16Length(code) != kCodeLength)
        return kBadCodeText;
    return std::nullopt;
}

// Needs only a valid phone number; the password and code fields may still be empty at this point.
void ZTNewSignViewController::getCaptchaAction()
{
    const std::string phone = accountTxtField_->text();
    if (phone.empty()) {
        QX::showSuccess(kEmptyPhoneText);
        return;
    }
    if (!JXBaseObject::isMobileNumber(phone)) {
        QX::showSuccess(kBadPhoneText);
        return;
    }
    // Started before the request so that the button is already off while the reply is awaited.
    // Each unsuccessful outcome below therefore has to call clearTimerButton, or the member would
    // have to sit out the count before trying again.
    resetCheckButton();
    std::weak_ptr<ZTNewSignViewController> weak = sharedAs<ZTNewSignViewController>();
    ZTAccountClient::sendSMSByPhoneNumber(
        phone,
        [weak](net::JsonValue reply) {
            // If the screen has gone there is no button left to update, and no message is shown
            // either.
            auto self = weak.lock();
            if (!self)
                return;
            switch (ZTAccountClient::requestStats(reply)) {
            case ZTRequestStatsSuccess:
                // Starts the countdown a second time, now from the moment the server confirmed the
                // code.
                self->resetCheckButton();
                QX::showSuccess(kCodeSentText);
                return;
            case ZTRequestStatsAccountExists:
                self->clearTimerButton();
                QX::showSuccess(kUserExistsText);
                return;
            // For this status the text is taken from the reply through ZTReplyErrinfo, with
            // kCodeFailedText handed along beside it.
            case ZTRequestStatsUnknown:
                self->clearTimerButton();
                QX::showSuccess(ZTReplyErrinfo(reply.get(), kCodeFailedText));
                return;
            default:
                self->clearTimerButton();
                QX::showSuccess(kCodeFailedText);
                return;
            }
        },
        [weak](const fnd::Error& error) {
            auto self = weak.lock();
            if (!self)
                return;
            self->clearTimerButton();
            QX::showSuccess(kCodeRequestFailedText);
            fnd::logDebug("sign-up code request: " + error.message);
        });
}

// Validates, registers, and on success signs in after kLoginDelay. On a refused registration the
// callback is not run, and the form keeps its content for another try.
void ZTNewSignViewController::registerAction()
{
    hideKeyboard();
    const std::string phone = accountTxtField_->text();
    const std::string password = passwordTxtField_->text();
    const std::string code = captchaTxtField_->text();
    if (auto failure = firstFailedCheck(phone, password, code)) {
        QX::showSuccess(*failure);
        return;
    }
    std::weak_ptr<ZTNewSignViewController> weak = sharedAs<ZTNewSignViewController>();
    // Takes the code before the password, the reverse of firstFailedCheck. Both are strings, so
    // swapping them would still compile.
    registerPhone(phone, code, password, [weak] {
        auto self = weak.lock();
        if (!self)
            return;
        QX::show(kRegisteredText, std::nullopt, self->view());
        // The delay leaves the success message on screen before the sign-in begins. The call is
        // tied to the weak pointer and so does not prolong the screen's life.
        fnd::RunLoop::main().after(kLoginDelay, weak, [](ZTNewSignViewController& screen) { screen.loginAction(); });
    });
}

// Uses no member of the screen, so the follow-up is left to the registered callback. That callback
// runs only when registration succeeded, after the phone has been saved as the user name.
void ZTNewSignViewController::registerPhone(const std::string& phone, const std::string& code,
                                            const std::string& password, std::function<void()> registered)
{
    AccountModel::registAccountByPhoneNumber(phone, code, password, [phone, registered](bool ok) {
        if (!ok)
            return;
        auto& defaults = fnd::UserDefaults::standard();
        defaults.setString(ZTSavedCredentials::kUserNameKey, phone);
        // A failed write is only logged: the account already exists on the server, so the sign-in
        // still goes ahead.
        if (!defaults.synchronize())
            fnd::logWarning("sign-up: the user defaults could not be written");
        registered();
    });
}

// Reads phone and password from the fields again, after the delay. They are passed on before the
// first callback can clear the form.
void ZTNewSignViewController::loginAction()
{
    std::weak_ptr<ZTNewSignViewController> weak = sharedAs<ZTNewSignViewController>();
    signInRegistered(
        accountTxtField_->text(), passwordTxtField_->text(),
        [weak] {
            if (auto self = weak.lock())
                self->clearTextFieldContent();
        },
        [weak] { leaveAfterSignIn(weak.lock()); });
}

// Does nothing when the screen is gone or has no navigation controller. With a nickname set it
// returns to the root screen; otherwise the nickname screen is pushed on top of the sign-up form.
void ZTNewSignViewController::leaveAfterSignIn(const std::shared_ptr<ui::ViewController>& screen)
{
    auto nav = screen ? screen->navigationController() : nullptr;
    if (!nav)
        return;
    if (gBindedUser.flag("is_setnick"))
        nav->popToRootViewController(true);
    else
        ZTNewLoginViewController::pushNickScreen(*nav);
}

// The two callbacks differ in when they run: answered comes first and on either result, signedIn
// only after a success, once the phone has been stored and the notification posted. No screen is
// passed to the request, unlike in the login form.
void ZTNewSignViewController::signInRegistered(const std::string& phone, const std::string& password,
                                               std::function<void()> answered, std::function<void()> signedIn)
{
    AccountModel::loginByPhoneNumber(phone, password, nullptr, [answered, signedIn](bool ok) {
        answered();
        if (!ok) {
            // The member must see why: the chain's text (or the offline one)
            // stays, and a failure it leaves untold says "登陆失败".
            const auto hud = kit::ProgressHUD::HUDForView(ui::Application::shared().lastWindow());
            // Adds a text only when no HUD is showing, so a more precise message already on screen
            // is not replaced by the general one.
            if (!hud || !hud->isShowing())
                QX::showSuccess(AccountModel::kLoginFailedText);
            fnd::logDebug(kLoginFailedLog);
            return;
        }
        // The chain has stored the session and saved the phone and password.
        auto archived = User::defauleUser()->unarchiverUserInfo();
        // The phone is taken from the saved user name, not from the argument.
        archived->userPhone = ZTSavedCredentials::userName();
        if (!archived->handlerUserInfo())
            fnd::logWarning("sign-up: the session's phone could not be stored");
        // Posted after the phone is stored, so observers that load the archived user see it. A
        // failed store is logged and does not stop the flow.
        fnd::NotificationCenter::defaultCenter().post(ZTNewLoginViewController::kLoginStatusChangedNotification);
        signedIn();
    });
}

// timer_ exists only after createUI. Before that, this and clearTimerButton do nothing and
// isCountingDown answers false.
void ZTNewSignViewController::resetCheckButton()
{
    if (timer_)
        timer_->start();
}

void ZTNewSignViewController::clearTimerButton()
{
    if (timer_)
        timer_->stop();
}

bool ZTNewSignViewController::isCountingDown() const { return timer_ && timer_->isRunning(); }

// Resets the whole form after a sign-in attempt, failed ones included. The countdown is stopped as
// well, so that an emptied form does not keep a locked code button.
void ZTNewSignViewController::clearTextFieldContent()
{
    clearTimerButton();
    for (const auto& field : {passwordTxtField_, captchaTxtField_, accountTxtField_})
        if (field)
            field->setText("");
}

// A missing resource and an unreadable file end the same way: a warning in the log and an empty
// text, so the alert still opens.
std::string ZTNewSignViewController::statementText()
{
    const auto path = fnd::Bundle::main().pathForResource(kStatementResource, kStatementType);
    auto text = path ? fnd::readFile(*path) : std::nullopt;
    if (!text)
        fnd::logWarning("the duty statement could not be read");
    return text.value_or(std::string());
}

// The text is read again on each tap, and no answer to the alert is read here.
void ZTNewSignViewController::createDutyStatement()
{
    auto alert = ui::AlertView::make(std::string(kStatementAlertTitle), statementText(), {},
                                     std::string(kStatementCancel), {std::string(kStatementAgree)});
    alert->show();
}

void ZTNewSignViewController::backAction()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ZTNewSignViewController::hideKeyboard()
{
    for (const auto& field : {accountTxtField_, passwordTxtField_, captchaTxtField_})
        if (field && field->canResignFirstResponder())
            field->resignFirstResponder();
}

void ZTNewSignViewController::touchesBegan(const ui::TouchSet& touches, const ui::Event& event)
{
    BaseViewController::touchesBegan(touches, event);
    hideKeyboard();
}

// Return in the code field, the last row, submits the form; in the other fields it only closes the
// keyboard.
bool ZTNewSignViewController::textFieldShouldReturn(ui::TextField& field)
{
    field.resignFirstResponder();
    if (&field == captchaTxtField_.get())
        registerAction();
    return true;
}
