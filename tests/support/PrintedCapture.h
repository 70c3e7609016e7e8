#pragma once

// What the process prints on stderr while one lives (libraries' messages
// written straight there, Qt's messages through its default handler).

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Paths.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace pgtest {

class PrintedCapture {
public:
    PrintedCapture()
    {
        std::fflush(stderr);
        saved_ = ::dup(2);
        const int file = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        EXPECT_GE(file, 0);
        ::dup2(file, 2);
        ::close(file);
    }
    ~PrintedCapture() { release(); }
    PrintedCapture(const PrintedCapture&) = delete;
    PrintedCapture& operator=(const PrintedCapture&) = delete;

    // What was printed so far; stderr is the process's own again.
    std::string release()
    {
        if (saved_ >= 0) {
            std::fflush(stderr);
            ::dup2(saved_, 2);
            ::close(saved_);
            saved_ = -1;
        }
        return fnd::readFile(path_).value_or(std::string());
    }

private:
    std::filesystem::path path_ = fnd::Paths::temporary() / "stderr.txt";
    int saved_ = -1;
};

} // namespace pgtest
