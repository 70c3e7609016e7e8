// The topic detail's header row and floor layouts, from records made here.
#include "app/account/BindedUser.h"
#include "app/community/detail/ZTDetailHeaderCellFrame.h"
#include "app/community/detail/ZTHomeDetailCellFrame.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTBaseGroupEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/service/entity/ZTReliedEntity.h"
#include "app/service/entity/ZTRewardEntity.h"
#include "app/service/entity/ZTRewardsEntity.h"
#include "app/service/entity/ZTTopicEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIFont+height.h"

#include "platform/foundation/JsonFull.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>
#include <string>

namespace {

// Passed as a width limit, this keeps text without line breaks on one line; passed as a height
// limit, it lets wrapped text grow as far as it needs.
constexpr double kUnbounded = std::numeric_limits<float>::max();

double width() { return ui::Screen::main().applicationFrame().width(); }

// Expected text sizes are measured at run time with word wrapping, not written down as constants,
// so the expectations follow whatever metrics the platform's fonts have.
ui::Size measure(const std::string& text, const ui::Font& font, double maxWidth, double maxHeight)
{
    return NSStringQen::stringSizeWithFont(text, font, maxWidth, maxHeight, ui::LineBreakMode::WordWrap);
}

// The signed-in member is global state. It is emptied after each test so that a member bound by
// one test cannot turn a topic into "one's own" in the next.
class DetailLayoutTest : public ::testing::Test {
protected:
    void TearDown() override { gBindedUser.clear(); }
};

// One topic is laid out for three viewers. Only the member whose id equals creator_id, "20002",
// gets the delete button and its line, which push the title down by 40 points.
TEST_F(DetailLayoutTest, TheHeaderRowOfAnotherMembersTopicAndOfOnesOwn)
{
    auto topic = std::make_shared<ZTTopicEntity>();
    topic->id = "5001";
    topic->creator_id = "20002";
    topic->title = "今年的明前龙井到了，分享几张开汤图，还有一些关于水温和投茶量的心得，欢迎大家一起交流";
    const ui::Font font = ui::Font::boldSystemFont(20);
    // This correction is taken off the 24-point gap above the title and off the gap below it, so
    // it enters the cell height twice.
    const double r = UIFontHeight::repairHeightForYEdge(font);
    const double w = width();
    // The title has 12 points of margin on each side, hence w - 24, and no height limit, so the
    // full wrapped height is expected.
    const double titleHeight = measure(*topic->title, font, w - 24, kUnbounded).height;

    // An empty member leaves nobody signed in. The flag own says whether the delete button and its
    // line are expected.
    struct Case {
        const char* what;
        std::optional<std::string> member;
        bool own;
    };
    for (const Case& c : {Case{"nobody signed in", std::nullopt, false}, Case{"another member", "20001", false},
                          Case{"the creator", "20002", true}}) {
        SCOPED_TRACE(c.what);
        // The member of the previous round has to go first, because the nullopt case binds nobody
        // and relies on an empty user.
        gBindedUser.clear();
        if (c.member)
            gBindedUser.replace(fnd::Json{{"id", *c.member}});
        ZTDetailHeaderCellFrame frame;
        frame.setTopicEntity(topic);
        const double top = c.own ? 40 : 0; // the delete button and its line above the title
        EXPECT_EQ(frame.titleFrame, ui::Rect(12, top + 24 - r, w - 24, titleHeight));
        // For the creator and a title H high, the title starts at 64 - r and ends at 64 - r + H,
        // which makes the cell 76 - 2r + H high.
        EXPECT_DOUBLE_EQ(frame.cellHeight, frame.titleFrame.maxY() + 24 - r - 12);
        // The button is centred: on a screen 320 wide it starts at (320 - 60) / 2 = 130. Without
        // ownership both frames stay empty rectangles.
        EXPECT_EQ(frame.deleteFrame, c.own ? ui::Rect((w - 60) / 2, 10, 60, 20) : ui::Rect());
        EXPECT_EQ(frame.lineFrame, c.own ? ui::Rect(0, 39, w, 1) : ui::Rect());
    }
    EXPECT_GT(titleHeight, 2 * font.lineHeight()) << "measured beyond the two lines shown";
}

// A negative width leaves pixel_size unset, while a width of 0 still stores a pair. The two cases
// reach the layout as different data, and both must be handled.
std::shared_ptr<ZTImageEntity> picture(int pixelWidth, int pixelHeight, const char* mime = "image/jpeg")
{
    auto image = std::make_shared<ZTImageEntity>();
    image->url = "http://127.0.0.1/images/p.jpg";
    image->mime = mime;
    if (pixelWidth >= 0)
        image->pixel_size = entity::JsonList(fnd::Json::array({pixelWidth, pixelHeight}));
    return image;
}

std::shared_ptr<ZTAccountEntity> member(const std::string& id, const std::string& nick)
{
    auto account = std::make_shared<ZTAccountEntity>();
    account->id = id;
    account->nick = nick;
    return account;
}

// A plain floor without quote, pictures or tips. Each call builds a new post, so a case can change
// its own copy without touching the others.
std::shared_ptr<ZTPostEntity> floorPost()
{
    auto post = std::make_shared<ZTPostEntity>();
    post->id = "7004";
    post->floor = 5;
    post->publisher_id = "20005";
    post->publisher = member("20005", "松间明月");
    post->content = "玻璃杯泡龙井确实好看，看芽叶一根根竖起来。";
    post->create_time = "2016-04-05 02:25:00.000";
    return post;
}

// Each case changes one thing in a plain floor, then the frames are checked from top to bottom.
// The optional parts move everything below them, down to the cell's height.
TEST_F(DetailLayoutTest, FloorLayouts)
{
    const double w = width();
    // Going through float gives the column single precision, which is why the picture sizes below
    // are compared with a tolerance and not exactly.
    const double column = static_cast<float>(w - 24);
    auto lineHeight = [](double size) { return ui::Font::systemFont(size).lineHeight(); };
    // The vector is captured by value, because the returned function runs later, when the argument
    // list that built it is gone.
    auto imagesOf = [](std::vector<std::shared_ptr<ZTImageEntity>> images) {
        return [images](ZTPostEntity& p) { p.images = images; };
    };
    std::vector<std::shared_ptr<ZTImageEntity>> seven;
    for (int i = 0; i < 7; ++i)
        seven.push_back(picture(400, 300));

    // The function change edits the post before it is laid out. A quote or pictures height of 0
    // means that the part is not expected.
    struct Case {
        const char* what;
        std::function<void(ZTPostEntity&)> change;
        double quote;         // height of the quote strip
        double pictures;      // height of the picture column
        bool tips;
    };
    std::vector<std::string> tippers;
    // On a screen 320 wide the column is 296. A 400 x 300 picture then takes 296 * 300 / 400 = 222
    // plus 2, so 224, and seven pictures take 6 * 224 = 1344. A GIF, or a picture without a usable
    // size, takes 148 + 2 = 150.
    const std::vector<Case> cases{
        {"plain text", [](ZTPostEntity&) {}, 0, 0, false},
        {"answering a floor",
         [](ZTPostEntity& p) {
             p.replied_floor = 2;
             p.replied_post = std::make_shared<ZTReliedEntity>();
             p.replied_post->content = "今年雨水多";
         },
         25, 0, false},
        {"no pictures", imagesOf({}), 0, 0, false},
        {"one picture", imagesOf({picture(400, 300)}), 0, column * 300 / 400 + 2, false},
        {"seven pictures, six counted", imagesOf(seven), 0, 6 * (column * 300 / 400 + 2), false},
        {"a GIF, half as high as wide", imagesOf({picture(400, 400, "image/gif")}), 0, column / 2 + 2, false},
        {"a picture without a size, as a GIF", imagesOf({picture(-1, 0)}), 0, column / 2 + 2, false},
        {"a picture zero wide, as a GIF", imagesOf({picture(0, 300)}), 0, column / 2 + 2, false},
        {"tips of many members",
         [](ZTPostEntity& p) {
             p.rewards = std::make_shared<ZTRewardsEntity>();
             p.rewards->amount = 42;
             for (const char* nick : {"兰亭小筑", "梅子黄时雨", "秋菊煮茶", "竹影清风", "梅园小管家", "松间明月", "霜降"}) {
                 auto reward = std::make_shared<ZTRewardEntity>();
                 reward->user = member("2", nick);
                 p.rewards->rewards.push_back(reward);
             }
         },
         0, 0, true},
        {"a long nickname stays on one line",
         [](ZTPostEntity& p) { p.publisher->nick = "一个非常非常非常非常非常非常非常非常非常长的昵称"; }, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto post = floorPost();
        c.change(*post);
        ZTHomeDetailCellFrame frame;
        // This equals the publisher of the plain floor, so the landlord badge is expected in every
        // case here. It is set before the post is handed over.
        frame.landlordId = "20005";
        frame.setPostEntity(post);

        const double nickLine = lineHeight(13);
        // The height is limited to one line and the width is not, so even the long nickname is
        // expected unwrapped, with the badges following its right edge.
        const ui::Size nick = measure(*post->publisher->nick, ui::Font::systemFont(13), kUnbounded, nickLine);
        EXPECT_EQ(frame.headerFrame, ui::Rect(12, 12, 28, 28));
        // The text column starts at 52: 12 of margin, 28 of avatar and 12 of gap.
        EXPECT_EQ(frame.nickFrame, ui::Rect(52, 12, nick.width, nickLine));
        EXPECT_EQ(frame.levelFrame, ui::Rect(frame.nickFrame.maxX() + 6, (nickLine - 14) / 2 + 12, 32, 14));
        EXPECT_EQ(frame.landlordFrame, ui::Rect(frame.levelFrame.maxX() + 6, frame.levelFrame.minY(), 28, 14));
        EXPECT_EQ(frame.floorFrame.origin, ui::Point(52, frame.nickFrame.maxY()));
        EXPECT_EQ(frame.createTimeFrame.minX(), frame.floorFrame.maxX() + 6);
        EXPECT_EQ(frame.floorFavorFrame, ui::Rect(w - 47, 12, 35, 35));
        // Without a quote the strip keeps its position and width and only its height is 0, unlike
        // the pictures and tips, whose frames are then empty.
        EXPECT_EQ(frame.replayFrame, ui::Rect(12, frame.createTimeFrame.maxY() + 12, w - 24, c.quote));
        // A quote pushes the text down by its 25 points and a gap of 6. Otherwise the text starts
        // where the strip would have been.
        const double textTop = frame.createTimeFrame.maxY() + 12 + (c.quote > 0 ? 25 + 6 : 0);
        EXPECT_DOUBLE_EQ(frame.contentFrame.minY(), textTop);
        EXPECT_EQ(frame.contentFrame.width(), w - 24);

        // This follows the lower edge of the last part present, so that tips land below the
        // pictures if there are some and below the text if not.
        double bottom = frame.contentFrame.maxY();
        if (c.pictures > 0) {
            EXPECT_EQ(frame.imageListViewFrame.origin, ui::Point(12, bottom + 12));
            EXPECT_FLOAT_EQ(frame.imageListViewFrame.width(), column);
            EXPECT_NEAR(frame.imageListViewFrame.height(), c.pictures, 1e-3);
            bottom = frame.imageListViewFrame.maxY();
        } else {
            EXPECT_EQ(frame.imageListViewFrame, ui::Rect());
        }
        if (c.tips) {
            const std::string text = ZTHomeDetailCellFrame::tipsText(*post);
            EXPECT_EQ(text, "兰亭小筑、梅子黄时雨、秋菊煮茶、竹影清风、梅园小管家、松间明月、霜降 打赏了42根橡果");
            // The tips start at x 12 but may be w - 6 wide, so their right edge can reach w + 6.
            const ui::Size tips = measure(text, ui::Font::systemFont(10), w - 6, kUnbounded);
            EXPECT_EQ(frame.rewardFrame, ui::Rect(12, bottom + 8, tips.width, tips.height));
            EXPECT_GT(frame.rewardFrame.maxX(), w - 12) << "measured 6 points narrower than the screen, from x 12";
            EXPECT_EQ(frame.rewardSepFrame, ui::Rect(12, frame.rewardFrame.minY() - 13, w - 12, 1));
            bottom = frame.rewardFrame.maxY();
        } else {
            EXPECT_EQ(frame.rewardFrame, ui::Rect());
        }
        EXPECT_DOUBLE_EQ(frame.cellHeight, bottom + 12);
        EXPECT_EQ(frame.bottomLineFrame, ui::Rect(12, frame.cellHeight - 1, w - 24, 1));
    }
}

// Here the frame gets a group but no landlordId, and the static text helpers are checked on posts
// directly, without a layout.
TEST_F(DetailLayoutTest, TheGroupLinkAndTheTextsOfAFloor)
{
    auto group = std::make_shared<ZTBaseGroupEntity>();
    group->title = "茶事";
    ZTHomeDetailCellFrame frame;
    frame.setPostEntity(floorPost());
    frame.setGroupEntity(group);
    // The title is measured with two spaces on each side, which serve as the button's padding. The
    // button then ends 12 points from the right edge.
    const ui::Size g = measure("  茶事  ", ui::Font::systemFont(11), kUnbounded, 20);
    EXPECT_EQ(frame.groupButtonFrame, ui::Rect(width() - 12 - g.width, 16, g.width, 20));
    EXPECT_EQ(frame.landlordFrame, ui::Rect()) << "no landlord id handed over";

    auto post = floorPost();
    EXPECT_EQ(ZTHomeDetailCellFrame::quoteText(*post), "");
    post->replied_floor = 3;
    post->replied_post = std::make_shared<ZTReliedEntity>();
    post->replied_post->content = "龙井村的";
    EXPECT_EQ(ZTHomeDetailCellFrame::quoteText(*post), " 3楼 龙井村的");
    EXPECT_EQ(ZTHomeDetailCellFrame::dateText(*post), "2016-04-05");
    // A time that does not have the form of a date gives an empty text, not the raw string.
    post->create_time = "昨天";
    EXPECT_EQ(ZTHomeDetailCellFrame::dateText(*post), "");
}

} // namespace
