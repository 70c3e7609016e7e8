#pragma once

// Pictures downloaded into their cache file as they arrive, on the
// application's own HTTP transport: no picture's bytes wait in memory. A
// reply is whole only when it came as long as it said; anything less (a
// link dropping, chunks without their end, a stop) stays a part beside the
// file, with the version the server named it by and the whole file's
// length when a reply told it, and the next download of the picture asks
// only for the rest (If-Range), in this session or the next: a range that
// starts where the part ends and reaches the same length goes on from it,
// anything else brings the picture whole. A reply that breaks before its
// body is asked again at once, once. One that told no length (its end is
// the connection's close) cannot be told whole: its file is marked
// (DiskLedger::mark) until a decode finds the picture's end. One program
// writes a part at a time: another one on the same app home waits for it.
// Parts are opened, written and closed on a thread of their own, and so is
// every other file a download makes (its version): the disk never holds up
// input, and a download whose bytes come faster than the disk takes them is
// held until it catches up. A whole file keeps its length beside it, which
// tells it cut.
// A few run at once a host; the front screen's go first, and one behind a
// covering screen gives way to the front's when all are busy (cut and asked
// again for its rest once there is room). Every failure is logged once,
// with its reason.

#include "platform/foundation/Error.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace net {
class HeaderList;
}

namespace kit::detail {

// Where the picture is waited for: the front screen first, a covered one last.
enum class PictureRank { Front, Unknown, Behind };

// What the picture's first bytes told: too few yet, enough, or that nobody
// draws it (the download stops; unless the download was cancelled from the
// header's call, what arrived is dropped and its failure left unlogged, for
// the header's owner to tell why).
enum class PictureHeader { Unknown, Wanted, Refused };

// A picture file larger than editors write is refused as it arrives, with
// this failure.
inline constexpr std::uint64_t kMaxPictureBytes = std::uint64_t{64} << 20;
fnd::Error pictureTooLargeError();
// How far into a download its header is looked for: a camera's JPEG gives
// its size after its thumbnail, within 64 KB.
inline constexpr std::size_t kHeaderBytes = 128 * 1024;

struct PictureFetch {
    std::string url;
    std::filesystem::path file; // where the whole picture goes; its part beside it
    // Asked whenever downloads are ordered.
    std::function<PictureRank()> rank;
    // The picture's first bytes as they come, until they tell.
    std::function<PictureHeader(std::string_view start)> header;
    // Once, on the main run loop: no error when `file` holds the whole picture.
    std::function<void(std::optional<fnd::Error> error)> done;
};

class PictureDownloads {
public:
    using Id = std::uint64_t;
    static PictureDownloads& shared();

    Id start(PictureFetch fetch);
    // Stops it, keeping what arrived for the next time; its `done` never runs.
    void cancel(Id id);
    // Every download stopped (each part kept), none started again; the
    // parts' thread ends once each is on the disk.
    void cancelAll();
    // Waits until what was asked of the parts is on the disk, as a new
    // session would find it.
    void settle();
    // Downloads under way on the network at most, a host: the connections
    // the transport keeps a host for pictures.
    static constexpr std::size_t kRunningPerHost = 6;
    // A download without a byte for this long (seconds of real time,
    // connecting included) fails.
    static constexpr double kStallSeconds = 15;
    // A part another program writes is looked at again this often (on the
    // run loop's clock), for as long as a stall is allowed.
    static constexpr double kLockPollSeconds = 0.5;

    // Where a part goes, and its version (versionPath: what is kept of it).
    static std::filesystem::path partPath(const std::filesystem::path& file);
    static std::filesystem::path versionPath(const std::filesystem::path& file);
    // What is kept beside a part, and beside its file once whole: the
    // version its server named it by (empty when it named none) and the
    // whole file's length (0: untold). A file shorter than the length it was
    // written with was cut. None when nothing is kept, or nothing of ours
    // (a version goes out as a header's value: only a line of visible text).
    struct KeptVersion {
        std::string version;
        std::uint64_t length = 0;
    };
    static std::optional<KeptVersion> readVersion(const std::filesystem::path& file);
    // Kept beside `file` (never on the main thread), unless the version was
    // removed after DiskLedger's `askedAt`.
    static bool keepVersion(const std::filesystem::path& file, const KeptVersion& kept,
                            std::optional<std::uint64_t> askedAt = {});
    // `job` on the parts' thread, after every step asked before it: a
    // picture's files removed there go before its next download's part opens.
    static void onPartsThread(std::function<void()> job);
    // The name a reply gives this version of its picture, good for asking the
    // rest of it: a strong ETag, or a Last-Modified at least a minute older
    // than the reply's Date (a file changed within its second would pass for
    // the same); empty when it gives none.
    static std::string versionOf(const net::HeaderList& headers);

    // Tests: told of each step a part takes on the disk, on the thread that
    // takes it (the bytes of a write, of a block of memory mapped for bytes
    // on their way), and on the main thread when a download is held for its
    // part (the bytes waiting).
    enum class PartStep { Open, Cut, Write, Keep, Close, Held, Map };
    static void observePartSteps(std::function<void(PartStep step, std::size_t bytes)> observer);

private:
    PictureDownloads() = default;
};

} // namespace kit::detail
