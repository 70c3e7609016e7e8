#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class ImagePickerController;

inline constexpr std::string_view kImagePickerOriginalImage = "UIImagePickerControllerOriginalImage";
inline constexpr std::string_view kImagePickerMediaType = "UIImagePickerControllerMediaType";
// The media type of a still picture.
inline constexpr std::string_view kMediaTypeImage = "public.image";

// What a picker hands over for one picture: images and texts by key.
class MediaInfo {
public:
    void setImage(std::string_view key, Image image) { images_[std::string(key)] = std::move(image); }
    void setText(std::string_view key, std::string text) { texts_[std::string(key)] = std::move(text); }
    // Null when absent.
    Image image(std::string_view key) const;
    std::optional<std::string> text(std::string_view key) const;
    bool has(std::string_view key) const;

    // A still picture as the pickers hand it over (no image member when null).
    static MediaInfo forPicture(Image picture);

private:
    std::map<std::string, Image, std::less<>> images_;
    std::map<std::string, std::string, std::less<>> texts_;
};

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    // The picker stays up: the delegate dismisses it.
    virtual void didFinishPickingMediaWithInfo(ImagePickerController&, const MediaInfo&) {}
    // By default the picker dismisses itself.
    virtual void didCancel(ImagePickerController& picker);
};

enum class ImagePickerSourceType { PhotoLibrary, Camera, SavedPhotosAlbum };
enum class ImagePickerQuality { High = 0, Medium = 1, Low = 2, Type640x480 = 3 };

// The phone's picture picker, presented modally. The library sources show
// the photo album (PhotoAlbum) as a grid, four a row, with "取消" in the bar;
// a tap picks the picture at full size. The camera shows the next picture
// of the folder the setting `camera_dir` names as its viewfinder, with "拍照"
// and "取消"; it is available only when that setting names a folder. A
// picture that cannot be read (refused as too large, or no picture) is not
// handed over: an alert says so and the picker stays up.
class ImagePickerController : public NavigationController {
public:
    static constexpr std::string_view kCameraFolderSetting = "camera_dir";
    static constexpr std::string_view kCancelTitle = "取消";
    static constexpr std::string_view kShootTitle = "拍照";
    static constexpr std::string_view kLibraryTitle = "照片";
    static constexpr std::string_view kUnusableText = "无法使用这张图片";
    static constexpr std::string_view kUnusableButton = "确定";

    ImagePickerController();
    ~ImagePickerController() override;
    static std::shared_ptr<ImagePickerController> make();
    const char* className() const override { return "ImagePickerController"; }

    static bool isSourceTypeAvailable(ImagePickerSourceType type);

    ImagePickerSourceType sourceType() const { return sourceType_; }
    void setSourceType(ImagePickerSourceType type);
    ImagePickerQuality videoQuality() const { return videoQuality_; }
    void setVideoQuality(ImagePickerQuality quality) { videoQuality_ = quality; }
    bool allowsEditing() const { return allowsEditing_; }
    void setAllowsEditing(bool allows) { allowsEditing_ = allows; }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) { pickerDelegate_ = std::move(delegate); }
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return pickerDelegate_.lock(); }

    void viewDidLoad() override;

    // ---- test driver
    // The newest picker presented in the key window.
    static std::shared_ptr<ImagePickerController> front();
    // Library: the album's picture at the index; camera: the viewfinder's
    // picture (any index). False when there is no such picture; true when
    // it is handed over or refused with the alert.
    bool pickImageAtIndex(int index);
    // Hands over any picture (null: a result without an original image).
    void pickImage(Image image);
    // As "取消".
    void cancel();
    // The pictures the library shows, or the camera's viewfinder picture.
    const std::vector<std::filesystem::path>& shownPictures() const { return shown_; }
    // The camera starts again with the first picture of its folder.
    static void resetForTesting();

private:
    void installSourceScreen();
    std::weak_ptr<ImagePickerControllerDelegate> pickerDelegate_;
    ImagePickerSourceType sourceType_ = ImagePickerSourceType::PhotoLibrary;
    ImagePickerQuality videoQuality_ = ImagePickerQuality::Medium;
    bool allowsEditing_ = false;
    std::vector<std::filesystem::path> shown_;
};

} // namespace ui
