/*
 * Lets the member choose an account name, filtering the text on each change, checking its length
 * on save and then sending it to the server. The field's delegate call keeps the text before an
 * edit in lastInput_, and the change notification that follows puts it back when the new text is
 * refused. An accepted save stores the user with the new name and without a token, then schedules
 * the sign-out on the navigation stack taken before the request.
 */
#include "app/account/ZTEditAccountViewController.h"

#include "app/account/User.h"
#include "app/account/UserCenterForm.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/account/ZTSignOut.h"
#include "app/service/client/ZTUserCenterClient.h"
#include "app/shell/kit/HUDView+QX.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"

namespace {

constexpr double kTop = 20;
constexpr double kLineHeight = 22;
constexpr double kGap = 10;
constexpr double kSaveWidth = 50;

} // namespace

ZTEditAccountViewController::ZTEditAccountViewController() = default;
ZTEditAccountViewController::~ZTEditAccountViewController() = default;

// Zero is tested first because it is also below the minimum and would get the wrong text. Both
// limits are themselves allowed. The length is in UTF-16 units, so a character outside the basic
// plane, such as most emoji, counts as two.
std::optional<std::string_view> ZTEditAccountViewController::lengthFailure(std::string_view name)
{
    const auto length = fnd::utf16Length(name);
    if (length == 0)
        return kEmptyText;
    if (length < kMinLength)
        return kShortText;
    if (length > kMaxLength)
        return kLongText;
    return std::nullopt;
}

void ZTEditAccountViewController::viewDidLoad()
{
    lastInput_.clear();
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
}

void ZTEditAccountViewController::createUI()
{
    using namespace UserCenterForm;
    showNavigationBar(std::string(kTitle));
    // Stays null if the bar's title view is not a label.
    titleLabel_ = std::dynamic_pointer_cast<ui::Label>(navigationbar()->titleView());
    auto self = sharedAs<ZTEditAccountViewController>();

    saveButton_ = ui::Button::make(ui::Rect{0, 0, kSaveWidth, 44});
    saveButton_->setTitle(std::string(kSaveTitle), ui::ControlState::Normal);
    saveButton_->setTitleColor(ui::Color::rgb(78, 203, 243), ui::ControlState::Normal);
    saveButton_->titleLabel()->setFont(ui::Font::systemFont(15));
    saveButton_->setIdentifier("saveButton");
    saveButton_->addTarget(self, &ZTEditAccountViewController::saveButtonClick_action,
                           ui::ControlEvent::TouchUpInside);
    navigationbar()->setRightItem(ui::BarButtonItem::withCustomView(saveButton_));

    const auto screen = ui::Screen::main().bounds();
    const double w = screen.width();
    const double m = sideMargin(w);
    contentView_ = ui::View::make({0, kBarHeight, w, screen.height() - kBarHeight});
    contentView_->setBackgroundColor(contentBackground());
    contentView_->setIdentifier("contentView");
    view()->addSubview(contentView_);

    // y runs down the column as views are added: the caption stands at 20 and the box at 20 + 22 +
    // 10 = 52.
    double y = kTop;
    FirstLabel_ = makeCaption({m, y, w - 2 * m, kLineHeight}, "请设置您的岱澜账号");
    contentView_->addSubview(FirstLabel_);
    y += kLineHeight + kGap;
    textView_ = makeBox({m, y, w - 2 * m, kFieldHeight}, "textView");
    contentView_->addSubview(textView_);
    // Starts at 0, 0 because it fills the box it is added to, not the content view.
    textField_ = makeField({0, 0, w - 2 * m, kFieldHeight}, "6~15位字母、数字或下划线");
    // Only chooses the keyboard. Pasted text can still hold other characters, so the change
    // handler tests the whole text.
    textField_->setKeyboardType(ui::KeyboardType::ASCIICapable);
    textField_->setIdentifier("textField");
    textField_->setDelegate(self);
    textView_->addSubview(textField_);
    y += kFieldHeight + kGap;
    // The pairs hold the addresses of the two label members, so the loop fills the members
    // themselves. The lines follow each other at 22 points with no gap.
    for (auto [label, text] : {std::pair{&secondLabel_, "账号名只能由字母、数字和下划线组成，不能以下划线开头"},
                               std::pair{&nextLabel_, "账号名设置后不能修改，修改成功后请重新登录"}}) {
        *label = makeCaption({m, y, w - 2 * m, kLineHeight}, text);
        (*label)->setFont(ui::Font::systemFont(12));
        (*label)->setTextColor(ui::Color::rgb(153, 153, 153));
        contentView_->addSubview(*label);
        y += kLineHeight;
    }

    std::weak_ptr<ZTEditAccountViewController> weak = self;
    // Limited to this field's own notifications, so typing in another text field does not reach
    // the handler. The weak capture keeps the registration from holding the screen.
    textObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ui::TextField::kTextDidChangeNotification), textField_.get(), [weak](const fnd::Notification&) {
            if (auto me = weak.lock())
                me->textFieldTextDidChangeNotificationReceived();
        });
}

// Runs before the edit is applied, so field.text() is still the old text. Every edit is let
// through, because the check needs the finished text and is made in the change notification.
bool ZTEditAccountViewController::textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange,
                                                                  const std::string&)
{
    lastInput_ = field.text();
    return true;
}

// Undoes the whole last edit, not just the refused characters: if a paste after "abc" makes the
// text unacceptable, "abc" comes back.
void ZTEditAccountViewController::textFieldTextDidChangeNotificationReceived()
{
    if (ZTNewLoginViewController::isAcceptableAccountInput(textField_->text()))
        return;
    QX::showSuccess(kIllegalText);
    textField_->setText(lastInput_);
}

void ZTEditAccountViewController::saveButtonClick_action()
{
    // A copy, so the name stored after the reply is the one that was sent, even if the field has
    // changed by then.
    const std::string name = textField_->text();
    if (auto failure = lengthFailure(name)) {
        QX::showSuccess(*failure);
        return;
    }
    textField_->resignFirstResponder();
    const auto token = User::defauleUser()->unarchiverUserInfo()->userToken.value_or("");
    // The stack the sign-out pops, even when the member has left this screen by then.
    std::weak_ptr<ui::NavigationController> navigation = navigationController();
    // Neither callback captures the screen, so a reply that comes after it was left is still
    // handled in full.
    ZTUserCenterClient::requestForEditUserAccountAccess_token(
        token, name,
        [navigation, name](net::JsonValue reply) {
            if (ZTUserCenterClient::requestStats(reply) == ZTRequestStatsSuccess) {
                QX::showSuccess(kChangedText);
                // Read again when the reply comes, so the changes go onto the record as it is then
                // and not as it was at the time of sending.
                auto user = User::defauleUser()->unarchiverUserInfo();
                user->userName = name;
                User::setFlag(user->isNamed, true);
                user->userToken.reset();
                // Comes after all three changes, so the name, the flag and the removed token are
                // stored together.
                user->archive();
                // The token is gone: the sign-out follows whether or not the screen is still there.
                ZTSignOut::exitLoginAfter(kSignOutDelay, navigation.lock(), ZTSignOut::SavedCredentials::Keep);
                return;
            }
            // Any other reply leaves the stored user as it was and starts no sign-out, so the
            // member can change the name and save again.
            QX::showSuccess(UserCenterForm::replyText(reply.get(),
                                                      {{ZTRequestStatsCodeWrong, kCodeWrongText},
                                                       {ZTRequestStatsInvalid, kInvalidText},
                                                       {ZTRequestStatsAccountNameExists, kTakenText}},
                                                      "", kFailedText));
        },
        [](const fnd::Error&) { QX::showSuccess(kFailedText); });
}

void ZTEditAccountViewController::exitLogin()
{
    // The local pointer holds the stack for the length of the call, since exitLogin gets only a
    // raw pointer, which is null when the screen is on no stack.
    auto nav = navigationController();
    ZTSignOut::exitLogin(nav.get(), ZTSignOut::SavedCredentials::Keep);
}
