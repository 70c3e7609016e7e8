#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The bundle's pictures as resources/images/manifest.json lists them: each
// SVG source in resources/images-src/ rendered at the manifest's scale into
// "<name>@2x.png" (or ".jpg") in resources/images/ for plain lookups and in
// V2Day/ and V2Night/ (night colours swapped in) for themed ones.
namespace imagebundle {

enum class Mode {
    Write, // render and write every file
    Check, // render in memory and compare with the files as they are
};

// Problems found, one line each ("zt_user_arrow@2x.png: 12 x 24 pixels, the
// manifest says 14 x 24"); empty when every picture is in order.
std::vector<std::string> run(const std::filesystem::path& resources, Mode mode, int* pictures = nullptr);

// Every picture of the manifest as committed, day and night side by side on
// two grounds, with names, in one PNG for people to look at. False when the
// manifest cannot be read or the file cannot be written.
bool contactSheet(const std::filesystem::path& resources, const std::filesystem::path& png);

} // namespace imagebundle
