#pragma once

#include "platform/foundation/Clock.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ZTAccountEntity;
struct ZTContextEntity;

// What the message and notice rows share: templates filled from the message,
// the names of a list of members and the age of a server time.
namespace ZTMessageTexts {

inline constexpr std::string_view kMovedTemplate =
    "你的話題“%@”已被移到小組“%@”下，請在合適的小組下發表話題。";
inline constexpr std::string_view kLikedTemplate = "%@赞了你的话题%@";
inline constexpr std::string_view kLevelUpTemplate = "恭嘿雷拉！您已升级到Lv%d(%@)啦！到达迷之终极之日可待哟！";
inline constexpr std::string_view kShownLevelUpTemplate = "恭嘿雷拉！您已升级到Lv%d(%@)啦！到达迷之终极指日可待哟！";

// The members' nicknames joined by "、".
std::string names(const std::vector<std::shared_ptr<ZTAccountEntity>>& users);
// True when the context has a topic whose title is not empty.
bool hasTitledTopic(const ZTContextEntity* context);

// The moved-topic text: the topic's title and the name of the group it is in now.
std::string moved(const ZTContextEntity* context);
// The like text: who liked and the topic's title.
std::string liked(const ZTContextEntity* context);
// The level-up text of the template with the level and its name.
std::string levelUp(std::string_view levelTemplate, const ZTContextEntity* context);

// The age of a server time (UTC) against the run loop's clock; none for a
// time that does not read or lies ahead.
std::optional<std::string> age(const std::optional<std::string>& createTime);

} // namespace ZTMessageTexts
