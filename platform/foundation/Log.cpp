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
    static constexpr std::array<std::string_view, 14> kSecret{"pwd", "code",   "auth_code", "sign",   "smscode",
                                                             "sig", "key",    "apikey",    "api_key", "auth",
                                                             "auth_key", "sid", "ticket",  "session"};
    // Passwords, tokens, secrets and the signatures and credentials of
    // signed addresses (X-Amz-Signature, X-Amz-Credential, Signature...).
    static constexpr std::array<std::string_view, 7> kSecretParts{"password", "passwd",     "token",    "secret",
                                                                  "signature", "credential", "accesskey"};
    if (std::find(kSecret.begin(), kSecret.end(), lower) != kSecret.end())
        return true;
    return std::any_of(kSecretParts.begin(), kSecretParts.end(),
                       [&](std::string_view part) { return lower.find(part) != std::string::npos; });
}

std::string redactURL(std::string_view url)
{
    std::string out;
    // A user and password before the host.
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) {
        const auto host = scheme + 3;
        const auto end = std::min(url.find_first_of("/?#", host), url.size());
        if (const auto at = url.substr(0, end).rfind('@'); at != std::string_view::npos && at >= host) {
            out.append(url.substr(0, host)).append("***@");
            url.remove_prefix(at + 1);
        }
    }
    // The query's and the fragment's values of secret keys.
    const auto q = url.find_first_of("?#");
    if (q == std::string_view::npos)
        return out.append(url);
    out.append(url.substr(0, q + 1));
    std::string_view rest = url.substr(q + 1);
    while (!rest.empty()) {
        const auto end = std::min(rest.find_first_of("&;#"), rest.size());
        const std::string_view pair = rest.substr(0, end);
        const auto eq = pair.find('=');
        if (eq != std::string_view::npos && isSecretKey(pair.substr(0, eq)))
            out.append(pair.substr(0, eq + 1)).append("***");
        else
            out.append(pair);
        if (end < rest.size())
            out += rest[end];
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return out;
}

} // namespace fnd
