#pragma once

#include "platform/ui/Image.h"

#include <filesystem>
#include <string>

namespace ui {
class View;
}

namespace render {

// Paints views as the phone shows them: backgrounds, alpha, transforms,
// clipping, corner radius, borders, shadows, images, text and controls, and
// the draw hook of views that draw themselves. Scale 0 means the screen's.

// A view and its subtree in its own bounds, wherever it sits on the screen
// (its position and transform are left out, its alpha is not).
ui::Image renderView(ui::View& view, double scale = 0);

// What the screen shows: the key window and the windows above it, the
// keyboard when it is up and the status bar unless it is hidden.
ui::Image renderScreen(double scale = 0);

// PNG files; the folder is made when missing. False (and a message in
// `error`) when the file cannot be written.
bool writePNG(const ui::Image& image, const std::filesystem::path& path, std::string* error = nullptr);
bool snapshotView(ui::View& view, const std::filesystem::path& path, std::string* error = nullptr);
bool snapshotScreen(const std::filesystem::path& path, std::string* error = nullptr);

} // namespace render
