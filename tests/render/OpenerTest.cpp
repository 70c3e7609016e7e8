// The developer opener: `open NAME [STORYBOARD] [KEY=VALUE...]` in automation scripts.
#include "tests/support/KeyWindow.h"

#include "platform/render/Automation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardRegistry.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

// A screen that shows its name.
class NamedScreen : public ui::ViewController {
public:
    explicit NamedScreen(std::string name) : name_(std::move(name)) {}
    // The label is what the scripts' `waitfor "..."` lines look for, so a passing run shows that
    // the screen was loaded and its text found, not merely that a controller was made.
    void viewDidLoad() override
    {
        auto label = ui::Label::make({0, 200, 375, 40});
        label->setText(name_);
        view()->addSubview(label);
    }
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// A screen that takes the text it shows from its opener, as "text".
class TextScreen : public NamedScreen {
public:
    // The empty name means topName() gives "" for this screen, the same as for a screen of another
    // type; tests tell it by its label instead.
    TextScreen() : NamedScreen("") {}
    // Returning false refuses the key, which fails the script with a "takes no value" message. A
    // key given twice would keep the later value.
    bool setOpenerValue(std::string_view key, const std::string& value) override
    {
        if (key != "text")
            return false;
        text = value;
        return true;
    }
    // Replaces the base's label rather than adding to it. `text` is read once, here, so a value
    // set after the view has loaded would not show.
    void viewDidLoad() override
    {
        auto label = ui::Label::make({0, 200, 375, 40});
        label->setText("shows " + text);
        view()->addSubview(label);
    }
    std::string text;
};

// Fills the shared registry before each test and empties it afterwards, so that a test can add
// screens of its own without the next one seeing them.
class OpenerTest : public pgtest::WindowTest {
protected:
    void SetUp() override
    {
        pgtest::WindowTest::SetUp();
        auto& registry = ui::StoryboardRegistry::shared();
        // "Notice" is registered in two storyboards on purpose: a script has to name UserCenter to
        // reach the second, and gets this one when it names none.
        registry.registerScene("Home", "Notice", [] { return std::make_shared<NamedScreen>("Home notice"); });
        registry.registerScene("UserCenter", "Notice", [] { return std::make_shared<NamedScreen>("account notice"); });
        registry.registerCodeScreen("ZTCodeScreen", [] { return std::make_shared<NamedScreen>("made in code"); });
        registry.registerNibScreen("ZTNibScreen", [] { return std::make_shared<NamedScreen>("from a nib"); });
        registry.registerScene("Home", "TextScreen", [] { return std::make_shared<TextScreen>(); });
    }
    void TearDown() override
    {
        ui::StoryboardRegistry::shared().reset();
        pgtest::WindowTest::TearDown();
    }
    // Each call has a runner of its own, so line numbers start again at 1, while the window and
    // its stack carry over from call to call.
    render::ScriptResult run(std::string_view script) { return render::ScriptRunner().runText(script); }
    // Gives "" when the stack has no top screen or the top one is not a NamedScreen, so a wrong
    // screen fails the comparison instead of crashing.
    std::string topName(const std::shared_ptr<ui::NavigationController>& nav)
    {
        auto top = std::dynamic_pointer_cast<NamedScreen>(nav->topViewController());
        return top ? top->name() : "";
    }
};

TEST_F(OpenerTest, ScenesInterfaceFilesAndCodeClassesArePushedOnTheFrontStack)
{
    auto nav = ui::NavigationController::withRoot(std::make_shared<ui::ViewController>());
    window->setRootViewController(nav);
    pump();

    auto result = run("open Notice UserCenter\nwaitfor \"account notice\"");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(topName(nav), "account notice");
    ASSERT_TRUE(run("open ZTCodeScreen\nwaitfor \"made in code\"").ok);
    // The plain root, the account notice and the code screen: each open adds one and replaces
    // none.
    EXPECT_EQ(nav->viewControllers().size(), 3u);
    ASSERT_TRUE(run("open ZTNibScreen\nwaitfor \"from a nib\"").ok);
    // Without a storyboard the first storyboard with the scene wins.
    ASSERT_TRUE(run("open Notice\nwaitfor \"Home notice\"").ok);
    EXPECT_EQ(nav->viewControllers().size(), 5u);

    auto listed = ui::StoryboardRegistry::shared().registeredScreens();
    // One entry per registration in SetUp, with the two "Notice" scenes counted apart. The order
    // is not that of registration: ZTCodeScreen comes last though it was registered third.
    ASSERT_EQ(listed.size(), 5u);
    EXPECT_EQ(listed[0].storyboard, "Home");
    EXPECT_EQ(listed[4].name, "ZTCodeScreen");
}

TEST_F(OpenerTest, ValuesReachTheScreenBeforeItShows)
{
    auto nav = ui::NavigationController::withRoot(std::make_shared<ui::ViewController>());
    window->setRootViewController(nav);
    pump();
    // Only the first `=` parts key from value: the key is `text` and the value `甲=乙`.
    auto result = run("open TextScreen Home text=甲=乙\nwaitfor \"shows 甲=乙\"");
    ASSERT_TRUE(result.ok) << result.message;
    // With the storyboard left out, a word holding `=` is still taken as a value, not as a
    // storyboard's name.
    result = run("open TextScreen text=丙\nwaitfor \"shows 丙\"");
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(nav->viewControllers().size(), 3u);

    // In turn: a key the screen refuses, a second bare word after the storyboard, and a value for
    // a screen that does not override setOpenerValue.
    struct Case {
        const char* script;
        const char* says;
    } cases[] = {
        {"open TextScreen colour=red\n", "\"TextScreen\" takes no value \"colour\""},
        {"open TextScreen Home Main\n", "expected: open NAME [STORYBOARD] [KEY=VALUE...]"},
        {"open ZTCodeScreen text=丁\n", "\"ZTCodeScreen\" takes no value \"text\""},
    };
    for (const auto& c : cases) {
        result = run(c.script);
        EXPECT_FALSE(result.ok) << c.script;
        EXPECT_THAT(result.message, HasSubstr(c.says)) << c.script;
    }
    // Still the root and the two screens opened above: a refused open leaves nothing on the stack.
    EXPECT_EQ(nav->viewControllers().size(), 3u);
}

TEST_F(OpenerTest, WithoutANavigationStackTheScreenIsPresentedInOne)
{
    auto root = std::make_shared<ui::ViewController>();
    window->setRootViewController(root);
    ASSERT_TRUE(run("open ZTCodeScreen\nwaitfor \"made in code\"").ok);
    // The plain root has no stack to push on, so the opener wraps the screen in a new one and
    // presents that.
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(root->presentedViewController());
    ASSERT_TRUE(nav);
    EXPECT_EQ(topName(nav), "made in code");
}

TEST_F(OpenerTest, AStackRegisteredUnderTheNameIsPresentedAsItIs)
{
    auto nav = ui::NavigationController::withRoot(std::make_shared<ui::ViewController>());
    window->setRootViewController(nav);
    pump();
    // Weak, so the test does not keep the stack alive itself: lock() succeeds below only while
    // something else, such as the presenting screen, owns it.
    std::weak_ptr<ui::NavigationController> made;
    // The factory holds a reference to the local `made`, so it may run only during this test's
    // body; TearDown's reset drops it.
    ui::StoryboardRegistry::shared().registerCodeScreen("ZTOwnStackScreen", [&made] {
        auto stack = ui::NavigationController::withRoot(std::make_shared<NamedScreen>("in its own stack"));
        made = stack;
        return stack;
    });
    ASSERT_TRUE(run("open ZTOwnStackScreen\nwaitfor \"in its own stack\"").ok);
    // Only the root is left on the front stack: a navigation controller is presented over it, not
    // pushed into it.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    ASSERT_TRUE(made.lock());
    EXPECT_EQ(nav->presentedViewController(), made.lock());
}

TEST_F(OpenerTest, AnUnknownNameFailsTheScriptWithItsLine)
{
    window->setRootViewController(ui::NavigationController::withRoot(std::make_shared<ui::ViewController>()));
    struct Case {
        const char* script;
        int line;
        const char* says;
    } cases[] = {
        {"wait 1\nopen ZTMissing\n", 2, "no screen is registered as \"ZTMissing\""},
        {"open Notice Main\n", 1, "in the storyboard \"Main\""},
        {"open\n", 1, "expected: open NAME [STORYBOARD]"},
    };
    for (const auto& c : cases) {
        auto result = run(c.script);
        EXPECT_FALSE(result.ok) << c.script;
        EXPECT_EQ(result.line, c.line) << c.script;
        // "Notice" exists, but not in "Main", so the second case also shows that a named
        // storyboard is not passed over for another that has the scene.
        EXPECT_THAT(result.message, HasSubstr(c.says)) << c.script;
    }
}

} // namespace
