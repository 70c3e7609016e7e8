/*
 * Turns a numeric order status into the buttons an order offers and each button into its title.
 * The lists are built once, on the first call, and handed out by reference, so a caller reads a
 * shared list that outlives it.
 */
#include "app/orders/list/ZTOrderStatus.h"

#include <array>
#include <utility>

namespace ZTOrderStatus {

std::string_view title(Action action)
{
    switch (action) {
    case Action::ContactService: return "联系客服";
    case Action::Cancel: return "取消订单";
    case Action::Edit: return "编辑订单";
    case Action::Pay: return "去支付";
    case Action::Delivery: return "查看物流";
    case Action::Receive: return "确认收货";
    case Action::Return: return "申请退货";
    case Action::Delete: return "删除订单";
    }
    // Only a value outside the enumeration gets here, and its title is empty.
    return {};
}

const std::vector<Action>& actions(std::int32_t status)
{
    using enum Action;
    static const std::vector<Action> none;
    static const std::vector<Action> unpaid{ContactService, Cancel, Edit, Pay};
    static const std::vector<Action> contact{ContactService};
    static const std::vector<Action> sent{ContactService, Delivery, Receive};
    static const std::vector<Action> received{ContactService, Return};
    static const std::vector<Action> ended{Delete};
    // Statuses may share a list: 10, 20 and 45 all lead to the contact button alone. The array's
    // size has to grow with a new row.
    static const std::array<std::pair<std::int32_t, const std::vector<Action>*>, 10> table{{
        {kUnpaid, &unpaid},
        {kPaid, &contact},
        {kRefunding, &contact},
        {kSent, &sent},
        {kReceived, &received},
        {kReturnAsked, &contact},
        {kCompleted, &ended},
        {kCancelled, &ended},
        {kRefunded, &ended},
        {kClosed, &ended},
    }};
    for (const auto& [code, list] : table)
        if (code == status)
            return *list;
    return none;
}

bool canScore(std::int32_t status) { return status == kReceived || status == kCompleted; }

} // namespace ZTOrderStatus
