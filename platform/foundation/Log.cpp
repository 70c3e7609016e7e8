#include "platform/foundation/Log.h"

#include "platform/foundation/Strings.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace fnd {

namespace {
LogLevel initialThreshold()
{
    const char* env = std::getenv("PLUMGROVE_LOG");
    return env && std::strcmp(env, "debug") == 0 ? LogLevel::Debug : LogLevel::Info;
}
LogLevel gThreshold = initialThreshold();
LogSink gSink = nullptr;

constexpr std::array<const char*, 4> kNames{"debug", "info", "warning", "error"};
} // namespace

void setLogThreshold(LogLevel level) { gThreshold = level; }
LogLevel logThreshold() { return gThreshold; }
void setLogSink(LogSink sink) { gSink = sink; }

void log(LogLevel level, std::string_view message)
{
    if (level < gThreshold)
        return;
    if (gSink) {
        gSink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", kNames[static_cast<int>(level)], static_cast<int>(message.size()), message.data());
}

bool isSecretKey(std::string_view key)
{
    std::string lower = asciiLowercase(key);
    static constexpr std::array<std::string_view, 9> kSecret{"password", "passwd", "pwd", "token", "access_token",
                                                            "code", "auth_code", "sign", "smscode"};
    if (std::find(kSecret.begin(), kSecret.end(), lower) != kSecret.end())
        return true;
    return lower.find("password") != std::string::npos || lower.find("token") != std::string::npos;
}

std::string redactURL(std::string_view url)
{
    auto q = url.find('?');
    if (q == std::string_view::npos)
        return std::string(url);
    std::string out(url.substr(0, q + 1));
    std::string_view rest = url.substr(q + 1);
    bool first = true;
    while (!rest.empty()) {
        auto amp = rest.find('&');
        std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        if (!first)
            out += '&';
        first = false;
        auto eq = pair.find('=');
        if (eq != std::string_view::npos && isSecretKey(pair.substr(0, eq))) {
            out += pair.substr(0, eq + 1);
            out += "***";
        } else {
            out += pair;
        }
    }
    return out;
}

} // namespace fnd
