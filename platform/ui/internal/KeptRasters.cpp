#include "platform/ui/internal/KeptRasters.h"
#include "platform/ui/internal/Pages.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/Paths.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QtGlobal>

#include <fcntl.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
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

// A copy out of a mapped file raises SIGBUS at the first page past the
// file's end, should someone else cut the file short meanwhile: the guard
// turns that into a failed copy. One guarded copy at a time.
std::mutex guardMutex;
struct sigaction unguarded;
thread_local sigjmp_buf* guardedCopy = nullptr;

void onBusError(int, siginfo_t*, void*)
{
    if (guardedCopy)
        siglongjmp(*guardedCopy, 1);
    // Not the copy's fault: the action from before takes it when it repeats.
    ::sigaction(SIGBUS, &unguarded, nullptr);
}

struct File {
    int fd;
    ~File()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace kept_rasters

bool copyFromMapping(void* to, const void* from, std::size_t bytes)
{
    using namespace kept_rasters;
    std::lock_guard lock(guardMutex);
    struct sigaction guard {};
    guard.sa_sigaction = &onBusError;
    guard.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&guard.sa_mask);
    if (::sigaction(SIGBUS, &guard, &unguarded) != 0)
        return false;
    sigjmp_buf jump;
    volatile bool copied = false;
    if (sigsetjmp(jump, 1) == 0) {
        guardedCopy = &jump;
        std::memcpy(to, from, bytes);
        copied = true;
    }
    guardedCopy = nullptr;
    ::sigaction(SIGBUS, &unguarded, nullptr);
    return copied;
}

namespace kept_rasters {

// Copies `bytes` bytes at `offset` of the open file `fd`, which is that
// long, to `to`; false when the file is shorter or cut short meanwhile.
bool copyFromFile(int fd, std::size_t offset, void* to, std::size_t bytes)
{
    // Mapped and copied rather than read: the kernel copies a read out of
    // the page cache a page at a time, several times slower than one copy.
    const std::size_t length = offset + bytes;
    void* mapped = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (mapped == MAP_FAILED)
        return readAt(fd, static_cast<char*>(to), bytes, static_cast<off_t>(offset));
    bool copied = copyFromMapping(to, static_cast<const char*>(mapped) + offset, bytes);
    ::munmap(mapped, length);
    // A cut within the last page reads as zeros, not as a fault.
    struct stat about {};
    return copied && ::fstat(fd, &about) == 0 && about.st_size >= static_cast<off_t>(length);
}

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
    // Copied, not shown from the file's mapping: a mapped file cut short by
    // someone else would stop the program at the first row past its end.
    // The rows go straight into the image's memory, laid out as in the file.
    QImage raster = imageOnNewPages(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
    if (raster.isNull())
        return {};
    if (!copyFromFile(file.fd, sizeof header, raster.bits(), static_cast<std::size_t>(raster.sizeInBytes())))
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
