/*
 * Reads the game grid's rows straight out of the client's softwareData. Each question goes back to
 * that reply, so nothing is copied into the model, and a count and the texts asked for after it
 * follow whatever the client holds at that moment. The per-field getters differ only in the key
 * they pass to itemText, which makes the bounds and type checks for them.
 */
#include "app/partner/home/ZTHomePageModel.h"

#include "app/service/ZTConfig.h"
#include "app/service/client/ZTHomePageClient.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/NumberReading.h"

namespace {

// The pointer leads into the reply itself, so it is good only until the client's reply changes;
// callers fetch it anew on every call. Null stands for no reply, a reply that is no object, or
// "data" missing or not a list.
const fnd::Json* games(const net::JsonValue& reply)
{
    if (!reply || !reply->is_object())
        return nullptr;
    auto data = reply->find("data");
    return data != reply->end() && data->is_array() ? &*data : nullptr;
}

} // namespace

ZTHomePageModel::ZTHomePageModel() = default;
ZTHomePageModel::~ZTHomePageModel() = default;

const std::shared_ptr<ZTHomePageClient>& ZTHomePageModel::homePageClient()
{
    if (!homePageClient_)
        homePageClient_ = ZTHomePageClient::create();
    return homePageClient_;
}

void ZTHomePageModel::requestForSoftwareData() { homePageClient()->cmsRequestForSoftwareData(); }

int ZTHomePageModel::numberOfItemsInSection(int)
{
    const fnd::Json* list = games(homePageClient()->softwareData());
    return list ? static_cast<int>(list->size()) : 0;
}

bool ZTHomePageModel::isHaveNotice()
{
    const net::JsonValue& reply = homePageClient()->softwareData();
    if (!reply || !reply->is_object())
        return false;
    auto status = reply->find("msg_status");
    if (status == reply->end())
        return false;
    // A status that is an object or a list has no scalar text and is read as "".
    return fnd::boolValue(fnd::scalarDescription(*status).value_or(""));
}

std::string ZTHomePageModel::itemText(const ui::IndexPath& indexPath, std::string_view key)
{
    const fnd::Json* list = games(homePageClient()->softwareData());
    const auto row = indexPath.row;
    // With two games, rows 0 and 1 pass and row 2 gives "".
    if (!list || row < 0 || static_cast<std::size_t>(row) >= list->size())
        return {};
    const fnd::Json& item = (*list)[static_cast<std::size_t>(row)];
    if (!item.is_object())
        return {};
    auto value = item.find(std::string(key));
    return value == item.end() ? std::string() : fnd::scalarDescription(*value).value_or("");
}

std::optional<std::string> ZTHomePageModel::cellGameImagePathAtIndexPath(const ui::IndexPath& indexPath)
{
    // A missing "img" reaches contentAddress as "", like any other text.
    return ZTConfig::contentAddress(itemText(indexPath, "img"));
}

std::string ZTHomePageModel::cellGameTitleAtIndexPath(const ui::IndexPath& indexPath)
{
    return itemText(indexPath, "name");
}

std::string ZTHomePageModel::cellGameDownLoadIdAtIndexPath(const ui::IndexPath& indexPath)
{
    return itemText(indexPath, "download_id");
}

std::string ZTHomePageModel::cellGameUrlDownloadAtIndexPath(const ui::IndexPath& indexPath)
{
    return itemText(indexPath, "url_download");
}

std::string ZTHomePageModel::cellGameUrlSchemeAtIndexPath(const ui::IndexPath& indexPath)
{
    return itemText(indexPath, "url_scheme");
}

std::string ZTHomePageModel::cellGameAppIdAtIndexPath(const ui::IndexPath& indexPath)
{
    return itemText(indexPath, "app_id");
}

std::string ZTHomePageModel::cellGameStatusAtIndexPath(const ui::IndexPath& indexPath)
{
    return itemText(indexPath, "status");
}
