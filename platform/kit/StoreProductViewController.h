#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {
class ActivityIndicatorView;
class Button;
class Label;
class View;
} // namespace ui

namespace kit {

class StoreProductViewController;

// The parameter naming the item in the platform store.
inline constexpr std::string_view kStoreItemIdentifierKey = "id";
inline constexpr std::string_view kStoreProductErrorDomain = "kit.storeproduct";

class StoreProductViewControllerDelegate {
public:
    virtual ~StoreProductViewControllerDelegate() = default;
    // "完成" was pressed; the sheet stays until its presenter dismisses it.
    virtual void productViewControllerDidFinish(StoreProductViewController&) {}
};

// The stand-in of the platform store's product sheet: the item's id as
// "应用 <id>" under a grey icon, "获取" (recorded; nothing is installed) and
// "完成". Loading takes kLoadDelay on the run loop's clock; an id of digits
// only loads, anything else fails (kStoreProductErrorDomain, code 0).
// Subclasses may extend it.
class StoreProductViewController : public ui::ViewController {
public:
    using Parameters = std::map<std::string, std::string>;
    using LoadCompletion = std::function<void(bool loaded, const std::optional<fnd::Error>& error)>;
    static constexpr double kLoadDelay = 0.5;
    static constexpr std::string_view kGetTitle = "获取";
    static constexpr std::string_view kDoneTitle = "完成";

    StoreProductViewController();
    ~StoreProductViewController() override;
    const char* className() const override { return "StoreProductViewController"; }

    void setDelegate(std::weak_ptr<StoreProductViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<StoreProductViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void loadProductWithParameters(const Parameters& parameters, LoadCompletion completion);
    // The item shown once loaded (none before, or after a failed load).
    const std::optional<std::string>& itemIdentifier() const { return shown_; }

    void loadView() override;

    // ---- test driver
    // The next load ends this way, whatever its id.
    static void setNextLoadResult(bool loaded);
    // Ids of the loads that succeeded, and of the "获取" presses, in order.
    static const std::vector<std::string>& loadedItemIds();
    static const std::vector<std::string>& requestedItemIds();
    void pressGet();
    void pressDone();
    static void resetForTesting();

private:
    void finishLoad(const std::string& id, bool loaded);
    void showState();

    std::weak_ptr<StoreProductViewControllerDelegate> delegate_;
    std::optional<std::string> shown_;
    bool loading_ = false;
    std::shared_ptr<ui::View> icon_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Button> get_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
};

} // namespace kit
