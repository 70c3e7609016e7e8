#pragma once

// WIP stand-in until the configured content address lands; dropped then.
#include "app/service/ZTConfig.h"

#include <optional>
#include <string>
#include <string_view>

namespace ZTConfig {
inline std::optional<std::string> contentAddress(std::string_view path)
{
    if (path.size() < 2 || path[0] != '/' || path[1] == '/')
        return std::nullopt;
    std::string base = contentScriptURL();
    if (auto cut = base.rfind("index.php"); cut != std::string::npos)
        base.erase(cut);
    return base + std::string(path.substr(1));
}
} // namespace ZTConfig
