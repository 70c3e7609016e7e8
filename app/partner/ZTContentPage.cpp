/*
 * Turns a content item into a web screen ready to show, and lets content lists react to request
 * failures. itemAddress reads the item's link and make puts the address into the storyboard's web
 * screen; observeFailures works apart from these two and listens to the request layer's
 * notifications on behalf of a list.
 */
#include "app/partner/ZTContentPage.h"

#include "app/partner/ZTWebViewController.h"
#include "app/service/ZTConfig.h"
#include "app/service/request/ZTBaseRequest.h"
#include "app/shell/Storyboards.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/views/RefreshControls.h"

#include "platform/foundation/JsonFull.h"

namespace ZTContentPage {

namespace {
constexpr std::string_view kIdentifier = "ZTWebViewController";
}

std::optional<std::string> itemAddress(const fnd::Json* item)
{
    if (!item || !item->is_object())
        return std::nullopt;
    auto url = item->find("url");
    if (url == item->end() || !url->is_string())
        return std::nullopt;
    // contentAddress takes only a path with a single leading slash and something after it:
    // "/a/1.html" is joined to the content base, while "/" or "//a" gives none.
    return ZTConfig::contentAddress(url->get<std::string>());
}

std::shared_ptr<ui::ViewController> make(std::string_view title, const std::optional<std::string>& address)
{
    auto screen = Storyboards::instantiate(Storyboards::kConcept, kIdentifier);
    // A scene of another type is still returned, only without this set-up.
    if (auto page = std::dynamic_pointer_cast<ZTWebViewController>(screen)) {
        page->setUrlString(address.value_or(""));
        page->setTitleStr(std::string(title));
        page->setIsConcept(true);
        page->setShowLoadingView(true);
        page->setIsRootController(false);
    }
    return screen;
}

FailureObservers observeFailures(const std::shared_ptr<ui::View>& view, const std::shared_ptr<ui::ScrollView>& list)
{
    // The callbacks hold weak references, so a stored observer does not keep a closed screen's
    // views alive. Each callback locks them again because either view may be gone by then.
    std::weak_ptr<ui::View> weakView = view;
    std::weak_ptr<ui::ScrollView> weakList = list;
    auto& center = fnd::NotificationCenter::defaultCenter();
    FailureObservers observers;
    observers.network = center.addObserver(std::string(ZTBaseRequest::kNetworkIsAvailableNotification),
                                           [weakList](const fnd::Notification&) {
                                               if (auto list = weakList.lock())
                                                   RefreshControls::endRefreshing(*list);
                                           });
    // The callback does not look at which request failed: whichever one posts this notification
    // stops the list's controls and shows the text.
    observers.failure = center.addObserver(std::string(ZTBaseRequest::kRequestFailureNotification),
                                           [weakView, weakList](const fnd::Notification&) {
                                               if (auto list = weakList.lock())
                                                   RefreshControls::endRefreshing(*list);
                                               if (auto view = weakView.lock())
                                                   QX::showSuccess(kLoadFailedText, view);
                                           });
    return observers;
}

} // namespace ZTContentPage
