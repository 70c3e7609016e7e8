#include "platform/ui/internal/KeptRasters.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Paths.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QtGlobal>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace ui::detail {

namespace kept_rasters {

constexpr char kMagic[8] = {'p', 'g', 'r', 'a', 's', 't', 'e', 'r'};
// Qt hands the drawing of a picture taller than this to its thread pool,
// which costs a launch more than reading the picture back.
constexpr int kMinRows = 96;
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

// Reads exactly `size` bytes at `offset`, or fails.
bool readAt(int fd, char* into, std::size_t size, off_t offset)
{
    while (size > 0) {
        const ssize_t got = ::pread(fd, into, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        into += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

struct File {
    int fd;
    ~File()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

struct Mapping {
    void* memory;
    std::size_t bytes;
    static void release(void* info)
    {
        auto* m = static_cast<Mapping*>(info);
        ::munmap(m->memory, m->bytes);
        delete m;
    }
};

} // namespace kept_rasters

bool worthKeeping(const QImage& raster)
{
    return raster.format() == QImage::Format_ARGB32_Premultiplied &&
           raster.height() >= kept_rasters::kMinRows &&
           raster.width() <= kept_rasters::kMaxSide && raster.height() <= kept_rasters::kMaxSide;
}

QImage keptRaster(const QByteArray& svg, double scale, double& pictureScale)
{
    using namespace kept_rasters;
    const File file{::open(fileFor(svg, scale).c_str(), O_RDONLY | O_CLOEXEC)};
    Header header;
    struct stat about {};
    if (file.fd < 0 || ::fstat(file.fd, &about) != 0 || !readAt(file.fd, reinterpret_cast<char*>(&header), sizeof header, 0))
        return {};
    const qint64 width = header.width, height = header.height;
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide || about.st_size != static_cast<off_t>(sizeof(Header)) + width * height * 4 ||
        !(header.scale > 0 && header.scale < 1000))
        return {};
    // Read, not mapped: a mapped file cut short by someone else would stop
    // the program at the first row past its end. The rows go straight into
    // the image's memory in one read, which is the file's own layout.
    const auto bytes = static_cast<std::size_t>(width * height * 4);
    void* memory = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
    if (memory == MAP_FAILED)
        return {};
    auto* ticket = new Mapping{memory, bytes};
    QImage raster(static_cast<uchar*>(memory), static_cast<int>(width), static_cast<int>(height), static_cast<qsizetype>(width * 4),
                  QImage::Format_ARGB32_Premultiplied, &Mapping::release, ticket);
    if (raster.isNull()) {
        Mapping::release(ticket);
        return {};
    }
    if (!readAt(file.fd, static_cast<char*>(memory), bytes, sizeof header))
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
