/*
 * Lays out a phone-binding form in code and runs its two requests: one has a code sent to the
 * typed number, the other submits number, token and code. Sending starts the countdown on the send
 * button before the request goes out, and a callback takes it back through clearTimerButton. A
 * confirmed binding updates the archived user, posts the refresh notification and pops the screen,
 * in that order. The reply closures hold the screen weakly, so the account is updated even when
 * the screen is already gone.
 */
#include "app/account/ZTLockViewController.h"

#include "app/account/User.h"
#include "app/account/UserCenterForm.h"
#include "app/account/ZTCodeCountdown.h"
#include "app/account/ZTUserCenterViewController.h"
#include "app/service/client/ZTUserCenterClient.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/NSString+check.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace {

constexpr double kCaptionTop = 15;
constexpr double kCaptionHeight = 30;

} // namespace

ZTLockViewController::ZTLockViewController() = default;
ZTLockViewController::~ZTLockViewController() = default;

void ZTLockViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    initalizeUI();
}

void ZTLockViewController::initalizeUI()
{
    using namespace UserCenterForm;
    auto root = view();
    root->setBackgroundColor(ui::Color::white());
    const auto screen = ui::Screen::main().bounds();
    const double w = screen.width();
    margin_ = sideMargin(w);
    auto self = sharedAs<ZTLockViewController>();

    backButton_ = addHeader(*root, kTitle, &titleLabel_);
    titleLabel_->setTextColor(ui::Color::rgb(96, 98, 127));
    backButton_->addTarget(self, &ZTLockViewController::buttonClick_action, ui::ControlEvent::TouchUpInside);

    // Starts at kContentTop and fills the rest of the screen, so the y values below count from
    // this view's top and not from the root's.
    contentView_ = ui::View::make({0, kContentTop, w, screen.height() - kContentTop});
    contentView_->setBackgroundColor(contentBackground());
    contentView_->setIdentifier("contentView");
    root->addSubview(contentView_);

    const double boxWidth = w - 2 * margin_;
    // y runs down the content view: the phone caption sits at 15, its box at 45, the code caption
    // at 60 + kFieldHeight and the code box 30 below that.
    double y = kCaptionTop;
    phoneNumberLabel_ = makeCaption({margin_, y, boxWidth, kCaptionHeight}, "手机号");
    contentView_->addSubview(phoneNumberLabel_);
    y += kCaptionHeight;
    phoneView_ = makeBox({margin_, y, boxWidth, kFieldHeight}, "phoneView");
    contentView_->addSubview(phoneView_);
    // Placed at the origin because its parent is phoneView_; the margin is already in the box's
    // frame.
    phoneTextField_ = makeField({0, 0, boxWidth, kFieldHeight}, "请输入要绑定的手机号");
    phoneTextField_->setKeyboardType(ui::KeyboardType::PhonePad);
    phoneTextField_->setIdentifier("phoneTextField");
    phoneView_->addSubview(phoneTextField_);

    y += kFieldHeight + kCaptionTop;
    codeLabel_ = makeCaption({margin_, y, boxWidth, kCaptionHeight}, "验证码");
    contentView_->addSubview(codeLabel_);
    y += kCaptionHeight;
    auto code = makeCodeBox({margin_, y, boxWidth, kFieldHeight}, "codeView", "codeTextField", "senderCodeButton");
    codeView_ = code.box;
    codeTextField_ = code.field;
    senderCodeButton_ = code.sendButton;
    senderCodeButton_->addTarget(self, &ZTLockViewController::senderAuthCode_action, ui::ControlEvent::TouchUpInside);
    contentView_->addSubview(codeView_);

    // Measured from the code box's frame because y still holds that box's top at this point, not
    // its bottom.
    sureButton_ = makeConfirmButton({margin_, codeView_->frame().maxY() + kConfirmGap, boxWidth, kFieldHeight});
    sureButton_->addTarget(self, &ZTLockViewController::sureButtonClick_action, ui::ControlEvent::TouchUpInside);
    contentView_->addSubview(sureButton_);

    // Comes last because it takes senderCodeButton_, which makeCodeBox has only just supplied.
    // resetCheckButton and clearTimerButton use timer_ without a null check, so neither may run
    // before this line.
    timer_ = std::make_unique<ZTCodeCountdown>(self, senderCodeButton_, sendCodeLook());
}

void ZTLockViewController::buttonClick_action()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ZTLockViewController::resetCheckButton() { timer_->start(); }

void ZTLockViewController::clearTimerButton() { UserCenterForm::stopKeepingColour(*timer_, *senderCodeButton_); }

void ZTLockViewController::resignFields()
{
    phoneTextField_->resignFirstResponder();
    codeTextField_->resignFirstResponder();
}

// Asks for a code for the typed number. A number that isPhoneNumber refuses ends here with a
// message, before the countdown or the request starts.
void ZTLockViewController::senderAuthCode_action()
{
    resignFields();
    const std::string phone = phoneTextField_->text();
    if (!NSStringCheck::isPhoneNumber(phone)) {
        QX::showSuccess(kBadPhoneText);
        return;
    }
    // Started before the reply, so the countdown also covers the wait for the server. The callback
    // passed to codeCallbacks below is what ends it early.
    resetCheckButton();
    std::weak_ptr<ZTLockViewController> weak = sharedAs<ZTLockViewController>();
    // The table pairs reply statuses with the text to show, and codeCallbacks turns it into the
    // success and failure handlers that are moved into the request.
    auto callbacks = UserCenterForm::codeCallbacks({{ZTRequestStatsSuccess, kCodeSentText},
                                                    {ZTRequestStatsAccountExists, kPhoneTakenText},
                                                    {ZTRequestStatsSMSFailed, kSendFailedText},
                                                    {ZTRequestStatsServerMessage, ""}},
                                                   kRequestFailedText, kRequestFailedText, [weak] {
                                                       if (auto self = weak.lock())
                                                           self->clearTimerButton();
                                                   });
    ZTUserCenterClient::requestForLockSenderAuthCodePhoneNumber(phone, std::move(callbacks.success),
                                                                std::move(callbacks.failure));
}

// Submits the binding. The number is checked before the code, so with both fields empty the member
// is told about the number first. The code is tested only for being empty; a wrong one is found by
// the server and comes back as ZTRequestStatsCodeWrong.
void ZTLockViewController::sureButtonClick_action()
{
    resignFields();
    const std::string phone = phoneTextField_->text();
    const std::string code = codeTextField_->text();
    if (!NSStringCheck::isPhoneNumber(phone)) {
        QX::showSuccess(kBadPhoneText);
        return;
    }
    if (code.empty()) {
        QX::showSuccess(kNoCodeText);
        return;
    }
    // An account with no stored token sends an empty one; the request is not held back here.
    const auto token = User::defauleUser()->unarchiverUserInfo()->userToken.value_or("");
    std::weak_ptr<ZTLockViewController> weak = sharedAs<ZTLockViewController>();
    ZTUserCenterClient::requestForLockPhoneNumber(
        phone, token, code,
        [weak, phone](net::JsonValue reply) {
            if (ZTUserCenterClient::requestStats(reply) == ZTRequestStatsSuccess) {
                QX::showSuccess(kBoundText);
                // Loaded when the reply arrives, not before the request. The phone written to it
                // is the captured copy, since the field may have been edited in the meantime.
                auto user = User::defauleUser()->unarchiverUserInfo();
                User::setFlag(user->isPhoneBind, true);
                user->userPhone = phone;
                user->archive();
                // Posted after archive(), so an observer that reads the archived user finds the
                // new phone.
                fnd::NotificationCenter::defaultCenter().post(
                    ZTUserCenterViewController::kRefreshUserInfoNotification);
                if (auto self = weak.lock())
                    self->buttonClick_action();
                return;
            }
            // For the remaining statuses the form stays open with its text untouched, so the
            // member can correct the code and confirm again.
            QX::showSuccess(UserCenterForm::replyText(reply.get(),
                                                      {{ZTRequestStatsCodeWrong, kCodeWrongText},
                                                       {ZTRequestStatsSMSFailed, kCodeNotSentText},
                                                       {ZTRequestStatsServerMessage, ""}},
                                                      kBindFailedText, kBindFailedText));
        },
        [](const fnd::Error&) { QX::showSuccess(kBindFailedText); });
}
