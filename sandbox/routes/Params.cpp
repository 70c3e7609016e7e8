/*
 * Reads whole numbers from request parameters, turning absence and parse failures alike into an
 * empty optional, and escapes text for HTML.
 */
#include "sandbox/routes/Params.h"

namespace sandbox {

std::optional<long long> integerOf(const std::optional<std::string>& text)
{
    if (!text || text->empty())
        return std::nullopt;
    try {
        std::size_t used = 0;
        const long long n = std::stoll(*text, &used);
        // stoll() stops at the first character it cannot use: "12ab" gives 12 with 2 of 4
        // characters used, so it is refused.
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

std::string escapeHTML(std::string_view text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '&': out += "&amp;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace sandbox
