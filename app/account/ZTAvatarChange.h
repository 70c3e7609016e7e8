#pragma once

// The avatar change of the account centre and the profile page: the picture
// is uploaded, then the member's record is edited to name its first file.
#include "app/service/client/ZTCommunityClient.h"
#include "platform/net/HTTPSessionManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZTImageEntity;

namespace ZTAvatarChange {

inline constexpr std::string_view kUploadFailedText = "上传失败";

// `changed` gets the uploaded file and the edit's reply. A refusal was shown
// by the client with the server's text; any other failure shows "上传失败".
// Either way `failed` follows.
void send(const ui::Image& avatar, const std::optional<std::string>& place, const std::optional<std::string>& bucket,
          std::function<void(std::shared_ptr<ZTImageEntity> file, net::JsonValue reply)> changed,
          std::function<void()> failed = {});

} // namespace ZTAvatarChange
