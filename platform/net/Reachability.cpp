/*
 * statusForHost() returns a forced status first, if one is set. Otherwise it classes the host text
 * as loopback or not and scans the interfaces until one matches. No name is resolved, so Reachable
 * says nothing about the remote host itself.
 */
#include "platform/net/Reachability.h"

#include "platform/foundation/Strings.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>

namespace net {

namespace {
std::optional<Reachability::Status> gForced;

bool isLoopbackHost(std::string host)
{
    host = fnd::asciiLowercase(host);
    // inet_pton takes a bare address, so URL-style brackets come off first: "[::1]" becomes "::1".
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    if (host == "localhost" || host.ends_with(".localhost"))
        return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}
} // namespace

Reachability::Status Reachability::statusForHost(const std::string& host)
{
    if (gForced)
        return *gForced;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return Status::FlagsUnreadable;
    const bool wantLoopback = isLoopbackHost(host);
    bool found = false;
    for (ifaddrs* it = list; it && !found; it = it->ifa_next) {
        if (!it->ifa_addr || (it->ifa_addr->sa_family != AF_INET && it->ifa_addr->sa_family != AF_INET6))
            continue;
        const unsigned flags = it->ifa_flags;
        if (!(flags & IFF_UP))
            continue;
        const bool loopback = (flags & IFF_LOOPBACK) != 0;
        if (wantLoopback ? loopback : (!loopback && (flags & IFF_RUNNING)))
            found = true;
    }
    // The loop stops through `found` instead of returning, so the list is freed here on both
    // outcomes.
    freeifaddrs(list);
    return found ? Status::Reachable : Status::Unreachable;
}

void Reachability::setForcedStatus(std::optional<Status> status) { gForced = status; }
std::optional<Reachability::Status> Reachability::forcedStatus() { return gForced; }

} // namespace net
