#pragma once

#include "app/account/ZTAvatarChange.h"
#include "app/shell/BaseTableViewController.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/ImageCropViewController.h"
#include "platform/ui/Image.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ZTAccountEntity;

// The member's profile: the avatar, nickname, gender and signature of the
// community record, each with its editor. The page fills from gBindedUser
// when it loads and each time it appears (after an editor answered), and
// from "com.pavix.refreshAccountNotification" whose object is a record.
class ZTAccountInfoViewController : public BaseTableViewController, public kit::ImageCropViewControllerDelegate {
public:
    static constexpr std::string_view kRefreshAccountNotification = "com.pavix.refreshAccountNotification";
    static constexpr std::string_view kTitle = "我的资料";
    static constexpr std::string_view kCellIdentifier = "cell";
    static constexpr std::string_view kAvatarChangedText = ZTAvatarChange::kChangedText;
    static constexpr std::string_view kUploadPlace = ZTAvatarChange::kUploadPlace;
    static constexpr std::string_view kUploadBucket = ZTAvatarChange::kUploadBucket;
    static constexpr double kAvatarSide = 90;
    // Row numbers deciding the taps.
    enum Row { kAvatarRow = 0, kNickRow = 1, kGenderRow = 2, kIntroRow = 3 };

    struct Item {
        std::string name;
        int row = 0;
        std::optional<std::string> middle;
    };

    ZTAccountInfoViewController();
    ~ZTAccountInfoViewController() override;
    const char* className() const override { return "ZTAccountInfoViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void createUI() override;
    void initData();
    // Fills every row's value from the record (none empties them) and reloads.
    void setData(const std::shared_ptr<ZTAccountEntity>& account);
    void setData(const fnd::Notification& notification);

    // The stack's own bar shown over a table screen (base screens hide it on
    // appearing), the table's content starting under it.
    static void showStackBar(ui::TableViewController& screen);

    // The localised text of "m", "f" or "i"; none for anything else.
    static std::optional<std::string> getGenderText(const std::optional<std::string>& gender);

    const std::vector<std::vector<Item>>& data() const { return data_; }
    const std::shared_ptr<ZTAccountEntity>& account() const { return account_; }
    const ui::Image& middleImage() const { return middleImage_; }

    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    double heightForHeader(ui::TableView&, int section) override;
    double heightForFooter(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView&, int section) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    void didCropImage(kit::ImageCropViewController& cropper, const ui::Image& image) override;
    void didCancelCrop(kit::ImageCropViewController& cropper) override;

private:
    void showCropper(const ui::Image& picked);
    void uploadAvatar(const ui::Image& avatar);

    std::vector<std::vector<Item>> data_;
    std::shared_ptr<ZTAccountEntity> account_;
    ui::Image middleImage_;
    fnd::Observer refreshObserver_;
};
