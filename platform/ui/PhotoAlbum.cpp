/*
 * Keeps a writable folder of pictures under the app's home and loads them for the pickers.
 * photos() goes through isAvailable, which prepares the folder on the way, then lists it with
 * picturesIn, the same filter that chooses the bundle's samples. A picture can be decoded at
 * screen size from its file, or scaled to it when already in memory.
 */
#include "platform/ui/PhotoAlbum.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UUID.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

bool& availableSwitch()
{
    static bool on = true;
    return on;
}

// Judges by name alone: dot files are skipped, and the extension is compared in lower case, so
// "A.JPG" passes.
bool isPictureName(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    if (name.empty() || name[0] == '.')
        return false;
    const std::string ext = fnd::asciiLowercase(path.extension().string());
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg" || ext == ".gif" || ext == ".bmp" || ext == ".webp";
}

// Fills a fresh folder beside the album, then renames it into place: the
// album is never seen half made.
bool makeAlbum(const std::filesystem::path& album)
{
    std::error_code ec;
    // Staging shares the album's parent so that the final rename is a plain move, and the UUID
    // keeps two callers from filling the same folder.
    const auto staging = album.parent_path() / ("." + album.filename().string() + "-" + fnd::makeUUIDString());
    std::filesystem::create_directories(staging, ec);
    if (ec) {
        fnd::logWarning("cannot make the photo album: " + ec.message());
        return false;
    }
    const auto samples = fnd::Bundle::main().resourcePath() / PhotoAlbum::kBundleFolder;
    for (const auto& source : PhotoAlbum::picturesIn(samples)) {
        std::filesystem::copy_file(source, staging / source.filename(), ec);
        // A sample that fails to copy is logged and left out; the album is still made with the
        // others.
        if (ec)
            fnd::logWarning("cannot copy a sample photo into the album: " + ec.message());
    }
    std::filesystem::rename(staging, album, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove_all(staging, ignored);
        // Someone else made it in the meantime: theirs stands.
        return std::filesystem::is_directory(album, ignored);
    }
    return true;
}

} // namespace

std::filesystem::path PhotoAlbum::directory() { return fnd::Paths::home() / kFolderName; }

bool PhotoAlbum::prepare()
{
    const auto album = directory();
    std::error_code ec;
    if (std::filesystem::is_directory(album, ec))
        return true;
    if (std::filesystem::exists(album, ec))
        return false; // a file stands in its place
    return makeAlbum(album);
}

// The switch is tested first, so while it is off no folder is created.
bool PhotoAlbum::isAvailable() { return availableSwitch() && prepare(); }

std::vector<std::filesystem::path> PhotoAlbum::photos()
{
    if (!isAvailable())
        return {};
    return picturesIn(directory());
}

std::vector<std::filesystem::path> PhotoAlbum::picturesIn(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // A folder that cannot be opened sets ec, the loop never starts and the list is empty.
    std::filesystem::directory_iterator it(folder, ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (isPictureName(it->path()) && it->is_regular_file(ec))
            out.push_back(it->path());
    // Directory order is unspecified, hence the sort. It compares characters, not numbers:
    // "10.png" comes before "2.png".
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    return out;
}

Image PhotoAlbum::loadPicture(const std::filesystem::path& path) { return Image::contentsOfFile(path); }

namespace {
// The screen's longer side in pixels.
double screenLimit()
{
    const Screen& screen = Screen::main();
    return std::max(screen.bounds().width(), screen.bounds().height()) * screen.scale();
}
} // namespace

Image PhotoAlbum::loadScreenSized(const std::filesystem::path& path)
{
    return Image::contentsOfFile(path, screenLimit(), Screen::main().scale());
}

Image PhotoAlbum::screenSized(const Image& picture)
{
    if (!picture)
        return picture;
    const Screen& screen = Screen::main();
    const double limit = screenLimit();
    const Size pixels = picture.pixelSize();
    const double longer = std::max(pixels.width, pixels.height);
    // With a limit of 2436, a 4032 x 3024 picture gets the factor 0.604 and becomes 2436 x 1827. A
    // smaller picture keeps the factor 1.
    const double factor = longer > limit ? limit / longer : 1.0;
    // At least one pixel a side: a 10000 x 2 strip under the same limit would otherwise round to a
    // height of 0.
    const double width = std::max(1.0, std::round(pixels.width * factor));
    const double height = std::max(1.0, std::round(pixels.height * factor));
    // A hair under the exact points, so the context's rounding up gives these pixels.
    const double s = screen.scale();
    // At scale 3, a height of 1827 is passed as just under 609 points; a value a trace above 609
    // would round up to 1828.
    return picture.scaledTo({(width - 1e-6) / s, (height - 1e-6) / s}, s);
}

void PhotoAlbum::setAvailableForTesting(bool available) { availableSwitch() = available; }

void PhotoAlbum::resetForTesting() { availableSwitch() = true; }

} // namespace ui
