#pragma once

// Paths of the store's calls on the community service (appended to its base
// address), each named once. Some spellings are the service's own: the
// favour is "favor_good" and the unfavour "unfavor_goods".

#include <string_view>

namespace ZTStorePath {

// Store home and goods lists.
inline constexpr std::string_view kStoreHome = "apppage/mall";
inline constexpr std::string_view kGoodsList = "mall/goods";
inline constexpr std::string_view kGuessLikeGoods = "mall/guess_like_goods";

// One item of goods: its record, comments and topics (experience reports,
// and the winners' show-order topics of a cloud-buy).
inline constexpr std::string_view kGoodsInfo = "mall/good_info";
inline constexpr std::string_view kGoodsComments = "mall/good_comments";
inline constexpr std::string_view kCommentGoods = "mall/comment_good";
inline constexpr std::string_view kGoodsTopics = "mall/good_topics";

// Favourites.
inline constexpr std::string_view kFavorGoods = "mall/favor_good";
inline constexpr std::string_view kUnfavorGoods = "mall/unfavor_goods";
inline constexpr std::string_view kFavoredGoods = "mall/favored_goods";

// Flash sales and shake.
inline constexpr std::string_view kRecentActivities = "mall/recent_activities";
inline constexpr std::string_view kRockGoods = "mall/rock_good";

// Cart.
inline constexpr std::string_view kCartInfo = "mall/shoppingcart_info";
inline constexpr std::string_view kCartAdd = "mall/shoppingcart_add_good";
inline constexpr std::string_view kCartEdit = "mall/shoppingcart_edit";
inline constexpr std::string_view kCartDelete = "mall/shoppingcart_delete";

// Coupons.
inline constexpr std::string_view kCouponList = "mall/coupon_list";
inline constexpr std::string_view kExchangeCoupon = "coin/exchange_coupon";

// Cloud-buy.
inline constexpr std::string_view kClouds = "mall/clouds";
inline constexpr std::string_view kAnnouncedClouds = "mall/announced_clouds";
inline constexpr std::string_view kChooseClouds = "mall/choose_clouds";
inline constexpr std::string_view kCloudInfo = "mall/cloud_info";
inline constexpr std::string_view kCloudRecords = "mall/cloud_records";
inline constexpr std::string_view kMyClouds = "mall/my_clouds";
inline constexpr std::string_view kMyCloudInfo = "mall/my_cloud_info";
inline constexpr std::string_view kCloudAward = "mall/cloud_award";

} // namespace ZTStorePath
