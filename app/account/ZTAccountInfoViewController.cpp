/*
 * Shows the member's record as a table of two sections and opens the matching editor for a tapped
 * row. data_ holds the rows: setData copies the record's values into it and reloads, and the table
 * methods read from it. The avatar takes a longer path, from the camera sheet through the cropper
 * to an upload, and the upload's answer leads back to setData. The crop is kept in middleImage_
 * and takes precedence over the record's image address.
 */
#include "app/account/ZTAccountInfoViewController.h"

#include "app/account/BindedUser.h"
#include "app/account/ZTAvatarChange.h"
#include "app/account/ZTAccountViewCell.h"
#include "app/account/ZTGenderViewController.h"
#include "app/account/ZTNewLoginViewController.h"
#include "app/account/ZTTextFiledEditInfoViewController.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTUserClient.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTUpLoadEntity.h"
#include "app/shell/categories/UIImage+Qen.h"
#include "app/shell/categories/UIViewController+Camera.h"
#include "app/shell/kit/Tools.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/JsonFull.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <any>

ZTAccountInfoViewController::ZTAccountInfoViewController() = default;
ZTAccountInfoViewController::~ZTAccountInfoViewController() = default;

void ZTAccountInfoViewController::viewDidLoad()
{
    // Built before the base viewDidLoad and before initData, because setData only fills rows that
    // already exist and the table counts its sections from here. The avatar must stay alone in
    // section 0: cellForRow and heightForRow recognise it by the section and not by the row
    // number.
    data_ = {{{"头像", kAvatarRow, std::nullopt}},
             {{"昵称", kNickRow, std::nullopt}, {"性别", kGenderRow, std::nullopt}, {"个性签名", kIntroRow, std::nullopt}}};
    // The callback outlives this method, so it holds the page weakly and does nothing once the
    // page is gone.
    std::weak_ptr<ZTAccountInfoViewController> weak = sharedAs<ZTAccountInfoViewController>();
    UIViewController_Camera::setGetCameraImage(sharedAs<ui::ViewController>(), [weak](const ui::Image& picked) {
        if (auto self = weak.lock())
            self->showCropper(picked);
    });
    BaseTableViewController::viewDidLoad();
    initData();
}

void ZTAccountInfoViewController::createUI()
{
    setTitle(std::string(kTitle));
    view()->setBackgroundColor(backgroundColor());
    auto table = tableView();
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setBounces(false);
    // The identifier must be the one cellForRow dequeues with, and the cell type the one it casts
    // to; otherwise the cast there gives null and the row gets no cell.
    table->registerCell(std::string(kCellIdentifier), [](const std::string& identifier) {
        return std::make_shared<ZTAccountViewCell>(identifier);
    });
}

void ZTAccountInfoViewController::initData()
{
    std::weak_ptr<ZTAccountInfoViewController> weak = sharedAs<ZTAccountInfoViewController>();
    refreshObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(kRefreshAccountNotification), [weak](const fnd::Notification& note) {
            if (auto self = weak.lock())
                self->setData(note);
        });
    // Fills the rows at once without waiting for a notification. With no record the rows stay, but
    // their values are empty.
    setData(gBindedUser.entity());
}

void ZTAccountInfoViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Has to follow the base call, which would otherwise hide the bar again.
    showStackBar(*this);
    // An editor that was answered has written the member's record.
    if (gBindedUser.isPresent())
        setData(gBindedUser.entity());
}

// Static and given the screen, so that other table screens can use it too. Without a navigation
// controller it leaves the table as it is.
void ZTAccountInfoViewController::showStackBar(ui::TableViewController& screen)
{
    auto nav = screen.navigationController();
    if (!nav)
        return;
    nav->setNavigationBarHidden(false, false);
    const auto& bar = nav->navigationBar();
    // Content runs beneath a translucent bar and needs an inset down to the bar's lower edge: a
    // bar at y 20 that is 44 high gives 64. Under an opaque bar the content already starts below
    // it, so the inset is 0.
    const double top = bar->isTranslucent() ? bar->frame().maxY() : 0;
    auto table = screen.tableView();
    auto inset = table->contentInset();
    // The scroll position is reset only when the inset really changes. Without this test the table
    // would jump to its top each time the page appears again, for example on return from an
    // editor.
    if (inset.top != top) {
        inset.top = top;
        table->setContentInset(inset);
        table->setContentOffset({0, -top});
    }
}

void ZTAccountInfoViewController::setData(const std::shared_ptr<ZTAccountEntity>& account)
{
    account_ = account;
    for (auto& section : data_)
        for (auto& item : section) {
            // Cleared first, so a value the new record lacks does not keep the text of the record
            // before it.
            item.middle.reset();
            if (!account)
                continue;
            switch (item.row) {
            case kAvatarRow:
                if (account->avatar)
                    item.middle = account->avatar->url;
                break;
            case kNickRow:
                item.middle = account->nick;
                break;
            case kGenderRow:
                // Stored as the raw code, such as "m"; cellForRow turns it into words through
                // getGenderText.
                item.middle = account->gender;
                break;
            case kIntroRow:
                item.middle = account->intro;
                break;
            default:
                break;
            }
        }
    // Before the view is loaded only data_ is updated, and the table reads it when it first fills.
    if (isViewLoaded())
        tableView()->reloadData();
}

void ZTAccountInfoViewController::setData(const fnd::Notification& notification)
{
    // The pointer form of any_cast gives null instead of throwing, so a notification with no
    // object or one of another type is ignored. The type must match exactly. A shared pointer that
    // is itself null does match, and empties the rows.
    if (const auto* record = std::any_cast<std::shared_ptr<ZTAccountEntity>>(&notification.object))
        setData(*record);
}

// The codes are matched exactly, so "M" gives no text, just as a missing gender does.
std::optional<std::string> ZTAccountInfoViewController::getGenderText(const std::optional<std::string>& gender)
{
    if (!gender)
        return std::nullopt;
    std::string_view key;
    if (*gender == "m")
        key = "account-sex-man";
    else if (*gender == "f")
        key = "account-sex-woman";
    else if (*gender == "i")
        key = "account-sex-center";
    else
        return std::nullopt;
    return fnd::Bundle::main().localizedString(key);
}

int ZTAccountInfoViewController::numberOfSections(ui::TableView&) { return static_cast<int>(data_.size()); }

int ZTAccountInfoViewController::numberOfRows(ui::TableView&, int section)
{
    return section >= 0 && section < static_cast<int>(data_.size())
               ? static_cast<int>(data_[static_cast<std::size_t>(section)].size())
               : 0;
}

std::shared_ptr<ui::TableViewCell> ZTAccountInfoViewController::cellForRow(ui::TableView& table,
                                                                           const ui::IndexPath& indexPath)
{
    // The cast fails when the dequeued cell is not a ZTAccountViewCell, and the row then has no
    // cell.
    auto cell = std::dynamic_pointer_cast<ZTAccountViewCell>(
        table.dequeueReusableCell(std::string(kCellIdentifier), indexPath));
    if (!cell)
        return nullptr;
    cell->setCellForTableView(table.sharedAs<ui::TableView>());
    cell->textLabel()->setFont(ui::Font::systemFont(14));
    cell->setCellType(ZTAccountViewCell::kArrowAccessory);
    cell->setIndexPath(indexPath);
    const auto& item = data_[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
    if (indexPath.section == 0) {
        // A crop, once made, shows instead of the address (before the server knows of it).
        cell->setMiddleImageString(middleImage_ ? std::nullopt : item.middle);
        // middleImage_ is set in didCropImage and cleared nowhere in this class, so the crop stays
        // on show while this page lives, also after setData has brought in a new address.
        if (middleImage_)
            cell->middleImageView()->setImage(middleImage_);
    } else if (item.row == kGenderRow) {
        cell->setMiddleContent(getGenderText(item.middle));
    } else {
        cell->setMiddleContent(item.middle);
    }
    cell->textLabel()->setText(item.name);
    return cell;
}

double ZTAccountInfoViewController::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    return indexPath.section == 0 ? 60 : 44;
}

double ZTAccountInfoViewController::heightForHeader(ui::TableView&, int) { return 5; }

double ZTAccountInfoViewController::heightForFooter(ui::TableView&, int) { return ui::TableView::kNoHeight; }

std::shared_ptr<ui::View> ZTAccountInfoViewController::viewForHeader(ui::TableView& table, int)
{
    return ui::View::make({0, 0, table.bounds().width(), 5});
}

std::shared_ptr<ui::View> ZTAccountInfoViewController::viewForFooter(ui::TableView&, int) { return nullptr; }

// The tap is decided by the item's row number, not by its place in the table: section 1, row 0 is
// the nickname, whose number is 1. The editors are given no record and no callback; what they
// change reaches this page through gBindedUser when viewWillAppear runs.
void ZTAccountInfoViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    const auto& item = data_[static_cast<std::size_t>(indexPath.section)][static_cast<std::size_t>(indexPath.row)];
    auto nav = navigationController();
    switch (item.row) {
    case kAvatarRow:
        UIViewController_Camera::showCameraActionSheet(sharedAs<ui::ViewController>());
        break;
    case kNickRow:
    case kIntroRow: {
        auto editor = std::make_shared<ZTTextFiledEditInfoViewController>();
        editor->setTextFieldType(item.row == kNickRow ? ZTTextFiledEditInfoViewController::kNick
                                                      : ZTTextFiledEditInfoViewController::kIntro);
        if (nav)
            nav->pushViewController(editor, true);
        break;
    }
    case kGenderRow:
        if (nav)
            nav->pushViewController(std::make_shared<ZTGenderViewController>(), true);
        break;
    default:
        break;
    }
}

// ---- the avatar

void ZTAccountInfoViewController::showCropper(const ui::Image& picked)
{
    ZTAvatarChange::pushCircleCropper(*this, picked, kAvatarSide, sharedAs<ZTAccountInfoViewController>());
}

void ZTAccountInfoViewController::didCancelCrop(kit::ImageCropViewController& cropper)
{
    ZTAvatarChange::popCropper(cropper);
}

void ZTAccountInfoViewController::didCropImage(kit::ImageCropViewController& cropper, const ui::Image& image)
{
    // Must be set before the row is reloaded, because cellForRow looks at middleImage_ to choose
    // between the crop and the address. The member thus sees the new picture while the upload is
    // still under way.
    middleImage_ = UIImageQen::scaledToSize(image, {kAvatarSide, kAvatarSide});
    uploadAvatar(middleImage_);
    tableView()->reloadRows({{0, 0}}, ui::TableViewRowAnimation::None);
    ZTAvatarChange::popCropper(cropper);
}

void ZTAccountInfoViewController::uploadAvatar(const ui::Image& avatar)
{
    std::weak_ptr<ZTAccountInfoViewController> weak = sharedAs<ZTAccountInfoViewController>();
    ZTAvatarChange::send(avatar, std::string(kUploadPlace), std::string(kUploadBucket),
                         [weak](std::shared_ptr<ZTImageEntity> file, net::JsonValue reply) {
                             // Stands outside the check for the page, so an upload answered after
                             // the member has left is still handled. It comes before setData so
                             // that the rows are filled from the record as it is after the answer;
                             // only that refill needs the page.
                             ZTAvatarChange::adoptAccepted(*file, reply.get());
                             if (auto self = weak.lock())
                                 self->setData(gBindedUser.entity());
                         });
}
