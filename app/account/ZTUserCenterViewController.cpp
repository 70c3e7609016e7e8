/*
 * Shows the account centre: a table with an avatar header, rows for the member's data, a password
 * row and a sign-out row, with a hidden pop-up for the nickname above it. The rows draw on user_,
 * a copy of the archive, and on gBindedUser; changes are therefore written to those stores first
 * and announced by notification, and refreshContent then reads the archive again and reloads. Row
 * taps push other screens or sign out. A new avatar passes through action sheet, picker, cropper
 * and upload, each step starting from the callback of the one before.
 */
#include "app/account/ZTUserCenterViewController.h"

#include "app/account/BindedUser.h"
#include "app/account/ZTAvatarChange.h"
#include "app/account/User.h"
#include "app/account/ZTChoiceView.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/account/ZTSignOut.h"
#include "app/account/ZTUserCenterCell.h"
#include "app/account/ZTUserCenterLogOutTableViewCell.h"
#include "app/account/ZTUserCenterTableViewHeadCell.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTUserCenterClient.h"
#include "app/service/client/ZTUserClient.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTUpLoadEntity.h"
#include "app/shell/Storyboards.h"
#include "app/shell/categories/NSString+ZTNSStringReplce.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/kit/Tools.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/TextField.h"

namespace {

const ui::Color kLineColor = ui::Color::rgb(228, 228, 229);
const std::string kLogOutCellIdentifier = "ZTUserCenterLogOutTableViewCell";

std::string text(const std::optional<std::string>& value) { return value.value_or(""); }

std::shared_ptr<ui::View> footLine(double y, double width)
{
    auto line = ui::View::make({0, y, width, 1});
    line->setBackgroundColor(kLineColor);
    return line;
}

} // namespace

ZTUserCenterViewController::ZTUserCenterViewController() = default;
ZTUserCenterViewController::~ZTUserCenterViewController() = default;

// ---- checks and values

std::optional<std::string_view> ZTUserCenterViewController::nickCheckFailure(std::string_view nick)
{
    // Spaces are removed just for this test, so "  " is refused as empty while " a " passes and is
    // sent with its spaces.
    if (nick.empty() || fnd::replaceAll(nick, " ", "").empty())
        return kEmptyNickText;
    // Counts UTF-16 units, so a character outside the basic plane uses up two.
    if (fnd::utf16Length(nick) > kNickMaxLength)
        return kLongNickText;
    return std::nullopt;
}

bool ZTUserCenterViewController::isGeneratedName(const std::optional<std::string>& userName)
{
    // Both conditions are needed: a name with the prefix that is no longer than
    // kGeneratedNameLength counts as chosen by the member. A missing name is not a generated one.
    return userName && userName->starts_with(kGeneratedNamePrefix) &&
           fnd::utf16Length(*userName) > kGeneratedNameLength;
}

std::string ZTUserCenterViewController::phoneText(const std::optional<std::string>& userPhone)
{
    // A missing number and an empty one both read as unbound.
    if (!userPhone || userPhone->empty())
        return std::string(kUnboundPhoneText);
    return ZTNSStringReplce::characterStringReplace(*userPhone);
}

// ---- building

void ZTUserCenterViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::white());
    std::weak_ptr<ZTUserCenterViewController> weak = sharedAs<ZTUserCenterViewController>();
    // Registered once at load and kept while the screen is covered, so a change archived by a
    // screen pushed on top still refreshes this one. The keyboard observers, by contrast, live
    // from appear to disappear.
    refreshObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(kRefreshUserInfoNotification), [weak](const fnd::Notification&) {
            if (auto self = weak.lock())
                self->refreshContent();
        });
}

void ZTUserCenterViewController::createUI()
{
    showNavigationBar(std::string(kTitle));
    // Holds sections 0 and 1. The sign-out row is section 2 and has no entry, so code that indexes
    // this array must deal with that section first. The row order is fixed too: cellForRow and
    // didSelectRow refer to rows by number.
    detaileArray_ = {{"社区昵称", "用户ID", "岱澜账号", "手机号"}, {"修改密码"}};
    auto root = view();
    const auto screen = ui::Screen::main().bounds();
    auto self = sharedAs<ZTUserCenterViewController>();

    auto table = ui::TableView::make({0, kBarHeight, screen.width(), screen.height() - kBarHeight});
    table->setBackgroundColor(ui::Color::rgb(248, 248, 248));
    // The bottom inset is the negative of the top one, so the content starts a header height lower
    // without the scroll range growing.
    table->setContentInset({kSectionHeaderHeight, 0, -kSectionHeaderHeight, 0});
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setIdentifier("tableView");
    table->registerCellClass<ZTUserCenterCell>(std::string(ZTUserCenterCell::kReuseIdentifier));
    table->registerCell(kLogOutCellIdentifier, [](const std::string&) -> std::shared_ptr<ui::TableViewCell> {
        return ui::StoryboardRegistry::shared().loadNibViewAs<ZTUserCenterLogOutTableViewCell>(kLogOutCellIdentifier);
    });
    table->setDataSource(self);
    table->setDelegate(self);
    root->addSubview(table);
    tableView_ = table;

    // Added after the table, so it lies over it and takes its touches while the pop-up is open. It
    // stays hidden until buttonclick_action.
    maskView_ = ui::View::make(screen);
    maskView_->setBackgroundColor(ui::Color::rgb(186, 186, 186, 0.5));
    maskView_->setIdentifier("maskView");
    maskView_->setHidden(true);
    root->addSubview(maskView_);

    choiceView_ = ZTChoiceView::make({0, 0, ZTChoiceView::kWidth, ZTChoiceView::kHeight});
    // The mask starts at the origin of its parent, so its centre there is also the middle in its
    // own coordinates, where the pop-up is placed.
    choiceView_->setCenter(maskView_->center());
    maskView_->addSubview(choiceView_);
    // Both buttons call the same action, which tells them apart by their tag.
    choiceView_->sureButton()->addTarget(self, &ZTUserCenterViewController::maskViewbuttonClick_action,
                                         ui::ControlEvent::TouchUpInside);
    choiceView_->cancelButton()->addTarget(self, &ZTUserCenterViewController::maskViewbuttonClick_action,
                                           ui::ControlEvent::TouchUpInside);

    headerView_ = ui::StoryboardRegistry::shared().loadNibViewAs<ZTUserCenterTableViewHeadCell>(
        "ZTUserCenterTableViewHeadCell");
    // Without a header view the table still works; refreshContent tests headerView_ for the same
    // reason.
    if (headerView_) {
        headerView_->setFrame({0, 0, screen.width(), ZTUserCenterTableViewHeadCell::kHeight});
        headerView_->setBackgroundColor(ui::Color::white());
        headerView_->changeHeadImageBtn()->addTarget(self, &ZTUserCenterViewController::showActionSheetIsSetBK,
                                                     ui::ControlEvent::TouchUpInside);
        // The screen owns the header, which owns the avatar and its recognizer; a strong capture
        // would close that ring and keep the screen alive.
        auto tap = std::make_shared<ui::TapGestureRecognizer>(
            [weak = std::weak_ptr<ZTUserCenterViewController>(self)](ui::GestureRecognizer&) {
                if (auto me = weak.lock())
                    me->showActionSheetIsSetBK();
            });
        headerView_->headImage()->addGestureRecognizer(tap);
        headerView_->changeNickBtn()->addTarget(self, &ZTUserCenterViewController::buttonclick_action,
                                                ui::ControlEvent::TouchUpInside);
        table->setTableHeaderView(headerView_);
    }

    // cellForRow dereferences user_ without a test, so it must be set before the table first asks
    // for a cell.
    user_ = User::defauleUser()->unarchiverUserInfo();
}

void ZTUserCenterViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Coming back from a pushed screen, a row may still be selected.
    if (auto table = tableView())
        if (auto selected = table->indexPathForSelectedRow())
            table->deselectRow(*selected, animated);

    std::weak_ptr<ZTUserCenterViewController> weak = sharedAs<ZTUserCenterViewController>();
    auto& center = fnd::NotificationCenter::defaultCenter();
    // Dropping the old observers first keeps a second appearance without a disappearance between
    // from handling the keyboard twice.
    keyboardObservers_.clear();
    keyboardObservers_.push_back(
        center.addObserver(std::string(ui::Keyboard::kWillShowNotification), [weak](const fnd::Notification&) {
            if (auto self = weak.lock())
                self->keyboardWillShow();
        }));
    keyboardObservers_.push_back(
        center.addObserver(std::string(ui::Keyboard::kWillHideNotification), [weak](const fnd::Notification&) {
            if (auto self = weak.lock())
                self->keyboardWillHide();
        }));
}

void ZTUserCenterViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // While another screen is in front, its keyboard must not move this pop-up.
    keyboardObservers_.clear();
}

void ZTUserCenterViewController::keyboardWillShow()
{
    // Only the height changes; the pop-up stays centred sideways and clear of the keyboard.
    // keyboardWillHide puts it back in the middle.
    choiceView_->setCenter({maskView_->center().x, kPopupRaisedCentreY});
}

void ZTUserCenterViewController::keyboardWillHide() { choiceView_->setCenter(maskView_->center()); }

void ZTUserCenterViewController::refreshContent()
{
    // The archive is read before the reload, because the rows take their values from user_. The
    // previous object is replaced, so a pointer to it taken earlier goes stale.
    user_ = User::defauleUser()->unarchiverUserInfo();
    if (headerView_)
        headerView_->refreshContent();
    if (auto table = tableView())
        table->reloadData();
}

// ---- the table

int ZTUserCenterViewController::numberOfRows(ui::TableView&, int section)
{
    if (section < static_cast<int>(detaileArray_.size()))
        return static_cast<int>(detaileArray_[static_cast<std::size_t>(section)].size());
    // Section 2, the sign-out row, has no titles to count.
    return 1;
}

std::shared_ptr<ui::TableViewCell> ZTUserCenterViewController::cellForRow(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath)
{
    // Handled before the titles are looked up, as index 2 lies past the end of detaileArray_.
    if (indexPath.section == 2) {
        auto cell = table.dequeueReusableCellAs<ZTUserCenterLogOutTableViewCell>(kLogOutCellIdentifier);
        if (cell)
            cell->logOutBtn()->addTarget(sharedAs<ZTUserCenterViewController>(),
                                         &ZTUserCenterViewController::exitLogin, ui::ControlEvent::TouchUpInside);
        return cell;
    }
    auto cell = table.dequeueReusableCellAs<ZTUserCenterCell>(std::string(ZTUserCenterCell::kReuseIdentifier));
    if (!cell)
        return nullptr;
    const auto& titles = detaileArray_[static_cast<std::size_t>(indexPath.section)];
    cell->detaileLabel()->setText(titles[static_cast<std::size_t>(indexPath.row)]);
    auto status = cell->statusLabel();
    auto accessory = cell->cellAccessory();
    // Cells are reused: one that last served the password row has its value hidden, and would keep
    // it so here.
    status->setHidden(false);
    if (indexPath.section == 1) {
        status->setHidden(true);
        return cell;
    }
    const User& user = *user_;
    switch (indexPath.row) {
    case 0: {
        std::optional<std::string> nick;
        // A bound member takes precedence over the archive, even when its nick is missing: the row
        // is then empty and does not fall back to userNick.
        if (auto account = gBindedUser.entity())
            nick = account->nick;
        else
            nick = user.userNick;
        status->setText(text(nick));
        cell->lineView()->setHidden(false);
        if (accessory)
            accessory->setHidden(true);
        break;
    }
    case 1:
        status->setText(text(user.userId));
        cell->lineView()->setHidden(false);
        if (accessory)
            accessory->setHidden(true);
        break;
    case 2:
        status->setText(text(user.userName));
        cell->lineView()->setHidden(false);
        // The arrow goes once isNamed is "1", in step with didSelectRow, which ignores a tap on
        // that row then.
        if (accessory)
            accessory->setHidden(user.isNamed == "1");
        break;
    // Row 3, the phone number, where phoneText puts its own wording for an account without one.
    default:
        status->setText(phoneText(user.userPhone));
        break;
    }
    return cell;
}

std::shared_ptr<ui::View> ZTUserCenterViewController::viewForHeader(ui::TableView& table, int)
{
    auto header = ui::View::make({0, 0, table.frame().width(), kSectionHeaderHeight});
    header->setBackgroundColor(ui::Color::clear());
    // The header's line is on its bottom edge and the footer's on its top edge, so the rows of a
    // section lie between the two.
    header->addSubview(footLine(kSectionHeaderHeight - 1, table.frame().width()));
    return header;
}

std::shared_ptr<ui::View> ZTUserCenterViewController::viewForFooter(ui::TableView& table, int)
{
    return footLine(0, table.frame().width());
}

void ZTUserCenterViewController::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    if (indexPath.section == 1) {
        push(kEditPasswordIdentifier);
    } else if (indexPath.section == 2) {
        // The button in the row calls the same method, so either way of tapping signs out.
        exitLogin();
    } else if (indexPath.row == 2) {
        if (user_->isNamed == "1")
            return;
        push(kEditAccountIdentifier);
    } else if (indexPath.row == 3) {
        // Read again because the binding may have changed since user_ was loaded, and the choice
        // between the two phone screens below depends on it.
        user_ = User::defauleUser()->unarchiverUserInfo();
        // A generated name has to be changed before the phone can be bound or unbound, so the
        // alert replaces the push.
        if (isGeneratedName(user_->userName)) {
            ui::AlertView::make(std::string(kAlertTitle), std::string(kRenameFirstText), {},
                                std::string(kAlertButton))
                ->show();
            return;
        }
        // An isPhoneBind of "1" opens the unbinding screen; another value opens the binding one.
        push(user_->isPhoneBind == "1" ? kUnlockIdentifier : kLockIdentifier);
    }
    // Drops a nickname typed earlier, so the pop-up opens empty next time. The early returns above
    // leave the text as it is.
    emptyPopupField();
}

void ZTUserCenterViewController::push(std::string_view identifier)
{
    if (auto nav = navigationController())
        nav->pushViewController(Storyboards::instantiate(Storyboards::kUserCenter, identifier), true);
}

void ZTUserCenterViewController::emptyPopupField() { choiceView_->textField()->setText(""); }

// ---- sign-out

void ZTUserCenterViewController::exitLogin()
{
    // The local pointer keeps the stack alive during the call, which gets a raw pointer and pops
    // this screen.
    auto nav = navigationController();
    ZTSignOut::exitLogin(nav.get(), ZTSignOut::SavedCredentials::Remove);
}

// ---- the nickname pop-up

void ZTUserCenterViewController::buttonclick_action()
{
    choiceView_->titlLabel()->setText(std::string(kPopupTitle));
    maskView_->setHidden(false);
}

void ZTUserCenterViewController::hidePopup()
{
    // Giving up the field sends the keyboard away, and its notification moves the pop-up back to
    // the middle for the next opening.
    choiceView_->textField()->resignFirstResponder();
    maskView_->setHidden(true);
}

void ZTUserCenterViewController::maskViewbuttonClick_action(ui::Button& sender)
{
    if (sender.tag() == ZTChoiceView::kConfirmTag) {
        const std::string nick = choiceView_->textField()->text();
        if (auto failure = nickCheckFailure(nick)) {
            QX::showSuccess(*failure);
            // A refused nickname leaves the pop-up open with its text, so it can be corrected.
            return;
        }
        // The pop-up is not closed here but in nickChanged, once the service has accepted the
        // name.
        changeNick(nick);
    } else if (sender.tag() == ZTChoiceView::kCancelTag) {
        hidePopup();
    }
    if (auto table = tableView())
        if (auto selected = table->indexPathForSelectedRow())
            table->deselectRow(*selected, true);
}

void ZTUserCenterViewController::changeNick(const std::string& nick)
{
    std::weak_ptr<ZTUserCenterViewController> weak = sharedAs<ZTUserCenterViewController>();
    // The token comes from user_, the archive as last read by this screen; a missing one is sent
    // as empty text.
    ZTUserCenterClient::requestForEditUserNickNameAccess_token(
        text(user_->userToken), nick,
        [weak, nick](net::JsonValue reply) {
            const auto status = ZTUserCenterClient::requestStats(reply);
            if (status == ZTRequestStatsSuccess) {
                QX::showSuccess(kNickChangedText);
                // Reads the current archive and changes one field, so whatever else was archived
                // while the request ran is kept.
                auto user = User::defauleUser()->unarchiverUserInfo();
                user->userNick = nick;
                user->archive();
                // Comes after archive(), since nickChanged refreshes from the archive. If the
                // screen is gone just this step is left out; the notification is still posted.
                if (auto self = weak.lock())
                    self->nickChanged(nick);
                fnd::NotificationCenter::defaultCenter().post(
                    ZTNewLoginViewController::kLoginStatusChangedNotification);
                return;
            }
            // Every refusal shows the server's own text; the pop-up stays.
            if (auto info = ZTReplyErrinfo(reply.get()); !info.empty())
                QX::showSuccess(info);
        },
        [](const fnd::Error&) { QX::showSuccess(kNickFailedText); });
}

void ZTUserCenterViewController::nickChanged(const std::string&)
{
    refreshContent();
    emptyPopupField();
    hidePopup();
}

// ---- the avatar

void ZTUserCenterViewController::showActionSheetIsSetBK()
{
    // The titles' order sets the indices the delegate receives: 0 is the camera, 1 the library.
    // Reordering them means changing actionSheetClickedButtonAtIndex as well.
    auto sheet = ui::ActionSheet::make(std::nullopt, sharedAs<ZTUserCenterViewController>(),
                                       std::string(kCancelTitle), std::nullopt,
                                       {std::string(kCameraTitle), std::string(kLibraryTitle)});
    sheet->showInView(view());
}

void ZTUserCenterViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex)
{
    // The sheet itself reports which index is cancel, so it is ruled out before the fixed indices
    // are compared.
    if (buttonIndex == sheet.cancelButtonIndex())
        return;
    if (buttonIndex == 0)
        showWithCamera();
    else if (buttonIndex == 1)
        showWithPhotoLibrary();
}

void ZTUserCenterViewController::showWithCamera()
{
    // Tested before the picker is made or changed, so showImagePicker gets a source the device
    // offers; the library path does the same.
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera)) {
        Tools::showToastWithMessage(kNoCameraText);
        return;
    }
    showImagePicker(ui::ImagePickerSourceType::Camera);
}

void ZTUserCenterViewController::showWithPhotoLibrary()
{
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary)) {
        Tools::showToastWithMessage(kNoLibraryText);
        return;
    }
    showImagePicker(ui::ImagePickerSourceType::PhotoLibrary);
}

void ZTUserCenterViewController::showImagePicker(ui::ImagePickerSourceType source)
{
    // One picker serves both sources: it is made on first use with its delegate, and just the
    // source is set again each time.
    if (!imagePicker_) {
        imagePicker_ = ui::ImagePickerController::make();
        imagePicker_->setDelegate(sharedAs<ZTUserCenterViewController>());
    }
    imagePicker_->setSourceType(source);
    presentViewController(imagePicker_, true);
}

void ZTUserCenterViewController::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                               const ui::MediaInfo& info)
{
    // Copied out before the picker is dismissed, because the completion below runs after this
    // call's info may be gone.
    const ui::Image image = info.image(ui::kImagePickerOriginalImage);
    std::weak_ptr<ZTUserCenterViewController> weak = sharedAs<ZTUserCenterViewController>();
    // The cropper is presented from the completion because this screen can present one controller
    // at a time. Neither step is animated, so the two follow each other without a visible return
    // to the table.
    picker.dismissViewController(false, [weak, image] {
        auto self = weak.lock();
        // Without a usable image the picker just closes and no cropper opens.
        if (!self || image.isNull())
            return;
        auto cropper = kit::ImageCropViewController::make(image, kit::ImageCropMode::Custom, {kCropSide, kCropSide});
        cropper->view()->setBackgroundColor(ui::Color::white());
        cropper->setDelegate(self);
        self->presentViewController(cropper, false);
    });
}

void ZTUserCenterViewController::didCancelCrop(kit::ImageCropViewController& cropper)
{
    cropper.dismissViewController(true);
}

void ZTUserCenterViewController::didCropImage(kit::ImageCropViewController& cropper, const ui::Image& image)
{
    // The cropper is handed on and not dismissed here: it stays on screen until the upload has
    // succeeded or failed.
    uploadAvatar(image, cropper.sharedAs<kit::ImageCropViewController>());
}

void ZTUserCenterViewController::uploadAvatar(const ui::Image& image,
                                              const std::shared_ptr<kit::ImageCropViewController>& cropper)
{
    std::weak_ptr<ZTUserCenterViewController> weak = sharedAs<ZTUserCenterViewController>();
    // Held weakly, so an upload in progress does not keep a closed cropper alive.
    std::weak_ptr<kit::ImageCropViewController> weakCropper = cropper;
    // Either way the crop ends; a failure changes nothing.
    ZTAvatarChange::send(
        image, std::nullopt, std::nullopt,
        [weak, weakCropper](std::shared_ptr<ZTImageEntity> file, net::JsonValue) {
            Tools::hideHudMessage();
            Tools::showToastWithMessage(kAvatarChangedText);
            // Set before done can run, because the header takes the avatar's address from
            // gBindedUser when it refreshes.
            gBindedUser.setValue("avatar", file->toDictionary());
            // Runs once the cropper has finished closing, or at once if it is already gone. The
            // notification is therefore posted in both cases, while the header is refreshed just
            // when this screen still exists.
            auto done = [weak] {
                fnd::NotificationCenter::defaultCenter().post(
                    ZTNewLoginViewController::kLoginStatusChangedNotification);
                if (auto self = weak.lock(); self && self->headerView_)
                    self->headerView_->refreshContent();
            };
            if (auto crop = weakCropper.lock())
                crop->dismissViewController(true, done);
            else
                done();
        },
        [weakCropper] {
            if (auto crop = weakCropper.lock())
                crop->dismissViewController(true);
        });
}
