/*
 * Packs a reduced picture behind a fixed header and reads that header back. Writing and reading
 * share one layout with no version field: the mark at 0, four 4-byte sides from 8, the scale at
 * 24, the encoded picture from 32. A change to either side must be made in the other and in
 * kShownHeaderBytes.
 */
#include "platform/kit/internal/ShownCopies.h"
#include "platform/kit/internal/DiskLedger.h"

#include "platform/ui/Image.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace kit::detail {

namespace {

constexpr std::string_view kShownMark = "PGSHOWN1";
// A file smaller than this is kept as it is: its copy would save little.
constexpr std::size_t kCopiedFileBytes = 512 * 1024;

// Highest byte first, so bytes 0, 0, 4, 0 read as 1024; the caller makes sure that four bytes are
// there.
std::uint32_t readWord(std::string_view bytes, std::size_t at)
{
    std::uint32_t word = 0;
    for (std::size_t i = 0; i < 4; ++i)
        word = (word << 8) | static_cast<unsigned char>(bytes[at + i]);
    return word;
}

void appendWord(std::string& out, std::uint32_t word)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((word >> shift) & 0xFF));
}

} // namespace

std::filesystem::path shownPath(const std::filesystem::path& file)
{
    auto shown = file;
    shown += ".shown";
    return shown;
}

std::optional<ShownCopy> readShownHeader(std::string_view bytes)
{
    // A header with no picture after it is refused too, and past this check every fixed offset
    // below is in range.
    if (bytes.size() <= kShownHeaderBytes || !bytes.starts_with(kShownMark))
        return std::nullopt;
    ShownCopy copy;
    copy.source = {double(readWord(bytes, 8)), double(readWord(bytes, 12))};
    copy.decoded = {double(readWord(bytes, 16)), double(readWord(bytes, 20))};
    std::memcpy(&copy.scale, bytes.data() + 24, sizeof copy.scale);
    // Written as a negation so that a NaN scale, which fails every comparison, is refused as well.
    if (!(copy.scale > 0 && copy.scale < 1000) || !(copy.decoded.width > 0 && copy.decoded.height > 0))
        return std::nullopt;
    return copy;
}

bool mayKeepShownCopy(std::size_t fileBytes, const ui::Image& image)
{
    return fileBytes >= kCopiedFileBytes && !image.isAnimated();
}

void keepShownCopy(const std::filesystem::path& file, std::size_t fileBytes, bool jpeg, const ui::Image& image,
                   ui::Size source, std::uint64_t askedAt)
{
    if (!mayKeepShownCopy(fileBytes, image))
        return;
    const auto encoded = jpeg ? image.jpegData(0.9) : image.pngData();
    // A 2 MB file keeps a copy of at most 512 KB.
    if (encoded.empty() || encoded.size() * 4 > fileBytes)
        return;
    std::string copy(kShownMark);
    for (double side : {source.width, source.height, image.pixelSize().width, image.pixelSize().height})
        appendWord(copy, static_cast<std::uint32_t>(side));
    // The scale whole: the copy keeps the picture's size in points exactly.
    const double scale = image.scale();
    copy.append(reinterpret_cast<const char*>(&scale), sizeof scale);
    copy.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
    // The file gives up its place only once its copy is written.
    if (DiskLedger::shared().write(shownPath(file), copy, askedAt))
        DiskLedger::shared().demote(file);
}

} // namespace kit::detail
