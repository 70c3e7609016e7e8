#include "fuzz/FuzzSupport.h"

#include "platform/foundation/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/RunLoop.h"

#include <QtGui/QGuiApplication>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>
#include <unistd.h>

namespace fuzz {

const std::filesystem::path& prepare(Clock clock)
{
    static const std::filesystem::path home = [clock] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        ::setenv("TZ", "UTC", 0);
        static int argc = 1;
        static char name[] = "plumgrove-fuzz";
        static char* argv[] = {name, nullptr};
        // Never destroyed: at exit Qt's own globals (the font cache's among
        // them) go before a static application would, leaving what they hold.
        new QGuiApplication(argc, argv);
        // Expected failures would flood the fuzzer's output.
        fnd::setLogThreshold(fnd::LogLevel::Error);
        std::random_device rd;
        auto dir = std::filesystem::temp_directory_path() /
                   ("plumgrove-fuzz-" + std::to_string(::getpid()) + "-" + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        fnd::Paths::setHome(dir);
        if (clock == Clock::Manual)
            fnd::RunLoop::main().setClock(std::make_shared<fnd::ManualClock>());
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(fnd::Paths::home(), ec);
        });
        return dir;
    }();
    return home;
}

void writeBytes(const std::filesystem::path& file, std::string_view bytes)
{
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void removeSetAside(const std::filesystem::path& file)
{
    const std::string prefix = file.filename().string() + ".unreadable-";
    std::error_code ec;
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec))
        if (entry.path().filename().string().starts_with(prefix))
            copies.push_back(entry.path());
    for (const auto& copy : copies)
        std::filesystem::remove(copy, ec);
}

} // namespace fuzz
