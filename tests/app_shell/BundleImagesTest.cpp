/*
 * Checks the committed picture bundle from three sides: the lookups, the names written in the
 * application's code, and the sources the files are built from. The manifest is the common
 * yardstick: the fixture reads it afresh for each test, and the tests compare sizes, names and
 * counts with it. Themed lookups depend on the night flag in the user defaults, so a test sets the
 * flag before it asks for a picture. The last test writes a contact sheet under the out folder
 * instead of comparing names.
 */
#include "tests/app_shell/ShellTestSupport.h"

#include "app/shell/kit/ZTCommonMethod.h"
#include "tools/images/ImageBundle.h"

#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/foundation/Strings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/MissingImages.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One picture of the manifest. The size is in points and is compared with Image::size(), so at
// scale 2 a picture of 22 x 22 has 44 x 44 pixels. The form is the file extension without its dot,
// and asked holds the names by which the picture is looked up.
struct Entry {
    std::string name;
    std::string lookup;
    std::string form;
    ui::Size size;
    std::vector<std::string> asked;
    std::string format;
};

// The bundle as committed: the tests read the project's own resources.
fs::path resources() { return ui::imagesDirectory().parent_path(); }

struct Manifest {
    std::vector<Entry> entries;
    // Names that may be asked for although no picture exists. The scan of the code counts them as
    // known.
    std::set<std::string> expectedMissing;
};

// Gives an empty manifest when the file can't be read or parsed. Loops over the entries would then
// check nothing and still pass, which is why the first test asserts that there are entries.
Manifest readManifest()
{
    Manifest m;
    auto text = fnd::readFile(ui::imagesDirectory() / "manifest.json");
    std::optional<fnd::Json> json;
    if (!text || !fnd::parseJson(*text, json) || !json)
        return m;
    for (const auto& name : (*json)["expectedMissing"])
        m.expectedMissing.insert(name.get<std::string>());
    for (const auto& e : (*json)["images"]) {
        Entry entry;
        entry.name = e["name"].get<std::string>();
        entry.lookup = e["lookup"].get<std::string>();
        entry.form = e["form"].get<std::string>();
        entry.size = {e["size"][0].get<double>(), e["size"][1].get<double>()};
        for (const auto& a : e["asked"])
            entry.asked.push_back(a.get<std::string>());
        // The one key read with a default: an entry without a format keeps an empty string, which
        // the scan of the code leaves out of its set.
        entry.format = e.value("format", std::string());
        m.entries.push_back(std::move(entry));
    }
    return m;
}

class BundleImagesTest : public shelltest::Test {
protected:
    // Writes to the shared standard defaults, so the value holds for every later themed lookup
    // until it is written again.
    static void setNight(bool night) { fnd::UserDefaults::standard().setBool(ZTCommonMethod::kNightKey, night); }
    Manifest manifest = readManifest();
};

TEST_F(BundleImagesTest, EveryPictureResolvesThroughItsLookupAtItsSize)
{
    ASSERT_FALSE(manifest.entries.empty());
    for (const auto& e : manifest.entries) {
        // An entry without asked names would skip the inner loop and pass unchecked.
        ASSERT_FALSE(e.asked.empty()) << e.name;
        // "both" sets both flags. Any other unlisted word sets neither, and the expectation below
        // reports it with the word itself.
        const bool plain = e.lookup == "plain" || e.lookup == "both";
        const bool themed = e.lookup == "themed" || e.lookup == "both";
        EXPECT_TRUE(plain || themed) << e.name << ": lookup " << e.lookup;
        for (const auto& asked : e.asked) {
            // An ASSERT inside a lambda leaves the lambda alone, so a null image ends its own
            // checks while the loop goes on to the next lookup.
            auto expectSized = [&](const ui::Image& image, const char* how) {
                ASSERT_TRUE(image) << asked << " " << how;
                EXPECT_FALSE(image.isPlaceholder()) << asked << " " << how;
                EXPECT_EQ(image.size(), e.size) << asked << " " << how;
                EXPECT_EQ(image.scale(), 2) << asked << " " << how;
            };
            if (plain)
                expectSized(ui::Image::named(asked), "plain");
            if (themed) {
                const std::string file = e.name + "@2x." + e.form;
                // The files are checked on disk as well, because a themed lookup falls back to the
                // plain one: a picture that also exists outside the theme folders would hide a
                // missing night file.
                EXPECT_TRUE(fs::is_regular_file(ui::imagesDirectory() / "V2Day" / file)) << file;
                EXPECT_TRUE(fs::is_regular_file(ui::imagesDirectory() / "V2Night" / file)) << file;
                setNight(false);
                expectSized(ZTCommonMethod::imageNamed(asked), "day");
                setNight(true);
                expectSized(ZTCommonMethod::imageNamed(asked), "night");
                setNight(false);
            }
        }
    }
}

TEST_F(BundleImagesTest, NightPicturesTakeTheNightInk)
{
    // The back chevron is drawn in ink: #3c3c3c by day, #c8c8c8 at night.
    auto darkest = [](const ui::Image& image) {
        // Starts at the top of the channel's range and keeps the lowest red value. Pixels that
        // aren't fully opaque, such as soft edges, are left out. The ink is grey, so one channel
        // is enough, and a picture with no opaque pixel gives 1, which fails both comparisons
        // below.
        double best = 1;
        for (int y = 0; y < image.pixelSize().height; ++y)
            for (int x = 0; x < image.pixelSize().width; ++x)
                if (ui::Color c = image.pixel(x, y); c.a > 0.99)
                    best = std::min(best, c.r);
        return best;
    };
    const double day = darkest(ZTCommonMethod::imageNamed("navigation_back"));
    setNight(true);
    const double night = darkest(ZTCommonMethod::imageNamed("navigation_back"));
    // 0x3c is 60, or about 0.235, and 0xc8 is 200, or about 0.784. The tolerance of 0.02 is some
    // five steps of 255, far less than the gap between the two inks.
    EXPECT_NEAR(day, 0x3c / 255.0, 0.02);
    EXPECT_NEAR(night, 0xc8 / 255.0, 0.02);
}

TEST_F(BundleImagesTest, StarImagesAreOneSlotPerStarStarted)
{
    // A slot is 12 points wide and a started star takes a whole one: 2.3 gives 3 slots, so 36
    // points. A score of zero still shows one slot.
    const std::pair<float, double> cases[] = {{0.0f, 12}, {0.1f, 12}, {2.3f, 36}, {4.5f, 60}, {5.0f, 60}};
    for (const auto& [score, width] : cases) {
        ui::Image image = ZTCommonMethod::imageWithScore(score);
        EXPECT_FALSE(image.isPlaceholder()) << score;
        EXPECT_EQ(image.size(), ui::Size(width, 12)) << score;
    }
    // Full stars are warm; the empty slot of a zero score is only an outline.
    ui::Image one = ZTCommonMethod::imageNamed("zt_goods_star_10");
    // At two pixels per point a 12-point slot is 24 pixels wide, so (12, 13) lies near its middle,
    // inside a full star and clear of the outline of an empty one.
    ui::Color centre = one.pixel(12, 13);
    EXPECT_NEAR(centre.r, 0xf7 / 255.0, 0.03);
    EXPECT_NEAR(centre.g, 0x94 / 255.0, 0.03);
    EXPECT_LT(ZTCommonMethod::imageNamed("zt_goods_star_00").pixel(12, 13).a, 0.1);
}

TEST_F(BundleImagesTest, CategoryBannersStopAtNine)
{
    for (int n = 1; n <= 9; ++n) {
        ui::Image banner = ZTCommonMethod::imageNamed(fnd::format("zt_store_category_banner_0%d.png", n));
        EXPECT_FALSE(banner.isPlaceholder()) << n;
        EXPECT_EQ(banner.size(), ui::Size(360, 150)) << n;
    }
    // Listed as missing on purpose: asking is no failure of the test or a script.
    const std::string tenth = fnd::format("zt_store_category_banner_0%d.png", 10);
    // The 0 in the format is plain text and not padding, so the number 10 gives a name ending in
    // 010.png. The set must hold that exact string, extension included.
    EXPECT_TRUE(manifest.expectedMissing.contains(tenth));
    EXPECT_TRUE(ZTCommonMethod::imageNamed(tenth).isPlaceholder());
    // Has to follow the lookup above: it shows that an expected missing name yields a placeholder
    // without being recorded as missing.
    EXPECT_TRUE(ui::missingImageNames().empty());
}

TEST_F(BundleImagesTest, StoreCategoriesNameTheirPictures)
{
    auto text = fnd::readFile(resources() / "StoreCategory.json");
    ASSERT_TRUE(text);
    std::optional<fnd::Json> json;
    ASSERT_TRUE(fnd::parseJson(*text, json));
    std::set<std::string> ids;
    for (const auto& [key, category] : json->items()) {
        ids.insert(category["Id"].get<std::string>());
        for (const char* state : {"Normal", "Highlighted"}) {
            ui::Image image = ZTCommonMethod::imageNamed(category[state].get<std::string>());
            EXPECT_FALSE(image.isPlaceholder()) << key << " " << state;
            EXPECT_EQ(image.size(), ui::Size(22, 22)) << key << " " << state;
        }
    }
    // Compared as a set, so the order of the categories in the file doesn't matter.
    EXPECT_EQ(ids, (std::set<std::string>{"n1", "n2", "n3"}));
}

// Image names written in the application's code: literals handed to the
// lookups, constants named ...Image, ...Icon or ...Placeholder (a placeholder
// constant that holds a text rather than a name is not one), and formats.
TEST_F(BundleImagesTest, EveryNameInTheCodeIsInTheBundle)
{
    std::set<std::string> known(manifest.expectedMissing.begin(), manifest.expectedMissing.end());
    // Formats are matched as whole literals against the manifest, apart from the finished names in
    // known.
    std::set<std::string> formats;
    for (const auto& e : manifest.entries) {
        known.insert(e.name);
        known.insert(e.asked.begin(), e.asked.end());
        if (!e.format.empty())
            formats.insert(e.format);
    }
    // Pictures that predate the manifest: files anywhere in the images folder.
    for (const auto& file : fs::recursive_directory_iterator(ui::imagesDirectory())) {
        std::string stem = file.path().stem().string(), ext = file.path().extension().string();
        if (auto at = stem.rfind('@'); at != std::string::npos)
            stem.erase(at);
        known.insert(stem);
        known.insert(stem + ext);
    }
    // Finds literals passed as the first argument; the name may stand on the line after the
    // parenthesis. A name passed in a variable isn't matched here.
    const std::regex call(R"re((?:Image::named|imageNamed|resizeImaged)\(\s*"([^"]+)")re");
    // Group 1 is the ending of the constant's name and decides how group 2, its possibly empty
    // value, is judged below.
    const std::regex constant(R"re(\bk\w*(Image|Icon|Placeholder)\s*=\s*"([^"]*)")re");
    // The underscore must stand right before the percent sign, as in "abc_%02d.png".
    const std::regex format(R"re("([A-Za-z0-9_]+_%0?\d?d[A-Za-z0-9_.]*)")re");
    std::vector<std::string> unknown;
    int found = 0;
    for (const auto& file : fs::recursive_directory_iterator(resources().parent_path() / "app")) {
        const auto ext = file.path().extension();
        if (ext != ".h" && ext != ".cpp")
            continue;
        auto text = fnd::readFile(file.path());
        ASSERT_TRUE(text) << file.path();
        // Collects misses instead of failing at once, so one run lists all unknown names with
        // their files.
        auto check = [&](const std::string& name, bool isFormat) {
            ++found;
            if (!(isFormat ? formats.contains(name) : known.contains(name)))
                unknown.push_back(file.path().filename().string() + ": " + name);
        };
        // The iterators refer to the text and the pattern, so both must outlive the loop.
        for (std::sregex_iterator it(text->begin(), text->end(), call), end; it != end; ++it)
            check((*it)[1], false);
        for (std::sregex_iterator it(text->begin(), text->end(), constant), end; it != end; ++it) {
            const std::string value = (*it)[2];
            // Takes unsigned char because isalnum is undefined for negative values, which bytes of
            // UTF-8 text can have as plain char. A space or such a byte marks the value as a text
            // and not a name.
            const bool isName = std::all_of(value.begin(), value.end(), [](unsigned char c) {
                return std::isalnum(c) || c == '_' || c == '-' || c == '.';
            });
            // all_of is true for an empty string, hence the separate test for emptiness. Image and
            // Icon constants are checked whatever they hold.
            if ((*it)[1] != "Placeholder" || (isName && !value.empty()))
                check(value, false);
        }
        for (std::sregex_iterator it(text->begin(), text->end(), format), end; it != end; ++it) {
            const std::string literal = (*it)[1];
            // "abc_%02d" gives "abc_". Formats whose stem begins no picture's name are passed over
            // without being counted.
            const std::string stem = literal.substr(0, literal.find('%'));
            // Only formats of picture names: their stem begins some picture's name.
            if (std::any_of(manifest.entries.begin(), manifest.entries.end(),
                            [&](const Entry& e) { return e.name.starts_with(stem); }))
                check(literal, true);
        }
    }
    // Guards against a scan that matches nothing, for which the list of unknown names would be
    // empty too.
    EXPECT_GT(found, 10);
    EXPECT_TRUE(unknown.empty()) << ::testing::PrintToString(unknown);
}

TEST_F(BundleImagesTest, CommittedFilesMatchTheirSources)
{
    int pictures = 0;
    auto problems = imagebundle::run(resources(), imagebundle::Mode::Check, &pictures);
    // Comparing the count keeps a check that looked at too few pictures from passing on an empty
    // list of problems.
    EXPECT_EQ(pictures, static_cast<int>(manifest.entries.size()));
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

// Every picture on one sheet, day and night side by side, for people to look at.
TEST_F(BundleImagesTest, ContactSheetOfEveryPicture)
{
    const auto sheet = resources().parent_path() / "out" / "images" / "contact-sheet.png";
    ASSERT_TRUE(imagebundle::contactSheet(resources(), sheet));
    ui::Image image = ui::Image::contentsOfFile(sheet);
    ASSERT_TRUE(image);
    // A loose lower bound of 240 pixels: it tells a sheet with rows of pictures from a nearly
    // empty one, without fixing the layout.
    EXPECT_GT(image.pixelSize().height, 12 * 20);
}

} // namespace
