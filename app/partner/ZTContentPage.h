#pragma once

// The content web-page screen as the news list and the notices open an item:
// its title, the loading box, the back button, and the content host's page
// of the item's "url".

#include "platform/foundation/Json.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ZTContentPage {

// The content host's page of the item's "url"; none for an item without one
// or with a "url" that is not a plain path on that host.
std::optional<std::string> itemAddress(const fnd::Json* item);

// The screen, set up for the address (none: it loads nothing and says the
// address is unusable).
std::shared_ptr<ui::ViewController> make(std::string_view title, const std::optional<std::string>& address);

// What the partner's content lists do on the request layer's notices: "no
// network" ends the list's pull controls; a failed request ends them too and
// says "获取数据失败" on the view. Stops when dropped.
struct FailureObservers {
    fnd::Observer network;
    fnd::Observer failure;
};
inline constexpr std::string_view kLoadFailedText = "获取数据失败";
FailureObservers observeFailures(const std::shared_ptr<ui::View>& view, const std::shared_ptr<ui::ScrollView>& list);

} // namespace ZTContentPage
