#include "tests/support/PlumgroveTest.h"

#include "platform/render/internal/WarmGlyphs.h"
#include "platform/ui/Font.h"

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

class WarmGlyphsTest : public pgtest::Test {};

// A file as the system knows it, whatever path leads to it.
struct FileId {
    unsigned major = 0, minor = 0;
    unsigned long inode = 0;
    std::string path;
    bool operator==(const FileId& o) const { return major == o.major && minor == o.minor && inode == o.inode; }
};

// The file of the system family's face nearest `weight`, as the font
// database matches it for the text engine, which asks it the same.
std::optional<FileId> systemFaceFile(int weight)
{
    const std::string family(ui::Font::kSystemFamily);
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<FileId> id;
    FcChar8* file = nullptr;
    struct stat st {};
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        ::stat(reinterpret_cast<const char*>(file), &st) == 0)
        id = FileId{::major(st.st_dev), ::minor(st.st_dev), static_cast<unsigned long>(st.st_ino),
                    reinterpret_cast<const char*>(file)};
    if (match)
        FcPatternDestroy(match);
    return id;
}

// Resident kB of this process's mappings of `file`.
long residentKB(const FileId& file)
{
    std::ifstream smaps("/proc/self/smaps");
    long kb = 0;
    bool mapsIt = false;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "Rss:") {
            long value = 0;
            fields >> value;
            kb += mapsIt ? value : 0;
        } else if (first.find('-') != std::string::npos && first.back() != ':') {
            // address perms offset major:minor inode path
            std::string perms, offset, device;
            unsigned long inode = 0;
            fields >> perms >> offset >> device >> inode;
            FileId mapped;
            mapped.inode = inode;
            std::istringstream(device) >> std::hex >> mapped.major;
            if (const auto colon = device.find(':'); colon != std::string::npos)
                std::istringstream(device.substr(colon + 1)) >> std::hex >> mapped.minor;
            mapsIt = mapped == file;
        }
    }
    return kb;
}

// What the warm-up loads stays resident for the session: it loads the
// regular face only, since a bold face maps megabytes of its own file for a
// few hundred glyphs.
TEST_F(WarmGlyphsTest, TheWarmUpLeavesTheBoldFaceUnread)
{
    const auto bold = systemFaceFile(FC_WEIGHT_BOLD);
    const auto regular = systemFaceFile(FC_WEIGHT_REGULAR);
    ASSERT_TRUE(bold && regular) << "no face of " << ui::Font::kSystemFamily;
    if (*bold == *regular)
        GTEST_SKIP() << "the bold face shares its file with the regular one (" << bold->path
                     << "): nothing of its own to leave unread";
    const long before = residentKB(*bold);
    render::detail::warmGlyphsNowForTesting(2);
    EXPECT_LT(residentKB(*bold) - before, 256) << bold->path;
}

} // namespace
