#pragma once

// Internal to platform/net: the cookie jar behind the shared cookie store.
// Never include this outside platform/net's own .cpp files.

#include <QtNetwork/QNetworkCookie>
#include <QtNetwork/QNetworkCookieJar>

namespace net::detail {

class CookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::allCookies;
    using QNetworkCookieJar::setAllCookies;
};

// The one jar every request reads and fills.
CookieJar& cookieJar();

} // namespace net::detail
