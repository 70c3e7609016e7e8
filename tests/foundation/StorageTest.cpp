/*
 * Exercises the code that keeps data on disk: user defaults, keyed archives, settings, bundle
 * resources, atomic writes and mapped files. Most tests write through one call, then reload or
 * read the file directly, so that a value held only in memory cannot pass for a stored one.
 * Failures are provoked by an injected write fault, by damaged or oversized files, and by cutting
 * a file while it is mapped. The old contents must then survive, or the bad file must be set aside
 * beside its old place. Defaults::standard() and Settings are shared by the process, and their
 * files are found through the current app home.
 */
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/FileIO.h"
#include "platform/foundation/JsonFull.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/internal/MapGuard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/PlumgroveTest.h"

#include <cmath>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Defaults = fnd::UserDefaults;

class StorageTest : public pgtest::Test {
protected:
    static Defaults& defaults() { return Defaults::standard(); }
    // Every write to `file` fails until cleared.
    static void failWritesTo(const std::filesystem::path& file)
    {
        // The path is captured by value because the predicate outlives this call. Only an exact
        // match fails, so writes to other files still go through.
        fnd::setWriteFaultForTesting([file](const std::filesystem::path& p) { return p == file; });
    }
    // Worked out anew on each call, so the path follows a change of the app home.
    static std::filesystem::path defaultsFile() { return fnd::Paths::preferences() / "com.plumgrove.json"; }
    // The copies of `file` set aside as unreadable.
    static std::vector<std::filesystem::path> setAside(const std::filesystem::path& file)
    {
        std::vector<std::filesystem::path> copies;
        std::error_code ec;
        const std::string prefix = file.filename().string() + ".unreadable-";
        // With the error code passed, a folder that does not exist gives an empty loop instead of
        // an exception, and the result is simply no copies.
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path(), ec))
            if (entry.path().filename().string().starts_with(prefix))
                copies.push_back(entry.path());
        return copies;
    }
};

TEST_F(StorageTest, DefaultsSurviveARestart)
{
    defaults().setString("userName", "lilei");
    defaults().setBool("isnight", true);
    defaults().setInteger("count", 42);
    defaults().setDouble("ratio", 0.5);
    // The list mixes a string and a number on purpose: stringArray() below returns only the "a"
    // and leaves out the 1.
    defaults().setObject("list", fnd::Json::array({"a", 1}));
    defaults().setString("gone", "x");
    defaults().removeObject("gone");
    EXPECT_TRUE(defaults().synchronize());

    // Reloading stands for the restart: what is read from here on has to come from the file, not
    // from the values just set.
    defaults().reload();
    EXPECT_EQ(defaults().string("userName"), "lilei");
    EXPECT_TRUE(defaults().boolean("isnight"));
    EXPECT_EQ(defaults().integer("count"), 42);
    EXPECT_DOUBLE_EQ(defaults().doubleValue("ratio"), 0.5);
    EXPECT_EQ(defaults().stringArray("list"), std::vector<std::string>{"a"});
    EXPECT_EQ(defaults().object("gone"), std::nullopt);
    // Parsing the file directly shows that the value sits under its plain key at the top level of
    // the JSON object.
    EXPECT_EQ(fnd::Json::parse(*fnd::readFile(defaultsFile()))["userName"], "lilei");
}

TEST_F(StorageTest, DefaultsReadValuesAcrossKinds)
{
    defaults().setString("yes", "YES");
    // Text is read as a number from its leading digits: the blank is skipped and reading stops at
    // "a", which gives 12. As a flag the same text is true.
    defaults().setString("num", " 12abc");
    defaults().setString("zero", "0");
    defaults().setDouble("frac", -2.7);
    defaults().setInteger("one", 1);
    EXPECT_TRUE(defaults().boolean("yes"));
    EXPECT_TRUE(defaults().boolean("num"));
    EXPECT_FALSE(defaults().boolean("zero"));
    EXPECT_FALSE(defaults().boolean("absent"));
    EXPECT_EQ(defaults().integer("num"), 12);
    // The fraction is cut off toward zero, so -2.7 gives -2 and not -3.
    EXPECT_EQ(defaults().integer("frac"), -2);
    // Numbers no integer holds read as absent.
    for (double far : {1e300, -1e300, 9.3e18, -0x1p63 * 1.5, std::nan("")}) {
        // 9.3e18 is just above the largest long long, 9223372036854775807. Converting such a
        // double directly is undefined in C++, so the range has to be tested before the cast.
        defaults().setDouble("far", far);
        EXPECT_EQ(defaults().integer("far"), 0) << far;
    }
    // -2^63 is exactly the smallest long long and a double holds it exactly, so the lower bound
    // belongs to the accepted range.
    defaults().setDouble("far", -0x1p63);
    EXPECT_EQ(defaults().integer("far"), std::numeric_limits<long long>::min());
    // This is 2^64 - 1, kept as an unsigned JSON number. A plain conversion to long long would
    // turn it into -1, but it has to read as absent, which is 0.
    defaults().setObject("far", fnd::Json(18446744073709551615ull));
    EXPECT_EQ(defaults().integer("far"), 0);
    EXPECT_EQ(defaults().string("one"), "1");
    EXPECT_EQ(defaults().string("frac"), "-2.7");
    EXPECT_EQ(defaults().string("absent"), std::nullopt);
    // The test stores nothing under AppleLanguages. The answer follows the "languages" setting
    // instead, which is split at commas with the blanks around the names dropped.
    EXPECT_EQ(defaults().stringArray("AppleLanguages"), std::vector<std::string>{"zh-Hans-CN"});
    fnd::Settings::set("languages", "en-US, zh-Hans");
    EXPECT_EQ(defaults().stringArray("AppleLanguages"), (std::vector<std::string>{"en-US", "zh-Hans"}));
}

TEST_F(StorageTest, FailedDefaultsWriteLeavesTheOldFile)
{
    defaults().setString("userName", "old");
    // No synchronize() comes before this read, so the setter itself must already have written the
    // file.
    const auto before = fnd::readFile(defaultsFile());
    ASSERT_TRUE(before);

    failWritesTo(defaultsFile());
    defaults().setString("userName", "new");
    EXPECT_EQ(defaults().string("userName"), "new"); // kept in memory
    // The unsaved change is tried again here and fails again, so the caller learns that memory and
    // file differ.
    EXPECT_FALSE(defaults().synchronize());
    EXPECT_EQ(fnd::readFile(defaultsFile()), before);
    std::vector<std::string> leftovers;
    for (auto& entry : std::filesystem::directory_iterator(fnd::Paths::preferences()))
        leftovers.push_back(entry.path().filename().string());
    EXPECT_EQ(leftovers, std::vector<std::string>{"com.plumgrove.json"}); // no temporary file left

    fnd::setWriteFaultForTesting(nullptr);
    // With the fault gone, the same call writes the value that had stayed in memory. The reload
    // after it proves that "new" reached the file.
    EXPECT_TRUE(defaults().synchronize());
    defaults().reload();
    EXPECT_EQ(defaults().string("userName"), "new");
}

// Synced or not, a write replaces the file whole or leaves the old one.
TEST_F(StorageTest, AtomicWritesReplaceWholeOrLeaveTheOldFileAtEitherDurability)
{
    for (const auto durability : {fnd::WriteDurability::Synced, fnd::WriteDurability::Whole}) {
        SCOPED_TRACE(durability == fnd::WriteDurability::Synced ? "synced" : "whole");
        // Each durability gets a folder of its own, so the count of entries at the end sees only
        // the files of its own round.
        const auto folder = home() / "atomic" / (durability == fnd::WriteDurability::Synced ? "synced" : "whole");
        const auto file = folder / "frame.png";
        ASSERT_TRUE(fnd::writeFileAtomically(file, "first", 0644, durability)); // makes the folder
        failWritesTo(file);
        EXPECT_FALSE(fnd::writeFileAtomically(file, "second", 0644, durability));
        EXPECT_EQ(fnd::readFile(file), "first");
        fnd::setWriteFaultForTesting(nullptr);
        EXPECT_TRUE(fnd::writeFileAtomically(file, "third", 0644, durability));
        EXPECT_EQ(fnd::readFile(file), "third");
        // One entry means that neither the failed write nor the two good ones left a temporary
        // file beside frame.png.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
    }
}

TEST_F(StorageTest, DefaultsFollowTheAppHome)
{
    defaults().setString("k", "first home");
    fnd::Paths::setHome(home() / "second");
    // No reload() is called after the move: the defaults must notice the new home themselves, or
    // values of the first home would leak into the second.
    EXPECT_EQ(defaults().string("k"), std::nullopt);
    fnd::Paths::setHome(home());
    EXPECT_EQ(defaults().string("k"), "first home");
}

TEST_F(StorageTest, CorruptDefaultsFileReadsAsEmptyAndIsKept)
{
    ASSERT_TRUE(fnd::writeFileAtomically(defaultsFile(), "{\"k\": "));
    // Drops what is in memory, so the cut-off JSON is really read. Without this the later checks
    // could pass on values loaded earlier.
    defaults().reload();
    EXPECT_EQ(defaults().object("k"), std::nullopt);
    defaults().setString("k", "v");
    defaults().reload();
    EXPECT_EQ(defaults().string("k"), "v");
    // The next write did not replace the damaged file: it was set aside first.
    const auto aside = setAside(defaultsFile());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fnd::readFile(aside.front()), "{\"k\": ");
}

TEST_F(StorageTest, AnOwnFileTooLargeOrUnreadableIsSetAsideLoggedAndReadAsAbsent)
{
    // One row per kind of file. `valid` must be shorter than `maxBytes`, because the padding
    // length below is their difference as an unsigned number and would wrap around.
    struct Kind {
        const char* name;
        std::filesystem::path file;
        std::size_t maxBytes;
        std::string valid;                 // holds the probe value
        std::function<bool()> readsProbe; // reads the file afresh
        std::string refusal;               // the reason of a file that is no such file
    };
    // The first two bounds are spelled out, 262144 and 1048576 bytes, so changing either limit in
    // the code means changing it here. The archive row takes its bound from the class.
    const Kind kinds[] = {
        {"settings", home() / "settings.json", std::size_t{256} << 10, R"({"storage_probe": "on"})",
         [] {
             fnd::Settings::reload();
             return fnd::Settings::value("storage_probe") == "on";
         },
         "not a JSON object"},
        {"user defaults", defaultsFile(), std::size_t{1} << 20, R"({"storage_probe": "on"})",
         [] {
             Defaults::standard().reload();
             return Defaults::standard().string("storage_probe") == "on";
         },
         "not a JSON object"},
        {"session archive", fnd::Paths::documents() / "UserData.dat", fnd::KeyedArchive::kMaxFileBytes,
         R"({"format":"plumgrove.keyed-archive","version":1,"values":{"storage_probe":"on"}})",
         [] {
             auto archive = fnd::KeyedArchive::readFromFile(fnd::Paths::documents() / "UserData.dat");
             return archive && archive->string("storage_probe") == "on";
         },
         "not a keyed archive"},
    };
    for (const auto& kind : kinds) {
        const std::string name = kind.file.filename().string();
        // The largest file of the kind reads; one byte more does not.
        const std::string atBound = kind.valid + std::string(kind.maxBytes - kind.valid.size(), ' ');
        // Padding with blanks makes a file of an exact size that is still valid, since JSON allows
        // white space after the value. Size is then the only difference between the first two
        // cases.
        const struct {
            const char* name;
            std::string bytes; // none: a folder in the file's place
            bool reads;
            std::string reason;
        } cases[] = {
            {"at its bound", atBound, true, ""},
            {"one byte past it", atBound + " ", false, "larger than " + std::to_string(kind.maxBytes) + " bytes"},
            {"not what it should be", "{\"storage_probe\": ", false, kind.refusal},
            {"a folder", "", false, "not a regular file"},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
            std::error_code ec;
            // The cases share one path, so the file and the copies of the case before must go
            // first, or the count of one copy below would be wrong. remove_all is needed because
            // either may be a folder.
            std::filesystem::remove_all(kind.file, ec);
            for (const auto& copy : setAside(kind.file))
                std::filesystem::remove_all(copy, ec);
            if (c.bytes.empty())
                std::filesystem::create_directories(kind.file);
            else
                ASSERT_TRUE(fnd::writeFileAtomically(kind.file, c.bytes));

            // Capturing starts after the file is in place, so the lines looked at below come from
            // reading it and not from preparing it.
            pgtest::LogCapture log;
            EXPECT_EQ(kind.readsProbe(), c.reads);
            const auto aside = setAside(kind.file);
            if (c.reads) {
                EXPECT_TRUE(aside.empty());
                // A file that reads well is finished here, so its empty reason is not searched
                // for; an empty text would be found in any line.
                continue;
            }
            EXPECT_FALSE(std::filesystem::exists(kind.file)) << "read as if absent";
            ASSERT_EQ(aside.size(), 1u);
            // The folder case has no byte count to compare, so only real files are checked for
            // having been kept at full length.
            if (!c.bytes.empty()) {
                EXPECT_EQ(std::filesystem::file_size(aside.front()), c.bytes.size()) << "kept whole";
            }
            bool logged = false;
            // Name and reason must stand in the same line. Two separate lines holding one each
            // would not tell a reader which file was refused and why.
            for (const auto& line : log.lines())
                logged = logged || (line.find(name) != std::string::npos && line.find(c.reason) != std::string::npos);
            EXPECT_TRUE(logged) << "the file's name and the reason";
            // Read again: absent now, nothing more set aside.
            EXPECT_FALSE(kind.readsProbe());
            EXPECT_EQ(setAside(kind.file).size(), 1u);
        }
    }
}

TEST_F(StorageTest, SettingsValuesOfAnotherKindAreLoggedByKeyOnly)
{
    ASSERT_TRUE(fnd::writeFileAtomically(home() / "settings.json",
                                         R"({"storage_probe": 7, "storage_list": ["secret-in-list"],)"
                                         R"( "storage_map": {"k": "secret-in-map"}, "storage_none": null})"));
    // Set up before the reload, because the complaints about values of the wrong kind are expected
    // while the file is being read.
    pgtest::LogCapture log;
    fnd::Settings::reload();
    EXPECT_EQ(fnd::Settings::value("storage_probe"), "7");
    EXPECT_EQ(fnd::Settings::value("storage_list"), std::nullopt);
    std::string all;
    // Joined into one text, so a single search covers the whole log, which the two checks for text
    // that must be missing depend on.
    for (const auto& line : log.lines())
        all += line + "\n";
    for (const char* key : {"storage_list", "storage_map", "storage_none"})
        EXPECT_NE(all.find(std::string("\"") + key + "\" is not a text, number or flag"), std::string::npos) << key;
    // The number is an accepted kind and so gives no message. For the refused values the key may
    // be logged but not the contents, which could be private.
    EXPECT_EQ(all.find("storage_probe"), std::string::npos);
    EXPECT_EQ(all.find("secret-in"), std::string::npos);
}

TEST_F(StorageTest, ArchiveRoundTripKeepsAbsentValuesAbsent)
{
    const auto file = fnd::Paths::documents() / "UserData.dat";
    // A missing file gives no archive at all rather than an empty one, so a caller can tell the
    // two apart.
    EXPECT_EQ(fnd::KeyedArchive::readFromFile(file), std::nullopt);

    fnd::KeyedArchive archive;
    archive.setString("userName", "lilei");
    archive.setString("userNick", "小李");
    // The text "(null)" counts as no value, just like the nullopt on the next key, so neither key
    // is in the archive that is read back.
    archive.setString("userPhone", "(null)");
    archive.setString("userId", std::nullopt);
    archive.setString("isNamed", "");
    ASSERT_TRUE(archive.writeToFile(file));
    // The mask keeps the permission bits only. What is left must be 0600, so no other user of the
    // machine can read the archive.
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    auto back = fnd::KeyedArchive::readFromFile(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, archive);
    EXPECT_EQ(back->string("userNick"), "小李");
    EXPECT_EQ(back->string("isNamed"), ""); // empty is a value, unlike absent
    EXPECT_FALSE(back->contains("userPhone"));
    EXPECT_FALSE(back->contains("userId"));

    // Setting nullopt on a key that had a value removes it, and the next write must drop it from
    // the file too.
    archive.setString("userNick", std::nullopt);
    ASSERT_TRUE(archive.writeToFile(file));
    EXPECT_FALSE(fnd::KeyedArchive::readFromFile(file)->contains("userNick"));
}

TEST_F(StorageTest, FailedArchiveWriteLeavesTheOldFile)
{
    const auto file = fnd::Paths::documents() / "UserData.dat";
    fnd::KeyedArchive archive;
    archive.setString("userToken", "t1");
    ASSERT_TRUE(archive.writeToFile(file));

    failWritesTo(file);
    // The change is made in memory only: the archive object now holds "t2" while the file must
    // still give "t1".
    archive.setString("userToken", "t2");
    EXPECT_FALSE(archive.writeToFile(file));
    EXPECT_EQ(fnd::KeyedArchive::readFromFile(file)->string("userToken"), "t1");
}

TEST_F(StorageTest, UnreadableArchivesAreNone)
{
    const auto file = fnd::Paths::documents() / "UserData.dat";
    // In order: no bytes, no JSON, an object without the format name, and the right format name
    // with a list where an object of values is needed.
    for (std::string bytes : {"", "garbage", "{\"values\":{}}", "{\"format\":\"plumgrove.keyed-archive\",\"values\":[]}"}) {
        ASSERT_TRUE(fnd::writeFileAtomically(file, bytes));
        EXPECT_EQ(fnd::KeyedArchive::readFromFile(file), std::nullopt) << bytes;
    }
    // A "(null)" written by some earlier version reads as absent.
    ASSERT_TRUE(fnd::writeFileAtomically(
        file, R"js({"format":"plumgrove.keyed-archive","version":1,"values":{"userPhone":"(null)","userId":"7"}})js"));
    // The raw string above needs its js delimiter, because "(null)" contains a closing bracket
    // followed by a quote, which would end a plain raw string early.
    auto archive = fnd::KeyedArchive::readFromFile(file);
    ASSERT_TRUE(archive);
    EXPECT_FALSE(archive->contains("userPhone"));
    EXPECT_EQ(archive->string("userId"), "7");
}

TEST_F(StorageTest, BundleResourcesAndInfo)
{
    // The reference is taken once and kept while the setting changes below, so the bundle must
    // look up its folder again and not hold on to the first one.
    auto& bundle = fnd::Bundle::main();
    EXPECT_EQ(bundle.shortVersion(), "1.0.0");
    EXPECT_EQ(bundle.buildVersion(), "1");
    EXPECT_EQ(bundle.infoString("CFBundleIdentifier"), "com.plumgrove");
    EXPECT_EQ(bundle.infoString("NoSuchKey"), std::nullopt);
    auto info = bundle.pathForResource("Info", "json");
    ASSERT_TRUE(info);
    // The extension may be given apart or as part of the name; both forms must lead to the same
    // path.
    EXPECT_EQ(bundle.pathForResource("Info.json"), info);
    EXPECT_EQ(bundle.pathForResource("missing", "txt"), std::nullopt);
    // A name that climbs out of the bundle folder with ".." gives no path, and neither does an
    // empty name.
    EXPECT_EQ(bundle.pathForResource("../CMakeLists", "txt"), std::nullopt);
    EXPECT_EQ(bundle.pathForResource("", "png"), std::nullopt);

    // A bundle moved by the setting.
    auto moved = home() / "bundle";
    ASSERT_TRUE(fnd::writeFileAtomically(moved / "Info.json", R"({"CFBundleShortVersionString":"9.9"})"));
    ASSERT_TRUE(fnd::writeFileAtomically(moved / "V2Day" / "a@2x.png", "png"));
    ASSERT_TRUE(fnd::writeFileAtomically(moved / "Localizable.json", R"({"account-sex-man":"男"})"));
    fnd::Settings::set("resources", moved.string());
    EXPECT_EQ(bundle.shortVersion(), "9.9");
    EXPECT_EQ(bundle.pathForResource("a@2x", "png", "V2Day"), moved / "V2Day" / "a@2x.png");
    EXPECT_EQ(bundle.localizedString("account-sex-man"), "男");
    // A key without a translation comes back as itself, so the screen shows the key rather than
    // nothing.
    EXPECT_EQ(bundle.localizedString("account-info-nick"), "account-info-nick");
}

} // namespace

namespace {

TEST_F(StorageTest, LeftoversOfInterruptedWritesAreRemoved)
{
    const auto prefs = fnd::Paths::preferences() / "com.plumgrove.json";
    ASSERT_TRUE(fnd::writeFileAtomically(prefs, "{}"));
    // A leftover is a name that ends in ".tmp-" and digits, with something before it. They lie in
    // different folders below the home, so the search has to go down into subfolders.
    const std::filesystem::path leftovers[] = {
        fnd::Paths::preferences() / "com.plumgrove.json.tmp-3141592653",
        fnd::Paths::documents() / "UserData.dat.tmp-1",
        home() / "Library" / "Keychains" / "keychain.json.tmp-42",
    };
    // Near misses that must stay: no digits after the dash, more text after the digits, nothing
    // before ".tmp-", and a damaged file that was set aside.
    const std::filesystem::path kept[] = {
        prefs,
        fnd::Paths::documents() / "notes.tmp-",
        fnd::Paths::documents() / "report.tmp-2016.txt",
        fnd::Paths::documents() / ".tmp-7",
        fnd::Paths::documents() / "keychain.json.unreadable-20260101-000000",
    };
    for (const auto& file : leftovers)
        ASSERT_TRUE(fnd::writeFileAtomically(file, "half"));
    for (const auto& file : kept)
        ASSERT_TRUE(fnd::writeFileAtomically(file, "whole"));

    // The result is the number of files removed, 3 here. A folder that does not exist counts as 0
    // and is no error.
    EXPECT_EQ(fnd::removeInterruptedWrites(home()), std::size(leftovers));
    for (const auto& file : leftovers)
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    for (const auto& file : kept)
        EXPECT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(fnd::removeInterruptedWrites(home() / "missing"), 0u);
}

TEST_F(StorageTest, AnUnreadableFileIsSetAsideWithItsTime)
{
    const auto file = fnd::Paths::documents() / "store.json";
    ASSERT_TRUE(fnd::writeFileAtomically(file, "{\"half"));
    const auto modified = std::filesystem::file_time_type::clock::now();
    // The time is set by hand so that a second file can be given the same one later. The stamp in
    // the new name must come from this time, not from the moment of the move.
    std::filesystem::last_write_time(file, modified);
    struct stat info {};
    // The time is read back through stat because st_mtime counts seconds since 1970, as the
    // formatter needs, while the epoch of file_time_type is left to the library.
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    const std::string stamp =
        fnd::DateFormatter("yyyyMMdd-HHmmss", fnd::TimeZone::utc()).string(static_cast<double>(info.st_mtime));

    const auto aside = fnd::setAsideUnreadable(file);
    ASSERT_TRUE(aside);
    EXPECT_EQ(aside->filename().string(), "store.json.unreadable-" + stamp);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(fnd::readFile(*aside), "{\"half");

    // A second bad file of the same second does not replace the first.
    ASSERT_TRUE(fnd::writeFileAtomically(file, "[["));
    // The same modification time leads to the same stamp, so the name wanted for this copy is
    // already taken and another one must be found.
    std::filesystem::last_write_time(file, modified);
    const auto second = fnd::setAsideUnreadable(file);
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *aside);
    EXPECT_EQ(fnd::readFile(*aside), "{\"half");
    // The file has just been moved away, so there is nothing left to set aside.
    EXPECT_EQ(fnd::setAsideUnreadable(file), std::nullopt);
}

// Someone else (another process on the same app home, a cleaner) may cut a
// mapped file short under its reader: what is gone reads as zeros, that map
// tells it was cut, and the program goes on (it stopped on SIGBUS). A map of
// the same file that read nothing past the cut is not told.
TEST_F(StorageTest, AMappedFileCutUnderItsReaderReadsAsZerosAndTellsSo)
{
    // Asked at run time, since page size differs between machines and the cuts below have to fall
    // at known places within the pages.
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::string bytes(4 * page, 'x');
    const auto file = home() / "mapped.bin";
    struct Case {
        const char* name;
        std::size_t cutAt;
    };
    // With pages of 4096 bytes the file has 16384, and the cuts leave 0, 6144 and 8192 of them.
    const Case cases[] = {{"emptied", 0}, {"cut inside a page", page + page / 2}, {"cut at a page's end", 2 * page}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(fnd::writeFileAtomically(file, bytes, 0644, fnd::WriteDurability::Whole));
        auto reader = fnd::MappedFile::open(file, bytes.size());
        auto other = fnd::MappedFile::open(file, bytes.size());
        ASSERT_TRUE(reader && other);
        ASSERT_EQ(reader->bytes().front(), 'x'); // its first page is in before the cut
        // Shortens the very file that both maps stand on. Writing it again atomically would
        // replace it and leave the maps untouched.
        std::filesystem::resize_file(file, c.cutAt);
        // The cut is noticed only when a read runs into it, so nothing is reported yet.
        EXPECT_FALSE(reader->wasCut());

        // Copying the whole view touches all four pages, and so reaches the part that is gone.
        const std::string seen(reader->bytes());
        EXPECT_TRUE(reader->wasCut());
        // For the cut inside a page, with 4096-byte pages, that is 6144 times 'x' followed by
        // 10240 zeros. The length of the view does not shrink.
        EXPECT_EQ(seen, bytes.substr(0, c.cutAt) + std::string(bytes.size() - c.cutAt, '\0'));
        // Stops right at the cut, so this map meets no missing page and must not take over what
        // the other one found.
        EXPECT_EQ(other->bytes().substr(0, c.cutAt), bytes.substr(0, c.cutAt));
        EXPECT_FALSE(other->wasCut());
    }
}

// The guard has a slot for each map: when every one is taken, a file is read
// whole instead, which no cut can touch, and the log says so once; a slot
// given back guards the next map.
TEST_F(StorageTest, AFileIsReadWholeWhileEveryMapGuardIsTaken)
{
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::string bytes(2 * page, 'y');
    const auto file = home() / "mapped.bin";
    ASSERT_TRUE(fnd::writeFileAtomically(file, bytes, 0644, fnd::WriteDurability::Whole));
    pgtest::LogCapture log(fnd::LogLevel::Warning);
    // Holds the maps open, because a slot is in use for as long as its map lives. The loop below
    // takes all kGuardedMaps of them, still without a warning.
    std::vector<fnd::MappedFile> guarded;
    for (int i = 0; i < fnd::internal::kGuardedMaps; ++i) {
        auto mapped = fnd::MappedFile::open(file, bytes.size());
        ASSERT_TRUE(mapped);
        guarded.push_back(std::move(*mapped));
    }
    EXPECT_TRUE(log.lines().empty());
    // Two files are opened without a free slot, to show that the warning comes once and not per
    // file.
    auto read = fnd::MappedFile::open(file, bytes.size());
    auto readToo = fnd::MappedFile::open(file, bytes.size());
    // Destroying the last map frees its slot, and the next open takes it. That map is guarded
    // again and is the one that sees the cut below.
    guarded.pop_back();
    auto mapped = fnd::MappedFile::open(file, bytes.size());
    ASSERT_TRUE(read && readToo && mapped);

    std::filesystem::resize_file(file, page);
    for (const auto* whole : {&read, &readToo}) {
        // These two hold their own copy of both pages, so the shortened file changes nothing for
        // them and they have no cut to report.
        EXPECT_EQ((*whole)->bytes(), bytes);
        EXPECT_FALSE((*whole)->wasCut());
    }
    EXPECT_EQ(mapped->bytes(), bytes.substr(0, page) + std::string(page, '\0'));
    EXPECT_TRUE(mapped->wasCut());
    // Still the single warning of the first unguarded open: neither the second one nor running
    // into the cut added a line.
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace
