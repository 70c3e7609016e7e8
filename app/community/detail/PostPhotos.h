#pragma once

#include "platform/ui/Image.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The photos of a community post (a reply, a topic, an experience report) go
// up before the post, which then names them by their ids.
namespace PostPhotos {

inline constexpr std::string_view kSendingText = "发帖中...";
inline constexpr std::string_view kPlace = "3";
inline constexpr std::string_view kBucket = "vorederi";

// Shows "发帖中..." and uploads the photos, watermarked; the upload's answer
// hides the message. `done` gets the ids text, each id followed by ","
// ("11,12,"). An upload that fails, is refused or does not answer one file
// with an id per photo calls nothing: a post must not go out short of a
// picture. It shows one message: the service's reason for a refusal that
// gives one, else "发送失败,请重试".
void upload(const std::vector<ui::Image>& photos, std::function<void(std::string imageIds)> done);

} // namespace PostPhotos
