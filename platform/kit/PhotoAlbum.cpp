/*
 * Saves pictures into the album folder, either encoded as PNG or byte for byte. Both public calls
 * check, encode and write before they return, then hand the outcome to reportSaved, which posts it
 * to the main run loop, so a completion never runs inside the call that was given it. The helpers
 * return the written path, or none with the reason left in `problem`.
 */
#include "platform/kit/PhotoAlbum.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/PhotoAlbum.h"

namespace kit {

namespace {

// The album's extension for pictures it lists as they are (none for others).
std::string_view albumExtension(std::string_view bytes)
{
    // The kind is told by the leading signature bytes alone, so the caller passes no file name or
    // type.
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return ".jpg";
    if (bytes.starts_with("\x89PNG\r\n\x1A\n"))
        return ".png";
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a"))
        return ".gif";
    if (bytes.starts_with("BM"))
        return ".bmp";
    return {};
}

std::optional<std::filesystem::path> writeToAlbum(std::string_view bytes, std::string_view extension, std::string& problem)
{
    if (!ui::PhotoAlbum::prepare()) {
        problem = "the album cannot be opened";
        return std::nullopt;
    }
    const std::string stem = "IMG_" + fnd::DateFormatter("yyyyMMdd_HHmmss_SSS").string(fnd::now());
    const auto folder = ui::PhotoAlbum::directory();
    std::filesystem::path file = folder / (stem + std::string(extension));
    std::error_code ec;
    // A taken name gets a number from 2 up: for a stem S the tries are S.png, S_2.png, S_3.png.
    // With `ec` a check that fails counts as "not there" and ends the loop instead of throwing.
    for (int n = 2; std::filesystem::exists(file, ec); ++n)
        file = folder / (stem + "_" + std::to_string(n) + std::string(extension));
    if (!fnd::writeFileAtomically(file, bytes)) {
        problem = "the picture cannot be written";
        return std::nullopt;
    }
    return file;
}

std::optional<std::filesystem::path> writePngToAlbum(const ui::Image& image, std::string& problem)
{
    if (!image) {
        problem = "no picture to save";
        return std::nullopt;
    }
    const auto png = image.pngData();
    if (png.empty()) {
        problem = "the picture cannot be encoded";
        return std::nullopt;
    }
    return writeToAlbum(std::string_view(reinterpret_cast<const char*>(png.data()), png.size()), ".png", problem);
}

// `problem` matters only when there is no file; it is then both logged and made the error's text.
void reportSaved(std::optional<std::filesystem::path> file, const std::string& problem, PhotoAlbum::Completion completion)
{
    std::optional<fnd::Error> error;
    if (!file) {
        fnd::logWarning("saving to the album failed: " + problem);
        error = fnd::Error{std::string(PhotoAlbum::kErrorDomain), -1, problem};
    }
    fnd::RunLoop::main().post([completion = std::move(completion), file = std::move(file), error] {
        if (completion)
            completion(file, error);
    });
}

} // namespace

void PhotoAlbum::save(const ui::Image& image, Completion completion)
{
    std::string problem;
    auto file = writePngToAlbum(image, problem);
    reportSaved(std::move(file), problem, std::move(completion));
}

void PhotoAlbum::saveData(std::string_view bytes, Completion completion)
{
    std::string problem;
    std::optional<std::filesystem::path> file;
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ui::Size pixels = ui::Image::pixelSizeOfData(data);
    const std::string_view extension = albumExtension(bytes);
    // The size check comes first, so bytes that merely begin like a known format, such as text
    // starting with "BM", are refused unless a picture size can be read from them.
    if (!(pixels.width > 0 && pixels.height > 0))
        problem = "no picture to save";
    else if (!extension.empty())
        file = writeToAlbum(bytes, extension, problem); // as it was, never re-encoded
    else
        file = writePngToAlbum(ui::Image::fromData(data), problem);
    reportSaved(std::move(file), problem, std::move(completion));
}

} // namespace kit
