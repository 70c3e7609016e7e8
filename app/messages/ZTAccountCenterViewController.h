#pragma once

// A member's centre ("个人中心"): the cover with the round avatar and the info
// block, and under it the member's topics, newest reply first, ten a page
// (pulling the cover down asks for the first page again, reaching the end
// for the next). The signed-in member's own centre reads "我的动态", offers
// the profile page from the bar and changes the avatar from a tap on it;
// another member's reads "他的动态". The record is handed over before the
// view loads and read once then.

#include "app/shell/BaseTableViewController.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/kit/ImageCropViewController.h"
#include "platform/ui/Image.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {
class ParallaxHeaderView;
}
namespace ui {
class BarButtonItem;
class ImageView;
class TapGestureRecognizer;
} // namespace ui

class ZTAccountCenterInfoView;
class ZTBaseCellFrame;
struct ZTAccountEntity;

class ZTAccountCenterViewController : public BaseTableViewController, public kit::ImageCropViewControllerDelegate {
public:
    static constexpr std::string_view kClassName = "ZTAccountCenterViewController";
    static constexpr std::string_view kTitle = "个人中心";
    static constexpr std::string_view kOwnSectionTitle = "我的动态";
    static constexpr std::string_view kOtherSectionTitle = "他的动态";
    static constexpr std::string_view kCellIdentifier = "cell";
    static constexpr std::string_view kComposeImage = "navigationbar_compose";
    static constexpr std::string_view kComposeHighlightedImage = "navigationbar_compose_highlighted";
    static constexpr std::string_view kCoverImage = "account_center_bg";
    static constexpr std::string_view kAvatarPlaceholder = "slider_userheader";
    static constexpr double kCoverHeight = 150;
    static constexpr double kParallaxHeight = 20;
    static constexpr double kAvatarX = 20;
    static constexpr double kAvatarSize = 60;
    static constexpr double kInfoWidth = 200;
    static constexpr double kCropSide = 90;
    static constexpr int kPageSize = 10;

    ZTAccountCenterViewController();
    ~ZTAccountCenterViewController() override;
    const char* className() const override { return "ZTAccountCenterViewController"; }

    // Set before the view loads.
    void setAccount(std::shared_ptr<ZTAccountEntity> account);
    const std::shared_ptr<ZTAccountEntity>& account() const { return account_; }
    const std::shared_ptr<kit::ParallaxHeaderView>& pathCover() const { return pathCover_; }
    void setPathCover(std::shared_ptr<kit::ParallaxHeaderView> cover) { pathCover_ = std::move(cover); }

    void viewDidLoad() override;
    // The stack's bar shows the title, the back button and the edit item.
    void viewWillAppear(bool animated) override;
    void createUI() override;
    void initData();
    // Shows the record's avatar (none: the placeholder).
    void setData(const std::shared_ptr<ZTAccountEntity>& account);
    // The notification's record; any other object is ignored.
    void setData(const fnd::Notification& notification);
    // The first page, replacing the rows.
    void refresh();
    // The next page after the last row (the first again while there is none).
    void loadMoreTopics();
    // The edit item: the member's profile page.
    void accountInfoClick();
    // A tap on the own avatar: the camera sheet.
    void clickUploadImage(ui::TapGestureRecognizer& recognizer);

    const std::shared_ptr<ui::ImageView>& headerView() const { return headerView_; }
    const std::shared_ptr<ZTAccountCenterInfoView>& infoView() const { return infoView_; }
    const std::shared_ptr<ui::BarButtonItem>& rightBtnItem() const { return rightBtnItem_; }
    const std::string& sectionTitle() const { return sectionTitle_; }
    const ui::Image& middleImage() const { return middleImage_; }
    const std::vector<std::shared_ptr<ZTBaseCellFrame>>& cellsFrameArray() const { return cellsFrameArray_; }

    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView&, int section) override;
    std::optional<std::string> titleForHeader(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double heightForRow(ui::TableView&, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

    // Handed to the cover unchanged.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    void didCropImage(kit::ImageCropViewController& cropper, const ui::Image& image) override;
    void didCancelCrop(kit::ImageCropViewController& cropper) override;

private:
    void requestPage(bool firstPage, bool fromFooter);
    void endFooter();
    void showCropper(const ui::Image& picked);

    std::shared_ptr<ZTAccountEntity> account_;
    std::shared_ptr<kit::ParallaxHeaderView> pathCover_;
    std::shared_ptr<ui::ImageView> headerView_;
    std::shared_ptr<ZTAccountCenterInfoView> infoView_;
    std::shared_ptr<ui::BarButtonItem> rightBtnItem_;
    std::string sectionTitle_;
    ui::Image middleImage_;
    std::vector<std::shared_ptr<ZTBaseCellFrame>> cellsFrameArray_;
    // Raised by every request for a first page; older answers are dropped.
    std::uint64_t generation_ = 0;
    fnd::Observer refreshObserver_;
};

void registerAccountCenterScreen();
