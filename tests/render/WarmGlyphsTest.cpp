#include "tests/support/PlumgroveTest.h"

#include "platform/render/internal/WarmGlyphs.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

namespace {

class WarmGlyphsTest : public pgtest::Test {};

// Resident kB of this process's mappings of bold font files.
long boldFontResidentKB()
{
    std::ifstream smaps("/proc/self/smaps");
    long kb = 0;
    bool bold = false;
    for (std::string line; std::getline(smaps, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "Rss:") {
            long value = 0;
            fields >> value;
            kb += bold ? value : 0;
        } else if (first.find('-') != std::string::npos && first.back() != ':') {
            std::string lower = line;
            std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
            bold = lower.find("/fonts/") != std::string::npos && lower.find("bold") != std::string::npos;
        }
    }
    return kb;
}

// What the warm-up loads stays resident for the session: it loads the
// regular face only, since a bold face maps megabytes of its own file for a
// few hundred glyphs.
TEST_F(WarmGlyphsTest, TheWarmUpLeavesTheBoldFaceUnread)
{
    const long before = boldFontResidentKB();
    render::detail::warmGlyphsNowForTesting(2);
    EXPECT_LT(boldFontResidentKB() - before, 256);
}

} // namespace
