#pragma once

#include <string_view>

// The class names of the tab screens and side-menu destinations not built
// yet: the registries give placeholders for them.
namespace TabPlaceholders {
inline constexpr std::string_view kHotTopics = "ZTV2TopicViewController";
inline constexpr std::string_view kColumn = "ZTColumnViewController";
inline constexpr std::string_view kSetting = "ZTSettingViewController";
} // namespace TabPlaceholders
