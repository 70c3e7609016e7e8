/*
 * Shows the archived phone number, a code field with a send button, and a confirm button, and
 * unbinds the phone when the service accepts the code. initalizeUI reads the archived user once,
 * stacks the rows and creates the countdown; the two requests then take number and token from that
 * snapshot. Sending a code starts the countdown at once, and confirming checks the name flag and
 * the code before anything is sent. A successful reply rewrites the archive, posts the refresh
 * notification and pops the screen.
 */
#include "app/account/ZTUnLockViewController.h"

#include "app/account/User.h"
#include "app/account/UserCenterForm.h"
#include "app/account/ZTCodeCountdown.h"
#include "app/account/ZTUserCenterViewController.h"
#include "app/service/client/ZTUserCenterClient.h"
#include "app/shell/categories/NSString+ZTNSStringReplce.h"
#include "app/shell/kit/HUDView+QX.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace {

constexpr double kFirstRowTop = 20;
constexpr double kRowGap = 15;

} // namespace

ZTUnLockViewController::ZTUnLockViewController() = default;
ZTUnLockViewController::~ZTUnLockViewController() = default;

void ZTUnLockViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    initalizeUI();
}

void ZTUnLockViewController::initalizeUI()
{
    using namespace UserCenterForm;
    // A snapshot taken at load: the label, the code request, the name check and the token sent
    // later are read from it, not from the archive.
    user_ = User::defauleUser()->unarchiverUserInfo();
    auto root = view();
    root->setBackgroundColor(ui::Color::white());
    const auto screen = ui::Screen::main().bounds();
    const double w = screen.width();
    // Set before the rows are built, since their left edge and boxWidth both come from it.
    margin_ = sideMargin(w);
    auto self = sharedAs<ZTUnLockViewController>();

    backButton_ = addHeader(*root, kTitle);
    backButton_->addTarget(self, &ZTUnLockViewController::buttonClick_action, ui::ControlEvent::TouchUpInside);

    contentView_ = ui::View::make({0, kContentTop, w, screen.height() - kContentTop});
    contentView_->setBackgroundColor(ui::Color::clear());
    contentView_->setIdentifier("contentView");
    root->addSubview(contentView_);

    const double boxWidth = w - 2 * margin_;
    // A missing number is formatted as empty text instead of stopping the screen from being built.
    phoneLabel_ = makeCaption({margin_, kFirstRowTop, boxWidth, kFieldHeight},
                              fnd::format(kPhoneFormat, ZTNSStringReplce::characterStringReplace(
                                                            user_->userPhone.value_or(""))));
    phoneLabel_->setBackgroundColor(contentBackground());
    setBorder(*phoneLabel_);
    phoneLabel_->setIdentifier("phoneLabel");
    contentView_->addSubview(phoneLabel_);

    // Each row hangs from the foot of the one above: the label starts at 20, so this box starts at
    // 20 + kFieldHeight + 15. A change in the label's height moves the box and the confirm button
    // along with it.
    auto code = makeCodeBox({margin_, phoneLabel_->frame().maxY() + kRowGap, boxWidth, kFieldHeight}, "codeView",
                            "codeTextField", "senderCodeButton");
    codeView_ = code.box;
    codeTextField_ = code.field;
    senderCodeButton_ = code.sendButton;
    senderCodeButton_->addTarget(self, &ZTUnLockViewController::senderCodeButtonClick_action,
                                 ui::ControlEvent::TouchUpInside);
    contentView_->addSubview(codeView_);

    sureButton_ = makeConfirmButton({margin_, codeView_->frame().maxY() + kConfirmGap, boxWidth, kFieldHeight});
    sureButton_->addTarget(self, &ZTUnLockViewController::sureButtonClick_action, ui::ControlEvent::TouchUpInside);
    contentView_->addSubview(sureButton_);

    // Comes last because the countdown is given the send button, which has to exist by then.
    // resetCheckButton and clearTimerButton dereference timer_ without a check, so neither may run
    // before this line.
    timer_ = std::make_unique<ZTCodeCountdown>(self, senderCodeButton_, sendCodeLook());
}

void ZTUnLockViewController::buttonClick_action()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ZTUnLockViewController::resetCheckButton() { timer_->start(); }

void ZTUnLockViewController::clearTimerButton()
{
    UserCenterForm::stopKeepingColour(*timer_, *senderCodeButton_);
}

void ZTUnLockViewController::senderCodeButtonClick_action()
{
    // The countdown starts before the request leaves, not when the reply arrives, so the wait for
    // the service is already part of it. The lambda handed to codeCallbacks is the way to end it
    // early.
    resetCheckButton();
    std::weak_ptr<ZTUnLockViewController> weak = sharedAs<ZTUnLockViewController>();
    auto callbacks = UserCenterForm::codeCallbacks({{ZTRequestStatsSuccess, kCodeSentText},
                                                    {ZTRequestStatsCodeWrong, kCodeWrongText},
                                                    {ZTRequestStatsSMSFailed, kCodeNotSentText},
                                                    {ZTRequestStatsServerMessage, ""}},
                                                   kSendFailedText, kSendFailedText, [weak] {
                                                       // A late reply may find the screen gone; there is
                                                       // then no button left to restore.
                                                       if (auto self = weak.lock())
                                                           self->clearTimerButton();
                                                   });
    // Sent even without an archived number: the service answers for itself.
    ZTUserCenterClient::requestForUnLockSenderAuthCodePhoneNumber(
        user_->userPhone.value_or(""), std::move(callbacks.success), std::move(callbacks.failure));
}

void ZTUnLockViewController::sureButtonClick_action()
{
    // Puts the keyboard away before the checks, so it is also gone when one of them refuses.
    codeTextField_->resignFirstResponder();
    // Tested before the code, so such an account is told to rename first even when the field is
    // empty.
    if (user_->isNamed == "0") {
        QX::showSuccess(kRenameFirstText);
        return;
    }
    const std::string code = codeTextField_->text();
    if (code.empty()) {
        QX::showSuccess(kNoCodeText);
        return;
    }
    std::weak_ptr<ZTUnLockViewController> weak = sharedAs<ZTUnLockViewController>();
    ZTUserCenterClient::requestForUnLockAccess_token(
        user_->userToken.value_or(""), code,
        [weak](net::JsonValue reply) {
            if (ZTUserCenterClient::requestStats(reply) == ZTRequestStatsSuccess) {
                QX::showSuccess(kUnboundText);
                // Read again instead of reusing user_, so that changes archived since this screen
                // loaded are not overwritten by the old snapshot.
                auto user = User::defauleUser()->unarchiverUserInfo();
                User::setFlag(user->isPhoneBind, false);
                user->userPhone.reset();
                // Must come before the post: the account centre answers the notification by
                // reading the archive again, and would otherwise still show the old number.
                user->archive();
                fnd::NotificationCenter::defaultCenter().post(
                    ZTUserCenterViewController::kRefreshUserInfoNotification);
                // The archive and the notification do not depend on the screen; leaving it before
                // the reply just skips the pop.
                if (auto self = weak.lock())
                    self->buttonClick_action();
                return;
            }
            // The two listed statuses have their own wording; kUnbindFailedText is handed over for
            // the rest.
            QX::showSuccess(UserCenterForm::replyText(
                reply.get(), {{ZTRequestStatsCodeWrong, kCodeWrongText}, {ZTRequestStatsSMSFailed, kCodeNotSentText}},
                kUnbindFailedText, kUnbindFailedText));
        },
        [](const fnd::Error&) { QX::showSuccess(kUnbindFailedText); });
}
