/*
 * Resets a forgotten password with an SMS code, from building the form to signing out. viewDidLoad
 * builds all the views and the countdown, which the button handlers then rely on. The send button
 * starts the countdown and a progress display and asks for a code; a failed answer stops the
 * countdown again. The confirm button checks the four texts, sends them and, on success, signs out
 * after a pause. The two exchanges share the fields but no record of each other's result, so the
 * service has to match the code to the phone.
 */
#include "app/account/ZTForgetPasswordViewController.h"

#include "app/account/UserCenterForm.h"
#include "app/account/ZTCodeCountdown.h"
#include "app/account/ZTPasswordRule.h"
#include "app/account/ZTSignOut.h"
#include "app/service/client/ZTUserCenterClient.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/NSString+check.h"

#include "platform/foundation/RunLoop.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace {

constexpr double kForgetFirstRowTop = 20;
constexpr double kForgetRowGap = 15;
constexpr double kConfirmHeight = 43;

} // namespace

ZTForgetPasswordViewController::ZTForgetPasswordViewController() = default;
ZTForgetPasswordViewController::~ZTForgetPasswordViewController() = default;

std::optional<std::string_view> ZTForgetPasswordViewController::checkFailure(std::string_view phone,
                                                                             std::string_view code,
                                                                             std::string_view password,
                                                                             std::string_view repeat)
{
    // The four emptiness checks run first, in the order the rows stand on screen, so the message
    // names the topmost gap. Only emptiness is tested for the phone here; its format is tested
    // when a code is requested.
    if (phone.empty())
        return kNoPhoneText;
    if (code.empty())
        return kNoCodeText;
    if (password.empty())
        return kNoPasswordText;
    if (repeat.empty())
        return kNoRepeatText;
    // The rule is checked on the repetition; equality covers the first field.
    if (auto refused = ZTPasswordRule::failure(repeat))
        return refused;
    // With "abc123" and "abc124", if the rule accepts the second, the result is kMismatchText.
    // Once the two are equal, the rule has in effect been applied to both.
    if (password != repeat)
        return kMismatchText;
    return std::nullopt;
}

void ZTForgetPasswordViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    initalizeUI();
}

void ZTForgetPasswordViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    // The style belongs to the whole application, so it is set at each appearance and not just
    // once at load.
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default);
}

void ZTForgetPasswordViewController::initalizeUI()
{
    using namespace UserCenterForm;
    auto root = view();
    root->setBackgroundColor(ui::Color::white());
    const auto screen = ui::Screen::main().bounds();
    const double w = screen.width();
    // The margin comes from the shorter side, so turning the screen does not alter it: 667 by 375
    // and 375 by 667 both use 375. The widths below still follow the actual width.
    margin_ = sideMargin(std::min(screen.width(), screen.height()));
    auto self = sharedAs<ZTForgetPasswordViewController>();

    backButton_ = addHeader(*root, kTitle);
    backButton_->addTarget(self, &ZTForgetPasswordViewController::backButtonClick_action,
                           ui::ControlEvent::TouchUpInside);

    contentvView_ = ui::View::make({0, kContentTop, w, screen.height() - kContentTop});
    contentvView_->setBackgroundColor(contentBackground());
    contentvView_->setIdentifier("contentvView");
    root->addSubview(contentvView_);

    const double boxWidth = w - 2 * margin_;
    // Places a box in a numbered slot. If kFieldHeight were 44, slots 0 to 3 would start at 20,
    // 79, 138 and 197.
    auto box = [&](int index, const char* id) {
        auto view = makeBox({margin_, kForgetFirstRowTop + index * (kFieldHeight + kForgetRowGap), boxWidth, kFieldHeight}, id);
        contentvView_->addSubview(view);
        return view;
    };
    // Puts the new field into its holder before returning it. The two password fields depend on
    // this, as the screen keeps only weak pointers to them.
    auto field = [&](const std::shared_ptr<ui::View>& holder, double width, const char* placeholder, const char* id) {
        auto made = makeField({0, 0, width, kFieldHeight}, placeholder);
        made->setIdentifier(id);
        holder->addSubview(made);
        return made;
    };

    phoneView_ = box(0, "phoneView");
    phoneTextField_ = field(phoneView_, boxWidth, "请输入绑定的手机号", "phoneTextField");
    phoneTextField_->setKeyboardType(ui::KeyboardType::PhonePad);

    // This is slot 1 of the same column, with its top written out because the helper makes box,
    // field and send button together. A change to the slot formula has to be repeated here.
    auto code = makeCodeBox({margin_, kForgetFirstRowTop + kFieldHeight + kForgetRowGap, boxWidth, kFieldHeight}, "authCodeView",
                            "authCodeTextField", "senderCode");
    authCodeView_ = code.box;
    authCodeTextField_ = code.field;
    senderCode_ = code.sendButton;
    senderCode_->addTarget(self, &ZTForgetPasswordViewController::senderCodeButton_action,
                           ui::ControlEvent::TouchUpInside);
    contentvView_->addSubview(authCodeView_);

    setNewPwdView_ = box(2, "setNewPwdView");
    // The local strong pointer holds the field while it is set up. After that its life rests on
    // the box it was added to.
    auto newPassword = field(setNewPwdView_, boxWidth, "请输入新密码(6~16位字符)", "setnewPwdTextField");
    newPassword->setSecureTextEntry(true);
    setnewPwdTextField_ = newPassword;

    sureNewPassView_ = box(3, "sureNewPassView");
    auto repeat = field(sureNewPassView_, boxWidth, "请再次输入新密码", "renewPwdTextField");
    repeat->setSecureTextEntry(true);
    renewPwdTextField_ = repeat;

    sureButton_ = makeConfirmButton({margin_, sureNewPassView_->frame().maxY() + kConfirmGap, boxWidth, kConfirmHeight});
    sureButton_->addTarget(self, &ZTForgetPasswordViewController::sureButtonClick_action,
                           ui::ControlEvent::TouchUpInside);
    contentvView_->addSubview(sureButton_);

    // The countdown is made last because it takes senderCode_, which must already exist.
    timer_ = std::make_unique<ZTCodeCountdown>(self, senderCode_, sendCodeLook());
}

void ZTForgetPasswordViewController::backButtonClick_action()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

// Starts the wait, despite the name. Like clearTimerButton, it needs the timer_ that initalizeUI
// makes.
void ZTForgetPasswordViewController::resetCheckButton() { timer_->start(); }

void ZTForgetPasswordViewController::clearTimerButton() { timer_->stop(); }

void ZTForgetPasswordViewController::resignFields()
{
    // The list holds strong pointers for the length of the loop. The two password fields come from
    // weak pointers and may be null, hence the test.
    for (const auto& field : {phoneTextField_, authCodeTextField_, setnewPwdTextField(), renewPwdTextField()})
        if (field)
            field->resignFirstResponder();
}

void ZTForgetPasswordViewController::senderCodeButton_action()
{
    const std::string phone = phoneTextField_->text();
    // The number is tested before the countdown starts, so a mistyped one can be corrected without
    // a wait.
    if (!NSStringCheck::isPhoneNumber(phone)) {
        QX::showSuccess(kBadPhoneText);
        return;
    }
    // The wait runs from the tap, not from the reply. Each failing answer that finds the screen
    // alive therefore has to stop it.
    resetCheckButton();
    QX::showMessage(std::nullopt, view());
    std::weak_ptr<ZTForgetPasswordViewController> weak = sharedAs<ZTForgetPasswordViewController>();
    ZTUserCenterClient::requestForForgetPwdSenderAuthCodePhoneNumber(
        phone,
        [weak](net::JsonValue reply) {
            // The status is kept because it is used twice: to choose the text, and to tell
            // codeAnswered whether the countdown may run on.
            const auto status = ZTUserCenterClient::requestStats(reply);
            std::string text;
            switch (status) {
            case ZTRequestStatsSuccess: text = kCodeSentText; break;
            case ZTRequestStatsPhoneNotRegistered: text = kNotRegisteredText; break;
            case ZTRequestStatsCodeWrong: text = kCodeWrongText; break;
            case ZTRequestStatsServerMessage: text = kTooManyText; break;
            case ZTRequestStatsUnknown: text = ZTReplyErrinfo(reply.get(), kSendFailedText); break;
            default: text = kSendFailedText; break;
            }
            if (auto self = weak.lock())
                self->codeAnswered(text, status == ZTRequestStatsSuccess);
        },
        [weak](const fnd::Error&) {
            // If the screen has gone there is no progress to hide and no countdown to stop, so
            // nothing is shown either.
            auto self = weak.lock();
            if (!self)
                return;
            kit::ProgressHUD::hideHUDForView(self->view(), false);
            QX::showSuccess(kSendRetryText);
            self->clearTimerButton();
        });
}

void ZTForgetPasswordViewController::codeAnswered(std::string_view text, bool sent)
{
    // The progress display is taken down before the result is shown, for success and failure
    // alike.
    QX::hideHUDForView(view());
    if (!text.empty())
        QX::showSuccess(text);
    // After a code was sent the countdown keeps running; otherwise it stops so that the member can
    // try again.
    if (!sent)
        clearTimerButton();
}

void ZTForgetPasswordViewController::sureButtonClick_action() { setpasswordByVerifyCode(); }

void ZTForgetPasswordViewController::setpasswordByVerifyCode()
{
    resignFields();
    const std::string phone = phoneTextField_->text();
    const std::string code = authCodeTextField_->text();
    // A field that no longer exists reads as an empty text, which checkFailure then refuses with
    // kNoPasswordText or kNoRepeatText.
    const std::string password = setnewPwdTextField() ? setnewPwdTextField()->text() : std::string();
    const std::string repeat = renewPwdTextField() ? renewPwdTextField()->text() : std::string();
    if (auto failure = checkFailure(phone, code, password, repeat)) {
        QX::showSuccess(*failure);
        return;
    }
    // Both the request and the pause before the sign-out are given this weak pointer, not a strong
    // one.
    std::weak_ptr<ZTForgetPasswordViewController> weak = sharedAs<ZTForgetPasswordViewController>();
    // The code goes before the phone here. All three values are strings, so a swapped pair would
    // still compile.
    ZTUserCenterClient::requestForSetPasswordWithVerifyCode(
        code, phone, password,
        [weak](net::JsonValue reply) {
            const auto status = ZTUserCenterClient::requestStats(reply);
            switch (status) {
            case ZTRequestStatsWrongPassword: QX::showSuccess(kIllegalText); break;
            case ZTRequestStatsSuccess:
                QX::showSuccess(kResetText);
                // The message shows for a second on this screen, then the sign-out.
                fnd::RunLoop::main().after(kSignOutDelay, weak, [](ZTForgetPasswordViewController& self) {
                    self.exitLogin();
                });
                break;
            case ZTRequestStatsCodeWrong: QX::showSuccess(kCodeWrongText); break;
            case ZTRequestStatsCodeExpired: QX::showSuccess(kExpiredText); break;
            // The braces are needed: without them the default label would jump past the
            // initialisation of info, which C++ does not allow.
            case ZTRequestStatsUnknown: {
                const auto info = ZTReplyErrinfo(reply.get());
                // Without the server's words, the form's own failure.
                if (info.empty())
                    QX::showError(kResetFailedText);
                else
                    QX::showSuccess(info);
                break;
            }
            // Every status without a case of its own ends here, including
            // ZTRequestStatsServerMessage, which has its own text when a code is requested.
            default: QX::showError(kResetFailedText); break;
            }
        },
        [](const fnd::Error&) { QX::showError(kResetFailedText); });
}

void ZTForgetPasswordViewController::exitLogin()
{
    // The local pointer keeps the navigation controller alive until the sign-out returns.
    auto nav = navigationController();
    ZTSignOut::exitLogin(nav.get(), ZTSignOut::SavedCredentials::Keep);
}
