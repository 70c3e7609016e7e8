#pragma once

// The avatar change of the account centre, the profile page and the personal
// centre: the picture is uploaded, then the member's record is edited to name
// its first file.
#include "app/service/client/ZTCommunityClient.h"
#include "platform/foundation/Json.h"
#include "platform/kit/ImageCropViewController.h"
#include "platform/net/HTTPSessionManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct ZTImageEntity;

namespace ZTAvatarChange {

inline constexpr std::string_view kUploadFailedText = "上传失败";
inline constexpr std::string_view kChangedText = "头像更换成功";
// Where the profile page and the personal centre store avatars.
inline constexpr std::string_view kUploadPlace = "3";
inline constexpr std::string_view kUploadBucket = "vorederi";

// What an upload answered without any file means.
enum class NoFile {
    Silent, // the change ends, nothing is said
    Fails,  // "上传失败" and `failed`
};

// `changed` gets the uploaded file and the edit's reply. A refusal was shown
// by the client with the server's text; any other failure shows "上传失败".
// Either way `failed` follows.
void send(const ui::Image& avatar, const std::optional<std::string>& place, const std::optional<std::string>& bucket,
          std::function<void(std::shared_ptr<ZTImageEntity> file, net::JsonValue reply)> changed,
          std::function<void()> failed = {}, NoFile noFile = NoFile::Silent);

// The round cropper of the picked picture, `side` points wide, pushed
// (animated) on the screen's stack; nothing without a stack or a picture.
void pushCircleCropper(ui::ViewController& screen, const ui::Image& picked, double side,
                       std::weak_ptr<kit::ImageCropViewControllerDelegate> delegate);
// The cropper off its stack, animated.
void popCropper(kit::ImageCropViewController& cropper);

// An accepted change: the heads-up goes, "头像更换成功" shows, the member's
// "avatar" and "avatar_id" take the reply's "user" record's (the uploaded
// file's where it has none) and "LoginStatusChanged" is posted.
void adoptAccepted(const ZTImageEntity& file, const fnd::Json* reply);

} // namespace ZTAvatarChange
