#pragma once

// Paths of the own store's orders, delivery addresses and payment charges
// (community service, except the refund request: account service), each
// named once.

#include <string_view>

namespace ZTOrderPath {

// Orders. The preview's path is spelled with three n, as the service has it.
inline constexpr std::string_view kPreview = "mall/pre_innner_order";
inline constexpr std::string_view kCreate = "mall/inner_order_create";
inline constexpr std::string_view kEdit = "mall/inner_order_edit";
inline constexpr std::string_view kCancel = "mall/inner_order_cancel";
inline constexpr std::string_view kFinish = "mall/inner_order_finish";
inline constexpr std::string_view kDelete = "mall/inner_order_delete";
inline constexpr std::string_view kAskRefund = "mall/inner_order_ask_refund"; // account service
inline constexpr std::string_view kAskReturn = "mall/inner_order_ask_reject_good";
inline constexpr std::string_view kRefundAmount = "mall/order_refund_amount";
inline constexpr std::string_view kList = "mall/order_list";
inline constexpr std::string_view kCloudBuyCreate = "mall/user_cloud_create";

// Delivery addresses.
inline constexpr std::string_view kDefaultAddress = "mall/default_address";
inline constexpr std::string_view kAddressCreate = "mall/address_create";
inline constexpr std::string_view kAddressList = "mall/address_list";
inline constexpr std::string_view kAddressEdit = "mall/address_edit";
inline constexpr std::string_view kAddressDelete = "mall/address_delete";

// Payment charges.
inline constexpr std::string_view kPingppCharge = "pay/pingpp_charge";

} // namespace ZTOrderPath
