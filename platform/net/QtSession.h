#pragma once

// Internal to platform/net: the Qt objects behind the shared session.
// Never include this outside platform/net's own .cpp files.

#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkCookie>
#include <QtNetwork/QNetworkCookieJar>

namespace net::detail {

class CookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::allCookies;
    using QNetworkCookieJar::setAllCookies;
};

struct SharedSession {
    QNetworkAccessManager* manager = nullptr;
    CookieJar* jar = nullptr; // owned by the manager
};

SharedSession& sharedSession();

} // namespace net::detail
