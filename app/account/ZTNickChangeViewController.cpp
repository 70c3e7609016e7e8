/*
 * Builds the nickname form and runs its save as a chain: local checks, a request asking whether
 * the name is taken, then the edit. A successful edit updates gBindedUser, starts a one-shot timer
 * and posts the login-status notification; when the timer fires, the side-menu container is
 * pushed. The callbacks of requests and timer hold the screen weakly, so an answer can arrive
 * after the screen is gone. saveAction does nothing until createUI has built the field.
 */
#include "app/account/ZTNickChangeViewController.h"

#include "app/account/BindedUser.h"
#include "app/account/User.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTUserClient.h"
#include "app/service/entity/EntityMapper.h"
#include "app/shell/CodeScreens.h"
#include "app/shell/kit/HUDView+QX.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

namespace {

const ui::Color kContentBackground = ui::Color::rgb(248, 248, 248);
const ui::Color kFieldBorderColor = ui::Color::rgb(229, 229, 229);
const ui::Color kSaveColor = ui::Color::rgb(78, 203, 243);
constexpr double kHeaderTop = 20;
constexpr double kHeaderHeight = 44;
constexpr double kMargin = 20;
constexpr double kFieldTop = 40;
constexpr double kFieldHeight = 43;
constexpr double kSaveGap = 30;
constexpr double kNickFontSize = 14;
constexpr double kLeftPadding = 10;

// "exist" read as the records read a yes/no field.
bool isTaken(const fnd::Json* reply)
{
    // A reply without "exist" gives false: the name then counts as free and the save goes on to
    // the edit.
    const auto* exist = ZTCommunityReply::member(reply, "exist");
    return exist && entity::flagOf(*exist);
}

} // namespace

ZTNickChangeViewController::ZTNickChangeViewController() = default;

ZTNickChangeViewController::~ZTNickChangeViewController()
{
    // Cancels the pending push when the screen is destroyed before the delay ends. The timer is
    // null until a save has succeeded.
    if (showHomeTimer_)
        showHomeTimer_->invalidate();
}

std::string ZTNickChangeViewController::prefilledNick(const std::optional<std::string>& userNick)
{
    // No account nickname leaves the field empty, just as a generated one does.
    if (!userNick)
        return {};
    // Both conditions must hold. "ztfan" is kept because it is short, and "zt" plus 12 characters
    // is exactly 14 units and is kept too; with 13 characters after the prefix it is 15 units and
    // is dropped.
    const bool generated = userNick->starts_with(kGeneratedNickPrefix) &&
                           fnd::utf16Length(*userNick) > kGeneratedNickLength;
    return generated ? std::string() : *userNick;
}

void ZTNickChangeViewController::createUI()
{
    auto root = view();
    const auto bounds = root->bounds();
    const double W = bounds.width();
    auto self = sharedAs<ZTNickChangeViewController>();

    btnBack_ = ui::Button::make(ui::ButtonType::Custom);
    btnBack_->setFrame({0, kHeaderTop, kHeaderHeight, kHeaderHeight});
    btnBack_->setImage(ui::Image::named(kBackImage), ui::ControlState::Normal);
    btnBack_->setIdentifier("btnBack");
    btnBack_->addTarget(self, &ZTNickChangeViewController::btnBackClick, ui::ControlEvent::TouchUpInside);
    root->addSubview(btnBack_);

    titleLabel_ = ui::Label::make();
    titleLabel_->setText(std::string(kTitleText));
    titleLabel_->setFont(ui::Font::systemFont(kTitleFontSize));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setFrame({kHeaderHeight, kHeaderTop, W - 2 * kHeaderHeight, kHeaderHeight});
    titleLabel_->setIdentifier("titleLabel");
    root->addSubview(titleLabel_);

    // The content starts at 20 + 44 = 64 and takes the rest of the height. Frames inside it count
    // from its own top, so the field's 40 lies at 104 on the root view.
    const double contentTop = kHeaderTop + kHeaderHeight;
    contentView_ = ui::View::make({0, contentTop, W, bounds.height() - contentTop});
    contentView_->setBackgroundColor(kContentBackground);
    contentView_->setIdentifier("contentView");
    root->addSubview(contentView_);

    // The view tree keeps the field; the screen only points at it.
    auto field = ui::TextField::make({kMargin, kFieldTop, W - 2 * kMargin, kFieldHeight});
    field->setPlaceholder(std::string(kPlaceholderText));
    field->setFont(ui::Font::systemFont(kNickFontSize));
    field->setBackgroundColor(ui::Color::white());
    field->layer().cornerRadius = 5;
    field->layer().borderWidth = 1;
    field->layer().borderColor = kFieldBorderColor;
    field->setReturnKeyType(ui::ReturnKeyType::Done);
    // An empty view 10 wide, always shown, keeps the text away from the left border.
    field->setLeftView(ui::View::make({0, 0, kLeftPadding, kLeftPadding}));
    field->setLeftViewMode(ui::TextFieldViewMode::Always);
    field->setIdentifier("nickField");
    field->setText(prefilledNick(User::defauleUser()->unarchiverUserInfo()->userNick));
    contentView_->addSubview(field);
    nickField_ = field;

    // Top edge is 40 + 43 + 30 = 113 within the content view, so moving or resizing the field
    // moves the button along.
    saveButton_ = ui::Button::make(
        ui::Rect{kMargin, kFieldTop + kFieldHeight + kSaveGap, W - 2 * kMargin, kFieldHeight});
    saveButton_->setBackgroundColor(kSaveColor);
    saveButton_->layer().cornerRadius = 5;
    saveButton_->setTitle(std::string(kSaveTitle), ui::ControlState::Normal);
    saveButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    saveButton_->titleLabel()->setFont(ui::Font::systemFont(kNickFontSize));
    saveButton_->setIdentifier("saveButton");
    saveButton_->addTarget(self, &ZTNickChangeViewController::saveAction, ui::ControlEvent::TouchUpInside);
    contentView_->addSubview(saveButton_);
}

// This screen keeps the member from swiping back to the sign-in form while
// it is shown, so the base's pop-gesture set-up is not run.
void ZTNickChangeViewController::viewWillAppear(bool animated)
{
    ui::ViewController::viewWillAppear(animated);
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::Default, true);
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(false);
}

void ZTNickChangeViewController::viewWillDisappear(bool animated)
{
    ui::ViewController::viewWillDisappear(animated);
    // The recognizer belongs to the navigation controller, which the other screens of the stack
    // share. Without this line the swipe back would stay off for them after this screen.
    if (auto nav = navigationController())
        nav->interactivePopGestureRecognizer()->setEnabled(true);
}

void ZTNickChangeViewController::showOnView(std::string_view text)
{
    // A failure without a readable text (the offline error) has already been
    // shown by the request layer; an empty box would say nothing.
    if (text.empty())
        return;
    QX::show(text, std::nullopt, view());
}

void ZTNickChangeViewController::saveAction()
{
    // The pointer is empty before createUI and once the view tree has released the field; there is
    // nothing to save then.
    auto field = nickField_.lock();
    if (!field)
        return;
    field->resignFirstResponder();
    const std::string nick = field->text();
    if (nick.empty()) {
        showOnView(kEmptyNickText);
        return;
    }
    // The spaces are removed for this test only: a name of nothing but spaces is refused, while "a
    // b" goes to the service with its space.
    if (fnd::replaceAll(nick, " ", "").empty()) {
        QX::showSuccess(kBlankNickText);
        return;
    }
    // Shown once for the whole chain: changeNick does not show it again, and both of its callbacks
    // call hideHUD.
    QX::showMessage(std::string(kLoadingText));

    std::weak_ptr<ZTNickChangeViewController> weak = sharedAs<ZTNickChangeViewController>();
    ZTUserClient::requestForCheckNickExist(
        nick,
        [weak, nick](net::JsonValue reply) {
            auto self = weak.lock();
            // If the screen went away during the check, the edit is not sent and the nickname
            // stays as it was.
            if (!self)
                return;
            if (isTaken(reply.get())) {
                self->showOnView(kTakenNickText);
                return;
            }
            // Passes on the captured name, not the field's present text, so the name that is set
            // is the one that was checked, even if the member has typed since.
            self->changeNick(nick);
        },
        [weak](const fnd::Error& error) {
            if (auto self = weak.lock())
                self->showOnView(error.message);
        });
}

void ZTNickChangeViewController::changeNick(const std::string& nick)
{
    std::weak_ptr<ZTNickChangeViewController> weak = sharedAs<ZTNickChangeViewController>();
    ZTUserClient::requestForChangeUserInfo(
        std::nullopt, std::nullopt, nick, std::nullopt, std::nullopt,
        [weak, nick](net::JsonValue reply) {
            QX::hideHUD();
            // The reply pointer can be null, so it is tested before it is dereferenced for the
            // log.
            fnd::logDebug(reply ? fnd::writeJsonCompact(*reply) : std::string("null"));
            // The member's record changes whether or not the screen is still there.
            gBindedUser.setValue("is_setnick", 1);
            gBindedUser.setValue("nick", nick);
            if (auto self = weak.lock())
                self->nickChanged();
            // Posted after the two setValue calls, so an observer reading gBindedUser finds the
            // new nickname. It stands outside the screen test and goes out even when the screen is
            // gone.
            fnd::NotificationCenter::defaultCenter().post(
                ZTNewLoginViewController::kLoginStatusChangedNotification);
        },
        [weak](const fnd::Error& error) {
            // Takes down the client's toast of a refusal too: the refusal
            // shows once, on this screen.
            QX::hideHUD();
            fnd::logDebug("user/edit failed: " + error.domain + " " + std::to_string(error.code) + " " +
                          error.message);
            if (auto self = weak.lock())
                self->showChangeFailure(error);
        });
}

void ZTNickChangeViewController::nickChanged()
{
    // A second success before the push restarts the delay instead of adding another container:
    // saves succeeding at 0 and 1 seconds lead to one push at 2.5.
    showOnView(kSavedText);
    if (showHomeTimer_)
        showHomeTimer_->invalidate();
    std::weak_ptr<ZTNickChangeViewController> weak = sharedAs<ZTNickChangeViewController>();
    // The screen holds the timer and the timer holds this callback, so a strong capture would let
    // the pending timer keep the screen alive.
    showHomeTimer_ = fnd::Timer::scheduled(kShowHomeDelay, false, [weak](fnd::Timer&) {
        if (auto self = weak.lock())
            self->showHomeVC();
    });
}

void ZTNickChangeViewController::showChangeFailure(const fnd::Error& error)
{
    // The code has its special meaning only within the refusal domain. An error of another domain
    // that happens to carry code 2 shows its own message.
    const bool refused = error.domain == ZTCommunityReply::kRefusedDomain;
    if (refused && error.code == kIllegalNickCode)
        showOnView(kIllegalNickText);
    else
        showOnView(error.message);
}

void ZTNickChangeViewController::btnBackClick()
{
    if (auto nav = navigationController())
        nav->popViewController(true);
}

void ZTNickChangeViewController::showHomeVC()
{
    // Reached from the timer, when the screen may already have left its stack; nothing is pushed
    // then.
    if (auto nav = navigationController())
        nav->pushViewController(CodeScreens::make(ZTNewLoginViewController::kSideMenuClass), true);
}

void ZTNickChangeViewController::showColumn()
{
    // Does nothing when the screen is in no navigation stack.
    if (auto nav = navigationController())
        nav->popToRootViewController(true);
}
