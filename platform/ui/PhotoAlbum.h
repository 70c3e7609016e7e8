#pragma once

#include "platform/ui/Image.h"

#include <filesystem>
#include <string_view>
#include <vector>

namespace ui {

// The phone's photo album: one writable folder, <app home>/Album, made on
// first use and filled then from the bundle's sample photos (resources/album).
// The pickers list its still pictures in file-name order; the bundle is never
// written.
class PhotoAlbum {
public:
    static constexpr std::string_view kFolderName = "Album";
    static constexpr std::string_view kBundleFolder = "album";

    static std::filesystem::path directory();
    // Makes and fills the folder when it is missing (a present folder is left
    // alone). False when it still cannot be read.
    static bool prepare();
    // The library source: the folder can be read (prepared on the way) and
    // the test switch is on.
    static bool isAvailable();
    // Still pictures of the album, in file-name order (empty when unavailable).
    static std::vector<std::filesystem::path> photos();
    // Still pictures of any folder (PNG, JPEG, GIF, BMP), in file-name order.
    static std::vector<std::filesystem::path> picturesIn(const std::filesystem::path& folder);
    // The picture at full size (one larger than a decode may hold at the
    // largest share that fits), upright; null when it cannot be read.
    static Image loadPicture(const std::filesystem::path& path);
    // Longer side scaled to the screen's longer side in pixels, never
    // enlarged; at the screen's scale.
    static Image screenSized(const Image& picture);
    // screenSized(loadPicture(path)), decoded at that size.
    static Image loadScreenSized(const std::filesystem::path& path);

    // ---- test driver: the member's refusal of the album (the switch is on by default).
    static void setAvailableForTesting(bool available);
    static void resetForTesting();
};

} // namespace ui
