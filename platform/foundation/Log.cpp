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

namespace {

// A key's name lowercased, without the '-' and '_' that join its words:
// api_key, api-key and APIKEY name the same thing.
std::string plainName(std::string_view key)
{
    std::string name = asciiLowercase(key);
    std::erase_if(name, [](char c) { return c == '-' || c == '_'; });
    return name;
}

// One name=value pair, its value hidden when its name is a secret's.
void appendPair(std::string& out, std::string_view pair)
{
    const auto eq = pair.find('=');
    if (eq != std::string_view::npos && isSecretKey(pair.substr(0, eq)))
        out.append(pair.substr(0, eq + 1)).append("***");
    else
        out.append(pair);
}

} // namespace

bool isSecretKey(std::string_view key)
{
    const std::string name = plainName(key);
    static constexpr std::array<std::string_view, 13> kSecret{"pwd",     "code", "authcode", "sign", "smscode",
                                                             "sig",     "key",  "apikey",   "auth", "authkey",
                                                             "sid",     "ticket", "session"};
    // Passwords, tokens, secrets, session ids (sessionid, JSESSIONID,
    // PHPSESSID...), authorizations and the signatures and credentials of
    // signed addresses (X-Amz-Signature, X-Amz-Credential, Signature...).
    static constexpr std::array<std::string_view, 10> kSecretParts{
        "password", "passwd", "token", "secret", "signature", "credential", "accesskey", "authorization",
        "sessionid", "sessid"};
    if (std::find(kSecret.begin(), kSecret.end(), name) != kSecret.end())
        return true;
    return std::any_of(kSecretParts.begin(), kSecretParts.end(),
                       [&](std::string_view part) { return name.find(part) != std::string::npos; });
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
    // The path's parameters (a.jpg;jsessionid=...), each up to the next ';'
    // or '/'.
    const auto q = std::min(url.find_first_of("?#"), url.size());
    const std::string_view path = url.substr(0, q);
    std::size_t at = 0;
    for (auto semi = path.find(';'); semi != std::string_view::npos; semi = path.find(';', at)) {
        out.append(path.substr(at, semi + 1 - at));
        at = std::min(path.find_first_of(";/", semi + 1), path.size());
        appendPair(out, path.substr(semi + 1, at - semi - 1));
    }
    out.append(path.substr(at));
    if (q == url.size())
        return out;
    // The query's and the fragment's values of secret keys.
    out += url[q];
    std::string_view rest = url.substr(q + 1);
    while (!rest.empty()) {
        const auto end = std::min(rest.find_first_of("&;#"), rest.size());
        appendPair(out, rest.substr(0, end));
        if (end < rest.size())
            out += rest[end];
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return out;
}

} // namespace fnd
