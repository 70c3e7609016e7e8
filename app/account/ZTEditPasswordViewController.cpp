/*
 * Builds the form for changing a known password and carries the change through to the sign-out.
 * createUI makes three captioned secure fields, the forgot-password link and the confirm button,
 * and ties both buttons to their handlers. A tap on confirm sends the texts through checkFailure,
 * and a set that passes goes to the service with the stored token. The reply arrives later and
 * ends in a message or, on success, in changed(). The handlers use the fields without null checks,
 * so createUI must have run before them.
 */
#include "app/account/ZTEditPasswordViewController.h"

#include "app/account/User.h"
#include "app/account/UserCenterForm.h"
#include "app/account/ZTPasswordRule.h"
#include "app/account/ZTSignOut.h"
#include "app/service/client/ZTUserCenterClient.h"
#include "app/shell/Storyboards.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/Tools.h"

#include "platform/foundation/NumberReading.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"

namespace {

constexpr double kFirstRowTop = 20;
constexpr double kRowGap = 15;
constexpr double kCaptionWidth = 75;
constexpr double kForgetWidth = 80;
constexpr double kForgetHeight = 24;

} // namespace

ZTEditPasswordViewController::ZTEditPasswordViewController() = default;
ZTEditPasswordViewController::~ZTEditPasswordViewController() = default;

std::optional<std::string_view> ZTEditPasswordViewController::checkFailure(std::string_view oldPassword,
                                                                           std::string_view password,
                                                                           std::string_view confirmation)
{
    // The order decides which message the member sees, as the first failing check wins. With all
    // three fields empty the answer is kNoOldText.
    if (oldPassword.empty())
        return kNoOldText;
    if (password.empty())
        return kNoNewText;
    // The rule comes before both comparisons, so a new password that breaks it gets the rule's own
    // message even while the confirmation is still empty.
    if (auto refused = ZTPasswordRule::failure(password))
        return refused;
    // If old and new are both "abc12345" and the rule accepts that, kSameText is returned whatever
    // the confirmation holds.
    if (password == oldPassword)
        return kSameText;
    if (confirmation.empty())
        return kNoConfirmText;
    // The comparison is exact: "abc12345" and "Abc12345" differ, and so does a trailing space.
    if (password != confirmation)
        return kMismatchText;
    return std::nullopt;
}

void ZTEditPasswordViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
}

void ZTEditPasswordViewController::createUI()
{
    using namespace UserCenterForm;
    // The bar has to be shown first, because the title label is then taken from it. The cast
    // leaves titleLabel_ null if the title view is of another type.
    showNavigationBar(std::string(kTitle));
    titleLabel_ = std::dynamic_pointer_cast<ui::Label>(navigationbar()->titleView());
    auto self = sharedAs<ZTEditPasswordViewController>();

    const auto screen = ui::Screen::main().bounds();
    const double w = screen.width();
    margin_ = sideMargin(w);
    // The content starts below the bar and takes the remaining height, so y values inside it count
    // from the bar's lower edge.
    contentView_ = ui::View::make({0, kBarHeight, w, screen.height() - kBarHeight});
    contentView_->setBackgroundColor(contentBackground());
    contentView_->setIdentifier("contentView");
    view()->addSubview(contentView_);

    // Each row points at the members it fills, so one loop can build all three rows and store the
    // results. The addresses are used only during this call.
    struct Row {
        std::shared_ptr<ui::Label>* label;
        std::shared_ptr<ui::View>* box;
        std::shared_ptr<ui::TextField>* field;
        const char* caption;
        const char* placeholder;
        const char* boxId;
        const char* fieldId;
    };
    // Array order is the order down the screen. surePasswordView_ has to stay last, since the link
    // and the confirm button are placed from its lower edge.
    const Row rows[] = {
        {&oldpasswordLabel_, &oldPasswordView_, &oldPasswordText_, "原密码", "请输入原密码", "oldPasswordView",
         "oldPasswordText"},
        {&passwordNewLabel_, &passwordNewView_, &passwordNewText_, "新密码", "6~16位字符", "passwordNewView",
         "passwordNewText"},
        {&surePLabel_, &surePasswordView_, &suerPasswordText_, "确认密码", "请再次输入新密码", "surePasswordView",
         "suerPasswordText"},
    };
    double y = kFirstRowTop;
    for (const auto& row : rows) {
        auto box = makeBox({margin_, y, w - 2 * margin_, kFieldHeight}, row.boxId);
        contentView_->addSubview(box);
        *row.label = makeCaption({10, 0, kCaptionWidth, kFieldHeight}, row.caption);
        box->addSubview(*row.label);
        // The field takes what the caption column leaves: on a width of 375 with a margin of 15
        // the box is 345 wide and the field 345 - 75 = 270.
        auto field = makeField({kCaptionWidth, 0, box->frame().width() - kCaptionWidth, kFieldHeight}, row.placeholder);
        field->setSecureTextEntry(true);
        field->setIdentifier(row.fieldId);
        box->addSubview(field);
        *row.box = box;
        *row.field = field;
        y += kFieldHeight + kRowGap;
    }

    const double lastBottom = surePasswordView_->frame().maxY();
    // The link sits midway between the last box and the confirm button, its right edge in line
    // with the boxes. A gap of 60 would leave (60 - 24) / 2 = 18 above it and 18 below.
    forgetPasswordBt_ = ui::Button::make(
        ui::Rect{w - margin_ - kForgetWidth, lastBottom + (kConfirmGap - kForgetHeight) / 2, kForgetWidth, kForgetHeight});
    forgetPasswordBt_->setTitle(std::string(kForgetTitle), ui::ControlState::Normal);
    forgetPasswordBt_->setTitleColor(ui::Color::rgb(153, 153, 153), ui::ControlState::Normal);
    forgetPasswordBt_->titleLabel()->setFont(ui::Font::systemFont(13));
    forgetPasswordBt_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    forgetPasswordBt_->setIdentifier("forgetPasswordBt");
    forgetPasswordBt_->addTarget(self, &ZTEditPasswordViewController::forgetPasswordClick,
                                 ui::ControlEvent::TouchUpInside);
    contentView_->addSubview(forgetPasswordBt_);

    sureButton_ = makeConfirmButton({margin_, lastBottom + kConfirmGap, w - 2 * margin_, kFieldHeight});
    sureButton_->addTarget(self, &ZTEditPasswordViewController::sureButtonClick_action,
                           ui::ControlEvent::TouchUpInside);
    contentView_->addSubview(sureButton_);
}

void ZTEditPasswordViewController::resignFields()
{
    for (const auto& field : {oldPasswordText_, passwordNewText_, suerPasswordText_})
        field->resignFirstResponder();
}

void ZTEditPasswordViewController::forgetPasswordClick()
{
    // A missing flag counts as not bound, the same as a false one. Both lead to the toast instead
    // of the reset screen.
    const auto bound = User::defauleUser()->unarchiverUserInfo()->isPhoneBind;
    if (bound && fnd::boolValue(*bound)) {
        if (auto nav = navigationController())
            nav->pushViewController(Storyboards::instantiate(Storyboards::kUserCenter, kForgetIdentifier), true);
        return;
    }
    resignFields();
    Tools::showToastWithMessage(kBindFirstText);
}

void ZTEditPasswordViewController::sureButtonClick_action()
{
    resignFields();
    const std::string oldPassword = oldPasswordText_->text();
    const std::string password = passwordNewText_->text();
    // The confirmation serves only this check and is not sent. A refusal ends here, before any
    // request is made.
    if (auto failure = checkFailure(oldPassword, password, suerPasswordText_->text())) {
        QX::showSuccess(*failure);
        return;
    }
    const auto token = User::defauleUser()->unarchiverUserInfo()->userToken.value_or("");
    // The callback holds the screen weakly, so a pending request does not keep it alive. The
    // success branch, the one that needs the screen, locks the pointer first.
    std::weak_ptr<ZTEditPasswordViewController> weak = sharedAs<ZTEditPasswordViewController>();
    ZTUserCenterClient::requestForEditUserpasswordAccess_token(
        token, oldPassword, password,
        [weak](net::JsonValue reply) {
            switch (ZTUserCenterClient::requestStats(reply)) {
            case ZTRequestStatsWrongPassword: QX::showSuccess(kWrongOldText); break;
            case ZTRequestStatsSuccess:
                if (auto self = weak.lock())
                    self->changed();
                break;
            case ZTRequestStatsCodeWrong: QX::showSuccess(kCodeWrongText); break;
            case ZTRequestStatsSMSFailed: QX::showSuccess(kCodeFailedText); break;
            // For these two statuses the text is drawn from the reply's error info, with
            // kFailedText handed along.
            case ZTRequestStatsServerMessage:
            case ZTRequestStatsUnknown: QX::showSuccess(ZTReplyErrinfo(reply.get(), kFailedText)); break;
            default: QX::showSuccess(kFailedText); break;
            }
        },
        [](const fnd::Error&) { QX::showSuccess(kFailedText); });
}

void ZTEditPasswordViewController::changed()
{
    // The tip is put up first and the sign-out follows at once, without the one-second pause of
    // the reset screen.
    showTips(kChangedText);
    exitLogin();
}

void ZTEditPasswordViewController::exitLogin()
{
    // The local pointer keeps the navigation controller alive for the whole call, while the
    // sign-out works on it through a raw pointer.
    auto nav = navigationController();
    ZTSignOut::exitLogin(nav.get(), ZTSignOut::SavedCredentials::Keep);
}
