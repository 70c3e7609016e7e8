/*
 * Shows the bound member's avatar as a circle beside two text buttons, whose actions are attached
 * by the owner. Layout places the views first and then asks for the avatar, loading it when the
 * address differs from the last one shown; refreshContent loads it regardless. The address is
 * taken from gBindedUser each time, so the member has to be updated before a refresh is asked for.
 */
#include "app/account/ZTUserCenterTableViewHeadCell.h"

#include "app/account/BindedUser.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kHeadSide = 15;
constexpr double kAvatarSize = 44;
constexpr double kGap = 12;
constexpr double kNickButtonWidth = 72;
constexpr double kFontSize = 14;

// No bound member and a member without an avatar give the same nullopt, which leads to the
// placeholder.
std::optional<std::string> avatarURL()
{
    auto account = gBindedUser.entity();
    if (!account || !account->avatar)
        return std::nullopt;
    const double side = ZTUserCenterTableViewHeadCell::kAvatarFetchSize;
    return account->avatar->getImageURLFitSize({side, side});
}

} // namespace

ZTUserCenterTableViewHeadCell::ZTUserCenterTableViewHeadCell(const ui::Rect& frame) : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    setIdentifier("headerView");

    auto avatar = ui::ImageView::make(ui::Image::named(kPlaceholderImage));
    // Image views ignore touches by default; without this a tap recognizer put on the avatar would
    // not fire.
    avatar->setUserInteractionEnabled(true);
    avatar->setIdentifier("headImage");
    addSubview(avatar);
    headImage_ = avatar;

    auto change = ui::Button::make(ui::ButtonType::Custom);
    change->setTitle(std::string(kChangeAvatarTitle), ui::ControlState::Normal);
    change->setTitleColor(ui::Color::rgb(153, 153, 153), ui::ControlState::Normal);
    change->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    change->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
    change->setIdentifier("changeHeadImageBtn");
    addSubview(change);
    changeHeadImageBtn_ = change;

    changeNickBtn_ = ui::Button::make(ui::ButtonType::Custom);
    changeNickBtn_->setTitle(std::string(kChangeNickTitle), ui::ControlState::Normal);
    changeNickBtn_->setTitleColor(ui::Color::rgb(78, 203, 243), ui::ControlState::Normal);
    changeNickBtn_->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    changeNickBtn_->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Right);
    changeNickBtn_->setIdentifier("changeNickBtn");
    addSubview(changeNickBtn_);
}

void ZTUserCenterTableViewHeadCell::layoutSubviews()
{
    ui::View::layoutSubviews();
    const auto b = bounds();
    const double avatarTop = (b.height() - kAvatarSize) / 2;
    if (auto avatar = headImage())
        avatar->setFrame({kHeadSide, avatarTop, kAvatarSize, kAvatarSize});
    // With a width of 375 the nickname button starts at 375 - 15 - 72 = 288 and the avatar button
    // at 15 + 44 + 12 = 71, leaving the latter 217 points.
    const double nickLeft = b.width() - kHeadSide - kNickButtonWidth;
    changeNickBtn_->setFrame({nickLeft, 0, kNickButtonWidth, b.height()});
    const double changeLeft = kHeadSide + kAvatarSize + kGap;
    if (auto change = changeHeadImageBtn())
        change->setFrame({changeLeft, 0, std::max(0.0, nickLeft - changeLeft), b.height()});
    // Has to follow the frames above, since the corner radius is half the avatar's width: 44 gives
    // 22.
    showAvatar(false);
}

// Loads even when the address is unchanged, unlike a layout pass.
void ZTUserCenterTableViewHeadCell::refreshContent() { showAvatar(true); }

void ZTUserCenterTableViewHeadCell::showAvatar(bool always)
{
    auto avatar = headImage();
    if (!avatar)
        return;
    avatar->layer().cornerRadius = avatar->frame().width() / 2;
    avatar->setClipsToBounds(true);
    auto url = avatarURL();
    // shownURL_ has two levels: an empty outer value means nothing was asked for yet, an empty
    // inner one that the placeholder was. So the first layout loads even without an avatar, and
    // the next one does not repeat it.
    if (!always && shownURL_ && *shownURL_ == url)
        return;
    shownURL_ = url;
    UIImageViewQen::setImageWithURL(*avatar, url, kPlaceholderImage);
}
