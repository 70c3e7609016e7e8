#pragma once

// Every log line, debug level included, while an instance lives.

#include "platform/foundation/Log.h"

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace pgtest {

class LogCapture {
public:
    LogCapture() : threshold_(fnd::logThreshold())
    {
        {
            std::lock_guard lock(mutex());
            linesStorage().clear();
        }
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

    std::vector<std::string> lines() const
    {
        std::lock_guard lock(mutex());
        return linesStorage();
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
    static void capture(fnd::LogLevel, std::string_view line)
    {
        std::lock_guard lock(mutex());
        linesStorage().emplace_back(line);
    }

    fnd::LogLevel threshold_;
};

} // namespace pgtest
