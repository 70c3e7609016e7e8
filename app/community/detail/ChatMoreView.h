/*
 * Keeps the photos chosen for a reply and takes the callbacks of the views that change them: the
 * tiles, the action sheet, the camera picker and the album picker. Pictures, tiles and their count
 * all live in one ChosenPhotos member, so the accessors here only forward to it. MessageToolBar
 * creates the panel when the bar is first placed, reads imageArray when sending, and drops photos
 * through clearData or clearWithIndex once a reply went out.
 */
#pragma once

#include "app/community/detail/ChosenPhotos.h"
#include "app/shell/views/PhotoView.h"

#include "platform/kit/AlbumPicker.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace ui {
// Forward declarations are enough here because the members are shared or weak pointers; code that
// calls into these classes needs their full headers.
class Button;
class Label;
class ScrollView;
class ViewController;
} // namespace ui

class ChatMoreDelegate {
public:
    virtual ~ChatMoreDelegate() = default;
    // The empty body makes this callback optional for a delegate.
    virtual void onePhotoSelect(const ui::Image& /*image*/) {}
};

// The reply bar's photo panel: album and camera buttons while nothing is
// chosen, then a strip of up to six photo tiles (delete, "打码") with an add
// tile and a line telling how many more may be chosen.
class ChatMoreView : public ui::View,
                     public PhotoViewDelegate,
                     public ui::ActionSheetDelegate,
                     public ui::ImagePickerControllerDelegate,
                     public kit::AlbumPickerDelegate {
public:
    // Taken from ChosenPhotos so that the panel and the list agree on the upper bound.
    static constexpr int kMaxCount = ChosenPhotos::kMaxCount;
    // A tile starts at 17 and is 90 high, so it ends at 107 and leaves 17 points below it in the
    // 124 of the strip.
    static constexpr double kStripHeight = 124;
    // Strip and tip line together are 124 + 40 = 164 points, which equals the bar's kPanelHeight;
    // change these together.
    static constexpr double kTipHeight = 40;
    static constexpr std::string_view kSheetTitle = "添加照片";
    static constexpr std::string_view kAlbumTitle = "从相册选择";
    static constexpr std::string_view kCameraTitle = "拍照";
    static constexpr std::string_view kCancelTitle = "取消";

    ChatMoreView(const ui::Rect& frame, const std::shared_ptr<ui::ViewController>& vc);
    static std::shared_ptr<ChatMoreView> initWithFrame(const ui::Rect& frame,
                                                       const std::shared_ptr<ui::ViewController>& vc);
    const char* className() const override { return "ChatMoreView"; }

    // The chosen photos themselves, in the order chosen.
    const std::vector<ui::Image>& imageArray() const { return photos_.images(); }
    // This is the number of chosen photos, not an index: the last valid index is one less, and 0
    // means nothing is chosen.
    int selectedIndexs() const { return photos_.count(); }
    int maxcount() const { return maxcount_; }
    // Null when no controller was set or when it has gone since.
    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    void setDelegate(std::weak_ptr<ChatMoreDelegate> delegate) { delegate_ = std::move(delegate); }

    void clearData();
    // Besides the tiles, MessageToolBar::clearSent calls this, from the highest index down.
    void clearWithIndex(int index) override;
    void captchaImageSuccess(const ui::Image& image, int index) override;
    // Shows the reward button with the action on its touch-up.
    void showRewardWithTarget(std::function<void()> action);

    void photoAction();
    void cameraAction();
    void addAction();
    void openAlbum(int maximum);

    void layoutSubviews() override;

    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
    void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::MediaInfo& info) override;
    void albumPickerDidFinish(kit::AlbumPicker& picker, const std::vector<ui::MediaInfo>& infos) override;
    void albumPickerDidCancel(kit::AlbumPicker& picker) override;

    const std::shared_ptr<ui::Button>& photoBtn() const { return photoBtn_; }
    const std::shared_ptr<ui::Button>& cameraBtn() const { return cameraBtn_; }
    const std::shared_ptr<ui::Button>& rewardBtn() const { return rewardBtn_; }
    const std::shared_ptr<ui::ScrollView>& imagesSV() const { return imagesSV_; }
    const std::shared_ptr<ui::Button>& addButton() const { return addButton_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::vector<std::shared_ptr<PhotoView>>& tiles() const { return photos_.tiles(); }

private:
    // The strip (and the tip line, once), made hidden when missing.
    void makeStripIfNeeded();
    void dismissPicker();
    std::weak_ptr<PhotoViewDelegate> delegateOfTiles();
    // The smaller bound wins: a maxcount_ of 4 gives 4, while 9 still gives 6.
    int limit() const { return std::min(maxcount_, kMaxCount); }

    // References into this list, as imageArray and tiles hand out, go stale when a photo is added
    // or removed, so copy first if a call in between may change it.
    ChosenPhotos photos_{"replyPanelTile"};
    int maxcount_ = kMaxCount;
    // Weak, so the panel does not keep the controller or the delegate alive; lock before each use.
    std::weak_ptr<ui::ViewController> parentVC_;
    std::weak_ptr<ChatMoreDelegate> delegate_;
    std::shared_ptr<ui::Button> photoBtn_;
    std::shared_ptr<ui::Button> cameraBtn_;
    std::shared_ptr<ui::Button> rewardBtn_;
    std::shared_ptr<ui::ScrollView> imagesSV_;
    std::shared_ptr<ui::Button> addButton_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::ActionSheet> sheet_;
};
