#include "platform/kit/PhotoAlbum.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/PhotoAlbum.h"

namespace kit {

namespace {

std::optional<std::filesystem::path> write(const ui::Image& image, std::string& problem)
{
    if (!image) {
        problem = "no picture to save";
        return std::nullopt;
    }
    if (!ui::PhotoAlbum::prepare()) {
        problem = "the album cannot be opened";
        return std::nullopt;
    }
    const auto png = image.pngData();
    if (png.empty()) {
        problem = "the picture cannot be encoded";
        return std::nullopt;
    }
    const std::string stem = "IMG_" + fnd::DateFormatter("yyyyMMdd_HHmmss_SSS").string(fnd::now());
    const auto folder = ui::PhotoAlbum::directory();
    std::filesystem::path file = folder / (stem + ".png");
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = folder / (stem + "_" + std::to_string(n) + ".png");
    if (!fnd::writeFileAtomically(file, std::string_view(reinterpret_cast<const char*>(png.data()), png.size()))) {
        problem = "the picture cannot be written";
        return std::nullopt;
    }
    return file;
}

} // namespace

void PhotoAlbum::save(const ui::Image& image, Completion completion)
{
    std::string problem;
    auto file = write(image, problem);
    std::optional<fnd::Error> error;
    if (!file) {
        fnd::logWarning("saving to the album failed: " + problem);
        error = fnd::Error{std::string(kErrorDomain), -1, problem};
    }
    fnd::RunLoop::main().post([completion = std::move(completion), file, error] {
        if (completion)
            completion(file, error);
    });
}

} // namespace kit
