// The settings list: its two rows, the line that closes the section, the
// back button and what each row opens.
#include "app/messages/settings/SettingsScreens.h"
#include "app/messages/settings/ZTAboutViewController.h"
#include "app/messages/settings/ZTSettingCell.h"
#include "app/messages/settings/ZTSettingViewController.h"
#include "app/messages/settings/ZTSuggestViewController.h"
#include "app/partner/ZTWebViewController.h"
#include "app/service/ZTConfig.h"
#include "app/shell/Storyboards.h"
#include "tests/support/ScreenStackTest.h"
#include "tests/support/Snapshots.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/testing/EventDriver.h"

using ui::testing::EventDriver;

// Exercises the settings list, the screens its rows lead to and a separate about screen, all
// pushed on a live navigation stack. SetUp registers the settings and web screens on top of the
// base fixture. open() pushes the list and lays it out at once, so a test can read frames straight
// away, and cell() hands out the typed cell of a row. The tests then either compare geometry and
// texts or tap, advance the clock so the transition can finish, and look at what lies on top of
// the stack.
class SettingsScreenTest : public pgtest::ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        registerSettingsScreens();
        registerContentWebScreen();
    }
    std::shared_ptr<ZTSettingViewController> open()
    {
        auto screen = push<ZTSettingViewController>([](ZTSettingViewController&) {});
        screen->view()->layoutIfNeeded();
        return screen;
    }
    std::shared_ptr<ZTSettingCell> cell(ZTSettingViewController& screen, int row)
    {
        // Null when the row has no cell or one of another class, so a caller must assert the
        // result before using it.
        return std::dynamic_pointer_cast<ZTSettingCell>(screen.tableView()->cellForRow({0, row}));
    }
};

TEST_F(SettingsScreenTest, TwoRowsAndTheLineThatClosesTheSection)
{
    auto screen = open();
    // Expected widths are worked out from this value, not written as constants, so the checks hold
    // on screens of other sizes.
    const double W = ui::Screen::main().applicationFrame().width();
    EXPECT_EQ(screen->view()->backgroundColor(), ui::Color::white());
    EXPECT_EQ(screen->contentView()->frame().y(), 64);
    EXPECT_EQ(screen->tableView()->backgroundColor(), ui::Color::rgb(248, 248, 248));
    auto table = screen->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 2);

    const std::vector<std::string> titles{"关于墨维港湾", "问题与建议反馈"};
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(table->rectForRow({0, row}).height(), 47);
        auto c = cell(*screen, row);
        ASSERT_TRUE(c);
        c->layoutIfNeeded();
        EXPECT_EQ(c->reuseIdentifier(), "settingCell");
        EXPECT_EQ(c->titleLabel()->text(), titles[static_cast<std::size_t>(row)]);
        EXPECT_EQ(c->titleLabel()->font().pointSize(), 15);
        // The margin is 15 on both sides, hence W - 30: a frame 375 wide gives a title of 345.
        EXPECT_EQ(c->titleLabel()->frame(), (ui::Rect{15, 0, W - 30, 47}));
        EXPECT_EQ(c->detaileLabel()->font().pointSize(), 14);
        EXPECT_TRUE(c->detaileLabel()->isHidden());
        EXPECT_EQ(c->lineView()->frame(), (ui::Rect{15, 46, W - 15, 1}));
        EXPECT_EQ(c->lineView()->backgroundColor(), ui::Color::rgb(228, 228, 229));
        // Only the last row goes without its line: the footer closes the section.
        EXPECT_EQ(c->lineView()->isHidden(), row == 1);
    }
    // The footer is as thick as a row's line and has the same colour, so it stands in for the line
    // hidden in row 1.
    EXPECT_EQ(table->rectForFooterInSection(0).height(), 1);
    auto footer = table->footerViewForSection(0);
    ASSERT_TRUE(footer);
    EXPECT_EQ(footer->frame().width(), table->frame().width());
    EXPECT_EQ(footer->backgroundColor(), ui::Color::rgb(228, 228, 229));
    pgtest::snapshotScreen(home(), "settings-list.png");
}

TEST_F(SettingsScreenTest, TheBackButtonPopsByItsTag)
{
    auto screen = open();
    // The stack's root plus the settings list; going back must leave the root alone.
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    // Another sender is not the back button.
    screen->promptViewButtonClick_action(*ui::Button::make());
    // Gives a wrongly started pop time to happen, since a count read at once could miss it.
    settle();
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    // The action tells its sender by this tag. The fresh button above keeps the default tag, so
    // the same call with it leaves the stack at two.
    EXPECT_EQ(screen->backButton()->tag(), 1003);
    ASSERT_TRUE(EventDriver::tap(screen->backButton()));
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(SettingsScreenTest, TheFeedbackRowOpensTheFormAndComingBackLeavesNoRowSelected)
{
    auto screen = open();
    ASSERT_TRUE(screen->tableView()->tapRow({0, 1}));
    advance(1);
    auto form = std::dynamic_pointer_cast<ZTSuggestViewController>(nav->topViewController());
    ASSERT_TRUE(form);
    // The selection stays while the form covers the list and is cleared only on the way back, so
    // both states are checked.
    EXPECT_TRUE(screen->tableView()->indexPathForSelectedRow().has_value());
    nav->popViewController(true);
    advance(1);
    EXPECT_EQ(nav->topViewController(), screen);
    EXPECT_FALSE(screen->tableView()->indexPathForSelectedRow().has_value());
}

TEST_F(SettingsScreenTest, TheAboutRowOpensTheContentPageOfTheAboutArticle)
{
    EXPECT_EQ(ZTSettingViewController::aboutURL(),
              ZTConfig::contentScriptURL() + "?m=content&c=index&a=show&catid=18&id=1");
    auto screen = open();
    ASSERT_TRUE(screen->tableView()->tapRow({0, 0}));
    advance(1);
    auto page = nav->topViewController();
    // Separates a tap that opened nothing from one that opened a screen of the wrong class, which
    // the cast below catches.
    ASSERT_NE(page, screen);
    auto web = std::dynamic_pointer_cast<ZTWebViewController>(page);
    ASSERT_TRUE(web);
    // Taken from the same function as the expectation above, so the row and the address cannot
    // drift apart unnoticed.
    EXPECT_EQ(web->urlString(), ZTSettingViewController::aboutURL());
    EXPECT_EQ(web->titleStr(), "关于墨维港湾");
    EXPECT_TRUE(web->isConcept());
    EXPECT_FALSE(web->showLoadingView());
    EXPECT_FALSE(web->isRootController());
}

TEST_F(SettingsScreenTest, TheSecondAboutScreenShowsTheBundleVersion)
{
    auto about = push<ZTAboutViewController>([](ZTAboutViewController&) {});
    EXPECT_EQ(about->contentView()->backgroundColor(), ui::Color::rgb(248, 248, 248));
    EXPECT_EQ(about->detaileLable()->textColor(), ui::Color::rgb(96, 98, 127));
    EXPECT_EQ(about->editionLable()->textColor(), ui::Color::rgb(136, 138, 168));
    EXPECT_EQ(about->editionLable()->text(), ZTAboutViewController::editionText());
    // Searching backwards from position 0 can match only at the start, so a result of 0 means the
    // text begins with this prefix.
    EXPECT_EQ(about->editionLable()->text().rfind("版本 ", 0), 0u);
    pgtest::snapshotScreen(home(), "settings-about-screen.png");
    ASSERT_TRUE(EventDriver::tap(about->backButton()));
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}
