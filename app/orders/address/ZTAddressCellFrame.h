#pragma once

#include "platform/foundation/Json.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <string>
#include <string_view>

struct ZTAddressEntity;

// The layout of the row that shows one chosen delivery address: the position
// icon, the consignee and the mobile number on one line, the region names
// followed by the street below them (wrapped at a fixed width), and the arrow
// at the right edge. Computed once, when the address is set.
class ZTAddressCellFrame {
public:
    static constexpr std::string_view kPositionImage = "zt_address_position";
    static constexpr std::string_view kArrowImage = "zt_user_arrow";
    // The bundle resource of the regions, its codes of the same JSON type as
    // the service's.
    static constexpr std::string_view kRegionsResource = "cities";
    static constexpr std::string_view kRegionsType = "json";
    static constexpr double kNameFontSize = 16;
    static constexpr double kAddressFontSize = 14;
    // The address line wraps here whatever the screen's width.
    static constexpr double kAddressWidth = 265;
    static constexpr double kSpace = 6;

    const std::shared_ptr<ZTAddressEntity>& addressEntity() const { return addressEntity_; }
    void setAddressEntity(std::shared_ptr<ZTAddressEntity> address);

    // The height setAddressEntity would give, without a layout object.
    static float cellHeightWith(const ZTAddressEntity& address);

    // The region names of the codes (province, city, district) joined with no
    // separator; a level whose code the resource lacks, or that the list does
    // not reach, is left out. The resource is read at every call, and a
    // missing or unreadable one gives the empty text.
    static std::string reSetProvinceText(const fnd::Json& codes);
    // The address line: the region text followed by the street.
    static std::string addressText(const ZTAddressEntity& address);

    ui::Rect signViewFrame;
    ui::Rect nameLabelFrame;
    ui::Rect phoneLabelFrame;
    ui::Rect addressLabelFrame;
    ui::Rect arrowViewFrame;
    float cellHeight = 0;

private:
    std::shared_ptr<ZTAddressEntity> addressEntity_;
};
