#pragma once

// Header-only: include it only from test folders that link pg_ui.

#include "platform/foundation/FileIO.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "platform/ui/MissingImages.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>

namespace pgtest {

// A picture of `width` x `height` pixels: its left half `left`, its right half `right`.
inline ui::Image twoColourPicture(int width, int height, ui::Color left, ui::Color right)
{
    ui::ImageContext context({static_cast<double>(width), static_cast<double>(height)}, true, 1);
    context.fill({0, 0, width / 2.0, static_cast<double>(height)}, left);
    context.fill({width / 2.0, 0, width / 2.0, static_cast<double>(height)}, right);
    return context.image();
}

// Writes the picture as a PNG file (its folder made when missing).
inline bool writePicture(const std::filesystem::path& path, const ui::Image& picture)
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const auto png = picture.pngData();
    return fnd::writeFileAtomically(path, std::string(png.begin(), png.end()));
}

// Makes a picture of one colour, `side` points square, the failed-picture
// look, as the application names its own: it lies in a bundle folder of its
// own under `home`. With `mark`, a square of that colour covers its middle
// two fifths, as the look's own strokes lie inside its edge.
inline bool nameFailedPictureLook(const std::filesystem::path& home, ui::Color colour, double side = 50,
                                  std::optional<ui::Color> mark = std::nullopt)
{
    const auto folder = home / "look";
    ui::ImageContext look({side, side}, true, 2);
    look.fill({0, 0, side, side}, colour);
    if (mark)
        look.fill({side * 0.3, side * 0.3, side * 0.4, side * 0.4}, *mark);
    if (!writePicture(folder / "failed@2x.png", look.image()))
        return false;
    ui::setImagesDirectory(folder);
    ui::setFailedPictureName("failed");
    return ui::failedPicture().size() == ui::Size{side, side};
}

// Roughly the colour: each channel within 0.05.
inline bool near(ui::Color a, ui::Color b)
{
    auto close = [](double x, double y) { return x - y < 0.05 && y - x < 0.05; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

// The contrast ratio of two opaque colours as the accessibility guidelines
// measure it: 1 for the same colour, 21 for black on white. Glyphs need at
// least 3, texts 4.5.
inline double contrast(ui::Color a, ui::Color b)
{
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    auto luminance = [&](ui::Color c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The ink of a glyph picture: the mean colour of its pixels that are at least
// half opaque (those of a dot in another colour count as they are).
inline ui::Color ink(const ui::Image& picture)
{
    const ui::Size size = picture.pixelSize();
    double r = 0, g = 0, b = 0;
    int count = 0;
    for (int y = 0; y < static_cast<int>(size.height); ++y)
        for (int x = 0; x < static_cast<int>(size.width); ++x) {
            const ui::Color c = picture.pixel(x, y);
            if (c.a < 0.5)
                continue;
            r += c.r;
            g += c.g;
            b += c.b;
            ++count;
        }
    return count ? ui::Color(r / count, g / count, b / count) : ui::Color();
}

} // namespace pgtest
