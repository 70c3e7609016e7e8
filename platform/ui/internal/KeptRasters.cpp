#include "platform/ui/internal/KeptRasters.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Paths.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QFile>
#include <QtCore/QtGlobal>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace ui::detail {

namespace kept_rasters {

constexpr char kMagic[8] = {'p', 'g', 'r', 'a', 's', 't', 'e', 'r'};
constexpr int kMinPixels = 256 * 256;
constexpr int kMaxSide = 8192;

struct Header {
    char magic[8];
    std::uint32_t width;
    std::uint32_t height;
    double scale; // pixels per point
};

// Named by what was drawn and at what scale, so an edited picture or another
// screen never finds a stale raster.
std::filesystem::path fileFor(const QByteArray& svg, double scale)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(svg);
    hash.addData(QByteArray::number(scale, 'g', 17));
    hash.addData(QByteArray(qVersion())); // another renderer may draw it otherwise
    const auto name = hash.result().toHex().left(40).toStdString();
    return fnd::Paths::caches() / "rasters" / (name + ".raster");
}

} // namespace kept_rasters

bool worthKeeping(const QImage& raster)
{
    return raster.format() == QImage::Format_ARGB32_Premultiplied &&
           static_cast<qint64>(raster.width()) * raster.height() >= kept_rasters::kMinPixels &&
           raster.width() <= kept_rasters::kMaxSide && raster.height() <= kept_rasters::kMaxSide;
}

QImage keptRaster(const QByteArray& svg, double scale, double& pictureScale)
{
    using namespace kept_rasters;
    QFile file(QString::fromStdString(fileFor(svg, scale).string()));
    Header header;
    if (!file.open(QIODevice::ReadOnly) ||
        file.read(reinterpret_cast<char*>(&header), sizeof header) != static_cast<qint64>(sizeof header))
        return {};
    const qint64 width = header.width, height = header.height;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide || file.size() != static_cast<qint64>(sizeof(Header)) + width * height * 4 ||
        !(header.scale > 0 && header.scale < 1000))
        return {};
    // Read, not mapped: a mapped file cut short by someone else would stop
    // the program at the first row past its end.
    QImage raster(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    if (raster.isNull())
        return {};
    for (int y = 0; y < raster.height(); ++y)
        if (file.read(reinterpret_cast<char*>(raster.scanLine(y)), width * 4) != width * 4)
            return {};
    pictureScale = header.scale;
    return raster;
}

void keepRaster(const QByteArray& svg, double scale, const QImage& raster, double pictureScale)
{
    using namespace kept_rasters;
    Header header;
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.width = static_cast<std::uint32_t>(raster.width());
    header.height = static_cast<std::uint32_t>(raster.height());
    header.scale = pictureScale;
    const auto row = static_cast<std::size_t>(raster.width()) * 4;
    std::string bytes(sizeof header + row * static_cast<std::size_t>(raster.height()), '\0');
    std::memcpy(bytes.data(), &header, sizeof header);
    for (int y = 0; y < raster.height(); ++y)
        std::memcpy(bytes.data() + sizeof header + row * static_cast<std::size_t>(y), raster.constScanLine(y), row);
    fnd::writeFileAtomically(fileFor(svg, scale), bytes); // makes the folder as needed
}

} // namespace ui::detail
