/*
 * Parses bytes or a whole file as JSON and lets only a top-level object through, so unreadable,
 * malformed and non-object input end in the same empty result.
 */
#include "platform/foundation/internal/JsonFile.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"

namespace fnd::internal {

std::optional<Json> jsonObject(std::string_view bytes)
{
    std::optional<Json> root;
    if (!parseJson(bytes, root) || !root || !root->is_object())
        return std::nullopt;
    return root;
}

std::optional<Json> readJsonObjectFile(const std::filesystem::path& file)
{
    auto bytes = readFile(file);
    if (!bytes)
        return std::nullopt;
    return jsonObject(*bytes);
}

} // namespace fnd::internal
