#pragma once

// Order statuses and what each allows: the buttons of an own-store order's
// action bar, from left to right, and whether its goods rows offer rating.
// The texts the client sets itself when it changes a shown order.

#include <cstdint>
#include <string_view>
#include <vector>

namespace ZTOrderStatus {

inline constexpr std::int32_t kUnpaid = 0;
inline constexpr std::int32_t kPaid = 10;
inline constexpr std::int32_t kRefunding = 20;
inline constexpr std::int32_t kSent = 30;
inline constexpr std::int32_t kReceived = 40;
inline constexpr std::int32_t kReturnAsked = 45;
inline constexpr std::int32_t kCompleted = 50;
inline constexpr std::int32_t kCancelled = 60;
inline constexpr std::int32_t kRefunded = 70;
inline constexpr std::int32_t kClosed = 80;

// Texts of the statuses the client sets on a shown order.
inline constexpr std::string_view kRefundingText = "退款中";
inline constexpr std::string_view kReceivedText = "已收货";
inline constexpr std::string_view kCancelledText = "订单失效";

enum class Action { ContactService, Cancel, Edit, Pay, Delivery, Receive, Return, Delete };

// The button title of an action.
std::string_view title(Action action);
// The action bar of a status, left to right; none for a status not listed.
const std::vector<Action>& actions(std::int32_t status);
// Goods rows of the status offer rating instead of the goods page.
bool canScore(std::int32_t status);

} // namespace ZTOrderStatus
