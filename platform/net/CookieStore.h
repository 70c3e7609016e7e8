#pragma once

// The cookie store every request shares: cookies a server sets travel with
// later requests to the same host and path.

#include <optional>
#include <string>
#include <vector>

namespace net {

struct Cookie {
    std::string name;
    std::string value;
    std::string domain;
    std::string path = "/";
    std::optional<double> expires; // seconds since 1970; none: session cookie
    bool secure = false;
    bool httpOnly = false;
};

class CookieStore {
public:
    static CookieStore& shared();

    std::vector<Cookie> allCookies() const;
    // The cookies a request to `url` would carry.
    std::vector<Cookie> cookiesForURL(const std::string& url) const;
    // Stores a cookie as if `url` had set it; false when the store refuses it.
    bool setCookie(const Cookie& cookie, const std::string& url);
    void deleteCookie(const Cookie& cookie);
    void deleteAllCookies();

private:
    CookieStore() = default;
};

} // namespace net
