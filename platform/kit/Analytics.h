#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// The usage-analytics client. Nothing leaves the device: the stand-in keeps
// what it was told, so that start-up can be checked and the simulator can
// show it. Main thread only.
class Analytics {
public:
    // How often the client would send its reports (the policy numbers of the
    // analytics service; 1 sends each launch's report at the next launch).
    enum class ReportPolicy { RealTime = 0, BatchAtLaunch = 1, SendDaily = 4, SendWifiOnly = 5, SendInterval = 6 };

    static void setAppVersion(std::string_view version);
    // Starts the client once; a second start is ignored (and logged).
    static void startWithAppkey(std::string_view appKey, ReportPolicy policy,
                                std::optional<std::string> channelId);
    static void setCrashReportEnabled(bool enabled);

    // What the client was told.
    struct State {
        std::optional<std::string> appVersion;
        std::optional<std::string> appKey;
        std::optional<ReportPolicy> policy;
        std::optional<std::string> channelId;
        bool crashReportEnabled = false;
        int starts = 0;
        bool isStarted() const { return starts > 0; }
    };
    static const State& state();

    // A 24-digit lower-case hexadecimal key, as the service issues them.
    static bool isValidAppKey(std::string_view appKey);

    static void resetForTesting();
};

} // namespace kit
