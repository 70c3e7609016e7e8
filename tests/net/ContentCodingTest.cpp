/*
 * Feeds coded, wrongly labelled and damaged bodies to ContentDecoder and checks the plain bytes it
 * hands out. Inputs are repeatable text or noise coded by contentEncoded; decode() cuts each into
 * pieces, runs them through feed and then finish, and gathers output and verdicts in a Decoded.
 * The tests hold that against the expected bytes and against a bound on a single output piece. A
 * last test drives the decoder directly, with a consumer that stops early.
 */
#include "platform/net/ContentCoding.h"
#include "tests/support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using net::detail::ContentDecoder;

// `ok` and `broken` are kept apart because a feed also fails when the consumer stops, which leaves
// `broken` false. `largestPiece` is the longest single call to the consumer.
struct Decoded {
    std::string plain;
    bool ok = false;
    bool broken = false;
    std::size_t largestPiece = 0;
};

// `body` fed to a decoder for `coding` in pieces of `piece` bytes.
Decoded decode(std::string_view coding, std::string_view body, std::size_t piece)
{
    ContentDecoder decoder(coding);
    Decoded d;
    const auto out = [&](std::string_view plain) {
        d.plain.append(plain);
        d.largestPiece = std::max(d.largestPiece, plain.size());
        return true;
    };
    d.ok = true;
    // substr shortens the last piece to what is left, so a piece longer than the body feeds it
    // whole in one call. A piece of zero would never advance the loop.
    for (std::size_t at = 0; d.ok && at < body.size(); at += piece)
        d.ok = decoder.feed(body.substr(at, piece), out);
    // Asked only when no feed failed. It takes the same consumer, so bytes that come out at the
    // very end are gathered and measured too.
    d.ok = d.ok && decoder.finish(out);
    d.broken = decoder.broken();
    return d;
}

// Ends with the first whole row that reaches the size, so it may run up to 7 bytes over. Seed 1
// starts with "row 919;row 838;" and seed 3 with "row 757;", which tells joined members apart. The
// int product holds for some 271,000 rows, so sizes must stay under about 2 million bytes.
std::string rows(std::size_t bytes, int seed = 1)
{
    std::string file;
    for (int i = 0; file.size() < bytes; ++i)
        file += "row " + std::to_string((i + seed) * 7919 % 1000) + ";";
    return file;
}

std::string noise(std::size_t bytes)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string out(bytes, '\0');
    for (char& c : out)
        c = static_cast<char>(random());
    return out;
}

using pgtest::contentEncoded;

// Every coding and list of them a server sends is undone, the last named
// first, however the body is cut into pieces; a coding nobody knows, or one
// named on a body not so coded, is the body itself; a stream that is coded
// but broken, cut short or followed by bytes of no member fails.
TEST(ContentDecoderTest, UndoesEveryCodingOrTakesTheBodyAsItCame)
{
    const std::string file = rows(200000);
    const std::string other = rows(50000, 3);
    const std::string gzipped = contentEncoded(file, "gzip");
    const std::string jpegStart = "\xFF\xD8\xFF\xE0" + file;
    const std::string webpStart = "RIFF\x10\x27\0\0WEBPVP8L" + file;
    const std::string json = "{\"list\":[" + rows(100000) + "]}";
    // Overwrites 64 bytes in the middle and keeps the length: the header and the first half stay
    // good, so the fault comes long after the stream was recognised as gzip.
    std::string corrupt = gzipped;
    corrupt.replace(corrupt.size() / 2, 64, std::string(64, '\x55'));
    // Incompressible: sure to be coded past its first MiB.
    const std::string loud = noise(std::size_t{3} << 20);
    const std::string deflatedLoud = contentEncoded(loud, "deflate", true);

    // The cut gzip body loses 9 bytes, one more than gzip's 8-byte trailer, so the deflate data
    // inside lacks its end as well as its checksum.
    const struct {
        const char* name;
        const char* coding;
        std::string body;
        std::string plain; // empty: broken
    } cases[] = {
        {"gzip", "gzip", gzipped, file},
        {"x-gzip", "x-gzip", gzipped, file},
        {"deflate with zlib's header", "deflate", contentEncoded(file, "deflate"), file},
        {"deflate bare", "deflate", contentEncoded(file, "deflate", true), file},
        {"br", "br", contentEncoded(file, "br"), file},
        {"zstd", "zstd", contentEncoded(file, "zstd"), file},
        {"a list with identity", "gzip, identity", gzipped, file},
        {"gzip twice", "gzip, gzip", contentEncoded(gzipped, "gzip"), file},
        {"deflate then br", " Deflate ,BR ", contentEncoded(contentEncoded(file, "deflate"), "br"), file},
        {"gzip named twice, coded once", "gzip, gzip", gzipped, file},
        {"two gzip members", "gzip", gzipped + contentEncoded(other, "gzip"), file + other},
        {"two zstd frames", "zstd", contentEncoded(file, "zstd") + contentEncoded(other, "zstd"), file + other},
        {"a deflate bomb", "deflate", contentEncoded(std::string(std::size_t{5} << 20, 'a'), "deflate", true),
         std::string(std::size_t{5} << 20, 'a')},
        {"deflate past what is tried", "deflate", deflatedLoud, loud},
        {"binary", "binary", file, file},
        {"UTF-8", "UTF-8", file, file},
        {"chunked", "chunked", file, file},
        {"8bit", "8bit", file, file},
        {"a list with a coding not known", "gzip, binary", gzipped, gzipped},
        {"gzip on a JPEG", "gzip", jpegStart, jpegStart},
        {"x-gzip on a JPEG", "x-gzip", jpegStart, jpegStart},
        {"deflate on a JPEG", "deflate", jpegStart, jpegStart},
        {"deflate on a WebP", "deflate", webpStart, webpStart},
        {"deflate on JSON", "deflate", json, json},
        {"br on a WebP", "br", webpStart, webpStart},
        {"br on a JPEG", "br", jpegStart, jpegStart},
        {"zstd on a JPEG", "zstd", jpegStart, jpegStart},
        {"gzip on a byte", "gzip", "x", "x"},
        {"deflate on a byte", "deflate", "x", "x"},
        {"deflate ended, then more", "deflate", contentEncoded(file, "deflate", true) + "tail",
         contentEncoded(file, "deflate", true) + "tail"},
        {"gzip broken past its start", "gzip", corrupt, ""},
        {"gzip cut short", "gzip", gzipped.substr(0, gzipped.size() - 9), ""},
        {"gzip, then bytes of no member", "gzip", gzipped + "\n\n", ""},
        {"zstd cut short", "zstd", contentEncoded(file, "zstd").substr(0, 900), ""},
        {"deflate cut past what is tried", "deflate", deflatedLoud.substr(0, deflatedLoud.size() - 1000), ""},
        {"six codings", "gzip, gzip, gzip, gzip, gzip, gzip", gzipped, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Seven bytes are fewer than gzip's 10-byte header, so the coding has to be recognised
        // across pieces. npos only marks the run in one piece.
        for (const std::size_t piece : {std::string::npos, std::size_t{16384}, std::size_t{7}}) {
            // 3 MiB of noise would take some 449,000 feeds of 7 bytes. The limit looks at the
            // coded size, so the 5 MiB bomb, small once coded, still runs.
            if (piece == 7 && c.body.size() > 400000)
                continue;
            SCOPED_TRACE(piece == std::string::npos ? "in one piece" : "in pieces of " + std::to_string(piece));
            const Decoded d = decode(c.coding, c.body, piece == std::string::npos ? c.body.size() + 1 : piece);
            // What came out before the fault is not compared: a stream may yield good bytes first.
            if (c.plain.empty()) {
                EXPECT_FALSE(d.ok);
                EXPECT_TRUE(d.broken);
                continue;
            }
            EXPECT_TRUE(d.ok);
            EXPECT_FALSE(d.broken);
            // Compared inside EXPECT_TRUE so that a failure prints two sizes, not megabytes of
            // text.
            EXPECT_TRUE(d.plain == c.plain) << d.plain.size() << " bytes of " << c.plain.size();
        }
    }
}

// A small coded body never inflates in memory at once, nor does a held one
// come back whole.
TEST(ContentDecoderTest, PlainBytesComeInBoundedPieces)
{
    const std::string zeros(std::size_t{4} << 20, '\0');
    for (const char* coding : {"gzip", "deflate", "br", "zstd"}) {
        SCOPED_TRACE(coding);
        const Decoded d = decode(coding, contentEncoded(zeros, coding), std::size_t{1} << 30);
        EXPECT_TRUE(d.ok);
        EXPECT_EQ(d.plain.size(), zeros.size());
        // At this bound 4 MiB takes at least 64 calls, though the coded body went in with one
        // feed.
        EXPECT_LE(d.largestPiece, std::size_t{64} << 10);
    }
    const std::string json = rows(300000);
    // Plain rows under the name br. Each piece fed is only 16 KiB, so an output piece over 64 KiB
    // could come only from bytes held back and released together.
    const Decoded d = decode("br", json, 16384);
    EXPECT_TRUE(d.plain == json);
    EXPECT_LE(d.largestPiece, std::size_t{64} << 10);
}

// The consumer stops the body: nothing more is given, and it is no fault
// of the coding.
TEST(ContentDecoderTest, AStopIsNotABrokenStream)
{
    const std::string body = contentEncoded(rows(400000), "gzip");
    ContentDecoder decoder("gzip");
    int pieces = 0;
    // Accepts the first piece and refuses the second. The 400,000 bytes need at least 7 pieces of
    // 64 KiB, so a decoder that ignored the refusal would push the count past 2.
    const auto out = [&](std::string_view) { return ++pieces < 2; };
    EXPECT_FALSE(decoder.feed(body, out));
    EXPECT_EQ(pieces, 2);
    EXPECT_FALSE(decoder.broken());
}

} // namespace
