#pragma once

#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace ui {
class PhotoGridView;
}

namespace kit {

class AlbumPicker;

class AlbumPickerDelegate {
public:
    virtual ~AlbumPickerDelegate() = default;
    // One info a picture, in pick order, each holding the screen-sized
    // picture under ui::kImagePickerOriginalImage. The presenting screen
    // dismisses the picker.
    virtual void albumPickerDidFinish(AlbumPicker&, const std::vector<ui::MediaInfo>&) {}
    virtual void albumPickerDidCancel(AlbumPicker&) {}
};

// Several still pictures of the photo album at once, presented modally: a
// grid whose picked tiles show their pick order, "取消" and "完成". A pick
// beyond the maximum is refused with a short notice (a maximum of 0 accepts
// none and "完成" hands over an empty list). A picked picture that cannot be
// read (refused as too large, or no picture) is unpicked at "完成" with a
// short notice, and the picker stays up. The delegate is held weakly;
// without one the picker closes itself.
class AlbumPicker : public ui::NavigationController {
public:
    static constexpr std::string_view kTitle = "相册";
    static constexpr std::string_view kCancelTitle = "取消";
    static constexpr std::string_view kDoneTitle = "完成";
    // Shown when a pick would pass the maximum (%d: the maximum).
    static constexpr std::string_view kLimitFormat = "最多只能选择%d张照片";
    static constexpr std::string_view kUnusableText = "无法使用这张图片";

    AlbumPicker();
    ~AlbumPicker() override;
    static std::shared_ptr<AlbumPicker> make(int maximumNumberOfSelection);
    const char* className() const override { return "AlbumPicker"; }

    int maximumNumberOfSelection() const { return maximum_; }
    void setMaximumNumberOfSelection(int maximum);
    void setDelegate(std::weak_ptr<AlbumPickerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<AlbumPickerDelegate> delegate() const { return delegate_.lock(); }

    const std::vector<std::filesystem::path>& photos() const { return photos_; }
    // Indexes of the picked pictures, in pick order.
    const std::vector<int>& pickedIndexes() const { return picked_; }
    // The 1-based pick order of a picture, or none when it is not picked.
    std::optional<int> pickOrderAt(int index) const;

    void viewDidLoad() override;

    // ---- test driver (the same as the taps)
    static std::shared_ptr<AlbumPicker> front();
    // Picks or unpicks; false when the pick is refused or there is no such picture.
    bool toggleAtIndex(int index);
    void finish();
    void cancel();

private:
    void showLimitNotice();
    void showNotice(const std::string& text);
    std::weak_ptr<AlbumPickerDelegate> delegate_;
    int maximum_ = 0;
    std::vector<std::filesystem::path> photos_;
    std::vector<int> picked_;
    std::weak_ptr<ui::PhotoGridView> grid_;
};

} // namespace kit
