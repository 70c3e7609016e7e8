#pragma once

#include <filesystem>

namespace fnd {

// The application's sandbox on disk: one home with the phone's folders under it.
// The home comes from PLUMGROVE_HOME, else ~/.local/share/plumgrove; tests set it.
class Paths {
public:
    static std::filesystem::path home();
    static void setHome(std::filesystem::path home);

    static std::filesystem::path documents(); // home/Documents
    static std::filesystem::path caches();    // home/Library/Caches
    static std::filesystem::path preferences(); // home/Library/Preferences
    static std::filesystem::path temporary(); // home/tmp
};

} // namespace fnd
