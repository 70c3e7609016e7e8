#pragma once

#include "app/community/detail/ZTDeletePostBtn.h"
#include "app/community/detail/ZTDetailRowFrame.h"
#include "app/community/detail/ZTMsgBtn.h"
#include "app/shell/kit/ZTActionSheet.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace ui {
class Button;
class ImageView;
class Label;
class TapGestureRecognizer;
class View;
class ViewController;
} // namespace ui

class CopyLable;
class RWMasksView;
class TableView;
class ZTDetailDock;
class ZTFloorControl;
class ZTFloorFavorBtn;
class ZTReplyBar;
class managerBTN;
class ZTHomeDetailCellFrame;
class ZTHomeDetailImageViewList;
struct ZTPostEntity;
struct ZTTopicEntity;

// One floor of the topic detail, placed and filled from its layout object;
// every view is set again when the row is reused. A tap on the header part
// offers "删除此楼" on the member's own floor (from floor 2) or "回复TA" on
// another's; the avatar opens the member's centre, floor 1's group link the
// group's page.
class ZTHomeDetailCell : public ui::TableViewCell,
                         public ZTActionDelegate,
                         public ui::AlertViewDelegate,
                         public ZTMsgBtnDelegate,
                         public ZTDeletePostBtnDelegate {
public:
    static constexpr std::string_view kReuseIdentifier = "cellDetail";
    static constexpr std::string_view kAvatarPlaceholder = "slider_userheader";
    static constexpr std::string_view kLandlordText = "楼主";
    static constexpr std::string_view kDeleteFloorTitle = "删除此楼";
    static constexpr std::string_view kReplyTitle = "回复TA";
    static constexpr std::string_view kDeleteAlertTitle = "提示";
    static constexpr std::string_view kDeleteAlertMessage = "确定要删除此楼！";
    static constexpr int kDeleteSheetTag = 84694;
    static constexpr int kReplySheetTag = 436493;
    static constexpr int kDeleteAlertTag = 68324;
    static constexpr int kAwardSheetTag = 743532;
    static constexpr std::string_view kAwardTitle = "打赏";
    static constexpr double kFloorControlFade = 0.5;
    static constexpr std::string_view kTextColor = "3c3c3c";
    static constexpr std::string_view kDetailColor = "a0a0a0";
    static constexpr std::string_view kAccentColor = "f7943d";
    static constexpr std::string_view kQuoteBackground = "f5f5f5";
    static constexpr std::string_view kTipsColor = "777777";
    static constexpr std::string_view kLineColor = "f0f0f0";

    ZTHomeDetailCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
    const char* className() const override { return "ZTHomeDetailCell"; }

    // What the screen hands over when it makes the row (all kept weakly).
    void setParentVC(const std::shared_ptr<ui::ViewController>& parentVC) { parentVC_ = parentVC; }
    void setTopicEntity(const std::shared_ptr<ZTTopicEntity>& topic) { topicEntity_ = topic; }
    void setTableView(const std::shared_ptr<TableView>& tableView) { tableView_ = tableView; }
    void setCellsFrameArray(const std::shared_ptr<ZTDetailRows>& rows) { cellsFrameArray_ = rows; }
    void setDetailDock(const std::shared_ptr<ZTDetailDock>& dock) { detailDock_ = dock; }
    void setChatToolBar(const std::shared_ptr<ZTReplyBar>& bar) { chatToolBar_ = bar; }

    void setCellFrame(std::shared_ptr<ZTHomeDetailCellFrame> cellFrame);
    const std::shared_ptr<ZTHomeDetailCellFrame>& cellFrame() const { return cellFrame_; }

    void headerClick(ui::TapGestureRecognizer& recognizer);
    void tapHeaderMethod(ui::TapGestureRecognizer& recognizer);
    void showGroupDetailAction();
    // Deletes the floor; an accepted deletion removes its row wherever it is by then.
    void deletePostInCell(const std::shared_ptr<ZTHomeDetailCellFrame>& floor);

    // ---- the floor action bar (no control of the screen shows it)
    void floorMoreClick();
    void floorControlCreate();
    void floorcontrolMethod(managerBTN& button);
    void collectMethod();
    void changeCollectMethod() {}
    void unCollectMethod() {}
    void floorControlShow();
    void floorControlHidden();
    void actionsheetshowForAward();
    // The bar's kind for a floor: 3 on floor 1 and on another member's floor, 2 on the member's own.
    static std::int32_t floorControlType(const ZTPostEntity& post);
    const std::shared_ptr<ZTFloorControl>& floorControl() const { return floorControl_; }
    const std::shared_ptr<RWMasksView>& floorMask() const { return floorMask_; }

    // ---- callbacks of the floor's reply and delete buttons (nothing creates them)
    void msgBtnClick() override;
    void deletePostBtnClick() override;
    void showPrivateLetterView() {}

    void actionSheet(ZTActionSheet& sheet, int clickedButtonAtIndex) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override;

    const std::shared_ptr<ui::ImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<ui::Label>& nickLabel() const { return nickLabel_; }
    const std::shared_ptr<ui::Label>& landlordLabel() const { return landlordLabel_; }
    const std::shared_ptr<ui::Label>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<ui::Label>& floorLabel() const { return floorLabel_; }
    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<CopyLable>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<ui::Label>& quoteLabel() const { return quoteLabel_; }
    const std::shared_ptr<ZTHomeDetailImageViewList>& imageViewList() const { return imageViewList_; }
    const std::shared_ptr<ui::ImageView>& tipsSeparator() const { return tipsSeparator_; }
    const std::shared_ptr<ui::Label>& tipsLabel() const { return tipsLabel_; }
    const std::shared_ptr<ui::View>& headerTapView() const { return headerTapView_; }
    const std::shared_ptr<ZTFloorFavorBtn>& favorButton() const { return favorButton_; }
    const std::shared_ptr<ui::Button>& groupButton() const { return groupButton_; }
    const std::shared_ptr<ui::ImageView>& bottomLine() const { return bottomLine_; }
    const std::shared_ptr<ZTActionSheet>& sheet() const { return sheet_; }

private:
    // Targets and recognizers need the shared cell, which the constructor does not have.
    void connectOnce();
    // The row of the floor in the screen's list now; none once it left the list.
    std::optional<ui::IndexPath> indexPathOf(const std::shared_ptr<ZTHomeDetailCellFrame>& floor) const;
    void showSheet(int tag, std::string title);
    void deleteComplete(const std::shared_ptr<ZTHomeDetailCellFrame>& floor);
    void tapFloorMask(ui::TapGestureRecognizer& recognizer);
    // The reply bar, opened for a reply to the floor ("@nick ").
    void replyToFloor(const std::shared_ptr<ZTHomeDetailCellFrame>& floor);

    std::weak_ptr<ui::ViewController> parentVC_;
    std::weak_ptr<ZTTopicEntity> topicEntity_;
    std::weak_ptr<TableView> tableView_;
    std::weak_ptr<ZTDetailRows> cellsFrameArray_;
    std::weak_ptr<ZTDetailDock> detailDock_;
    std::weak_ptr<ZTReplyBar> chatToolBar_;
    std::shared_ptr<ZTFloorControl> floorControl_;
    std::shared_ptr<RWMasksView> floorMask_;
    std::shared_ptr<ZTHomeDetailCellFrame> cellFrame_;

    std::shared_ptr<ui::ImageView> avatarView_;
    std::shared_ptr<ui::Label> nickLabel_;
    std::shared_ptr<ui::Label> landlordLabel_;
    std::shared_ptr<ui::Label> levelLabel_;
    std::shared_ptr<ui::Label> floorLabel_;
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<CopyLable> contentLabel_;
    std::shared_ptr<ui::Label> quoteLabel_;
    std::shared_ptr<ZTHomeDetailImageViewList> imageViewList_;
    std::shared_ptr<ui::ImageView> tipsSeparator_;
    std::shared_ptr<ui::Label> tipsLabel_;
    std::shared_ptr<ui::View> headerTapView_;
    std::shared_ptr<ZTFloorFavorBtn> favorButton_;
    std::shared_ptr<ui::Button> groupButton_;
    std::shared_ptr<ui::ImageView> bottomLine_;
    bool connected_ = false;

    // The last sheet shown, and the floor the sheet and its alert are about.
    std::shared_ptr<ZTActionSheet> sheet_;
    std::shared_ptr<ZTHomeDetailCellFrame> sheetFloor_;
    std::shared_ptr<ZTHomeDetailCellFrame> alertFloor_;
};
