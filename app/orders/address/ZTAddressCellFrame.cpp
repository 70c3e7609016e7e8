/*
 * Turns one address into the rectangles and the height of its row, and a list of region codes into
 * names. Setting an address measures name, phone and address line in one shared helper, then
 * centres the two icons in the height that comes out of it. The static height method runs the same
 * helper without outputs, so both ways give one height. The address text comes from the bundled
 * region list, searched level by level: the match at one level supplies the list searched at the
 * next.
 */
#include "app/orders/address/ZTAddressCellFrame.h"

#include "app/service/entity/EntityMapper.h"
#include "app/service/entity/ZTAddressEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonDom.h"
#include "platform/foundation/JsonFull.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"

#include <cstdint>
#include <optional>

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// JSON value equality of a region's code and an address's: a number never
// equals a text, 330000 equals 330000.0.
bool sameCode(element code, const fnd::Json& wanted)
{
    // The element's own type picks the case first, so each value() below asks for a type the
    // element can give; the text "330000" and the number 330000 stay different.
    switch (code.type()) {
    case element_type::STRING:
        return wanted.is_string() && code.get_string().value() == wanted.get_ref<const std::string&>();
    case element_type::INT64:
    case element_type::UINT64:
    case element_type::DOUBLE:
        if (!wanted.is_number())
            return false;
        // One floating side is enough to compare both as double; integers above 2^53 can lose
        // digits in that conversion.
        if (code.type() == element_type::DOUBLE || wanted.is_number_float())
            return code.get<double>().value() == wanted.get<double>();
        // Two integers are compared without passing through double. A negative code is refused
        // before the cast to unsigned, where -1 would become 18446744073709551615 and could match
        // that number.
        if (code.type() == element_type::INT64)
            return wanted.is_number_integer() && !wanted.is_number_unsigned()
                       ? code.get_int64().value() == wanted.get<std::int64_t>()
                       : code.get_int64().value() >= 0
                             && static_cast<std::uint64_t>(code.get_int64().value()) == wanted.get<std::uint64_t>();
        // The same guard the other way round: a negative wanted code is refused before its cast.
        return wanted.is_number_unsigned() ? code.get_uint64().value() == wanted.get<std::uint64_t>()
                                           : wanted.get<std::int64_t>() >= 0
                                                 && code.get_uint64().value()
                                                        == static_cast<std::uint64_t>(wanted.get<std::int64_t>());
    case element_type::BOOL:
        return wanted.is_boolean() && code.get_bool().value() == wanted.get<bool>();
    case element_type::NULL_VALUE:
        return wanted.is_null();
    default: // a list or a dictionary as a code
        return fnd::internal::treeOf(code) == wanted;
    }
}

// The name and the children point into the parsed document, so a Found must not outlive it.
struct Found {
    std::string_view name;
    // The entry's "cities", when they are a list that is not empty.
    std::optional<simdjson::dom::array> children;
};

// The first entry of `entries` (or, with `last`, the last) whose "code"
// equals `code`.
Found find(simdjson::dom::array entries, const fnd::Json& code, bool last)
{
    Found found;
    for (element entry : entries) {
        element entryCode;
        // An entry that is not an object or has no "code" is passed over and does not end the
        // search.
        if (!entry.is_object() || entry["code"].get(entryCode) != simdjson::SUCCESS || !sameCode(entryCode, code))
            continue;
        // With `last`, a later match must not keep anything of an earlier one: if the first has
        // cities and the second has none, the result has none.
        found = Found{};
        std::string_view name;
        // An entry without a text name still counts as the match; its name stays empty and its
        // cities are still used.
        if (entry["name"].get_string().get(name) == simdjson::SUCCESS)
            found.name = name;
        simdjson::dom::array children;
        if (entry["cities"].get_array().get(children) == simdjson::SUCCESS && children.size() > 0)
            found.children = children;
        if (!last)
            break;
    }
    // Without a match both members are empty, so the caller appends nothing and goes no deeper.
    return found;
}

const ui::Font& nameFont()
{
    static const ui::Font font = ui::Font::systemFont(ZTAddressCellFrame::kNameFontSize);
    return font;
}

const ui::Font& addressFont()
{
    static const ui::Font font = ui::Font::systemFont(ZTAddressCellFrame::kAddressFontSize);
    return font;
}

ui::Size oneLineSize(const std::optional<std::string>& text)
{
    // Unbounded width with a height of one line keeps the text from wrapping; a missing text is
    // measured as an empty one.
    return NSStringQen::stringSizeWithFont(text.value_or(""), nameFont(), ui::kUnboundedSize, nameFont().lineHeight(),
                                           ui::LineBreakMode::WordWrap);
}

} // namespace

std::string ZTAddressCellFrame::reSetProvinceText(const fnd::Json& codes)
{
    // Also makes codes[0] below valid, and spares reading the resource when there is nothing to
    // look up.
    if (!codes.is_array() || codes.empty())
        return {};
    const auto path = fnd::Bundle::main().pathForResource(kRegionsResource, kRegionsType);
    auto text = path ? fnd::readFile(*path) : std::nullopt;
    // A missing path, a failed read and a failed parse all end as a null document, so one check
    // covers the three. The document stays alive until the names have been copied into the result.
    std::unique_ptr<fnd::JsonDocument> document = text ? fnd::JsonDocument::parse(*text) : nullptr;
    if (!document || !document->dom())
        return {};
    simdjson::dom::array provinces;
    if (document->dom()->root().get_array().get(provinces) != simdjson::SUCCESS)
        return {};

    std::string result;
    // The codes are taken in order, province first. An unmatched province has no children, so the
    // walk ends here and the city and district codes are not tried.
    const Found province = find(provinces, codes[0], false);
    result.append(province.name);
    if (!province.children || codes.size() < 2)
        return result;
    const Found city = find(*province.children, codes[1], false);
    result.append(city.name);
    if (!city.children || codes.size() < 3)
        return result;
    // Of districts sharing a code, the last one names it.
    result.append(find(*city.children, codes[2], true).name);
    return result;
}

std::string ZTAddressCellFrame::addressText(const ZTAddressEntity& address)
{
    // A missing street counts as empty, which leaves the region names alone.
    return reSetProvinceText(address.city_codes.value()) + address.detailed_address.value_or("");
}

namespace {

// The name, phone and address line of an address, placed after an icon
// `iconWidth` wide; the returned height is the address line's bottom + 6.
float layoutTexts(const ZTAddressEntity& address, double iconWidth, ui::Rect* name, ui::Rect* phone,
                  ui::Rect* addressLine)
{
    constexpr double space = ZTAddressCellFrame::kSpace;
    const ui::Size nameSize = oneLineSize(address.consignee);
    // With an icon 20 wide the name starts at 6 + 20 + 6 = 32.
    const ui::Rect nameFrame{space + iconWidth + space, space, nameSize.width, nameSize.height};
    const ui::Size phoneSize = oneLineSize(address.mobile);
    const ui::Rect phoneFrame{nameFrame.maxX() + space, space, phoneSize.width, phoneSize.height};
    const ui::Size lineSize = NSStringQen::stringSizeWithFont(ZTAddressCellFrame::addressText(address), addressFont(),
                                                              ZTAddressCellFrame::kAddressWidth, ui::kUnboundedSize,
                                                              ui::LineBreakMode::WordWrap);
    const ui::Rect lineFrame{nameFrame.x(), phoneFrame.maxY() + space, lineSize.width, lineSize.height};
    if (name)
        *name = nameFrame;
    if (phone)
        *phone = phoneFrame;
    if (addressLine)
        *addressLine = lineFrame;
    return static_cast<float>(lineFrame.maxY() + space);
}

} // namespace

void ZTAddressCellFrame::setAddressEntity(std::shared_ptr<ZTAddressEntity> address)
{
    addressEntity_ = std::move(address);
    // A null address is stored, but the frames and the height stay as they were.
    if (!addressEntity_)
        return;
    const ui::Size icon = ZTCommonMethod::imageNamed(kPositionImage).size();
    const ui::Size arrow = ZTCommonMethod::imageNamed(kArrowImage).size();
    // Has to come before the icon frames, which are centred on cellHeight: in a row 54 high an
    // icon 20 high gets y = 17.
    cellHeight = layoutTexts(*addressEntity_, icon.width, &nameLabelFrame, &phoneLabelFrame, &addressLabelFrame);
    const double W = ui::Screen::main().applicationFrame().width();
    signViewFrame = {kSpace, (cellHeight - icon.height) * 0.5, icon.width, icon.height};
    arrowViewFrame = {W - arrow.width - kSpace, (cellHeight - arrow.height) * 0.5, arrow.width, arrow.height};
}

float ZTAddressCellFrame::cellHeightWith(const ZTAddressEntity& address)
{
    // The position icon's width is passed as in setAddressEntity; the arrow has no part in the
    // height.
    return layoutTexts(address, ZTCommonMethod::imageNamed(kPositionImage).size().width, nullptr, nullptr, nullptr);
}
