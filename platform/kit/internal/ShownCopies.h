#pragma once

// A copy of a large picture at the size a screen showed it, kept beside its
// file ("<file>.shown": a header, then the copy's own file), so that reading
// a long page back up finds every photo once the disk's bound has taken the
// files: the files go first, the copies are a tenth of them or less.

#include "platform/ui/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace ui {
class Image;
}

namespace kit::detail {

struct ShownCopy {
    ui::Size source;  // the picture's own pixels
    ui::Size decoded; // the copy's
    double scale = 1; // the copy's, so that it keeps the picture's size in points
};

inline constexpr std::size_t kShownHeaderBytes = 32;

std::filesystem::path shownPath(const std::filesystem::path& file);
// The header of a copy's bytes; none when they are none of ours.
std::optional<ShownCopy> readShownHeader(std::string_view bytes);
// Whether `image`, decoded from a file `fileBytes` long, may be kept as a
// copy: a still picture from a file large enough that a copy saves room.
bool mayKeepShownCopy(std::size_t fileBytes, const ui::Image& image);
// `image`, decoded from `file` (`fileBytes` long, a JPEG when `jpeg`) smaller
// than its `source`, is kept as a copy (a JPEG of a JPEG, else a PNG) when
// it may be and the copy is a quarter of the file at most, unless the copy
// was removed after `askedAt` (DiskLedger's ticket as the file was read);
// the file is then first out of the disk. On a decode thread: the encode
// takes a few ms.
void keepShownCopy(const std::filesystem::path& file, std::size_t fileBytes, bool jpeg, const ui::Image& image,
                   ui::Size source, std::uint64_t askedAt);

} // namespace kit::detail
