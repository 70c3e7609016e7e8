#pragma once

// Just enough of PNG and JPEG for the community's image store: the pixel size
// of an upload and smaller PNG copies of it.

#include <optional>
#include <string>
#include <string_view>

namespace sandbox::image {

struct Size {
    int width = 0;
    int height = 0;
};

enum class Format { Unknown, PNG, JPEG, GIF };

Format formatOf(std::string_view bytes);
std::string_view mimeType(Format format);
std::string_view extension(Format format);

// Width and height from the file's header; none when it cannot be read.
std::optional<Size> pixelSize(std::string_view bytes);

// A PNG copy scaled to `width` (height in proportion, at least 1) by
// averaging; none for anything but a non-interlaced 8-bit PNG.
std::optional<std::string> scaledPNG(std::string_view png, int width);

// An 8-bit RGBA PNG of the pixels (width x height x 4 bytes, row by row).
std::string pngFromRGBA(int width, int height, std::string_view rgba);

} // namespace sandbox::image
