#pragma once

#include "platform/foundation/Error.h"
#include "platform/ui/Image.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace kit {

// Saving pictures to the phone's album, the writable folder <app home>/Album
// (ui::PhotoAlbum) that the pickers list; the bundle's sample photos it was
// filled from are never written.
class PhotoAlbum {
public:
    static constexpr std::string_view kErrorDomain = "PhotoAlbum";

    // The saved file, or an error; always later on the main run loop.
    using Completion = std::function<void(const std::optional<std::filesystem::path>& file,
                                          const std::optional<fnd::Error>& error)>;

    // Writes the image as a PNG named by the time ("IMG_yyyyMMdd_HHmmss_SSS.png",
    // a number added when that name is taken), atomically.
    static void save(const ui::Image& image, Completion completion);
    // Keeps a picture's own bytes (a photo as it was taken or downloaded),
    // named the same way with its format's extension (".jpg", ".png", ".gif",
    // ".bmp"); a picture of a kind the album does not list is written as the
    // PNG of what it decodes to. An error when the bytes are no picture.
    static void saveData(std::string_view bytes, Completion completion);
};

} // namespace kit
