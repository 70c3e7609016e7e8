/*
 * Renders a JSON value as log text by recursion: objects and arrays describe each member in turn,
 * and plain values end the descent.
 */
#include "app/shell/categories/NSDictionary+Log.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"

namespace {

std::string describe(const fnd::Json& value);

// After the last entry's comma come only a line break and the closing bracket, so the last comma
// in the text is that separator. An empty collection has none and stays unchanged.
std::string dropLastComma(std::string text)
{
    if (auto at = text.rfind(','); at != std::string::npos)
        text.erase(at, 1);
    return text;
}

std::string describe(const fnd::Json& value)
{
    if (value.is_object()) {
        std::string text = "{\n";
        // Each level puts a tab before the entry's first line only, so nested lines are not
        // indented deeper.
        for (auto it = value.begin(); it != value.end(); ++it)
            text += "\t" + it.key() + " : " + describe(it.value()) + ",\n";
        text += "}";
        return dropLastComma(std::move(text));
    }
    if (value.is_array()) {
        std::string text = "[\n";
        for (const auto& item : value)
            text += "\t" + describe(item) + ",\n";
        text += "]";
        return dropLastComma(std::move(text));
    }
    if (auto text = fnd::scalarDescription(value))
        return *text;
    if (value.is_null())
        return "<null>";
    return value.dump();
}

} // namespace

namespace NSDictionaryLog {
std::string descriptionWithLocale(const fnd::Json& value) { return describe(value); }
} // namespace NSDictionaryLog

namespace NSArrayLog {
std::string descriptionWithLocale(const fnd::Json& value) { return describe(value); }
} // namespace NSArrayLog
