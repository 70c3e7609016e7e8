#pragma once

#include "app/community/detail/ChosenPhotos.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/views/PhotoView.h"

#include "platform/kit/AlbumPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
class TapGestureRecognizer;
class TextField;
} // namespace ui

struct ZTGoodsEntity;

// Writes a new topic in a group, or an experience report about bought goods
// (the mode is fixed by the goods record handed over before the screen
// loads): title, content and up to six photos in a footer that rises to show
// them. Sending checks the fields, uploads the photos, creates the topic,
// announces it ("AddTopicSuccess") and pops. Without a group or goods a row
// above the fields opens the group chooser. The duty statement comes first
// until the member accepts it.
class ZTCreateTopicVC : public BaseViewController,
                        public ui::TextViewDelegate,
                        public ui::ScrollViewDelegate,
                        public PhotoViewDelegate,
                        public ui::ImagePickerControllerDelegate,
                        public kit::AlbumPickerDelegate {
public:
    static constexpr std::string_view kClassName = "ZTCreateTopicVC";
    // Object: the created topic (shared_ptr<ZTTopicEntity>), its `good` the report's goods.
    static constexpr std::string_view kAddTopicSuccessNotification = "AddTopicSuccess";
    // Object: the chosen group (shared_ptr<ZTBaseGroupEntity>).
    static constexpr std::string_view kSelectGroupNotification = "selectGroup";

    static constexpr std::string_view kTopicTitle = "发表话题";
    static constexpr std::string_view kReportTitle = "撰写体验报告";
    static constexpr std::string_view kSendTitle = "发送";
    static constexpr std::string_view kTitlePlaceholder = "标题";
    static constexpr std::string_view kContentPlaceholder = "内容";
    static constexpr std::string_view kGroupRowTitle = "发送小组";
    static constexpr std::string_view kChooseText = "请选择";
    static constexpr std::string_view kNoGroupText = "请选择小组";
    static constexpr std::string_view kNoTitleText = "请输入标题";
    static constexpr std::string_view kNoContentText = "请输入内容";
    static constexpr std::string_view kContentLengthText = "内容长度为1到1000个字符";
    static constexpr std::string_view kPhotoLimitText = "照片最多只能6张";
    static constexpr std::size_t kMaxContentLength = 1000;
    static constexpr int kMaxCount = ChosenPhotos::kMaxCount;

    // Layout.
    static constexpr double kTopWithOwner = 64;
    static constexpr double kTopWithGroupRow = 114;
    static constexpr double kGroupRowHeight = 50;
    static constexpr double kGroupRowWhiteHeight = 44;
    static constexpr double kContentHeight = 200;
    static constexpr double kFooterLowered = 49;
    // Footer above the bottom with the strip and the tip shown: 49 + 90 + 34 + 40.
    static constexpr double kFooterRaised = 213;
    static constexpr double kFooterHeight = 3149;
    static constexpr double kFooterDuration = 0.4;
    static constexpr double kStripY = 50;
    static constexpr double kStripHeight = 124;
    static constexpr double kTipY = 174;
    static constexpr double kTipHeight = 40;

    ZTCreateTopicVC();
    ~ZTCreateTopicVC() override;
    const char* className() const override { return "ZTCreateTopicVC"; }

    // Set before the screen loads.
    void setGroupID(std::optional<std::string> groupId) { groupID_ = std::move(groupId); }
    void setGoodsEntity(std::shared_ptr<ZTGoodsEntity> goods) { goodsEntity_ = std::move(goods); }
    void setOrder_id(std::optional<std::string> orderId) { order_id_ = std::move(orderId); }
    const std::optional<std::string>& groupID() const { return groupID_; }
    const std::shared_ptr<ZTGoodsEntity>& goodsEntity() const { return goodsEntity_; }
    const std::optional<std::string>& order_id() const { return order_id_; }
    bool isReport() const { return goodsEntity_ != nullptr; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void createUI() override;

    // ---- actions
    void sendAction();
    void photoAction();
    void cameraAction();
    void chooseGroup();
    // Empties the photos, drops the strip and lowers the footer.
    void clearData();
    void createDutyStatement();

    // The first refusal of the fields, in the order they are checked; none
    // when they may be sent.
    static std::optional<std::string_view> checkFields(bool hasOwner, const std::string& title,
                                                       const std::string& content, int photoCount);

    // ---- delegates
    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void clearWithIndex(int index) override;
    void captchaImageSuccess(const ui::Image& image, int index) override;
    void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::MediaInfo& info) override;
    void albumPickerDidFinish(kit::AlbumPicker& picker, const std::vector<ui::MediaInfo>& infos) override;
    void albumPickerDidCancel(kit::AlbumPicker& picker) override;

    // ---- state and views
    const std::vector<ui::Image>& imageArray() const { return photos_.images(); }
    const std::vector<std::shared_ptr<PhotoView>>& tiles() const { return photos_.tiles(); }
    int selectedIndexs() const { return photos_.count(); }
    int maxcount() const { return maxcount_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::TextField>& titleField() const { return titleField_; }
    const std::shared_ptr<ui::TextView>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::Label>& placeholderLabel() const { return placeholderLabel_; }
    const std::shared_ptr<ui::View>& goodsBar() const { return goodsBar_; }
    const std::shared_ptr<ui::Label>& goodsLabel() const { return goodsLabel_; }
    const std::shared_ptr<ui::View>& groupRow() const { return groupRow_; }
    const std::shared_ptr<ui::Label>& selectLabel() const { return selectLabel_; }
    const std::shared_ptr<ui::ImageView>& footer() const { return footer_; }
    const std::shared_ptr<ui::Button>& photoButton() const { return photoButton_; }
    const std::shared_ptr<ui::Button>& cameraButton() const { return cameraButton_; }
    const std::shared_ptr<ui::ScrollView>& imagesSV() const { return imagesSV_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }

private:
    void buildGroupRow(double W);
    void buildGoodsBar(double w);
    void buildFooter(double W, double V);
    void makeStripIfNeeded();
    std::weak_ptr<PhotoViewDelegate> delegateOfTiles();
    // Tiles, content width and tip after a change.
    void layoutPhotos();
    void moveFooter(double fromBottom);
    void raiseFooterWithPhotos();
    void dismissPicker();
    void selectGroup(const fnd::Notification& note);
    void create(const std::optional<std::string>& imageIds);
    void created(const std::shared_ptr<struct ZTTopicEntity>& topic);
    void groupRowTapped(ui::TapGestureRecognizer& recognizer);

    std::optional<std::string> groupID_;
    std::shared_ptr<ZTGoodsEntity> goodsEntity_;
    std::optional<std::string> order_id_;
    ChosenPhotos photos_{"composerTile"};
    int maxcount_ = kMaxCount;

    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::TextField> titleField_;
    std::shared_ptr<ui::TextView> contentView_;
    std::shared_ptr<ui::Label> placeholderLabel_;
    std::shared_ptr<ui::View> goodsBar_;
    std::shared_ptr<ui::Label> goodsLabel_;
    std::shared_ptr<ui::View> groupRow_;
    std::shared_ptr<ui::Label> selectLabel_;
    std::shared_ptr<ui::ImageView> footer_;
    std::shared_ptr<ui::Button> photoButton_;
    std::shared_ptr<ui::Button> cameraButton_;
    std::shared_ptr<ui::ScrollView> imagesSV_;
    std::shared_ptr<ui::Label> tipLabel_;
    fnd::Observer selectGroupObserver_;
};
