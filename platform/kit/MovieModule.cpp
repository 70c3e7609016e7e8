// Kept out of the unity batches: only this file is told where the build put
// the movie module, so every other object of the library stays the same in a
// clone elsewhere and ccache can reuse it.
#include "platform/kit/internal/MovieEngine.h"

#include "platform/foundation/Log.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

namespace kit::detail {

MakeMovieEngine movieEngineMaker()
{
    static const MakeMovieEngine maker = []() -> MakeMovieEngine {
        std::error_code ec;
        const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
        std::string failures;
        // Next to the program, else where the build put it.
        for (const std::filesystem::path& path : {program.parent_path() / PG_MOVIE_MODULE_NAME,
                                                  std::filesystem::path(PG_MOVIE_MODULE)}) {
            if (path.is_relative())
                continue;
            if (void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
                return reinterpret_cast<MakeMovieEngine>(::dlsym(module, kMakeMovieEngine));
            const char* why = ::dlerror();
            failures += std::string("; ") + (why ? why : path.c_str());
        }
        fnd::logWarning("the movie module could not be opened" + failures);
        return nullptr;
    }();
    return maker;
}

} // namespace kit::detail
