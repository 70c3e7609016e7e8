/*
 * Keeps one process-wide home path and derives the sandbox folders from it, creating each folder
 * when it is asked for. The environment is read once, at the first use of homeSlot.
 */
#include "platform/foundation/Paths.h"

#include <cstdlib>
#include <system_error>

namespace fnd {

namespace {
std::filesystem::path& homeSlot()
{
    static std::filesystem::path home = [] {
        // A variable that is set but empty counts as unset.
        if (const char* env = std::getenv("PLUMGROVE_HOME"); env && *env)
            return std::filesystem::path(env);
        const char* user = std::getenv("HOME");
        return std::filesystem::path(user && *user ? user : "/tmp") / ".local/share/plumgrove";
    }();
    return home;
}

std::filesystem::path ensure(std::filesystem::path dir)
{
    // Errors end in ec and are dropped, so the path comes back even when the folder could not be
    // made.
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}
} // namespace

std::filesystem::path Paths::home() { return ensure(homeSlot()); }
// Creates nothing; paths handed out earlier still point under the old home.
void Paths::setHome(std::filesystem::path home) { homeSlot() = std::move(home); }
std::filesystem::path Paths::documents() { return ensure(home() / "Documents"); }
std::filesystem::path Paths::caches() { return ensure(home() / "Library" / "Caches"); }
std::filesystem::path Paths::preferences() { return ensure(home() / "Library" / "Preferences"); }
std::filesystem::path Paths::temporary() { return ensure(home() / "tmp"); }

} // namespace fnd
