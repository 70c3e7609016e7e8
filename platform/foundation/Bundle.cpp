/*
 * Finds files and texts in the resources folder, whose place is asked of the settings at each
 * call. A resource name becomes a relative path, which must pass staysInside before the disk is
 * looked at. The text lookups share stringFromJsonFile and differ only on a miss: infoString gives
 * none, localizedString the key itself.
 */
#include "platform/foundation/Bundle.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/internal/JsonFile.h"

#ifndef PLUMGROVE_RESOURCES_DIR
#define PLUMGROVE_RESOURCES_DIR "resources"
#endif

namespace fnd {

namespace {
bool staysInside(const std::filesystem::path& relative)
{
    // Joining an absolute path with operator/ would drop the resources folder in front of it.
    if (relative.is_absolute())
        return false;
    // Whole parts are compared, so "a..b" passes, while "a/../b" is refused although it would end
    // up inside.
    for (auto& part : relative)
        if (part == "..")
            return false;
    return true;
}

std::optional<std::string> stringFromJsonFile(const std::filesystem::path& file, std::string_view key)
{
    auto root = internal::readJsonObjectFile(file);
    if (!root)
        return std::nullopt;
    auto it = root->find(std::string(key));
    if (it == root->end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}
} // namespace

Bundle& Bundle::main()
{
    static Bundle bundle;
    return bundle;
}

std::filesystem::path Bundle::resourcePath() const
{
    return Settings::get("resources", PLUMGROVE_RESOURCES_DIR);
}

std::optional<std::filesystem::path> Bundle::pathForResource(std::string_view name, std::string_view type,
                                                             std::string_view directory) const
{
    if (name.empty())
        return std::nullopt;
    std::string file(name);
    if (!type.empty()) {
        file += '.';
        file += type;
    }
    std::filesystem::path relative = std::filesystem::path(directory) / file;
    if (!staysInside(relative))
        return std::nullopt;
    auto full = resourcePath() / relative;
    // With the error code, a failed lookup counts as missing instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(full, ec))
        return std::nullopt;
    return full;
}

std::optional<std::string> Bundle::infoString(std::string_view key) const
{
    return stringFromJsonFile(resourcePath() / "Info.json", key);
}

std::string Bundle::localizedString(std::string_view key) const
{
    return stringFromJsonFile(resourcePath() / "Localizable.json", key).value_or(std::string(key));
}

} // namespace fnd
