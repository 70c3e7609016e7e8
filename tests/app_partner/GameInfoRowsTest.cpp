// The rows of a game's page on their own, from records made here: heights
// from the text measurer, "尚未更新" and the record's colours, the remark
// strip's pictures and snapping, and the screenshots of every element kind.
#include "app/partner/ZTGameInfoViewController.h"
#include "app/partner/ZTInfoBaseCell.h"
#include "app/partner/ZTInfoContentCell.h"
#include "app/partner/ZTInfoDynamicCell.h"
#include "app/partner/ZTInfoMoreCell.h"
#include "app/partner/ZTInfoRemarkCell.h"
#include "app/service/entity/ZTGameInfo.h"
#include "app/shell/categories/NSString+Size.h"
#include "app/shell/categories/UIColor+RWColor.h"

#include "platform/foundation/JsonFull.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/ScrollDriver.h"
#include "tests/support/PlumgroveTest.h"

#include <cmath>
#include <limits>

namespace {

using fnd::Json;

// A game in the sandbox's colours: `direction` 0 for landscape screenshots.
std::shared_ptr<ZTGameInfo> game(int direction, bool video, int shots)
{
    // Every text and colour is filled in, so a test that wants a gap clears that field itself.
    auto info = std::make_shared<ZTGameInfo>();
    info->name = "云歌行";
    // A bare number; the row adds the caption and the unit, giving "安装包：388Mb".
    info->package_size = "388";
    info->ps = "手绘场景欣赏，四季的山水与灯会，一路都有歌声相伴。";
    info->summary = "手绘水墨风格的音乐冒险，跟随歌声穿越四季。";
    info->latest_news = "雪夜灯会活动攻略";
    info->dynamic_time = "2026-12-09";
    info->update_time = "2026-12-09 18:30:00";
    info->version = "2.0.5";
    info->compatibility = "需要 iOS 8.0 或更高版本";
    info->language = "简体中文";
    info->title_color = "3b3024";
    info->content_color = "5e5345";
    info->line_color = "d8cdbb";
    info->detail_img_direction = direction;
    // The address and the poster are set together; without a video both stay absent and the strip
    // starts with the first screenshot.
    if (video) {
        info->video_url = "http://127.0.0.1:1/content/media/trailer.mp4";
        info->video_img = "/uploads/package/poster.jpg";
    }
    // With `shots` at 0 the field is set to an empty list, which isn't the same as leaving it
    // absent.
    Json shotsList = Json::array();
    for (int i = 1; i <= shots; ++i)
        shotsList.push_back({{"img_url", "/uploads/package/shot_" + std::to_string(i) + ".jpg"}});
    info->detail_imgs.set(shotsList);
    return info;
}

// Height of a text wrapped at 355 points, the screen's 375 less 10 on each side, with no limit on
// its height. Left unrounded, because the row heights are rounded only after their parts are
// added.
double measured(const std::string& text)
{
    return NSStringSize::sizeWithFont(text, ui::Font::systemFont(14), 355, std::numeric_limits<float>::max(),
                                      ui::LineBreakMode::WordWrap)
        .height;
}

// Rounds up after narrowing to float, so the tiny excess of a double sum is dropped first:
// 58.000000001 becomes 58 and stays 58, where a plain ceil would give 59.
double up(double value) { return std::ceil(static_cast<float>(value)); }


// Builds one cell without a table, in the order frame, record, layout, so that the frames read
// afterwards belong to this record and this size. A null record stands for the time before the
// answer.
template <class Cell>
std::shared_ptr<Cell> row(const std::shared_ptr<ZTGameInfo>& info, double height = 300)
{
    auto cell = std::make_shared<Cell>(ui::TableViewCellStyle::Default, "row");
    cell->setFrame({0, 0, 375, height});
    cell->setGameinfo(info);
    cell->layoutIfNeeded();
    return cell;
}

// The cells are made and laid out directly, so these tests need neither a window nor an answer
// from the sandbox.
class GameInfoRowsTest : public pgtest::Test {};

TEST_F(GameInfoRowsTest, RowHeightsFollowTheTextsAndTheStrip)
{
    // Line heights are taken from the fonts, so the expected sums follow the font metrics instead
    // of fixed numbers.
    const double L20 = ui::Font::systemFont(20).lineHeight();
    const double L14 = ui::Font::systemFont(14).lineHeight();
    // The part of row 1 common to all cases with a strip: the measured text, the title line and 36
    // points of spacing, rounded up. The strip's own height is added after the rounding.
    const double remark = up(measured(*game(0, true, 2)->ps) + L20 + 36);
    // A landscape strip is 355 * 9 / 16 = 199.6875 high, an upright one 375. A video alone gives a
    // strip as well, because its poster is a picture. With neither, the 8 points above the strip
    // go too, hence `remark - 8`.
    struct Case {
        const char* name;
        std::shared_ptr<ZTGameInfo> info;
        double row1;
    } cases[] = {
        {"landscape screenshots and a video", game(0, true, 2), remark + 199.6875},
        {"landscape screenshots alone", game(0, false, 2), remark + 199.6875},
        {"a video alone", game(0, true, 0), remark + 199.6875},
        {"upright screenshots", game(1, false, 3), remark + 375},
        {"neither video nor screenshots", game(1, false, 0), remark - 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An exact comparison: the row's height keeps the strip's fraction, so it may end in .6875
        // and must not be rounded again.
        EXPECT_EQ(ZTGameInfoViewController::rowHeight(1, c.info.get()), c.row1);
        EXPECT_EQ(ZTGameInfoViewController::rowHeight(0, c.info.get()), 100);
    }

    auto info = game(0, true, 2);
    EXPECT_EQ(ZTGameInfoViewController::rowHeight(2, info.get()), up(measured(*info->summary) + L20 + 28));
    // The news row has one more line of 14 point text than the summary row, for its date, and 8
    // more points of spacing.
    EXPECT_EQ(ZTGameInfoViewController::rowHeight(3, info.get()), up(measured(*info->latest_news) + L20 + L14 + 36));
    // Only the compatibility text can wrap, so it is measured; the three other values count as one
    // line each.
    EXPECT_EQ(ZTGameInfoViewController::rowHeight(4, info.get()),
              up(measured(*info->compatibility) + L20 + 60 + 3 * L14));
    // The heights measure the fields as they are, also where "尚未更新" shows.
    info->summary = "";
    // An empty text measures 0, leaving the title line and the spacing. The placeholder shown in
    // its place isn't measured.
    EXPECT_EQ(ZTGameInfoViewController::rowHeight(2, info.get()), up(L20 + 28));
    EXPECT_EQ(row<ZTInfoContentCell>(info)->contentLabel()->text(), "尚未更新");
    // Before the answer: every text absent, no strip.
    EXPECT_EQ(ZTGameInfoViewController::rowHeight(1, nullptr), up(L20 + 36) - 8);
    // Without a record the sum is the same with the measured text at 0, so the table can ask for
    // heights before the answer.
    EXPECT_EQ(ZTGameInfoViewController::rowHeight(4, nullptr), up(L20 + 60 + 3 * L14));
}

TEST_F(GameInfoRowsTest, RowsShowTheRecordInItsColoursOrFallBack)
{
    auto info = game(0, true, 2);
    // The title colour is for names, captions and dates of news, the content colour for values and
    // longer texts, the line colour for the separator.
    const ui::Color title = RWColor::colorWithHex("3b3024", 1);
    const ui::Color content = RWColor::colorWithHex("5e5345", 1);
    const ui::Color line = RWColor::colorWithHex("d8cdbb", 1);

    // Laid out at 100, the height that row 0 has in the table, because the label positions below
    // are checked against it.
    auto base = row<ZTInfoBaseCell>(info, 100);
    EXPECT_EQ(base->nameLabel()->text(), "云歌行");
    EXPECT_EQ(base->sizeLabel()->text(), "安装包：388Mb");
    EXPECT_EQ(base->nameLabel()->textColor(), title);
    EXPECT_EQ(base->sizeLabel()->textColor(), title);
    EXPECT_EQ(base->lineView()->backgroundColor(), line);
    // The record made here holds no download count; the text is the same for every game.
    EXPECT_EQ(base->downNumber()->text(), "下载量：3352732");
    EXPECT_EQ(base->downNumber()->textColor(), title);
    EXPECT_FALSE(base->downNumber()->isHidden());
    EXPECT_EQ(base->logoView()->frame(), (ui::Rect{10, 10, 80, 80}));
    // Name, download count and size one under the other, inside the row.
    const ui::Rect name = base->nameLabel()->frame();
    const ui::Rect count = base->downNumber()->frame();
    const ui::Rect size = base->sizeLabel()->frame();
    // Each label has to begin at or below the end of the one above it, so none covers another.
    EXPECT_GE(count.minY(), name.maxY());
    EXPECT_GE(size.minY(), count.maxY());
    EXPECT_GE(name.minY(), 0);
    EXPECT_LE(size.maxY(), 100);
    // A label without height would pass the order checks and still show nothing.
    EXPECT_GT(count.height(), 0);
    EXPECT_EQ(base->logoView()->layer().cornerRadius, 16);

    auto news = row<ZTInfoDynamicCell>(info);
    // The news row shows dynamic_time, a day alone, while the last row shows update_time with its
    // time of day.
    EXPECT_EQ(news->dateLabel()->text(), "2026-12-09");
    EXPECT_EQ(news->dateLabel()->textColor(), title);
    EXPECT_EQ(news->contentLabel()->textColor(), content);
    EXPECT_EQ(news->dateLabel()->textAlignment(), ui::TextAlignment::Right);

    auto more = row<ZTInfoMoreCell>(info);
    EXPECT_EQ(more->dateLabel()->text(), "2026-12-09 18:30:00");
    EXPECT_EQ(more->modelLabel()->text(), "需要 iOS 8.0 或更高版本");
    // The captions and the values are checked in separate loops since they take different colours;
    // the text is printed to tell which label failed.
    for (const auto& caption : {more->titleLabel(), more->updateTitle(), more->versionTitle(), more->modelTitle(),
                                more->languageTitle()})
        EXPECT_EQ(caption->textColor(), title) << caption->text();
    for (const auto& value : {more->dateLabel(), more->versionLabel(), more->modelLabel(), more->languageLabel()})
        EXPECT_EQ(value->textColor(), content) << value->text();

    // Missing and empty fields fall back; a missing colour is black.
    auto bare = std::make_shared<ZTGameInfo>();
    // One field is empty and the rest are absent, so both kinds of gap have to lead to the
    // placeholder.
    bare->version = "";
    // A record without fields and no record at all should look the same in these rows. The null is
    // spelled out as a shared_ptr because a braced list needs one type throughout.
    for (const auto& record : {bare, std::shared_ptr<ZTGameInfo>()}) {
        SCOPED_TRACE(record ? "a record without fields" : "before the answer");
        auto emptyBase = row<ZTInfoBaseCell>(record, 100);
        EXPECT_EQ(emptyBase->nameLabel()->text(), "尚未更新");
        EXPECT_EQ(emptyBase->sizeLabel()->text(), "安装包：Mb") << "the line stays, its value empty";
        EXPECT_EQ(emptyBase->downNumber()->text(), "下载量：3352732") << "the fixed count";
        EXPECT_FALSE(emptyBase->sizeLabel()->isHidden());
        EXPECT_EQ(emptyBase->nameLabel()->textColor(), ui::Color::black());
        auto emptyNews = row<ZTInfoDynamicCell>(record);
        // Dates have no placeholder: a missing one leaves its label empty.
        EXPECT_EQ(emptyNews->dateLabel()->text(), "");
        EXPECT_EQ(emptyNews->contentLabel()->text(), "尚未更新");
        auto emptyMore = row<ZTInfoMoreCell>(record);
        EXPECT_EQ(emptyMore->dateLabel()->text(), "");
        for (const auto& value : {emptyMore->versionLabel(), emptyMore->modelLabel(), emptyMore->languageLabel()})
            EXPECT_EQ(value->text(), "尚未更新");
        EXPECT_EQ(emptyMore->languageLabel()->textColor(), ui::Color::black());
        EXPECT_EQ(row<ZTInfoContentCell>(record)->contentLabel()->text(), "尚未更新");
    }
    // The remark row keeps its own content until a record comes.
    auto remark = row<ZTInfoRemarkCell>(nullptr);
    EXPECT_EQ(remark->titleLabel()->text(), "游戏特色");
    // Here the two gaps differ: with no record the text stays empty, while a record without the
    // field gives the placeholder, as the last line of this test shows.
    EXPECT_EQ(remark->contentLabel()->text(), "");
    EXPECT_EQ(remark->countPage(), 0);
    EXPECT_EQ(row<ZTInfoRemarkCell>(bare)->contentLabel()->text(), "尚未更新");
}

TEST_F(GameInfoRowsTest, StripOfAPosterAndTwoLandscapeScreenshots)
{
    auto remark = row<ZTInfoRemarkCell>(game(0, true, 2), 500);
    // The spacing between text and strip, 8 with pictures and 0 without; the row heights count the
    // same 8 points.
    EXPECT_EQ(remark->topLayoutConstraint(), 8);
    EXPECT_EQ(remark->countPage(), 3);
    // The poster leads, then the screenshots in the record's order, so one video and two shots
    // make three pictures.
    EXPECT_EQ(remark->showImages(), (std::vector<std::string>{"/uploads/package/poster.jpg",
                                                               "/uploads/package/shot_1.jpg",
                                                               "/uploads/package/shot_2.jpg"}));
    ASSERT_EQ(remark->pictures().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Each picture starts one width and one gap after the last: 10, 375 and 740 for pictures
        // 0, 1 and 2.
        EXPECT_EQ(remark->pictures()[i]->frame(), (ui::Rect{10 + 365.0 * i, 0, 355, 199.6875})) << i;
        // The tag is the picture's place in the strip, with the poster counted as 0.
        EXPECT_EQ(remark->pictures()[i]->tag(), i);
    }
    // Three pictures and four gaps of 10, one before each picture and one after the last: 1065 +
    // 40 = 1105.
    EXPECT_EQ(remark->imageScroll()->contentSize().width, 3 * 355 + 4 * 10);
    EXPECT_EQ(remark->imageScroll()->decelerationRate(), 0.8);
    EXPECT_EQ(remark->imageScroll()->frame(), (ui::Rect{0, remark->contentLabel()->frame().maxY() + 8, 375, 199.6875}));
    // The play sign sits in the middle of the poster only.
    ASSERT_EQ(remark->pictures()[0]->subviews().size(), 1u);
    // Half of 355 and half of 199.6875, in the poster's own coordinates.
    EXPECT_EQ(remark->pictures()[0]->subviews()[0]->center(), (ui::Point{177.5, 99.84375}));
    EXPECT_TRUE(remark->pictures()[1]->subviews().empty());

    auto upright = row<ZTInfoRemarkCell>(game(1, false, 1), 600);
    EXPECT_EQ(upright->countPage(), 1);
    // The upright size is fixed by its height: 375 * 9 / 16 = 210.9375 wide, with the same gap of
    // 10 before it.
    EXPECT_EQ(upright->pictures()[0]->frame(), (ui::Rect{10, 0, 210.9375, 375}));
    EXPECT_TRUE(upright->pictures()[0]->subviews().empty());

    // A record given again after one without pictures: no strip, no spacing.
    remark->setGameinfo(game(0, false, 0));
    // The same cell takes a second record, so the three pictures of the first must go along with
    // their spacing; otherwise a reused row would show another game's screenshots.
    EXPECT_EQ(remark->topLayoutConstraint(), 0);
    EXPECT_EQ(remark->countPage(), 0);
    EXPECT_TRUE(remark->imageScroll()->subviews().empty());
}

TEST_F(GameInfoRowsTest, StripSnapsToWholePicturesAndToItsEnd)
{
    auto info = game(0, true, 2); // pictures 355 wide, 365 apart; content 1105, end 730
    auto remark = row<ZTInfoRemarkCell>(info, 500);
    // The strip moves on once the offset reaches a picture's middle: 10 + 177.5 = 187.5 for the
    // first and 375 + 177.5 = 552.5 for the second, so 187.4 goes back to 0 and 187.5 on to 365.
    // Offsets before the start or past the end are held to 0 and 730.
    struct Case {
        double x;
        double rest;
    } cases[] = {
        {0, 0},     {187.4, 0},   {187.5, 365}, {552.4, 365}, {552.5, 730},
        {720, 730}, {721, 730},   {900, 730},   {-40, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(remark->snappedOffset(c.x), c.rest) << c.x;

    // Dragged by a finger: the strip rests on the picture it was nearer to.
    auto strip = remark->imageScroll();
    // 200 is past the first middle of 187.5, so the strip settles on the second picture.
    ui::testing::ScrollDriver::drag(*strip, {200, 0});
    // The snapping is still under way when the finger lifts; the offset is final only once the
    // strip has come to rest.
    ASSERT_TRUE(ui::testing::ScrollDriver::rest(*strip));
    EXPECT_EQ(strip->contentOffset().x, 365);
    // With the strip's slow glide a fling barely carries; past the last
    // picture's start the strip goes to its end.
    ui::testing::ScrollDriver::fling(*strip, {100, 0}, {3000, 0});
    EXPECT_EQ(strip->contentOffset().x, 365);
    // The drag continues from 365: 400 more leads to 765, past the end at 730, and the strip comes
    // back to that end.
    ui::testing::ScrollDriver::drag(*strip, {400, 0});
    ASSERT_TRUE(ui::testing::ScrollDriver::rest(*strip));
    EXPECT_EQ(strip->contentOffset().x, 730);

    // One upright picture narrower than the screen never moves.
    auto single = row<ZTInfoRemarkCell>(game(1, false, 1), 600);
    // The content is 10 + 210.9375 + 10 = 230.9375 wide, less than the screen's 375, so start and
    // end are both 0.
    EXPECT_EQ(single->snappedOffset(30), 0);
}

TEST_F(GameInfoRowsTest, ScreenshotsOfEveryElementKind)
{
    // Two kinds of element count: an object whose img_url is a string, and a plain string. A
    // number, an img_url that isn't text, an object without that key, null and a nested list are
    // skipped without failing the record; further keys such as "w" do no harm.
    auto info = ZTGameInfo::fromDictionary(Json::parse(R"({"detail_imgs": [
        {"img_url": "/uploads/package/a.jpg"}, "/uploads/package/b.jpg", 7, {"img_url": 8}, {"src": "/c.jpg"},
        null, ["/d.jpg"], {"img_url": "/uploads/package/e.jpg", "w": 960}]})"));
    ASSERT_TRUE(info);
    // The paths that remain keep the order of the list.
    EXPECT_EQ(info->detailImagePaths(),
              (std::vector<std::string>{"/uploads/package/a.jpg", "/uploads/package/b.jpg", "/uploads/package/e.jpg"}));
    // A record that never had the field gives an empty list, so callers can loop over it without a
    // check.
    EXPECT_TRUE(ZTGameInfo().detailImagePaths().empty());
}

} // namespace
