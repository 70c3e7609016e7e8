/*
 * Reads a nested region list from a bundled JSON resource and turns codes into positions and
 * names. loadProvinces gives the top level, children steps one level down, and regionText walks up
 * to three levels by matching codes. Data of the wrong shape ends as an empty list, an empty text
 * or JSON null. Nothing is cached: each load reads the resource again and each step down copies
 * entries, so keep a list that is needed repeatedly.
 */
#include "app/orders/address/ZTRegions.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"

namespace ZTRegions {

namespace {

constexpr std::string_view kResource = "cities";
constexpr std::string_view kType = "json";

Entries entriesOf(const fnd::Json& list)
{
    if (!list.is_array())
        return {};
    return Entries(list.begin(), list.end());
}

} // namespace

Entries loadProvinces()
{
    const auto path = fnd::Bundle::main().pathForResource(kResource, kType);
    const auto text = path ? fnd::readFile(*path) : std::nullopt;
    std::optional<fnd::Json> value;
    if (!text || !fnd::parseJson(*text, value) || !value)
        return {};
    return entriesOf(*value);
}

Entries children(const fnd::Json& entry)
{
    if (!entry.is_object())
        return {};
    const auto found = entry.find("cities");
    return found == entry.end() ? Entries{} : entriesOf(*found);
}

std::string name(const fnd::Json& entry)
{
    if (!entry.is_object())
        return {};
    const auto found = entry.find("name");
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

fnd::Json code(const fnd::Json& entry)
{
    if (!entry.is_object())
        return nullptr;
    const auto found = entry.find("code");
    return found == entry.end() ? fnd::Json() : *found;
}

std::string codeText(const fnd::Json& code)
{
    if (code.is_string())
        return code.get<std::string>();
    if (code.is_number_integer() || code.is_number_unsigned())
        return code.dump();
    // Fractions, booleans and null are not accepted as codes and give an empty text.
    return {};
}

std::optional<std::size_t> firstIndexOf(const Entries& entries, const fnd::Json& code)
{
    // The parameter hides the function of the same name, hence the qualified call. An entry
    // without a code counts as null, so a null code finds the first such entry.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (ZTRegions::code(entries[i]) == code)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> lastIndexOf(const Entries& entries, const fnd::Json& code)
{
    // The test compares i before lowering it, so the body runs from size - 1 down to 0, and not at
    // all for an empty list.
    for (std::size_t i = entries.size(); i-- > 0;)
        if (ZTRegions::code(entries[i]) == code)
            return i;
    return std::nullopt;
}

std::string regionText(const Entries& provinces, const fnd::Json& codes)
{
    if (!codes.is_array() || codes.empty())
        return {};
    std::string text;
    const auto province = firstIndexOf(provinces, codes[0]);
    if (!province)
        return text;
    text += name(provinces[*province]);
    const Entries cities = children(provinces[*province]);
    const auto city = codes.size() > 1 && !cities.empty() ? firstIndexOf(cities, codes[1]) : std::nullopt;
    // A level that is not found ends the text: codes 1, 2, 3 for A, B, C give "ABC", but "A" when
    // no city has code 2, without trying the district.
    if (!city)
        return text;
    text += name(cities[*city]);
    const Entries districts = children(cities[*city]);
    if (const auto district = codes.size() > 2 ? lastIndexOf(districts, codes[2]) : std::nullopt)
        text += name(districts[*district]);
    return text;
}

} // namespace ZTRegions
