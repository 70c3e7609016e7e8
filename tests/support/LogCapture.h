/*
 * Collects log lines by putting a static function in place as the log sink from constructor to
 * destructor. The sink carries no instance, so the lines and the level filter are static and
 * shared: a second LogCapture alive at once would clear the first one's lines and, when destroyed,
 * end its capture.
 */
#pragma once

// Every log line, debug level included, while an instance lives; or only
// those of one level.

#include "platform/foundation/Log.h"

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pgtest {

class LogCapture {
public:
    explicit LogCapture(std::optional<fnd::LogLevel> only = std::nullopt) : threshold_(fnd::logThreshold())
    {
        {
            std::lock_guard lock(mutex());
            linesStorage().clear();
            onlyStorage() = only;
        }
        // The old threshold was read in the initializer list, before this lowers it.
        fnd::setLogThreshold(fnd::LogLevel::Debug);
        fnd::setLogSink(&capture);
    }
    ~LogCapture()
    {
        fnd::setLogSink(nullptr);
        fnd::setLogThreshold(threshold_);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Returns a copy made under the lock, so it stays valid while other threads go on logging.
    std::vector<std::string> lines() const
    {
        std::lock_guard lock(mutex());
        return linesStorage();
    }
    void clear()
    {
        std::lock_guard lock(mutex());
        linesStorage().clear();
    }

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& linesStorage()
    {
        static std::vector<std::string> captured;
        return captured;
    }
    static std::optional<fnd::LogLevel>& onlyStorage()
    {
        static std::optional<fnd::LogLevel> only;
        return only;
    }
    static void capture(fnd::LogLevel level, std::string_view line)
    {
        std::lock_guard lock(mutex());
        // No level set keeps every line; otherwise only an exact match is kept, not higher levels.
        if (!onlyStorage() || *onlyStorage() == level)
            linesStorage().emplace_back(line);
    }

    fnd::LogLevel threshold_;
};

} // namespace pgtest
