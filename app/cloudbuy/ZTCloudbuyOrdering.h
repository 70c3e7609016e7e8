#pragma once

// Buying shares of a cloud-buy goods from a row: the booking with the
// waiting indicator on the showing screen's view, then the pay screen for it
// on that screen's stack.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class ViewController;
}

namespace ZTCloudbuyOrdering {

inline constexpr std::string_view kWaitText = "请稍后...";
inline constexpr std::string_view kBuyFailedText = "购买失败，请重试";

// Books `copies` shares (sent as checked, "%d"). An accepted booking with an
// order number opens the pay screen with `parent` as its opener; a refusal
// shows the service's message (or kBuyFailedText), a transport failure only
// what the request layer shows. Nothing happens once `parent` is gone.
void createOrder(const std::shared_ptr<ui::ViewController>& parent, const std::optional<std::string>& goodsId,
                 std::int32_t copies);

// The pay screen for the order, pushed on the parent's stack.
void showPayView(const std::shared_ptr<ui::ViewController>& parent, const std::string& orderId);

} // namespace ZTCloudbuyOrdering
