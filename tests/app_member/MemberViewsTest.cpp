// The views of a member's page without a server: the counter strip, the
// level pill and the large header (balance and level texts, the background's
// frame, the exchange hint and its shake).
#include "app/messages/member/NumberLabel.h"
#include "app/messages/member/ZTLevelView.h"
#include "app/messages/member/ZTUserHeaderView.h"
#include "app/messages/member/ZTUserStatView.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/shell/views/ZTProgressView.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/support/KeyWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using ui::testing::EventDriver;

// Builds a record through the same dictionary parser the app uses, so texts and levels come from
// parsed JSON rather than from fields set by hand. The dictionary carries no counters and no
// introduction; a test that needs them sets stat or intro on the returned record.
std::shared_ptr<ZTAccountEntity> member(int coins = 0)
{
    return ZTAccountEntity::fromDictionary(fnd::Json{
        {"id", "20002"},
        {"nick", "兰亭小筑"},
        {"coins", coins},
        {"points", 3420},
        {"grade", {{"level", 11}, {"name", "德高望重"}, {"points_range", {3000, 4500}}}},
    });
}

class MemberViewsTest : public pgtest::WindowTest {};

TEST_F(MemberViewsTest, TheStripShowsFourCountersByNameAndZeroForMissingOnes)
{
    // Four different counters are set so that a cell wired to the wrong field shows a wrong number
    // instead of passing by chance.
    auto counted = member();
    counted->stat = std::make_shared<ZTUserStatEntity>();
    counted->stat->created_topic_count = 12;
    counted->stat->user_post_count = 48;
    counted->stat->following_count = 4;
    counted->stat->follower_count = 3;
    struct Case {
        std::shared_ptr<ZTAccountEntity> account;
        std::vector<int> numbers;
    };
    // Three accounts go through the same checks: one with counters, one without a stat record and
    // no account at all. The last two must still give four cells reading 0, not an empty strip.
    for (const Case& c : {Case{counted, {12, 48, 4, 3}}, Case{member(), {0, 0, 0, 0}}, Case{nullptr, {0, 0, 0, 0}}}) {
        auto strip = ZTUserStatView::make({0, 100, 375, 62.5});
        strip->setAccount(c.account);
        ASSERT_TRUE(strip->isContentShow());
        std::vector<std::shared_ptr<NumberLabel>> cells;
        std::vector<ui::Rect> separators;
        // Cells are told apart by type, and whatever is not a NumberLabel is taken as a separator.
        // Both lists keep subview order, which is what lets index i pair a separator with its cell
        // below.
        for (const auto& view : strip->subviews()) {
            if (auto cell = std::dynamic_pointer_cast<NumberLabel>(view))
                cells.push_back(cell);
            else
                separators.push_back(view->frame());
        }
        ASSERT_EQ(cells.size(), 4u);
        // Three one-point gaps come off the width before it is split: (375 - 3) / 4 = 93 points a
        // cell. The cast to float matches the precision the strip lays out with, since the rects
        // are compared directly.
        const double m = static_cast<float>((375.0 - 3) / 4);
        // The separator's height follows the screen's width and not the strip's: on a 375-point
        // screen 375 * 20 / 360 is about 20.83, centred in the 62.5 of the strip.
        const double o = ui::Screen::main().applicationFrame().width() * 20 / 360;
        const std::vector<std::string> names{"话题", "回复", "关注", "粉丝"};
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(cells[i]->name(), names[i]);
            EXPECT_EQ(cells[i]->tag(), static_cast<int>(i));
            EXPECT_EQ(cells[i]->number(), c.numbers[i]);
            EXPECT_EQ(cells[i]->numberLabel()->text(), std::to_string(c.numbers[i]));
            EXPECT_EQ(cells[i]->frame(), (ui::Rect{i * (m + 1), 0, m, 62.5}));
            // With m = 93 the separators stand at -1, 93, 187 and 281. The first falls just
            // outside the strip's left edge, so three of them show between four cells.
            EXPECT_EQ(separators[i], (ui::Rect{i * (m + 1) - 1, (62.5 - o) / 2, 1, o}));
        }
    }
    EXPECT_EQ(ZTUserStatView::number(counted.get(), "收藏"), 0) << "a name the record does not count";
}

TEST_F(MemberViewsTest, TheStripsCellsAreBuiltOnceFromTheFirstFrame)
{
    auto strip = ZTUserStatView::make({0, 0, 375, 60});
    strip->setAccount(member());
    const auto count = strip->subviews().size();
    // The resize comes between the two accounts on purpose: a strip that laid out again would give
    // cells of (200 - 3) / 4 = 49.25 points, while the expected width stays 93.
    strip->setFrame({0, 0, 200, 40});
    auto second = member();
    second->stat = std::make_shared<ZTUserStatEntity>();
    second->stat->follower_count = 9;
    strip->setAccount(second);
    EXPECT_EQ(strip->subviews().size(), count);
    auto last = std::dynamic_pointer_cast<NumberLabel>(strip->subviews().back());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->number(), 9);
    EXPECT_EQ(last->frame().width(), static_cast<float>(372.0 / 4)) << "laid out from the first frame";
    // A tap reads the cell's tag and opens nothing.
    window->addSubview(strip);
    // Each separator comes before its cell among the subviews, so index 3 is the second cell,
    // whose tag is 1. The strip is in the window by now, giving the tap a window to travel
    // through.
    ASSERT_TRUE(EventDriver::tap(strip->subviews()[3]));
    EXPECT_EQ(strip->tappedTag(), 1);
}

TEST_F(MemberViewsTest, ThePillGrowsWithItsTextAndStartsHalfFull)
{
    const double l10 = ui::Font::systemFont(10).lineHeight();
    auto pill = ZTLevelView::make();
    // Read before anything is set: half full is the pill's own starting value, not the result of a
    // record.
    EXPECT_FLOAT_EQ(pill->progressView()->progress(), 0.5f);
    double barX = 0;
    for (const std::string text : {"lv2 初来乍到", "lv16 竹林贤士与清风明月"}) {
        SCOPED_TRACE(text);
        // The added 155 is the pill's fixed part: 5 on the left, 5 between text and bar, 140 of
        // bar and 5 on the right. The frame is set before the text, and the 18 points of height
        // centre both: the 5-point bar lands at (18 - 5) / 2 = 6.5.
        pill->setFrame({0, 0, ZTLevelView::textWidth(text) + 155, 18});
        pill->setLvName(text);
        const double t = ZTLevelView::textWidth(text);
        EXPECT_EQ(pill->levelLabel()->frame(), (ui::Rect{5, (18 - l10) / 2, t, l10}));
        EXPECT_EQ(pill->levelLabel()->text(), text);
        EXPECT_EQ(pill->progressView()->frame(), (ui::Rect{5 + t + 5, 6.5, 140, 5}));
        EXPECT_EQ(pill->bgView()->frame(), pill->bounds());
        EXPECT_GT(pill->progressView()->frame().x(), barX) << "the bar moves right with a longer text";
        // Kept for the next round, where the longer text must push the bar further right than this
        // one did.
        barX = pill->progressView()->frame().x();
    }
    pill->setProgress(0.25f);
    EXPECT_FLOAT_EQ(pill->progressView()->progress(), 0.25f);
    // Half the bar's height of 5, which gives it fully round ends.
    EXPECT_EQ(pill->progressView()->layer().cornerRadius, 2.5);
}

TEST_F(MemberViewsTest, BalanceAndLevelTexts)
{
    struct Case {
        int coins;
        std::string text;
    };
    // Amounts below 10000 are shown whole; from there on they are counted in 万 with one decimal,
    // rounded. So 12345 gives 1.2, and 99999 gives 9.9999, which rounds up to 10.0 and not down to
    // 9.9.
    for (const Case& c : {Case{0, "0橡果"}, Case{9999, "9999橡果"}, Case{10000, "1.0万橡果"}, Case{12345, "1.2万橡果"},
                          Case{99999, "10.0万橡果"}}) {
        SCOPED_TRACE(c.coins);
        EXPECT_EQ(ZTUserHeaderView::balanceText(c.coins), c.text);
    }
    auto header = ZTUserHeaderView::make({0, 0, 375, ZTUserHeaderView::headerHeight()});
    auto account = member(12345);
    header->setAccount(account);
    const auto& text = header->coinLabel()->attributedText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "1.2万橡果");
    // The length counts characters, not UTF-8 bytes: 1.2万橡果 has six, so 万 is at n - 3 and the two
    // characters of the unit at n - 2 and n - 1. The size changes from 10 to 7 between 万 and 橡.
    const std::size_t n = text->length();
    EXPECT_EQ(text->attributesAt(0).font->pointSize(), 10);
    EXPECT_EQ(text->attributesAt(n - 3).font->pointSize(), 10) << "万 goes with the number";
    EXPECT_EQ(text->attributesAt(n - 2).font->pointSize(), 7);
    EXPECT_EQ(text->attributesAt(n - 1).font->pointSize(), 7);
    EXPECT_EQ(text->attributesAt(n - 1).foregroundColor, ui::Color::rgb(0xb8, 0x57, 0x00));

    EXPECT_EQ(header->levelView()->lvName(), "lv11 德高望重");
    EXPECT_FLOAT_EQ(header->levelView()->progress(), account->getProgress());
    // The record has no introduction, so the header puts a placeholder there instead of leaving
    // the label blank.
    EXPECT_EQ(header->introLabel()->text(), "暂无简介");
    EXPECT_EQ(header->nameLabel()->text(), "兰亭小筑");
    // The header sizes the pill by the same sum as the pill test, text width plus 155, narrowed to
    // float, and then centres it on the header's middle at 187.5.
    const double L = static_cast<float>(ZTLevelView::textWidth("lv11 德高望重") + 155);
    EXPECT_EQ(header->levelView()->frame().width(), L);
    EXPECT_DOUBLE_EQ(header->levelView()->frame().midX(), 375.0 / 2);
}

TEST_F(MemberViewsTest, ASecondRecordMovesAllButTheBackground)
{
    const float S = ZTUserHeaderView::headerHeight(), A = ZTUserHeaderView::avatarSide(),
                C = ZTUserHeaderView::statHeight();
    auto header = ZTUserHeaderView::make({0, 0, 375, S});
    auto first = member();
    header->setAccount(first);
    // The background stops where the counter strip begins, so the two share the header's height S
    // without overlapping.
    EXPECT_EQ(header->backView()->frame(), (ui::Rect{0, 0, 375, S - C}));
    EXPECT_EQ(header->iconView()->frame(), (ui::Rect{(375 - A) / 2, 22, A, A}));
    // The ring behind the avatar is 4 points larger on every side: 8 more in width and height,
    // with its top at 18 against the avatar's 22.
    EXPECT_EQ(header->iconBgView()->frame(), (ui::Rect{(375 - A - 8) / 2, 18, A + 8, A + 8}));
    EXPECT_EQ(header->statView()->frame(), (ui::Rect{0, S - C, 375, C}));

    // Stands for an owner stretching the header while the page is pulled: 10 points wider on both
    // sides and 20 taller at the top. setBackView then takes over the header's own frame, origin
    // included, less the height C of the strip.
    header->setFrame({-10, -20, 395, S + 20});
    header->setBackView();
    const ui::Rect stretched{-10, -20, 395, S + 20 - C};
    EXPECT_EQ(header->backView()->frame(), stretched);
    auto second = member();
    second->grade->name = "德高望重之人";
    second->intro = "杭州人";
    // Setting a record lays out the texts and the pill again but must leave the background alone.
    // Resetting it here would make the picture jump back while the page is still stretched.
    header->setAccount(second);
    EXPECT_EQ(header->backView()->frame(), stretched) << "the background keeps the owner's frame";
    EXPECT_EQ(header->levelView()->frame().width(),
              static_cast<float>(ZTLevelView::textWidth("lv11 德高望重之人") + 155));
    EXPECT_EQ(header->introLabel()->text(), "杭州人");
}

TEST_F(MemberViewsTest, TheBalanceTapHidesTheHintAndWritesTheFlagOnce)
{
    auto header = ZTUserHeaderView::make({0, 0, 375, ZTUserHeaderView::headerHeight()});
    header->setAccount(member(320));
    auto& defaults = fnd::UserDefaults::standard();
    // Holds because user defaults are reset before each test; a flag left by an earlier test would
    // fail here.
    EXPECT_FALSE(defaults.boolean("acornNeverTap"));
    // The shake is started first, so that the tap has a running timer to stop and the checks after
    // it are not true from the start.
    header->exchangeAnimation();
    ASSERT_TRUE(header->isShaking());
    header->coinView()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(header->exchangeSign()->isHidden());
    EXPECT_FALSE(header->isShaking());
    EXPECT_TRUE(defaults.boolean("acornNeverTap"));
    // A marker value: 7 still reads as true, but a second write of the flag would replace it.
    // Finding 7 after another tap shows that the header looks at the flag before writing.
    defaults.setInteger("acornNeverTap", 7);
    header->coinView()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(defaults.integer("acornNeverTap"), 7) << "already set: not written again";
}

TEST_F(MemberViewsTest, TheHintShakesOnTheClockUntilStoppedOrReleased)
{
    auto header = ZTUserHeaderView::make({0, 0, 375, ZTUserHeaderView::headerHeight()});
    // The resting position. Odd firings put the hint 3 points to the right of it and even ones
    // bring it back, so the hint does not drift however long it shakes.
    const double x = header->exchangeSign()->frame().x();
    header->exchangeAnimation();
    EXPECT_EQ(header->timercount(), 1) << "fired at once";
    EXPECT_EQ(header->exchangeSign()->frame().x(), x + 3);
    advance(0.5);
    EXPECT_EQ(header->timercount(), 2);
    EXPECT_EQ(header->exchangeSign()->frame().x(), x);
    advance(0.5);
    EXPECT_EQ(header->exchangeSign()->frame().x(), x + 3);
    header->stopTimer();
    // Two seconds would be four more firings at one every half second; the count staying at 3
    // shows that the timer really stopped.
    advance(2);
    EXPECT_EQ(header->timercount(), 3);

    header->exchangeAnimation();
    // The test keeps its own reference to the timer, so it outlives the header. Its being invalid
    // afterwards then means that the header's destruction stopped it, not that the timer was
    // merely freed.
    auto timer = header->timer();
    ASSERT_TRUE(timer && timer->isValid());
    std::weak_ptr<ZTUserHeaderView> weak = header;
    header.reset();
    EXPECT_TRUE(weak.expired()) << "the timer does not keep the header";
    EXPECT_FALSE(timer->isValid());
    // Lets two more periods pass with the header gone: a callback still scheduled would run here
    // and touch a destroyed view.
    advance(1);
}

} // namespace
