#pragma once

#include <string_view>

// The names of the tab screens and side-menu destinations, which other
// subsystems build: the shell makes them through the registries, which give
// a placeholder for one not registered.
namespace TabPlaceholders {
inline constexpr std::string_view kHotTopics = "ZTV2TopicViewController";
inline constexpr std::string_view kColumn = "ZTColumnViewController";
// The messages tab, a scene of the "Home" storyboard.
inline constexpr std::string_view kNotice = "ZTNoticeViewController";
// The news list, a scene of the "New" storyboard.
inline constexpr std::string_view kNewsFeed = "ZTNewsFeedViewController";
inline constexpr std::string_view kSetting = "ZTSettingViewController";
} // namespace TabPlaceholders
