// Message and notice rows: the texts of every shown subtype by context, the
// layout on two screens from the text measurer, what the row's views show,
// and ages read as UTC in any zone.
#include "app/messages/ZTUserMessageCell.h"
#include "app/messages/ZTUserMessageCellFrame.h"
#include "app/messages/ZTUserNoticeCell.h"
#include "app/messages/ZTUserNoticeCellFrame.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "tests/app_messages/MessageSamples.h"

#include "platform/foundation/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "tests/support/KeyWindow.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using msgtest::Context;
using msgtest::message;
using std::nullopt;
using std::optional;
using std::string;

const string kTitle = msgtest::kTitle;
const string kFloorText = msgtest::kFloorText;

// Prepares a frame in the order the layout needs: the message first, then whether it is official,
// then cellEndEditing, which works out the rects and the height from both. A rect read before that
// last call would not have been laid out by it.
std::shared_ptr<ZTUserMessageCellFrame> frameOf(const std::shared_ptr<ZTMessagesEntity>& m, bool official = false)
{
    auto frame = std::make_shared<ZTUserMessageCellFrame>();
    frame->setUserMessage(m);
    frame->setIsOfficial(official);
    frame->cellEndEditing();
    return frame;
}

// A view keeps its frame as centre and size, which may move the last bit.
void expectSameRect(const ui::Rect& shown, const ui::Rect& laidOut)
{
    // Compares within a billionth of a point: far below a pixel, yet wide enough for the rounding
    // that comes from turning centre and size back into edges.
    EXPECT_NEAR(shown.minX(), laidOut.minX(), 1e-9);
    EXPECT_NEAR(shown.minY(), laidOut.minY(), 1e-9);
    EXPECT_NEAR(shown.width(), laidOut.width(), 1e-9);
    EXPECT_NEAR(shown.height(), laidOut.height(), 1e-9);
}

class MessageRowsTest : public pgtest::WindowTest {
protected:
    void TearDown() override
    {
        // The layout test changes the shared screen's size, so it is put back after every test;
        // the row tests expect a width of 375.
        ui::Screen::main().reset();
        pgtest::WindowTest::TearDown();
    }
};

TEST_F(MessageRowsTest, TextsOfEveryShownSubtypeByContext)
{
    // Contexts with one part or more taken away. An untitled topic is still there but has no
    // title, which differs from having no topic at all, and the expected texts differ accordingly.
    const Context noFloor{.floor = false};
    const Context noTopic{.topic = false, .floor = false};
    const Context untitled{.title = false};
    struct Case {
        const char* what;
        int subtype;
        Context context;
        // The quoted line above the message. An absent text means that the row has no such line,
        // which is not the same as an empty one: the layout leaves the line's space out.
        optional<string> relay;
        optional<string> content;
    };
    const string moved = "你的話題“" + kTitle + "”已被移到小組“摄影部落”下，請在合適的小組下發表話題。";
    // Fallback texts are compared to the last character: the one in the relay line ends in an
    // ASCII exclamation mark, the one in the content in a full-width one. Rewards of 0 give no
    // text at all, while 1 gives the full sentence. Likes need a titled topic but no floor,
    // whereas a reply or a tip without its floor says that the floor is deleted.
    const std::vector<Case> cases{
        {"reply with topic and floor", 10, {}, "回复我的话题：" + kTitle, kFloorText},
        {"reply whose floor is gone", 10, noFloor, "回复我的话题：" + kTitle, "该楼层已被删除！"},
        {"reply to an untitled topic", 10, untitled, "该楼层已被删除!", kFloorText},
        {"reply without topic or floor", 10, noTopic, "该楼层已被删除!", nullopt},
        {"reply to my floor", 11, {}, nullopt, kFloorText},
        {"reply to my floor, floor gone", 11, noFloor, nullopt, "该楼层已被删除！"},
        {"teacher's new work names the sender", 30, {}, "老师新作：" + kTitle, "您关注的老师兰亭小筑有新作品哦"},
        {"teacher's new work without floor keeps its text", 30, noFloor, "老师新作：" + kTitle,
         "您关注的老师兰亭小筑有新作品哦"},
        {"likes by three", 40, {.likers = {"兰亭小筑", "秋菊煮茶", "松间明月"}}, nullopt,
         "兰亭小筑、秋菊煮茶、松间明月赞了你的话题" + kTitle},
        {"likes on a titled topic without floor are no deleted floor", 40,
         {.floor = false, .likers = {"秋菊煮茶"}}, nullopt, "秋菊煮茶赞了你的话题" + kTitle},
        {"likes without topic", 40, noTopic, nullopt, "话题不存在，可能已被删除!"},
        {"moved topic names its group", 42, noFloor, moved, nullopt},
        {"moved topic without group", 42, {.group = false, .floor = false},
         "你的話題“" + kTitle + "”已被移到小組“”下，請在合適的小組下發表話題。", nullopt},
        {"level-up", 60, {.topic = false, .floor = false, .grade = true}, nullopt,
         "恭嘿雷拉！您已升级到Lv7(小有名气)啦！到达迷之终极之日可待哟！"},
        {"editor's reward of nothing", 80, {.floor = false, .amount = 0}, nullopt, nullopt},
        {"editor's reward", 80, {.floor = false, .amount = 1}, nullopt,
         "话题打赏：你的话题“" + kTitle + "”被帕老师推荐到热门话题啦！特此打赏你1根橡果赏金！你为何这么牛逼！"},
        {"tips by two", 81, {.tippers = {"兰亭小筑", "松间明月"}}, "打赏回帖：" + kFloorText,
         "兰亭小筑、松间明月 打赏了你的回帖40根橡果，赶紧跟壕交个朋友吧！"},
        {"a floor without tips", 81, {}, nullopt, nullopt},
        {"a tip whose floor is gone", 81, noFloor, nullopt, "该楼层已被删除！"},
        {"grading reward of nothing", 82, {.topic = false, .floor = false, .goods = true}, nullopt, nullopt},
        {"grading reward", 82, {.topic = false, .floor = false, .amount = 1, .goods = true}, nullopt,
         "商品评分：你购买并评价商品“明前龙井礼盒 250克”获得1根橡果赏金。"},
        {"report reward", 83, {.topic = false, .floor = false, .amount = 1, .goods = true}, nullopt,
         "编写体验报告：你为商品“明前龙井礼盒 250克”编写商品体验报告获得1根橡果赏金。"},
        {"cloud-buy reward of nothing", 84, {.topic = false, .floor = false, .amount = 0}, nullopt, nullopt},
        {"cloud-buy reward", 84, {.topic = false, .floor = false, .amount = 1}, nullopt, "恭喜你获得了1个云购橡果打赏。"},
        {"a kind the list does not show", 20, {}, nullopt, nullopt},
    };
    for (const auto& c : cases) {
        auto frame = frameOf(message(c.subtype, c.context));
        // The texts depend on the message passed in and can be had without a cell, so this test
        // covers the wording alone; what the row makes of it is checked further down.
        const auto texts = frame->showContent(*frame->userMessage());
        EXPECT_EQ(texts.relay, c.relay) << c.what;
        EXPECT_EQ(texts.content, c.content) << c.what;
        EXPECT_FALSE(texts.official) << c.what;
    }
    // The official text is set only for a frame marked official, which is why each case above
    // expects it to be missing.
    EXPECT_TRUE(frameOf(message(10), true)->showContent(*message(10)).official);
}

TEST_F(MessageRowsTest, LayoutFromTheMeasurerOnTwoScreens)
{
    struct Case {
        const char* what;
        int subtype;
        Context context;
        bool official;
    };
    // The cases cover the four combinations of relay line and content that change the height, and
    // an official message, where the level badge is left out.
    const std::vector<Case> cases{
        {"relay and content", 10, {}, false},
        {"content only", 11, {}, false},
        {"relay without content", 42, {.floor = false}, false},
        {"neither", 80, {.floor = false}, false},
        {"official: no badge", 11, {}, true},
    };
    const ui::Font name = ui::Font::systemFont(13);
    const ui::Font date = ui::Font::systemFont(10);
    const ui::Font content = ui::Font::systemFont(14);
    for (const ui::Size screen : {ui::Size{320, 568}, ui::Size{375, 667}}) {
        // The screen is set before any frame is made, because the layout takes its measures from
        // the screen and would otherwise use the previous size.
        ui::Screen::main().configure(screen, 2);
        // The margin s and the avatar's side e follow the height less 20, in proportions of 640.
        // On 320 by 568 H is 548, so s = 10.275 and e = 34.25, and the text width P is 320 -
        // 30.825 - 34.25 = 254.925. The gap g follows the width instead: 6 * 320 / 360, about
        // 5.33.
        const double H = screen.height - 20;
        const double W = screen.width;
        const double s = 12 * H / 640;
        const double e = 40 * H / 640;
        const double P = W - 3 * s - e;
        const double g = 6 * W / 360;
        const ui::Size icon = ZTCommonMethod::imageNamed("zt_message_delete.png").size();
        for (const auto& c : cases) {
            SCOPED_TRACE(string(c.what) + " at " + std::to_string(int(W)));
            auto m = message(c.subtype, c.context);
            auto f = frameOf(m, c.official);
            const auto texts = f->showContent(*m);
            EXPECT_EQ(f->iconViewFrame, ui::Rect(s, s, e, e));
            // A single line: the width is unbounded and the height is limited to one line, so a
            // long name makes the label wider and does not wrap.
            const ui::Size nameSize = NSStringQen::stringSizeWithFont("兰亭小筑", name, ui::kUnboundedSize,
                                                                      name.lineHeight(), ui::LineBreakMode::WordWrap);
            // The sum is written as (s + e) + s because rounding depends on the order of additions
            // and the rects are compared for equality. The name is centred on the avatar's height.
            const ui::Rect nameFrame((s + e) + s, s + (e - name.lineHeight()) / 2, nameSize.width, nameSize.height);
            EXPECT_EQ(f->nameLabelFrame, nameFrame);
            // The badge stands 6 points to the right of the name and is centred on it, with a
            // fixed size of 32 by 14. An official message leaves the rect empty instead of merely
            // hiding the label.
            if (c.official)
                EXPECT_TRUE(f->levelLabelFrame.isEmpty());
            else
                EXPECT_EQ(f->levelLabelFrame,
                          ui::Rect(nameFrame.maxX() + 6, nameFrame.minY() + (nameFrame.height() - 14) / 2, 32, 14));
            // The button is larger than its picture by a margin s on each side and ends at the
            // screen's right edge. With a 16-point picture on the narrow screen it is 20.55 + 16 =
            // 36.55 wide and starts at 283.45.
            const ui::Rect deleteFrame(W - (2 * s + icon.width), (e - name.lineHeight()) / 2, 2 * s + icon.width,
                                       2 * s + icon.height);
            EXPECT_EQ(f->deleteFrame, deleteFrame);
            const ui::Size age = NSStringQen::stringSizeWithFont("3小时之前", date, ui::kUnboundedSize,
                                                                 date.lineHeight(), ui::LineBreakMode::WordWrap);
            // The date is placed from the right: it ends where the delete button begins, so a
            // longer age grows towards the name.
            EXPECT_EQ(f->dateLabelFrame,
                      ui::Rect(deleteFrame.minX() - age.width, s + (e - date.lineHeight()) / 2, age.width, age.height));
            // The lower end of what stands above the content: the avatar's bottom edge, or the
            // relay line's when there is one. The gap g is added to it in either case.
            double top = s + e;
            if (texts.relay) {
                EXPECT_EQ(f->relayLabelFrame, ui::Rect(nameFrame.minX(), s + e, P, name.lineHeight() + 6));
                top = f->relayLabelFrame.maxY();
            } else {
                EXPECT_TRUE(f->relayLabelFrame.isEmpty());
            }
            // The content wraps within P and may grow downwards without limit. A missing content
            // is measured as an empty string, so the rect is still placed, with no height.
            const ui::Size body = NSStringQen::stringSizeWithFont(texts.content.value_or(""), content, P,
                                                                  ui::kUnboundedSize, ui::LineBreakMode::WordWrap);
            EXPECT_EQ(f->contentLabelFrame, ui::Rect(nameFrame.minX(), top + g, body.width, body.height));
            // The height ends 10 points below the content and is stored as a float, so the sum
            // made in doubles is narrowed before it is compared.
            EXPECT_FLOAT_EQ(f->cellHeight, static_cast<float>(top + g + body.height + 10));
            if (!texts.content) {
                EXPECT_FLOAT_EQ(f->cellHeight, static_cast<float>(top + g + 10));
            }
            // The provisional layout and the edit layout are the same.
            ZTUserMessageCellFrame provisional;
            provisional.setUserMessage(m);
            provisional.setIsOfficial(c.official);
            EXPECT_EQ(provisional.cellEditing().contentLabelFrame, f->contentLabelFrame);
        }
    }
}

TEST_F(MessageRowsTest, TheRowShowsItsLabelsByContext)
{
    struct Case {
        const char* what;
        int subtype;
        Context context;
        string relay;
        string content;
        bool band;
    };
    const string gone = "话题不存在，可能已被删除！";
    // The cell changes some texts of the frame. It puts a space before a quoted topic, writes 无内容
    // where there is no relay line, and says that the topic is gone in both labels when a reply or
    // like has no titled topic, even if the floor's text is there. The band shows for replies
    // alone, so a like may carry a relay text that stays hidden.
    const std::vector<Case> cases{
        {"titled topic and floor", 10, {}, " 回复我的话题：" + kTitle, kFloorText, true},
        {"titled topic, no floor", 10, {.floor = false}, " 回复我的话题：" + kTitle, "该楼层已被删除！", true},
        {"a reply to an untitled topic", 10, {.title = false}, gone, gone, true},
        {"likes without topic", 40, {.topic = false, .floor = false}, gone, gone, false},
        {"likes without floor keep their text", 40, {.floor = false, .likers = {"秋菊煮茶"}}, "无内容",
         "秋菊煮茶赞了你的话题" + kTitle, false},
        {"a level-up names no topic", 60, {.topic = false, .floor = false, .grade = true}, "无内容",
         "恭嘿雷拉！您已升级到Lv7(小有名气)啦！到达迷之终极之日可待哟！", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto frame = frameOf(message(c.subtype, c.context));
        // A new cell for each case, so no text or hidden state from the case before can make this
        // one pass.
        auto cell = std::make_shared<ZTUserMessageCell>(ui::TableViewCellStyle::Default, "MessageCell");
        cell->setCellFrame(frame);
        EXPECT_EQ(cell->relayLabel()->text(), c.relay);
        EXPECT_EQ(cell->contentLabel()->text(), c.content);
        EXPECT_EQ(cell->relayBack()->isHidden(), !c.band);
        EXPECT_EQ(cell->relayLabel()->isHidden(), !c.band);
        // The label is placed even when it is hidden: where the frame has no relay line, both
        // rects are empty.
        expectSameRect(cell->relayLabel()->frame(), frame->relayLabelFrame);
        expectSameRect(cell->contentLabel()->frame(), frame->contentLabelFrame);
        EXPECT_EQ(cell->nameLabel()->text(), "兰亭小筑");
        EXPECT_EQ(cell->dateLabel()->text(), "3小时之前");
        // The separating line takes the last point of the row, so it depends on the height that
        // the frame worked out.
        expectSameRect(cell->lineView()->frame(), ui::Rect(0, frame->cellHeight - 1.0, 375, 1));
        // Half the avatar's width makes it a circle; it is taken from the frame because the side
        // changes with the screen.
        EXPECT_DOUBLE_EQ(cell->iconView()->layer().cornerRadius, frame->iconViewFrame.width() / 2);
    }
}

TEST_F(MessageRowsTest, BadgeOnTheLevelColourAndTheThemedDeleteImage)
{
    auto m = message(11);
    // Level 0 is a real level: it gets a badge with its own colour and is not treated as missing.
    m->sender = msgtest::member("梅子黄时雨", 0);
    auto frame = frameOf(m);
    auto cell = std::make_shared<ZTUserMessageCell>(ui::TableViewCellStyle::Default, "MessageCell");
    cell->setCellFrame(frame);
    EXPECT_EQ(cell->levelLabel()->text(), "LV0");
    EXPECT_EQ(cell->levelLabel()->backgroundColor(), ui::Color::hex("d8d984"));
    expectSameRect(cell->levelLabel()->frame(), frame->levelLabelFrame);

    m->sender = msgtest::member("兰亭小筑", 11);
    // The same frame is given again after the sender has changed, without a new layout. The
    // badge's text and colour must therefore come from the message at this moment, not from
    // anything stored while laying out.
    cell->setCellFrame(frame);
    EXPECT_EQ(cell->levelLabel()->text(), "LV11");
    EXPECT_EQ(cell->levelLabel()->backgroundColor(), ui::Color::hex("dd96d9"));

    const ui::Image bin = cell->deletebtn()->image(ui::ControlState::Normal);
    ASSERT_TRUE(bin);
    EXPECT_EQ(bin.size(), ZTCommonMethod::imageNamed("zt_message_delete.png").size());
    EXPECT_EQ(bin.size(), ui::Size(16, 16));
}

TEST_F(MessageRowsTest, AgesReadServerTimesAsUTCInAnyZone)
{
    // The stamp has no zone of its own. Read as local time it would be eight hours off in Shanghai
    // and four or five in New York, to the other side, so a mistake shows in at least one of them.
    for (const char* zone : {"Asia/Shanghai", "America/New_York"}) {
        SCOPED_TRACE(zone);
        // Set before the message and its rows are made, so that all reading and comparing of times
        // happens in this zone.
        fnd::Settings::set("time_zone", zone);
        auto m = message(60, {.topic = false, .floor = false, .grade = true});
        auto cell = std::make_shared<ZTUserMessageCell>(ui::TableViewCellStyle::Default, "MessageCell");
        auto frame = frameOf(m);
        cell->setCellFrame(frame);
        EXPECT_EQ(cell->dateLabel()->text(), "3小时之前");

        // The notice row has a frame and a cell of its own, so the age is checked there as well
        // and not taken as settled by the message row.
        auto noticeFrame = std::make_shared<ZTUserNoticeCellFrame>();
        noticeFrame->setUserMessage(m);
        auto notice = std::make_shared<ZTUserNoticeCell>(ui::TableViewCellStyle::Default, "noticeCell");
        notice->setCellFrame(noticeFrame);
        EXPECT_EQ(notice->dateLabel()->text(), "3小时之前");
    }
}

TEST_F(MessageRowsTest, NoticeRowsByKind)
{
    const ui::Font name = ui::Font::systemFont(14);
    const ui::Font small = ui::Font::systemFont(12);
    // The notice heights below build on the measured height of the name and not on the font's line
    // height, so it is measured in the same way as the name label: one line of unlimited width.
    const double nameHeight =
        NSStringQen::stringSizeWithFont("兰亭小筑", name, ui::kUnboundedSize, name.lineHeight(), ui::LineBreakMode::WordWrap)
            .height;
    const double W = 375;
    // Returns the frame along with its cell, because the checks compare what was laid out with
    // what is shown. Unlike the message frame, this one needs no further call after the message is
    // set.
    auto row = [](int subtype, const Context& c) {
        auto frame = std::make_shared<ZTUserNoticeCellFrame>();
        frame->setUserMessage(message(subtype, c));
        auto cell = std::make_shared<ZTUserNoticeCell>(ui::TableViewCellStyle::Default, "noticeCell");
        cell->setCellFrame(frame);
        return std::make_pair(frame, cell);
    };

    auto [liked, likedCell] = row(40, {.likers = {"秋菊煮茶", "松间明月"}});
    EXPECT_EQ(liked->nameLabelFrame.origin, ui::Point(5, 5));
    // The content adds nothing to the height for this kind: 5 above the name, 6 below it and 10 at
    // the end. The label has its text, but its rect is empty.
    EXPECT_FLOAT_EQ(liked->cellHeight, static_cast<float>(5 + nameHeight + 6 + 10));
    EXPECT_EQ(likedCell->contentLabel()->text(), "秋菊煮茶、松间明月赞了你的话题" + kTitle);
    EXPECT_TRUE(likedCell->contentLabel()->frame().isEmpty());
    expectSameRect(likedCell->lineView()->frame(), ui::Rect(0, liked->cellHeight - 1.0, W, 1));
    // The date ends 5 points before the right edge and, being in a smaller font, is lowered by
    // half the difference in line height so that it is centred on the name's line.
    EXPECT_EQ(liked->dateLabelFrame.maxX(), W - 5);
    EXPECT_DOUBLE_EQ(liked->dateLabelFrame.minY(), (name.lineHeight() - small.lineHeight()) / 2 + 5);

    auto [teacher, teacherCell] = row(30, {});
    // One more gap of 6 than for likes: the title's place is counted although its rect is empty
    // too.
    EXPECT_FLOAT_EQ(teacher->cellHeight, static_cast<float>(5 + nameHeight + 6 + 6 + 10));
    // The notice has its own wording, 有新的作品哦, where the message row says 有新作品哦; the two texts are
    // kept apart.
    EXPECT_EQ(teacherCell->titleLabel()->text(), "您关注的老师兰亭小筑有新的作品哦");
    EXPECT_TRUE(teacherCell->titleLabel()->frame().isEmpty());

    auto [level, levelCell] = row(60, {.topic = false, .floor = false, .grade = true});
    // The frame measures a sentence that differs in one character from the one the cell shows, 之日
    // against 指日. The expected rect is therefore worked out from the measured text and the label
    // is compared with the other.
    const string measured = "恭嘿雷拉！您已升级到Lv7(小有名气)啦！到达迷之终极之日可待哟！";
    // The text may use the row's width less 5 points on either side, 365 here, and wraps to as
    // many lines as it needs.
    const ui::Size body = NSStringQen::stringSizeWithFont(measured, small, W - 10, ui::kUnboundedSize,
                                                          ui::LineBreakMode::WordWrap);
    EXPECT_EQ(level->contentLabelFrame, ui::Rect(5, 5 + nameHeight + 6, body.width, body.height));
    EXPECT_FLOAT_EQ(level->cellHeight, static_cast<float>(level->contentLabelFrame.maxY() + 10));
    EXPECT_EQ(levelCell->contentLabel()->text(), "恭嘿雷拉！您已升级到Lv7(小有名气)啦！到达迷之终极指日可待哟！");

    auto [moved, movedCell] = row(42, {.floor = false});
    EXPECT_EQ(movedCell->contentLabel()->text(),
              "你的話題“" + kTitle + "”已被移到小組“摄影部落”下，請在合適的小組下發表話題。");
    // A moved topic is among the kinds whose content is measured, so its rect has a height, unlike
    // that of the likes above.
    EXPECT_GT(moved->contentLabelFrame.height(), 0);
}

} // namespace
