#pragma once

// The feedback form "问题与建议反馈": a text and up to three pictures from the
// saved-photos album. With pictures each one is uploaded to the content
// service at once, and the text follows with their stored paths once every
// upload has answered; without pictures the text goes to the community
// service. A text that is empty, the hint, blanks only or too short is
// refused before anything is sent.

#include "app/shell/BaseViewController.h"
#include "app/shell/views/ZTPhotoView.h"

#include "platform/ui/ImagePickerController.h"
#include "platform/ui/TextView.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

class ZTSuggestViewController : public BaseViewController,
                                public ui::TextViewDelegate,
                                public ui::ImagePickerControllerDelegate,
                                public ZTPhotoViewDelegate {
public:
    static constexpr std::string_view kStoryboardIdentifier = "suggestVC";
    static constexpr std::string_view kTitle = "问题与建议反馈";
    static constexpr std::string_view kPromptText = "请描述您的问题或建议";
    static constexpr std::string_view kPlaceholder = "请输入文字";
    static constexpr std::string_view kSendTitle = "确认";
    static constexpr std::string_view kImageTitle = "添加图片（最多3张）";
    static constexpr std::string_view kUploadName = "upload";
    static constexpr std::string_view kEmptyText = "反馈意见不能为空";
    static constexpr std::string_view kShortText = "内容太短,上传反馈意见失败";
    static constexpr std::string_view kPictureFailedText = "上传图片失败";
    static constexpr std::string_view kFailedText = "上传反馈意见失败";
    static constexpr std::string_view kNetworkFailedText = "网络错误,上传反馈意见失败";
    static constexpr std::string_view kSentText = "上传反馈意见成功";
    // A text must measure more than this.
    static constexpr std::size_t kShortestLength = 4;
    static constexpr double kBoxHeight = 120;
    static constexpr double kButtonHeight = 44;
    static constexpr double kTypeImageSide = 30;

    static ui::Color placeholderColor() { return ui::Color::rgb(162, 164, 190); }

    ZTSuggestViewController();
    ~ZTSuggestViewController() override;
    const char* className() const override { return "ZTSuggestViewController"; }

    // Each UTF-16 unit of 128 or more counts 2, any other 1; the sum halved,
    // rounded up.
    static std::size_t unicodeLengthOfString(std::string_view text);

    void createUI() override;

    // The photo row's add button, and a control's way to the same picker.
    void addMoreAction() override;
    void showActionSheetIsSetBK(ui::Button& sender);
    // "确认".
    void sureButtonClick_action(ui::Button& sender);
    // The back button's action.
    void buttonClick_action(ui::Button& sender);

    void textViewDidBeginEditing(ui::TextView& textView) override;
    void textViewDidEndEditing(ui::TextView& textView) override;
    void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::MediaInfo& info) override;
    void didCancel(ui::ImagePickerController& picker) override;

    const std::shared_ptr<ui::View>& contentView() const { return contentView_; }
    const std::shared_ptr<ui::Label>& promptLabel() const { return promptLabel_; }
    const std::shared_ptr<ui::View>& textViewsSuperView() const { return textViewsSuperView_; }
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }
    const std::shared_ptr<ui::Button>& sureButton() const { return sureButton_; }
    const std::shared_ptr<ui::Label>& imageTitleLabel() const { return imageTitleLabel_; }
    const std::shared_ptr<ui::ImageView>& typeImage() const { return typeImage_; }
    const std::shared_ptr<ZTPhotoView>& photoView() const { return photoView_; }
    const std::shared_ptr<ZTPhotoView::Images>& uploadImages() const { return uploadImages_; }
    const std::shared_ptr<ui::ImagePickerController>& imagePicker() const { return imagePicker_; }
    // A send is under way.
    bool isSending() const { return sending_; }

private:
    struct PictureSend;

    void presentPicker();
    void sendWithPictures(const std::string& userId, const std::string& text);
    void uploadAnswered(const std::shared_ptr<PictureSend>& send);
    void sendWithoutPictures(const std::string& text);
    // A failure text on the screen's view; the form stays for another press.
    void showFailure(std::string_view text);
    void finishSent();

    std::shared_ptr<ui::View> contentView_;
    std::shared_ptr<ui::Label> promptLabel_;
    std::shared_ptr<ui::View> textViewsSuperView_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Button> sureButton_;
    std::shared_ptr<ui::Label> imageTitleLabel_;
    std::shared_ptr<ui::ImageView> typeImage_;
    std::shared_ptr<ZTPhotoView> photoView_;
    std::shared_ptr<ZTPhotoView::Images> uploadImages_;
    std::shared_ptr<ui::ImagePickerController> imagePicker_;
    bool sending_ = false;
};
