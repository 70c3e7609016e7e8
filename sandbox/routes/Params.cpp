#include "sandbox/routes/Params.h"

namespace sandbox {

std::optional<long long> integerOf(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return std::nullopt;
    try {
        std::size_t used = 0;
        const long long n = std::stoll(*text, &used);
        if (used != text->size())
            return std::nullopt;
        return n;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<long long> integerParam(const RecordedRequest& req, std::string_view key)
{
    return integerOf(req.param(key));
}

} // namespace sandbox
