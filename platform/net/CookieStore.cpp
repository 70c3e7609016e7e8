/*
 * Serves cookies to the program as plain Cookie values while Qt's own type stays inside. Every
 * call goes straight to the one jar behind detail::cookieJar(), with fromQt and toQt translating
 * on the way out and in. Nothing is kept here, so changing a returned Cookie has no effect until
 * it is handed to setCookie.
 */
#include "platform/net/CookieStore.h"

#include "platform/net/QtSession.h"

#include <QtCore/QDateTime>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkCookie>

namespace net {

namespace {
Cookie fromQt(const QNetworkCookie& c)
{
    Cookie out;
    out.name = c.name().toStdString();
    out.value = c.value().toStdString();
    out.domain = c.domain().toStdString();
    out.path = c.path().toStdString();
    // A session cookie has no date to convert; leaving `expires` empty is what tells toQt to set
    // none on the way back.
    if (!c.isSessionCookie())
        out.expires = static_cast<double>(c.expirationDate().toMSecsSinceEpoch()) / 1000.0;
    out.secure = c.isSecure();
    out.httpOnly = c.isHttpOnly();
    return out;
}

QNetworkCookie toQt(const Cookie& c)
{
    QNetworkCookie out(QByteArray::fromStdString(c.name), QByteArray::fromStdString(c.value));
    out.setDomain(QString::fromStdString(c.domain));
    out.setPath(QString::fromStdString(c.path));
    // Seconds become whole milliseconds, the rest cut off: 1.5 gives 1500.
    if (c.expires)
        out.setExpirationDate(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(*c.expires * 1000.0), Qt::UTC));
    out.setSecure(c.secure);
    out.setHttpOnly(c.httpOnly);
    return out;
}

std::vector<Cookie> convert(const QList<QNetworkCookie>& list)
{
    std::vector<Cookie> out;
    out.reserve(static_cast<std::size_t>(list.size()));
    for (const auto& c : list)
        out.push_back(fromQt(c));
    return out;
}
} // namespace

CookieStore& CookieStore::shared()
{
    static CookieStore store;
    return store;
}

std::vector<Cookie> CookieStore::allCookies() const { return convert(detail::cookieJar().allCookies()); }

std::vector<Cookie> CookieStore::cookiesForURL(const std::string& url) const
{
    return convert(detail::cookieJar().cookiesForUrl(QUrl(QString::fromStdString(url))));
}

bool CookieStore::setCookie(const Cookie& cookie, const std::string& url)
{
    return detail::cookieJar().setCookiesFromUrl({toQt(cookie)}, QUrl(QString::fromStdString(url)));
}

void CookieStore::deleteCookie(const Cookie& cookie)
{
    auto& jar = detail::cookieJar();
    // The value is not compared, and an empty domain or path matches any. Cookie's path starts as
    // "/", so a caller giving only a name reaches just the cookies at "/".
    for (const auto& c : jar.allCookies())
        if (c.name().toStdString() == cookie.name && (cookie.domain.empty() || c.domain().toStdString() == cookie.domain) &&
            (cookie.path.empty() || c.path().toStdString() == cookie.path))
            jar.deleteCookie(c);
}

void CookieStore::deleteAllCookies() { detail::cookieJar().setAllCookies({}); }

} // namespace net
