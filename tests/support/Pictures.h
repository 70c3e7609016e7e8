#pragma once

// Header-only: include it only from test folders that link pg_ui.

#include "platform/foundation/FileIO.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"

#include <filesystem>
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

// Roughly the colour: each channel within 0.05.
inline bool near(ui::Color a, ui::Color b)
{
    auto close = [](double x, double y) { return x - y < 0.05 && y - x < 0.05; };
    return close(a.r, b.r) && close(a.g, b.g) && close(a.b, b.b) && close(a.a, b.a);
}

} // namespace pgtest
