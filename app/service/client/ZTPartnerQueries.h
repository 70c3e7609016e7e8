#pragma once

// Queries of the partner's content service (the text before the parameters),
// each named once.

#include <string_view>

namespace ZTPartnerQuery {

inline constexpr std::string_view kNewsList = "m=article&c=index&a=init";
inline constexpr std::string_view kNewsSearch = "m=article&c=index&a=search";
inline constexpr std::string_view kSoftwareList = "m=package&c=index&a=init";
inline constexpr std::string_view kGameInfo = "m=package&c=index&a=show";
inline constexpr std::string_view kContentTiles = "m=package&c=index&a=banner";

} // namespace ZTPartnerQuery
