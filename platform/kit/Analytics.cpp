/*
 * Keeps the analytics settings in one process-wide state that the setters write and state()
 * exposes by reference. The version and the crash flag can be set before or after the start.
 */
#include "platform/kit/Analytics.h"

#include "platform/foundation/Log.h"

namespace kit {

namespace {

Analytics::State& current()
{
    static Analytics::State state;
    return state;
}

} // namespace

void Analytics::setAppVersion(std::string_view version) { current().appVersion = std::string(version); }

void Analytics::startWithAppkey(std::string_view appKey, ReportPolicy policy, std::optional<std::string> channelId)
{
    auto& s = current();
    if (s.isStarted()) {
        fnd::logWarning("analytics: already started");
        return;
    }
    // A malformed key is only warned about; the start goes on and stores it.
    if (!isValidAppKey(appKey))
        fnd::logWarning("analytics: the application key is not 24 hexadecimal digits");
    s.appKey = std::string(appKey);
    s.policy = policy;
    s.channelId = std::move(channelId);
    ++s.starts;
    fnd::logDebug("analytics: started, policy " + std::to_string(static_cast<int>(policy)));
}

void Analytics::setCrashReportEnabled(bool enabled) { current().crashReportEnabled = enabled; }

const Analytics::State& Analytics::state() { return current(); }

// Upper-case digits fail as well as a wrong length.
bool Analytics::isValidAppKey(std::string_view appKey)
{
    if (appKey.size() != 24)
        return false;
    for (char c : appKey)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

// Assigns into the same object, so references from state() stay valid and show the cleared values.
void Analytics::resetForTesting() { current() = State{}; }

} // namespace kit
