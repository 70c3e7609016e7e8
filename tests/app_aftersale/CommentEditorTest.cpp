// The comment editor and its star picker: the hint that is the text itself,
// the limit of 100 characters, the stars, and what an accepted or a refused
// comment changes.
#include "app/service/entity/ZTGoodsCommentEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/service/entity/ZTOrderDetailEntity.h"
#include "app/store/goods/ZTCommentEditVC.h"
#include "app/store/goods/ZTGoodsStarLevel.h"
#include "tests/app_aftersale/AftersaleTestSupport.h"
#include "tests/support/Snapshots.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/testing/EventDriver.h"

namespace {

using namespace aftersaletest;
using ui::testing::EventDriver;

// Drives the comment editor and its star picker through focus, typed and pasted text and control
// events, then compares the widgets, the recorded requests, the toasts and the posted
// notifications. The editor tests take their goods from the received order o7004 and push a screen
// for it, while one test makes the picker alone. A comment goes from the text view and the stars
// through the send button to this path, and the answer shows in the goods' is_score, the toast and
// the stack. Toasts are read before advance(1), because an accepted comment has left the screen by
// then.
constexpr std::string_view kCommentPath = "mall/comment_good";

// Which stars show the lit image, as "11100".
std::string litStars(const ZTGoodsStarLevel& level)
{
    // The digits follow the order of stars(), and an image with a name other than the lit one
    // counts as 0.
    std::string lit;
    for (const auto& star : level.stars())
        lit += star->image(ui::ControlState::Normal).name() == ZTGoodsStarLevel::kLitStarImage ? '1' : '0';
    return lit;
}

class CommentEditorTest : public AftersaleTest {
protected:
    // The unscored goods of the received order o7004, as the list holds it.
    std::shared_ptr<ZTInnerGoodsEntity> unscored()
    {
        // The fixture keeps the loaded orders, so repeated calls in a test give the same goods
        // object and a change the editor makes to it can be read afterwards. A missing order has
        // already been reported as a failure by orderOf when null is returned.
        auto order = orderOf("o7004");
        if (!order || order->details.empty())
            return nullptr;
        return order->details[0]->good;
    }
    std::shared_ptr<ZTCommentEditVC> openFor(const std::shared_ptr<ZTInnerGoodsEntity>& goods)
    {
        return push<ZTCommentEditVC>([&](ZTCommentEditVC& s) { s.setGoodsEntity(goods); });
    }
    static void write(ZTCommentEditVC& editor, std::string_view text)
    {
        // Focus comes first because gaining it takes the hint away, so the typed text does not
        // land behind it. A failed assertion leaves this helper but not the calling test.
        ASSERT_TRUE(editor.textview()->becomeFirstResponder());
        EventDriver::type(text);
        editor.textview()->resignFirstResponder();
    }
    void send(ZTCommentEditVC& editor)
    {
        // The action is sent without a touch, and settle() has to follow before a caller reads the
        // request or its result.
        editor.sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
        settle();
    }
};

TEST_F(CommentEditorTest, StartsWithFiveStarsAndTheHintAsText)
{
    auto goods = unscored();
    ASSERT_TRUE(goods);
    auto editor = openFor(goods);
    EXPECT_EQ(titleOf(*editor), "撰写评论");
    EXPECT_EQ(editor->navigationbar()->rightItem()->customView(), editor->sendButton());
    // Sized as made; the bar places it at its right end.
    EXPECT_EQ(editor->sendButton()->frame().size, (ui::Size{60, 40}));
    EXPECT_EQ(editor->sendButton()->title(ui::ControlState::Normal), "发送");
    EXPECT_EQ(editor->sendButton()->titleColor(ui::ControlState::Normal), ui::Color::rgb(0xff, 0x58, 0x00));
    EXPECT_EQ(editor->sendButton()->titleLabel()->font().pointSize(), 13);
    EXPECT_EQ(editor->sendButton()->titleEdgeInsets().left, 20);

    // The picker ends at 64 + 80 = 144, which is where the text view starts. Its width is a fixed
    // 320, while the text view takes the width of the screen.
    EXPECT_EQ(editor->starLevel()->frame(), (ui::Rect{0, 64, 320, 80}));
    EXPECT_EQ(editor->starLevel()->currentStar(), 5);
    EXPECT_EQ(litStars(*editor->starLevel()), "11111");
    EXPECT_EQ(editor->starLevel()->tipLabel()->text(), "强烈推荐");

    const double screenWidth = ui::Screen::main().bounds().width();
    EXPECT_EQ(editor->textview()->frame(), (ui::Rect{0, 144, screenWidth, 140}));
    // text() returns the hint like any other content, so code that reads the text has to tell the
    // two apart.
    EXPECT_EQ(editor->textview()->text(), "评论内容");
    EXPECT_EQ(editor->textview()->textColor(), ui::Color::rgb(0xae, 0xae, 0xae));
    EXPECT_EQ(editor->textview()->font().pointSize(), 14);
    pgtest::snapshotScreen(home(), "comment-editor.png");
}

TEST_F(CommentEditorTest, StarsLightUpToTheTappedOneAndNeverGoBackToNone)
{
    // A picker on its own starts with no star and no tip; the five stars of a fresh comment are
    // the editor's choice.
    auto level = ZTGoodsStarLevel::make({0, 64, 320, 80});
    EXPECT_EQ(level->currentStar(), 0);
    EXPECT_EQ(litStars(*level), "00000");
    EXPECT_EQ(level->tipLabel()->text(), "");
    const ui::Font tipFont = ui::Font::systemFont(14);
    EXPECT_EQ(level->tipLabel()->frame(), (ui::Rect{0, 50, W(), tipFont.lineHeight()}));
    EXPECT_EQ(level->tipLabel()->textColor(), ui::Color::rgb(0x77, 0x77, 0x77));
    for (int k = 1; k <= 5; ++k) {
        const auto& star = level->stars()[static_cast<std::size_t>(k - 1)];
        EXPECT_EQ(star->tag(), k);
        // Five stars of 30 at a step of 40 take 4 * 40 + 30 = 190, so half the remaining width
        // centres the row. At a width of 320 the first star starts at 65 and the last one ends at
        // 255.
        EXPECT_EQ(star->frame(), (ui::Rect{(W() - 190) / 2 + 40 * (k - 1), 10, 30, 30}));
        EXPECT_FALSE(star->adjustsImageWhenHighlighted());
        EXPECT_FALSE(star->adjustsImageWhenDisabled());
    }

    struct Step {
        int tap;
        const char* lit;
        const char* tip;
    };
    // A first choice, a lower one, the same again, a higher one.
    for (const Step step : {Step{4, "11110", "很喜欢"}, Step{2, "11000", "不喜欢"}, Step{2, "11000", "不喜欢"},
                            Step{5, "11111", "强烈推荐"}, Step{1, "10000", "太难用了"}}) {
        SCOPED_TRACE(step.tap);
        level->stars()[static_cast<std::size_t>(step.tap - 1)]->sendActions(ui::ControlEvent::TouchUpInside);
        EXPECT_EQ(level->currentStar(), step.tap);
        EXPECT_EQ(litStars(*level), step.lit);
        EXPECT_EQ(level->tipLabel()->text(), step.tip);
    }

    // Stored only: the stars and the tip stay.
    level->setCurrentStar(3);
    EXPECT_EQ(level->currentStar(), 3);
    EXPECT_EQ(litStars(*level), "10000");
    EXPECT_EQ(level->tipLabel()->text(), "太难用了");
    // Unlike setCurrentStar, this setter redraws: 3 lights the first three stars and changes the
    // tip to match.
    level->setStarNumber(3);
    EXPECT_EQ(level->starNumber(), 3);
    EXPECT_EQ(litStars(*level), "11100");
    EXPECT_EQ(level->tipLabel()->text(), "一般般");

    // A count outside 1 to 5 gives an empty tip instead of failing.
    for (int count : {0, 6, -1})
        EXPECT_EQ(ZTGoodsStarLevel::tipWithStarNumber(count), "") << count;
}

TEST_F(CommentEditorTest, HintClearsOnEditingAndComesBackForAnEmptyText)
{
    auto editor = openFor(unscored());
    auto text = editor->textview();
    ASSERT_TRUE(text->becomeFirstResponder());
    EXPECT_EQ(text->text(), "");
    text->resignFirstResponder();
    EXPECT_EQ(text->text(), "评论内容");

    // A text of the member's own stays through editing, even the hint's words within it.
    write(*editor, "评论内容很好");
    EXPECT_EQ(text->text(), "评论内容很好");
    ASSERT_TRUE(text->becomeFirstResponder());
    EXPECT_EQ(text->text(), "评论内容很好");
    // The text has six characters, so six deletions empty it and giving up focus brings the hint
    // back.
    EventDriver::deleteBackward(6);
    text->resignFirstResponder();
    EXPECT_EQ(text->text(), "评论内容");
}

TEST_F(CommentEditorTest, TextStopsAtOneHundredUnitsAndALongerPasteIsRefusedWhole)
{
    auto editor = openFor(unscored());
    auto text = editor->textview();
    ASSERT_TRUE(text->becomeFirstResponder());
    // The limit counts UTF-16 units, not bytes: 99 letters and one Chinese character make exactly
    // 100 units, though the string holds 99 + 3 = 102 bytes. The next letter is refused.
    const std::string ninetyNine(99, 'a');
    EXPECT_TRUE(EventDriver::paste(ninetyNine));
    EventDriver::type("好");
    EXPECT_EQ(fnd::utf16Length(text->text()), 100u);
    EventDriver::type("b");
    EXPECT_EQ(text->text(), ninetyNine + "好");

    // An emoji is two units: it does not fit after 99.
    EventDriver::deleteBackward(1);
    EventDriver::type("😀");
    EXPECT_EQ(text->text(), ninetyNine);
    // Starting again from an empty text shows that 101 units are dropped as a whole, not cut to
    // 100, and that exactly 100 still fit.
    text->setText({});
    EventDriver::paste(std::string(101, 'c'));
    EXPECT_EQ(text->text(), "");
    EventDriver::paste(std::string(100, 'c'));
    EXPECT_EQ(text->text(), std::string(100, 'c'));
}

TEST_F(CommentEditorTest, NothingIsSentWithoutAText)
{
    auto goods = unscored();
    auto editor = openFor(goods);
    // The hint's own words count as no text, even when they are set from outside. Both texts are
    // set without focus, since giving up focus would turn the empty one into the hint.
    for (const char* typed : {"", "评论内容"}) {
        SCOPED_TRACE(typed);
        editor->textview()->setText(typed);
        send(*editor);
        EXPECT_EQ(shownTexts(), std::vector<std::string>{"请输入评论内容"});
        EXPECT_TRUE(asked(kCommentPath).empty());
    }
    EXPECT_FALSE(goods->is_score);
}

TEST_F(CommentEditorTest, AnAcceptedCommentMarksTheGoodsPostsOnceAndGoesBack)
{
    auto goods = unscored();
    ASSERT_TRUE(goods);
    ASSERT_FALSE(goods->is_score);
    // The observer has to be there before the comment is sent, as it records only what is posted
    // during its lifetime.
    Posts posts(ZTCommentEditVC::kScoreNotification);
    auto editor = openFor(goods);
    write(*editor, " 降噪很好，续航够用 ");
    send(*editor);

    const auto sent = asked(kCommentPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("good_id"), goods->id);
    // The blanks at both ends are sent as typed; the editor does not trim.
    EXPECT_EQ(sent[0].param("content"), " 降噪很好，续航够用 ");
    EXPECT_EQ(sent[0].param("score"), "5");
    EXPECT_TRUE(goods->is_score);
    ASSERT_EQ(posts.count(), 1u);
    auto comment = posts.object<ZTGoodsCommentEntity>(0);
    // object() gives null when the notification carries another type, so this also checks what was
    // posted.
    ASSERT_TRUE(comment);
    EXPECT_EQ(comment->score, 5);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"评分成功"});
    advance(1);
    EXPECT_NE(nav->topViewController(), editor);
}

TEST_F(CommentEditorTest, ARefusedCommentChangesNothingAndStays)
{
    auto goods = unscored();
    Posts posts(ZTCommentEditVC::kScoreNotification);
    auto editor = openFor(goods);
    // Index 2 is the third star, which is why the score sent below is 3.
    editor->starLevel()->stars()[2]->sendActions(ui::ControlEvent::TouchUpInside);
    // Three blanks pass the editor's own check, so one request goes out. The toast differs from
    // the one for an empty text because this refusal comes after sending.
    write(*editor, "   ");
    send(*editor);

    const auto sent = asked(kCommentPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("score"), "3");
    EXPECT_FALSE(goods->is_score);
    EXPECT_EQ(posts.count(), 0u);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"评论内容不能为空"});
    advance(1);
    EXPECT_EQ(nav->topViewController(), editor);
}

} // namespace
