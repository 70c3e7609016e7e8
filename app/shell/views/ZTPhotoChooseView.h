#pragma once

#include "app/shell/kit/ZTActionSheet.h"

#include "platform/kit/AlbumPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/View.h"

#include <memory>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class Label;
class ScrollView;
class ViewController;
} // namespace ui

// A strip of up to six chosen photos under album and camera buttons, with a
// trailing add tile and a delete button on each photo. The parent screen
// presents the pickers. `images` is replaced on every change, never edited.
class ZTPhotoChooseView : public ui::View,
                          public ZTActionDelegate,
                          public ui::ImagePickerControllerDelegate,
                          public kit::AlbumPickerDelegate {
public:
    static constexpr int kMaxPhotos = 6;
    static constexpr double kButtonSide = 40;
    static constexpr double kStripHeight = 110;
    static constexpr double kTipHeight = 20;
    static constexpr std::string_view kLimitText = "最多只能选择6张图片";
    static constexpr std::string_view kNoCameraText = "不支持相机.";
    static constexpr std::string_view kSheetTitle = "上传退货图片";
    static constexpr std::string_view kAddImage = "zt_photo_add";
    static constexpr std::string_view kDeleteImage = "zt_search_bar_delete";

    explicit ZTPhotoChooseView(const ui::Rect& frame);
    static std::shared_ptr<ZTPhotoChooseView> initWithFrame(const ui::Rect& frame);
    const char* className() const override { return "ZTPhotoChooseView"; }

    std::shared_ptr<ui::ViewController> parentVC() const { return parentVC_.lock(); }
    void setParentVC(const std::shared_ptr<ui::ViewController>& parent) { parentVC_ = parent; }
    const std::vector<ui::Image>& images() const { return images_; }
    // Only kept: the owner calls contentReload to show them.
    void setImages(std::vector<ui::Image> images) { images_ = std::move(images); }

    // Rebuilds the strip from `images`.
    void contentReload();

    // A photo's delete button (its tag is the photo's position).
    void cleanButton(ui::Control& sender);
    // The add tile: the sheet of camera and album.
    void showPhotoView();
    void showCamera();
    void showLocalPhotos();
    void showPhoto(ui::ImagePickerSourceType source);
    void selectPicWithCount(int count);

    void actionSheet(ZTActionSheet& sheet, int clickedButtonAtIndex) override;
    void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::MediaInfo& info) override;
    void albumPickerDidFinish(kit::AlbumPicker& picker, const std::vector<ui::MediaInfo>& infos) override;
    void albumPickerDidCancel(kit::AlbumPicker& picker) override;

    const std::shared_ptr<ui::Button>& albumButton() const { return albumButton_; }
    const std::shared_ptr<ui::Button>& cameraButton() const { return cameraButton_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ZTActionSheet>& sheet() const { return sheet_; }

private:
    // At six photos: the toast, and true.
    bool refuseAtLimit() const;
    // Appends what fits under the limit; true when anything was added.
    bool append(const std::vector<ui::Image>& picked);
    void dismissFromParent();

    std::weak_ptr<ui::ViewController> parentVC_;
    std::vector<ui::Image> images_;
    std::shared_ptr<ui::Button> albumButton_;
    std::shared_ptr<ui::Button> cameraButton_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ZTActionSheet> sheet_;
};
