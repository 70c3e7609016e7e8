#pragma once

// Whether a host can be reached, asked synchronously. By default the answer
// comes from this machine's interfaces (nothing is sent anywhere); tests
// force a status.

#include <optional>
#include <string>

namespace net {

class Reachability {
public:
    enum class Status {
        Reachable,      // a route exists, no connection needs to be set up first
        Unreachable,    // no usable interface for that host
        FlagsUnreadable // the state could not be read
    };

    // Loopback names and addresses are reachable when the loopback interface
    // is up; any other host when a non-loopback interface is up and running.
    static Status statusForHost(const std::string& host);

    // Tests: every query answers `status` until cleared with nullopt.
    static void setForcedStatus(std::optional<Status> status);
    static std::optional<Status> forcedStatus();
};

} // namespace net
