#include "platform/ui/internal/KeptRasters.h"
#include "platform/ui/internal/Pages.h"
#include "platform/ui/internal/QtBridge.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/FileThread.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/internal/MapGuard.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QtGlobal>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace ui::detail {

namespace kept_rasters {

constexpr char kMagic[8] = {'p', 'g', 'r', 'a', 's', 't', 'e', 'r'};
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

// Pictures are shown straight from their files' mappings, which costs no
// memory of their own. Guarded: should someone else cut such a file short,
// the picture shows zeros where the file is gone instead of the program
// stopping.
struct Shown {
    int guard;
    void* mapped;
    std::size_t bytes;
    static void release(void* info)
    {
        auto* s = static_cast<Shown*>(info);
        fnd::internal::unguardMap(s->guard);
        ::munmap(s->mapped, s->bytes);
        delete s;
    }
};

// `fd`'s first `bytes` bytes mapped and guarded, with `release` as the
// cleanup of an image on them; null when none can be.
Shown* showMapped(int fd, std::size_t bytes)
{
    void* mapped = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const int guard = fnd::internal::guardMap(mapped, bytes);
    if (guard < 0) {
        ::munmap(mapped, bytes);
        return nullptr;
    }
    return new Shown{guard, mapped, bytes};
}

} // namespace kept_rasters

bool worthKeeping(const QImage& raster)
{
    return raster.format() == QImage::Format_ARGB32_Premultiplied &&
           // Drawing one this tall, Qt starts its thread pool: a launch pays more than for reading it back.
           tooTallForOneBand(raster.height()) &&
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
    const auto bytes = static_cast<std::size_t>(about.st_size);
    if (Shown* mapped = showMapped(file.fd, bytes)) {
        const QImage raster(static_cast<const uchar*>(mapped->mapped) + sizeof header, static_cast<int>(width),
                            static_cast<int>(height), static_cast<qsizetype>(width * 4),
                            QImage::Format_ARGB32_Premultiplied, &Shown::release, mapped);
        if (raster.isNull()) {
            Shown::release(mapped);
            return {};
        }
        pictureScale = header.scale;
        return raster;
    }
    // Read when it cannot be shown from its file, straight into its memory.
    QImage raster = imageWithPages(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    if (raster.isNull() || !readAt(file.fd, reinterpret_cast<char*>(raster.bits()),
                                   static_cast<std::size_t>(raster.sizeInBytes()), sizeof header))
        return {};
    pictureScale = header.scale;
    return raster;
}

namespace {

// Rasters are written on a thread of their own (megabytes, synced): the
// screen that drew one goes on meanwhile. It ends with the Qt application
// object, each raster asked written.
fnd::FileThread& rasterThread()
{
    static auto* thread = new fnd::FileThread();
    return *thread;
}

fnd::FileThread& rasterWrites()
{
    static std::atomic<bool> registered{false};
    if (!registered.exchange(true))
        qAddPostRoutine([] {
            registered = false;
            rasterThread().stop();
        });
    return rasterThread();
}

void writeRaster(const std::filesystem::path& file, const QImage& raster, double pictureScale)
{
    using namespace kept_rasters;
    Header header;
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.width = static_cast<std::uint32_t>(raster.width());
    header.height = static_cast<std::uint32_t>(raster.height());
    header.scale = pictureScale;
    // Written from the raster's own rows, which lie one after another: a copy
    // joined to its header would stay with this thread's allocator, megabytes
    // of a tall picture resident long after.
    if (raster.bytesPerLine() != qsizetype{raster.width()} * 4)
        return;
    const std::string_view pieces[] = {
        {reinterpret_cast<const char*>(&header), sizeof header},
        {reinterpret_cast<const char*>(raster.constBits()), static_cast<std::size_t>(raster.sizeInBytes())}};
    fnd::writeFileAtomically(file, pieces); // makes the folder as needed
}

} // namespace

void keepRaster(const QByteArray& svg, double scale, const QImage& raster, double pictureScale)
{
    // The raster's pixels are shared, not copied, until it is written.
    rasterWrites().submit([file = kept_rasters::fileFor(svg, scale), raster, pictureScale] {
        writeRaster(file, raster, pictureScale);
    });
}

} // namespace ui::detail
