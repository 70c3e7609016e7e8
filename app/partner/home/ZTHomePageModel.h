#pragma once

// The game grid's model: the partner's game packages, read through a client
// the model owns. Values are read and compared as text, whatever their JSON type.

#include "platform/ui/IndexPath.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class ZTHomePageClient;

class ZTHomePageModel {
public:
    static constexpr std::string_view kObserverKeyPath = "homePageClient.softwareData";

    ZTHomePageModel();
    ~ZTHomePageModel();

    // The key path of the game data, under which a screen is told of changes.
    std::string addObserverKeyPath() const { return std::string(kObserverKeyPath); }
    // Made on first use.
    const std::shared_ptr<ZTHomePageClient>& homePageClient();

    // Asks the client for the game packages.
    void requestForSoftwareData();
    // The entries of "data" when it is a list, else 0.
    int numberOfItemsInSection(int section);
    // "msg_status" read as yes or no by the platform's text rule.
    bool isHaveNotice();

    // The icon's address on the content host (none for a path it refuses).
    std::optional<std::string> cellGameImagePathAtIndexPath(const ui::IndexPath& indexPath);
    std::string cellGameTitleAtIndexPath(const ui::IndexPath& indexPath);
    std::string cellGameDownLoadIdAtIndexPath(const ui::IndexPath& indexPath);
    std::string cellGameUrlDownloadAtIndexPath(const ui::IndexPath& indexPath);
    std::string cellGameUrlSchemeAtIndexPath(const ui::IndexPath& indexPath);
    std::string cellGameAppIdAtIndexPath(const ui::IndexPath& indexPath);
    std::string cellGameStatusAtIndexPath(const ui::IndexPath& indexPath);

    // The grid does not page.
    void pullDownRefresh() {}
    void pullUpLoadMore() {}

private:
    // The item's value as text ("" when the item or the value is missing or not a scalar).
    std::string itemText(const ui::IndexPath& indexPath, std::string_view key);

    std::shared_ptr<ZTHomePageClient> homePageClient_;
};
