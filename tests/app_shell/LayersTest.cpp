// The layers of the application: the shell and the service layer, which
// every subsystem builds on, never include a subsystem's screens; they make
// them by name through the screen registry, which the application's entry
// fills. And every name they make a screen by is registered by then.
#include "app/AppComposition.h"
#include "app/community/detail/ZTHomeDetailImageViewList.h"
#include "app/shell/ScreenPlaceholders.h"
#include "app/shell/Storyboards.h"
#include "app/shell/ZTSiedslipViewController.h"
#include "app/shell/placeholders/TabPlaceholders.h"

#include "platform/foundation/FileIO.h"
#include "platform/ui/Image.h"
#include "platform/ui/MissingImages.h"
#include "platform/ui/StoryboardRegistry.h"

#include "tests/app_shell/ShellTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace layerstest {

namespace fs = std::filesystem;

// The project as committed (the bundle's pictures lie in its resources).
fs::path projectRoot() { return ui::imagesDirectory().parent_path().parent_path(); }

// The folders of subsystems, which build on the shell and the service layer.
const std::vector<std::string> kSubsystems = {"account", "community", "store", "orders", "cloudbuy", "messages", "partner"};

// Subsystem headers the lower layers may include: the archived member record
// and the bound member, which the request layer reads, and the topic row
// frame, which the shell's base table makes.
const std::set<std::string> kAllowed = {"app/account/User.h", "app/account/BindedUser.h",
                                        "app/community/ZTV2TopicCellFrame.h"};

// "file:line: header" for each include under `folder` (relative to `root`)
// of a subsystem header not allowed; includes written relative to the file
// are resolved first.
std::vector<std::string> upwardIncludes(const fs::path& root, const std::string& folder)
{
    const std::regex include(R"re(^\s*#\s*include\s*["<]([^">]+)[">])re");
    std::vector<std::string> found;
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder))
        if (entry.path().extension() == ".h" || entry.path().extension() == ".cpp")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        const auto text = fnd::readFile(file);
        if (!text) {
            found.push_back(file.string() + ": unreadable");
            continue;
        }
        const auto relative = fs::relative(file, root);
        std::istringstream lines(*text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::smatch match;
            if (!std::regex_search(line, match, include))
                continue;
            std::string header = match[1];
            if (!header.starts_with("app/") && !header.starts_with("platform/"))
                header = (relative.parent_path() / header).lexically_normal().generic_string();
            const bool subsystem = std::any_of(kSubsystems.begin(), kSubsystems.end(), [&](const std::string& name) {
                return header.starts_with("app/" + name + "/");
            });
            if (subsystem && !kAllowed.contains(header))
                found.push_back(relative.generic_string() + ":" + std::to_string(number) + ": " + header);
        }
    }
    return found;
}

class LayersTest : public shelltest::Test {};

TEST_F(LayersTest, TheShellAndTheServiceLayerIncludeNoSubsystemScreen)
{
    const auto root = projectRoot();
    ASSERT_TRUE(fs::exists(root / "app" / "AppComposition.cpp")) << root;
    for (const std::string folder : {"app/shell", "app/service"}) {
        SCOPED_TRACE(folder);
        EXPECT_EQ(upwardIncludes(root, folder), std::vector<std::string>{});
    }
}

// The scan on a small tree of its own: what counts as reaching up.
TEST_F(LayersTest, TheScanFindsEveryFormOfAnUpwardInclude)
{
    const fs::path root = home() / "project";
    fs::create_directories(root / "app/shell/views");
    const std::string source = "#include \"app/shell/views/Own.h\"\n"                 // the shell's own
                               "#include \"app/account/User.h\"\n"                    // allowed
                               "#include \"app/messages/ZTNoticeViewController.h\"\n" // a screen
                               "  #  include <app/store/StoreScreens.h>\n"            // other spelling
                               "#include \"../../partner/news/ZTNewsFeedViewController.h\"\n"
                               "#include \"platform/ui/View.h\"\n"
                               "// #include \"app/orders/RWPayFunction.h\" mentioned only\n"
                               "#include \"app/accounting/Other.h\"\n"; // another folder
    ASSERT_TRUE(fnd::writeFileAtomically(root / "app/shell/views/Row.cpp", source));
    EXPECT_EQ(upwardIncludes(root, "app/shell"),
              (std::vector<std::string>{"app/shell/views/Row.cpp:3: app/messages/ZTNoticeViewController.h",
                                        "app/shell/views/Row.cpp:4: app/store/StoreScreens.h",
                                        "app/shell/views/Row.cpp:5: app/partner/news/ZTNewsFeedViewController.h"}));
}

// Every screen the shell and the side menu make by name comes out real once
// the application is composed: none stays a placeholder.
TEST_F(LayersTest, EveryNameTheShellOpensIsRegisteredByTheComposition)
{
    composeApplication();
    std::set<std::string> scenes, classes;
    for (const auto& entry : ui::StoryboardRegistry::shared().registeredScreens()) {
        if (entry.kind == ui::StoryboardRegistry::ScreenEntry::Kind::Scene)
            scenes.insert(entry.storyboard + "/" + entry.name);
        else
            classes.insert(entry.name);
    }
    const auto scene = [](std::string_view storyboard, std::string_view name) {
        return std::string(storyboard) + "/" + std::string(name);
    };
    for (const auto& name : {scene(Storyboards::kMain, "RootViewController"),
                             scene(Storyboards::kHome, TabPlaceholders::kColumn),
                             scene(Storyboards::kHome, TabPlaceholders::kNotice),
                             scene(Storyboards::kHome, TabPlaceholders::kSetting),
                             scene(Storyboards::kNew, TabPlaceholders::kNewsFeed),
                             scene(Storyboards::kUserCenter, ZTSiedslipViewController::kUserCenterIdentifier)})
        EXPECT_TRUE(scenes.contains(name)) << name;
    for (const auto name : {TabPlaceholders::kHotTopics, ScreenPlaceholders::kStoreHome, ScreenPlaceholders::kPayScreen,
                            ScreenPlaceholders::kOrdersList, ScreenPlaceholders::kSignIn,
                            ZTSiedslipViewController::kClassName, ZTSiedslipViewController::kMyMallClass})
        EXPECT_TRUE(classes.contains(std::string(name))) << name;
}

// A picture that could not be had, in any screen (a page, the photo
// browser, the album), looks as a floor's picture does while it comes.
TEST_F(LayersTest, TheComposedApplicationShowsAFailedPictureAsAFloorsPlaceholder)
{
    composeApplication();
    const ui::Image look = ui::failedPicture();
    EXPECT_EQ(look.name(), ZTHomeDetailImageViewList::kPlaceholderImage);
    EXPECT_FALSE(look.isPlaceholder()) << "the bundle has it";
}

} // namespace layerstest
