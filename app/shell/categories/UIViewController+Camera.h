#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/ImagePickerController.h"

#include <functional>
#include <memory>
#include <string_view>

namespace ui {
class ViewController;
}

// Camera or album for any screen: a sheet offering both, the picker
// presented by the screen, and the picked picture handed to the screen's
// callback once the picker has closed. The callback is kept per screen and
// dropped when the screen is destroyed.
namespace UIViewController_Camera {

using GetCameraImage = std::function<void(const ui::Image&)>;

inline constexpr std::string_view kTakePhotoTitle = "拍照";
inline constexpr std::string_view kLocalPhotoTitle = "从相册选取";
inline constexpr std::string_view kCancelTitle = "取消";
inline constexpr std::string_view kNoCameraText = "不支持相机.";

void setGetCameraImage(const std::shared_ptr<ui::ViewController>& screen, GetCameraImage callback);
GetCameraImage getCameraImage(const ui::ViewController& screen);

// The platform sheet without title: "拍照" (0), "从相册选取" (1), "取消".
void showCameraActionSheet(const std::shared_ptr<ui::ViewController>& screen);
void takePhoto(const std::shared_ptr<ui::ViewController>& screen);
void localPhoto(const std::shared_ptr<ui::ViewController>& screen);
void showPhoto(const std::shared_ptr<ui::ViewController>& screen, ui::ImagePickerSourceType source);

} // namespace UIViewController_Camera
