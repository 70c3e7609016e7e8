#pragma once

// The address screens on a stack of their own against the sandbox: what the
// sandbox was asked and what it holds, the toasts shown, the notifications
// posted.

#include "app/orders/address/ZTRegions.h"
#include "app/service/entity/ZTAddressEntity.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "tests/support/ScreenStackTest.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace addresstest {

using sandbox::Json;
using sandbox::Service;

inline constexpr std::string_view kListPath = "mall/address_list";
inline constexpr std::string_view kCreatePath = "mall/address_create";
inline constexpr std::string_view kEditPath = "mall/address_edit";
inline constexpr std::string_view kDeletePath = "mall/address_delete";

// What was posted under one name, in order.
class Posts {
public:
    explicit Posts(std::string name)
        : observer_(fnd::NotificationCenter::defaultCenter().addObserver(
              std::move(name), [this](const fnd::Notification& note) { objects.push_back(note.object); }))
    {
    }
    std::size_t count() const { return objects.size(); }
    // The address posted at `index`; none for a post without one.
    std::shared_ptr<ZTAddressEntity> address(std::size_t index) const
    {
        const auto* a = std::any_cast<std::shared_ptr<ZTAddressEntity>>(&objects.at(index));
        return a ? *a : nullptr;
    }
    std::vector<std::any> objects;

private:
    fnd::Observer observer_;
};

inline std::string titleOf(const BaseViewController& screen)
{
    auto title = std::dynamic_pointer_cast<ui::Label>(screen.navigationbar()->titleView());
    return title ? title->text() : std::string();
}

class AddressScreenTest : public pgtest::ScreenStackTest {
protected:
    // The sandbox's address record of the id (null when it has none).
    Json stored(const std::string& id)
    {
        Json found;
        server->withState([&](Json& s) {
            for (const Json& a : s["order_area"]["addresses"])
                if (a.value("id", "") == id)
                    found = a;
        });
        return found;
    }

    // An address as the list would hold it.
    static std::shared_ptr<ZTAddressEntity> address(const std::string& id, const std::string& consignee,
                                                    const std::string& mobile, std::vector<std::string> codes,
                                                    const std::string& street, bool isDefault = false)
    {
        auto a = std::make_shared<ZTAddressEntity>();
        a->id = id;
        a->consignee = consignee;
        a->mobile = mobile;
        a->detailed_address = street;
        a->is_default = isDefault;
        Json list = Json::array();
        for (const auto& c : codes)
            list.push_back(c);
        a->city_codes.set(list);
        return a;
    }

    // The codes of the resource's first entry of each level.
    static std::vector<Json> firstCodes()
    {
        std::vector<Json> codes;
        auto level = ZTRegions::loadProvinces();
        while (!level.empty() && codes.size() < 3) {
            codes.push_back(ZTRegions::code(level.front()));
            level = ZTRegions::children(level.front());
        }
        return codes;
    }
};

} // namespace addresstest
