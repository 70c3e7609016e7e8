// The topic composer and the group chooser it opens.
#include "app/community/compose/ZTChooseGroupCollectionCell.h"
#include "app/community/compose/ZTCreateTopicVC.h"
#include "app/community/compose/ZTGroupChooseVC.h"
#include "app/community/compose/ZTMyGroupCell.h"
#include "app/community/compose/ZTSearchCell.h"
#include "app/community/detail/ZTPostBtn.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTBaseGroupEntity.h"
#include "app/service/entity/ZTGoodsTopicsEntity.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/views/RWSearchBar.h"
#include "tests/app_topic/TopicTestSupport.h"
#include "tests/support/Snapshots.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Settings.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/kit/Refresh.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <any>

namespace {

using sandbox::Service;
using topictest::TopicTest;

constexpr const char* kGroup = "301";
// Long enough for the server's title check, which the refusal test shows turning down a single
// character and a run of 31 letters.
constexpr const char* kTitle = "春日茶席小记";

std::vector<ui::MediaInfo> pictures(int count)
{
    std::vector<ui::MediaInfo> infos;
    // Each picture gets its own side length, 30, 31, 32 and so on, so a test can tell by size
    // which one is left after a delete. The blue value grows by 20 a step and reaches 240 at the
    // tenth picture, so larger counts would leave the 0 to 255 range.
    for (int i = 0; i < count; ++i)
        infos.push_back(ui::MediaInfo::forPicture(
            ui::Image::withColor(ui::Color::rgb(90, 140, 60 + 20 * i), {double(30 + i), double(30 + i)})));
    return infos;
}

// Returns the derived goods type, which also fits wherever the tests pass a plain goods pointer.
std::shared_ptr<ZTInnerGoodsEntity> earphones()
{
    auto goods = std::make_shared<ZTInnerGoodsEntity>();
    goods->id = "g1005";
    goods->name = "竹韵 真无线蓝牙耳机";
    return goods;
}

class ComposerTest : public TopicTest {
protected:
    void SetUp() override
    {
        TopicTest::SetUp();
        // Marks the duty statement as read, so composers open without its alert in front. The duty
        // test sets the flag back to false before it opens anything.
        fnd::UserDefaults::standard().setBool(ZTPostBtn::kDutyReadKey, true);
        // The callback captures this fixture, so the observer must be dropped before the fixture
        // goes; TearDown does that.
        added = fnd::NotificationCenter::defaultCenter().addObserver(
            std::string(ZTCreateTopicVC::kAddTopicSuccessNotification), [this](const fnd::Notification& note) {
                // The pointer form of any_cast gives null for another payload type instead of
                // throwing. The type must match exactly, so a pointer to a derived topic class
                // would not be recorded.
                if (const auto* topic = std::any_cast<std::shared_ptr<ZTTopicEntity>>(&note.object))
                    announced.push_back(*topic);
            });
    }
    void TearDown() override
    {
        // Settings are reached through static calls and outlive the fixture. A camera folder left
        // behind would make the camera available to a later test that expects it to be
        // unsupported.
        fnd::Settings::set(ui::ImagePickerController::kCameraFolderSetting, std::nullopt);
        added.reset();
        TopicTest::TearDown();
    }

    // A composer pushed on a stack over a plain screen, loaded.
    std::shared_ptr<ZTCreateTopicVC> open(const std::function<void(ZTCreateTopicVC&)>& configure)
    {
        // The stack is built on the first call and reused after that, so a test that opens several
        // composers puts them all on one stack. The plain root gives a popped composer a screen to
        // return to.
        if (!nav) {
            nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
            window->setRootViewController(nav);
            pump();
        }
        auto composer = std::make_shared<ZTCreateTopicVC>();
        // Runs before the push, because the group and the goods decide which top the screen builds
        // and have to be set by the time its view loads.
        if (configure)
            configure(*composer);
        nav->pushViewController(composer, false);
        settle();
        // Runs the pending layout now, so that the frames read by the tests are the final ones.
        window->layoutIfNeeded();
        return composer;
    }
    std::shared_ptr<ZTCreateTopicVC> openInGroup()
    {
        return open([](ZTCreateTopicVC& c) { c.setGroupID(std::string(kGroup)); });
    }
    // Writes the texts directly, without an editing session. The placeholder follows editing, so a
    // test that cares about it has to drive focus or hide it by hand.
    static void fill(ZTCreateTopicVC& composer, const std::string& title, const std::string& content)
    {
        composer.titleField()->setText(title);
        composer.contentView()->setText(content);
    }
    // Goes through the button's touch action, as a tap would, then settles so that requests,
    // toasts and a pop can be checked as soon as it returns.
    void send(ZTCreateTopicVC& composer)
    {
        composer.sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
        settle();
    }
    // Searches every HUD on the window for an exact text. One still showing from an earlier step
    // matches too, so loops over cases move the clock on between sends.
    bool toasted(std::string_view text) const
    {
        const auto huds = kit::ProgressHUD::allHUDsForView(window);
        return std::any_of(huds.begin(), huds.end(), [&](const auto& hud) { return hud->labelText() == text; });
    }
    // Returns the requests recorded so far in the whole test, not just since the last send.
    // Callers compare counts taken before and after, or look at the last entry.
    std::vector<sandbox::RecordedRequest> creates() const { return server->requests(Service::Community, "topic/create"); }
    std::vector<sandbox::RecordedRequest> uploads() const
    {
        return server->requests(Service::Community, "storage/upload");
    }
    // Compares identity, so another composer on top does not count.
    bool onTop(const std::shared_ptr<ui::ViewController>& screen) const { return nav->topViewController() == screen; }
    static double V(ZTCreateTopicVC& composer) { return composer.view()->bounds().height(); }

    // Owns the subscription to the add-topic notice; resetting it ends the recording.
    fnd::Observer added;
    // Topics from the add-topic notices in order of arrival. A test that checks one send at a time
    // clears it first.
    std::vector<std::shared_ptr<ZTTopicEntity>> announced;
};

// ---- building

TEST_F(ComposerTest, TheThreeWaysOfOpeningBuildTheirOwnTop)
{
    const double W = ui::Screen::main().applicationFrame().width();
    const double w = W - 24;
    struct Case {
        const char* name;
        bool group, goods;
        const char* title;
        double top, contentY;
    };
    // Without group or goods, a 50 point group row pushes the scroll view from 64 down to 114. The
    // content starts one point below what is above it: 40 + 1 = 41 under the title, or 45 + 27 + 1
    // = 73 under the goods bar.
    for (const Case& c : {Case{"group", true, false, "发表话题", 64, 41}, Case{"goods", false, true, "撰写体验报告", 64, 73},
                          Case{"neither", false, false, "发表话题", 114, 41}}) {
        auto composer = open([&](ZTCreateTopicVC& v) {
            if (c.group)
                v.setGroupID(std::string(kGroup));
            if (c.goods)
                v.setGoodsEntity(earphones());
        });
        // Everything anchored to the bottom is worked out from this height, so the numbers hold on
        // any screen size.
        const double height = V(*composer);
        EXPECT_EQ(composer->title(), c.title) << c.name;
        auto shownTitle = std::dynamic_pointer_cast<ui::Label>(composer->navigationbar()->titleView());
        ASSERT_TRUE(shownTitle) << c.name;
        EXPECT_EQ(shownTitle->text(), c.title) << c.name;
        EXPECT_EQ(composer->sendButton()->frame().size, ui::Size(44, 44)) << c.name;
        EXPECT_EQ(composer->sendButton()->currentTitle(), "发送") << c.name;
        EXPECT_EQ(composer->scrollView()->frame(), ui::Rect(0, c.top, W, height - c.top)) << c.name;
        // The content is one point taller than the frame, which keeps the view draggable even when
        // the text is short. With a height of 568 and a top of 64, the frame is 504 and the
        // content 505.
        EXPECT_EQ(composer->scrollView()->contentSize().height, height - c.top + 1) << c.name;
        EXPECT_EQ(composer->titleField()->frame(), ui::Rect(12, 0, w, 40)) << c.name;
        EXPECT_EQ(composer->titleField()->placeholder(), "标题") << c.name;
        EXPECT_EQ(composer->contentView()->frame(), ui::Rect(8, c.contentY, w, 200)) << c.name;
        EXPECT_FALSE(composer->contentView()->isScrollEnabled()) << c.name;
        EXPECT_EQ(composer->placeholderLabel()->text(), "内容") << c.name;
        EXPECT_FALSE(composer->placeholderLabel()->isHidden()) << c.name;
        EXPECT_EQ(bool(composer->groupRow()), !c.group && !c.goods) << c.name;
        EXPECT_EQ(bool(composer->goodsBar()), c.goods) << c.name;

        // Only the top 49 points show at rest. The footer is far taller, so when it rises by 164
        // it still runs past the bottom edge and leaves no gap under it.
        EXPECT_EQ(composer->footer()->frame(), ui::Rect(0, height - 49, W, 3149)) << c.name;
        EXPECT_EQ(composer->photoButton()->frame(), ui::Rect(5, 5, 40, 40)) << c.name;
        EXPECT_EQ(composer->cameraButton()->frame(), ui::Rect(50, 5, 40, 40)) << c.name;
        // The parts stack without gaps: buttons within the first 50 points, the strip from 50 to
        // 174, the tip line from 174 to 214. At rest the strip and the tip lie below the screen.
        EXPECT_EQ(composer->imagesSV()->frame(), ui::Rect(0, 50, W, 124)) << c.name;
        EXPECT_EQ(composer->tipLabel()->frame(), ui::Rect(0, 174, W, 40)) << c.name;
        EXPECT_EQ(composer->tipLabel()->text(), "已选择0张，还可选择6张") << c.name;
        EXPECT_EQ(composer->maxcount(), 6) << c.name;
        composer->view()->endEditing(true);
        nav->popViewController(false);
        pump();
    }
}

TEST_F(ComposerTest, GoodsBarAndGroupRowPlaceTheirParts)
{
    const double W = ui::Screen::main().applicationFrame().width();
    auto report = open([](ZTCreateTopicVC& v) { v.setGoodsEntity(earphones()); });
    ASSERT_TRUE(report->goodsBar());
    EXPECT_EQ(report->goodsBar()->frame(), ui::Rect(8, 45, W - 24, 27));
    EXPECT_EQ(report->goodsLabel()->text(), "竹韵 真无线蓝牙耳机");
    // The name starts where the link picture's lower edge lies.
    const double linkHeight = report->goodsBar()->subviews()[0]->frame().height();
    // A picture centred in the 27 point bar has its lower edge at (27 + height) / 2, and that
    // vertical value serves as the name's x. A picture 15 high would put both at 21.
    EXPECT_EQ(report->goodsLabel()->frame().x(), (27 + linkHeight) / 2);
    EXPECT_EQ(report->goodsLabel()->frame().maxX(), W - 24);
    nav->popViewController(false);
    pump();

    auto composer = open(nullptr);
    ASSERT_TRUE(composer->groupRow());
    // The row is 50 high but its touch area only 44, which leaves 6 points of space under it. Its
    // lower edge, 64 + 50, is the top of 114 checked for the scroll view.
    EXPECT_EQ(composer->groupRow()->frame(), ui::Rect(0, 64, W, 50));
    auto area = composer->groupRow()->subviews()[0];
    EXPECT_EQ(area->frame(), ui::Rect(0, 0, W, 44));
    // The parts are found by the order in which they were added: icon, label, arrow, then the
    // rest. Adding a view before them would shift these indexes.
    const auto& parts = area->subviews();
    ASSERT_GE(parts.size(), 4u);
    const ui::Rect icon = parts[0]->frame(), label = parts[1]->frame(), arrow = parts[2]->frame();
    // The margin that centres the icon vertically is reused at the left and right edges and before
    // the label. An icon 24 high gives 10, so the label starts at 10 + 34 = 44.
    const double m = (44 - icon.height()) / 2;
    EXPECT_EQ(icon.origin, ui::Point(m, m));
    EXPECT_EQ(label.x(), m + icon.maxX());
    EXPECT_EQ(arrow.maxX(), W - m);
    EXPECT_EQ(arrow.midY(), 22);
    EXPECT_EQ(composer->selectLabel()->text(), "请选择");
    EXPECT_EQ(composer->selectLabel()->frame().x(), label.maxX());
    // The choice fills the space between the label and the arrow, stopping 10 short of it, so
    // right-aligned text sits beside the arrow.
    EXPECT_EQ(composer->selectLabel()->frame().maxX(), arrow.x() - 10);
    EXPECT_EQ(composer->selectLabel()->textAlignment(), ui::TextAlignment::Right);
}

TEST_F(ComposerTest, ThePlaceholderHidesWhileTheContentIsEdited)
{
    auto composer = openInGroup();
    auto content = composer->contentView();
    // Focus alone hides the placeholder, before any text is typed. Only the end of editing looks
    // at the text to decide whether it comes back.
    content->becomeFirstResponder();
    EXPECT_TRUE(composer->placeholderLabel()->isHidden());
    content->resignFirstResponder();
    EXPECT_FALSE(composer->placeholderLabel()->isHidden()) << "ended empty";
    content->becomeFirstResponder();
    content->insertText("茶");
    content->resignFirstResponder();
    EXPECT_TRUE(composer->placeholderLabel()->isHidden()) << "ended with text";
}

// ---- sending

TEST_F(ComposerTest, TheChecksInOrder)
{
    bind();
    // The limit of 1000 counts a Chinese character as two: 500 of them make exactly 1000 and pass,
    // 501 make 1002 and fail. It is not a byte count, since 500 of them take 1500 bytes in UTF-8.
    const std::string ascii1000(1000, 'a'), chinese500 = [] {
        std::string s;
        for (int i = 0; i < 500; ++i)
            s += "茶";
        return s;
    }();
    struct Case {
        const char* name;
        bool group;
        std::string title, content;
        int photos;
        const char* refusal; // none: sent
    };
    // Text of only spaces or line breaks counts as empty. Photos lift the need for content but not
    // the length limit, so an empty text with two photos is sent while 1001 letters with one photo
    // are refused.
    const Case cases[] = {
        {"no group", false, kTitle, "内容", 0, "请选择小组"},
        {"empty title", true, "", "内容", 0, "请输入标题"},
        {"blank title", true, "   ", "内容", 0, "请输入标题"},
        {"blank content", true, kTitle, " \n \n", 0, "请输入内容"},
        {"photos with empty content", true, kTitle, "", 2, nullptr},
        {"1000 ASCII", true, kTitle, ascii1000, 0, nullptr},
        {"1001 ASCII", true, kTitle, ascii1000 + "a", 0, "内容长度为1到1000个字符"},
        {"500 Chinese", true, kTitle, chinese500, 0, nullptr},
        {"501 Chinese", true, kTitle, chinese500 + "茶", 0, "内容长度为1到1000个字符"},
        {"photos with 1001", true, kTitle, ascii1000 + "a", 1, "内容长度为1到1000个字符"},
    };
    for (const Case& c : cases) {
        auto composer = open([&](ZTCreateTopicVC& v) {
            if (c.group)
                v.setGroupID(std::string(kGroup));
        });
        fill(*composer, c.title, c.content);
        // Hands the photos to the delegate method directly, without opening the album. The picker
        // is only there to fill the argument.
        if (c.photos)
            composer->albumPickerDidFinish(*kit::AlbumPicker::make(6), pictures(c.photos));
        // The server's record grows over the whole loop, so each case measures against the counts
        // just before its own send.
        const std::size_t sent = creates().size(), uploaded = uploads().size();
        send(*composer);
        if (c.refusal) {
            EXPECT_TRUE(toasted(c.refusal)) << c.name;
            EXPECT_EQ(creates().size(), sent) << c.name;
            EXPECT_EQ(uploads().size(), uploaded) << c.name;
            EXPECT_TRUE(onTop(composer)) << c.name;
            // A refused composer stays on the stack and has to be popped here, while one that was
            // sent has popped itself.
            nav->popViewController(false);
        } else {
            ASSERT_EQ(creates().size(), sent + 1) << c.name;
            // The fallback differs from an empty string, so the case with photos and no text
            // passes only if the content parameter is really present, though empty.
            EXPECT_EQ(creates().back().param("content").value_or("?"), c.content) << c.name;
            // All photos of a topic travel in one upload request, so two photos still add just
            // one.
            EXPECT_EQ(uploads().size(), uploaded + (c.photos ? 1 : 0)) << c.name;
            EXPECT_TRUE(toasted("发帖成功")) << c.name;
            EXPECT_FALSE(onTop(composer)) << c.name << ": popped";
        }
        pump();
        // Lets the toast run out before the next case. Neighbouring cases expect the same text,
        // and a leftover toast would satisfy the later one.
        advance(2);
    }
    // One notice for each case without a refusal: photos with empty content, 1000 letters and 500
    // Chinese characters.
    EXPECT_EQ(announced.size(), 3u);
}

TEST_F(ComposerTest, UploadAndCreateAsTheServerReceivesThem)
{
    bind();
    // Answers the upload with fixed file ids, so the image list in the create request can be
    // compared literally.
    server->route(Service::Community, "POST", "storage/upload", [](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
        sandbox::Json answer = sandbox::communityEnvelope(0, "", 0);
        answer["files"] = sandbox::Json::array({{{"id", "11"}}, {{"id", "12"}}});
        return sandbox::Reply::json(answer);
    });
    auto composer = openInGroup();
    fill(*composer, std::string(" ") + kTitle, "茶席上的两张照片\n");
    composer->albumPickerDidFinish(*kit::AlbumPicker::make(6), pictures(2));
    send(*composer);

    ASSERT_EQ(uploads().size(), 1u);
    topictest::expectPhotoUpload(uploads()[0], 2);
    ASSERT_EQ(creates().size(), 1u);
    const auto topic = creates()[0];
    // Every id is followed by a comma, the last one included.
    EXPECT_EQ(topic.param("image_ids"), "11,12,");
    EXPECT_EQ(topic.param("group_id"), kGroup);
    // Trimming serves only the check for a blank text; the leading space here and the line break
    // after the content reach the server.
    EXPECT_EQ(topic.param("title"), std::string(" ") + kTitle) << "as typed";
    EXPECT_EQ(topic.param("content"), "茶席上的两张照片\n");
    // Parameters that do not apply are left out of the request, not sent empty.
    for (const char* absent : {"star_id", "good_id", "order_id"})
        EXPECT_FALSE(topic.param(absent)) << absent;
    ASSERT_EQ(announced.size(), 1u);
    EXPECT_EQ(announced[0]->title, std::string(" ") + kTitle);
    EXPECT_FALSE(announced[0]->good);
    EXPECT_FALSE(onTop(composer));
}

TEST_F(ComposerTest, AReportCarriesItsGoodsAndOrder)
{
    bind();
    struct Case {
        const char* name;
        std::shared_ptr<ZTGoodsEntity> goods;
    };
    // A plain goods object next to the derived one shows that a report needs only the id and name
    // of the base type.
    auto plain = std::make_shared<ZTGoodsEntity>();
    plain->id = "g1002";
    plain->name = "磁吸车载手机支架";
    const auto inner = earphones();
    for (const Case& c : {Case{"own-store goods", inner}, Case{"goods of an order line", plain}}) {
        // Makes the count of one and index 0 below refer to this case's send.
        announced.clear();
        auto composer = open([&](ZTCreateTopicVC& v) {
            v.setGoodsEntity(c.goods);
            v.setOrder_id(std::string("ZT20160301"));
        });
        fill(*composer, kTitle, "音质很好，续航够一天");
        send(*composer);
        const auto topic = creates().back();
        // A report belongs to goods, so it is sent without a group and is not stopped by the check
        // that asks for one.
        EXPECT_FALSE(topic.param("group_id")) << c.name;
        EXPECT_EQ(topic.param("good_id"), c.goods->id) << c.name;
        EXPECT_EQ(topic.param("order_id"), "ZT20160301") << c.name;
        ASSERT_EQ(announced.size(), 1u) << c.name;
        ASSERT_TRUE(announced[0]->good) << c.name;
        EXPECT_EQ(announced[0]->good->id, c.goods->id) << c.name;
        EXPECT_EQ(announced[0]->good->name, c.goods->name) << c.name;

        // The goods page lists it among the goods' reports, newest first.
        std::shared_ptr<ZTGoodsTopicsEntity> reports;
        ZTStoreClient::requestForGetGoodsTopicWithGoodsID(
            *c.goods->id, 10, 0, std::nullopt, [&](std::shared_ptr<ZTGoodsTopicsEntity> r) { reports = r; }, nullptr);
        // The callback writes to a local of this loop pass, so the request has to finish here. If
        // no result arrives, the pointer stays null and the next check ends the test.
        settle();
        ASSERT_TRUE(reports && !reports->topics.empty()) << c.name;
        EXPECT_EQ(reports->topics[0]->id, announced[0]->id) << c.name;
        ASSERT_TRUE(reports->topics[0]->good) << c.name;
        EXPECT_EQ(reports->topics[0]->good->id, c.goods->id) << c.name;
        pump();
        advance(2);
    }
    // The list was cleared at the start of the second pass, so what remains is the topic of the
    // plain goods.
    EXPECT_EQ(announced[0]->good->name, "磁吸车载手机支架");
}

TEST_F(ComposerTest, ARefusedUploadOrCreateKeepsEverything)
{
    bind();
    struct Case {
        const char* name;
        const char* path; // the route answered by `answer`, or none
        sandbox::Json answer;
        std::string title;
        int photos;
        const char* toast;
    };
    // A successful answer with one file for two photos. The composer has to notice the mismatch
    // itself and show its own failure text, as the server sends no message.
    sandbox::Json oneShort = sandbox::communityEnvelope(0, "", 0);
    oneShort["files"] = sandbox::Json::array({{{"id", "11"}}});
    // The cases without a route come first. The long title carries a photo and needs the ordinary
    // upload answer, and nothing in the loop takes a route back once it is set.
    const Case cases[] = {
        {"title too short", nullptr, {}, "茶", 0, "标题过短"},
        {"title too long", nullptr, {}, std::string(31, 'x'), 1, "标题过长"},
        {"upload refused", "storage/upload", sandbox::communityEnvelope(415, "图片格式不支持", 0), kTitle, 2,
         "图片格式不支持"},
        {"upload short of a file", "storage/upload", oneShort, kTitle, 2, "发送失败,请重试"},
    };
    for (const Case& c : cases) {
        if (c.path) {
            // The handler captures its own copy of the answer and so does not depend on the table
            // of cases staying alive.
            const sandbox::Json answer = c.answer;
            server->route(Service::Community, "POST", c.path,
                          [answer](const sandbox::RecordedRequest&, sandbox::Sandbox&) { return sandbox::Reply::json(answer); });
        }
        auto composer = openInGroup();
        fill(*composer, c.title, "一段内容");
        composer->albumPickerDidFinish(*kit::AlbumPicker::make(6), pictures(c.photos));
        const std::size_t created = creates().size();
        send(*composer);
        EXPECT_TRUE(toasted(c.toast)) << c.name;
        // Title length is judged by the server, so those cases do add a create request. A failed
        // upload stops the sending before the create, so those add none.
        EXPECT_EQ(creates().size(), created + (c.path ? 0 : 1)) << c.name;
        EXPECT_TRUE(onTop(composer)) << c.name;
        EXPECT_EQ(composer->titleField()->text(), c.title) << c.name;
        EXPECT_EQ(composer->contentView()->text(), "一段内容") << c.name;
        // The photos survive the failure along with the texts, so the user can send again without
        // choosing anew.
        EXPECT_EQ(composer->selectedIndexs(), c.photos) << c.name;
        EXPECT_EQ(composer->tiles().size(), std::size_t(c.photos)) << c.name;
        nav->popViewController(false);
        pump();
        advance(2);
    }
    EXPECT_TRUE(announced.empty());
}

// ---- photos

TEST_F(ComposerTest, TheFooterRisesWithPhotosAndFallsAtTheLastDelete)
{
    auto composer = openInGroup();
    // The two positions are 164 apart, the height of the strip (124) plus the tip line (40). With
    // a view height of 568 the footer rests at 519 and rises to 355.
    const double lowered = V(*composer) - 49, raised = V(*composer) - 213;
    auto footerY = [&] { return composer->footer()->frame().y(); };

    composer->albumPickerDidCancel(*kit::AlbumPicker::make(6));
    advance(0.5);
    EXPECT_EQ(footerY(), lowered) << "a cancel with nothing chosen";

    composer->photoButton()->sendActions(ui::ControlEvent::TouchUpInside);
    pump();
    auto album = kit::AlbumPicker::front();
    ASSERT_TRUE(album);
    EXPECT_EQ(nav->presentedViewController(), album) << "presented by the stack";
    composer->albumPickerDidFinish(*album, pictures(3));
    // Time has to pass for the footer to rise and the album to close before either is checked.
    advance(0.4);
    pump();
    EXPECT_EQ(footerY(), raised);
    EXPECT_FALSE(nav->presentedViewController());
    ASSERT_EQ(composer->tiles().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Tiles are 90 wide with gaps of 12, so each starts 102 after the one before: 12, 114,
        // 216.
        EXPECT_EQ(composer->tiles()[std::size_t(i)]->frame(), ui::Rect(12 + 102 * i, 17, 90, 90));
        EXPECT_EQ(composer->tiles()[std::size_t(i)]->tag(), i);
    }
    // Three tiles take 3 * 102, and 114 more leaves one free slot plus the closing margin of 12,
    // which makes 420.
    EXPECT_EQ(composer->imagesSV()->contentSize().width, 102 * 3 + 114);
    EXPECT_EQ(composer->tipLabel()->text(), "已选择3张，还可选择3张");
    EXPECT_FALSE(composer->photoButton()->isHidden());
    EXPECT_FALSE(composer->cameraButton()->isHidden());

    // Kept before the delete, so that its size can show which picture moved into the second place.
    const ui::Image third = composer->imageArray()[2];
    composer->tiles()[1]->clearClick();
    // Read without moving the clock: the third tile takes the place at 12 + 102 = 114 within the
    // same call.
    EXPECT_EQ(composer->tiles()[1]->frame().x(), 114) << "laid out at once";
    // Tags are renumbered after a delete so that they keep matching the positions in the picture
    // array.
    EXPECT_EQ(composer->tiles()[1]->tag(), 1);
    EXPECT_EQ(composer->imageArray()[1].size(), third.size());
    EXPECT_EQ(composer->imagesSV()->contentSize().width, 102 * 2 + 114);
    // One photo is still left after this delete, so the footer must stay up.
    composer->tiles()[0]->clearClick();
    advance(0.5);
    EXPECT_EQ(footerY(), raised);

    composer->tiles()[0]->clearClick();
    advance(0.4);
    pump();
    EXPECT_EQ(footerY(), lowered);
    EXPECT_FALSE(composer->imagesSV()) << "the strip goes";
    EXPECT_EQ(composer->tipLabel()->text(), "已选择0张，还可选择6张");

    // An album cancel with photos kept raises it again, on a new strip.
    composer->albumPickerDidFinish(*kit::AlbumPicker::make(6), pictures(1));
    // Drops the photo just added, so the empty album result that follows finds nothing chosen and
    // must leave the footer down.
    composer->clearData();
    composer->albumPickerDidFinish(*kit::AlbumPicker::make(6), {});
    advance(0.5);
    EXPECT_EQ(footerY(), lowered) << "an empty album result";
    composer->albumPickerDidFinish(*kit::AlbumPicker::make(6), pictures(1));
    advance(0.5);
    // The last delete removed the strip, so this photo needs a new one, placed in the footer
    // again.
    ASSERT_TRUE(composer->imagesSV());
    EXPECT_EQ(composer->imagesSV()->superview(), composer->footer());
    EXPECT_EQ(footerY(), raised);
}

TEST_F(ComposerTest, AlbumAndCameraLimits)
{
    auto composer = openInGroup();
    composer->cameraButton()->sendActions(ui::ControlEvent::TouchUpInside);
    // No camera folder is set at this point, which makes the camera count as unsupported: a toast
    // appears and nothing is presented.
    EXPECT_TRUE(toasted("不支持相机."));
    EXPECT_FALSE(nav->presentedViewController());

    composer->albumPickerDidFinish(*kit::AlbumPicker::make(6), pictures(4));
    composer->photoButton()->sendActions(ui::ControlEvent::TouchUpInside);
    pump();
    ASSERT_TRUE(kit::AlbumPicker::front());
    // The album is limited to what is left, 6 - 4 = 2.
    EXPECT_EQ(kit::AlbumPicker::front()->maximumNumberOfSelection(), 2);

    // The camera adds one at a time and raises the footer.
    fnd::Settings::set(ui::ImagePickerController::kCameraFolderSetting, home().string());
    // The fifth photo comes from the album, which leaves exactly one place for the camera.
    composer->albumPickerDidFinish(*kit::AlbumPicker::front(), pictures(1));
    pump();
    composer->cameraButton()->sendActions(ui::ControlEvent::TouchUpInside);
    pump();
    auto camera = std::dynamic_pointer_cast<ui::ImagePickerController>(nav->presentedViewController());
    ASSERT_TRUE(camera);
    // Delivers the shot through the delegate method; 4 + 1 + 1 brings the count to the limit of
    // six.
    composer->didFinishPickingMediaWithInfo(*camera, pictures(1)[0]);
    advance(0.4);
    pump();
    EXPECT_FALSE(nav->presentedViewController());
    EXPECT_EQ(composer->selectedIndexs(), 6);
    // At the limit the free slot is gone and only the margin follows the tiles: 612 + 12 = 624.
    EXPECT_EQ(composer->imagesSV()->contentSize().width, 102 * 6 + 12);
    EXPECT_EQ(composer->tipLabel()->text(), "已选择6张，还可选择0张");
    EXPECT_EQ(composer->footer()->frame().y(), V(*composer) - 213);

    // At the limit the two buttons differ: the camera refuses with a toast, while the album still
    // opens but accepts no selection.
    composer->cameraButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(toasted("照片最多只能6张"));
    EXPECT_FALSE(nav->presentedViewController());
    composer->photoButton()->sendActions(ui::ControlEvent::TouchUpInside);
    pump();
    auto album = kit::AlbumPicker::front();
    ASSERT_TRUE(album);
    EXPECT_EQ(album->maximumNumberOfSelection(), 0) << "opens with nothing left to choose";
    EXPECT_FALSE(album->toggleAtIndex(0));
    // Finishing without a choice must close the album and leave the six photos as they are.
    album->finish();
    advance(0.5);
    EXPECT_EQ(composer->selectedIndexs(), 6);
    EXPECT_FALSE(nav->presentedViewController());
}

// ---- the duty statement and the group

TEST_F(ComposerTest, TheDutyStatementComesFirstUntilAccepted)
{
    // Undoes the flag from SetUp; it has to happen before the composer opens, as the alert comes
    // up on opening.
    fnd::UserDefaults::standard().setBool(ZTPostBtn::kDutyReadKey, false);
    auto declined = openInGroup();
    auto alert = topictest::dutyStatement();
    ASSERT_TRUE(alert);
    // The first button declines: the composer is popped and the flag stays false, so the next
    // opening asks again.
    alert->pressButtonAtIndex(0);
    pump();
    EXPECT_FALSE(onTop(declined));
    EXPECT_FALSE(fnd::UserDefaults::standard().boolean(ZTPostBtn::kDutyReadKey));

    auto accepted = openInGroup();
    alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    // The second button accepts, which stores the flag and keeps the composer on the stack.
    alert->pressButtonAtIndex(1);
    pump();
    EXPECT_TRUE(onTop(accepted));
    EXPECT_TRUE(fnd::UserDefaults::standard().boolean(ZTPostBtn::kDutyReadKey));
    nav->popViewController(false);
    pump();

    // The flag stored by the acceptance is what keeps the alert away from this new composer.
    openInGroup();
    EXPECT_FALSE(ui::AlertView::topAlert()) << "never again";
}

TEST_F(ComposerTest, TheGroupComesOnlyFromTheNotice)
{
    auto composer = open(nullptr);
    auto group = std::make_shared<ZTBaseGroupEntity>();
    group->id = "302";
    group->title = "摄影部落";

    // The chooser posts nothing: leaving it changes nothing here.
    composer->chooseGroup();
    pump();
    auto chooser = std::dynamic_pointer_cast<ZTGroupChooseVC>(nav->topViewController());
    ASSERT_TRUE(chooser);
    nav->popViewController(false);
    pump();
    EXPECT_EQ(composer->selectLabel()->text(), "请选择");
    EXPECT_FALSE(composer->groupID());

    // The notice is followed while the screen shows, and only once after many appearances.
    int heard = 0;
    // This observer is declared after the counter it writes to, so it is destroyed first and
    // cannot write to a dead variable.
    auto counter = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTCreateTopicVC::kSelectGroupNotification), [&](const fnd::Notification&) { ++heard; });
    // The count already includes the test's own observer, so only the difference after another
    // appearance matters.
    const std::size_t before = fnd::NotificationCenter::defaultCenter().observerCount(ZTCreateTopicVC::kSelectGroupNotification);
    // A further appearance without a disappearance in between must not subscribe a second time.
    composer->viewWillAppear(false);
    EXPECT_EQ(fnd::NotificationCenter::defaultCenter().observerCount(ZTCreateTopicVC::kSelectGroupNotification), before);
    fnd::NotificationCenter::defaultCenter().post(ZTCreateTopicVC::kSelectGroupNotification, nullptr, std::any(group));
    EXPECT_EQ(heard, 1);
    // Checked right after the post without pumping, since observers are called within it.
    EXPECT_EQ(composer->groupID(), "302");
    EXPECT_EQ(composer->selectLabel()->text(), "摄影部落");
}

// ---- the group chooser

class ChooserTest : public ComposerTest {
protected:
    // Opens a composer without a group and goes on to its chooser. The cast gives null if some
    // other screen is on top, so callers assert the result first.
    std::shared_ptr<ZTGroupChooseVC> openChooser()
    {
        auto composer = open(nullptr);
        composer->chooseGroup();
        pump();
        window->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZTGroupChooseVC>(nav->topViewController());
    }
};

TEST_F(ChooserTest, AnEmptyGridUnderTheSearchBar)
{
    auto chooser = openChooser();
    ASSERT_TRUE(chooser);
    const double W = ui::Screen::main().applicationFrame().width();
    const double V = chooser->view()->bounds().height();
    EXPECT_EQ(chooser->title(), "选择小组");
    // Below the status bar, the grid down to the bottom: no bar takes room.
    EXPECT_EQ(chooser->searchBar()->frame(), ui::Rect(0, 20, W, 40));
    EXPECT_EQ(chooser->searchBar()->placeholder(), "请选择小组");
    EXPECT_TRUE(chooser->searchBar()->isCleanBackgroud());
    EXPECT_TRUE(chooser->searchBar()->hasBorder());
    EXPECT_TRUE(chooser->searchBar()->isCorner());
    // The grid starts where the search bar ends, 20 + 40 = 60, and takes the remaining height.
    EXPECT_EQ(chooser->collectionView()->frame(), ui::Rect(0, 60, W, V - 60));
    auto layout = chooser->collectionView()->flowLayout();
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->itemSize, ui::Size(65, 85));
    EXPECT_EQ(layout->headerReferenceSize, ui::Size(W, 40));
    EXPECT_EQ(chooser->collectionView()->numberOfSections(), 0);
    // The layout reserves a header size, but without sections there is no header view to return.
    EXPECT_FALSE(chooser->collectionView()->supplementaryView(ui::kCollectionElementKindSectionHeader, {0, 0}));
    EXPECT_TRUE(kit::refreshFooter(*chooser->collectionView()));
    EXPECT_EQ(chooser->number(), 2);
    EXPECT_TRUE(chooser->resultTable()->isHidden());
    // The hidden result table shares the grid's frame, so it covers the grid as soon as it is
    // shown.
    EXPECT_EQ(chooser->resultTable()->frame(), chooser->collectionView()->frame());
    EXPECT_TRUE(chooser->navigationbar()->isHidden()) << "left by the swipe back";
}

TEST_F(ChooserTest, TheResultTableFollowsTheSearchBarAndTheKeyboard)
{
    auto chooser = openChooser();
    ASSERT_TRUE(chooser);
    const double V = chooser->view()->bounds().height();
    auto bar = chooser->searchBar();
    // Focus on the search bar brings up the table and the cancel button; the table is shortened so
    // that its last rows stay above the keyboard.
    bar->becomeFirstResponder();
    pump();
    EXPECT_FALSE(chooser->resultTable()->isHidden());
    EXPECT_TRUE(bar->showsCancelButton());
    EXPECT_EQ(chooser->resultTable()->frame().maxY(), V - ui::Keyboard::kHeight) << "on the keyboard";
    EXPECT_EQ(chooser->resultTable()->numberOfRowsInSection(0), 0);

    // Cancelling has to undo each effect of the focus, including the shortened table, or the next
    // search would start from the wrong frame.
    bar->cancelButton()->sendActions(ui::ControlEvent::TouchUpInside);
    pump();
    EXPECT_FALSE(bar->textField()->isFirstResponder());
    EXPECT_TRUE(chooser->resultTable()->isHidden());
    EXPECT_FALSE(bar->showsCancelButton());
    EXPECT_EQ(chooser->resultTable()->frame(), chooser->collectionView()->frame());
}

TEST_F(ChooserTest, CellsLayTheirPartsOut)
{
    const double W = ui::Screen::main().applicationFrame().width();
    auto group = std::make_shared<ZTMyGroupCell>(ui::Rect{0, 0, 65, 85});
    group->layoutIfNeeded();
    EXPECT_EQ(group->iconView()->frame(), ui::Rect(0, 0, 65, 65));
    const double line = ui::Font::systemFont(12).lineHeight();
    // The name rests on the bottom edge. A line height of 15 would put it at 70, 5 below the icon.
    EXPECT_EQ(group->textLabel()->frame(), ui::Rect(0, 85 - line, 65, line));
    EXPECT_EQ(group->textLabel()->textAlignment(), ui::TextAlignment::Center);

    EXPECT_EQ(ZTChooseGroupCollectionCell().backgroundColor(), ui::Color::red());

    auto row = std::make_shared<ZTSearchCell>("searchCell");
    row->setFrame({0, 0, W, 60});
    const double title = ui::Font::systemFont(14).lineHeight();
    // Type 0 comes second so that a row that has shown the post parts must hide them again, as
    // happens when cells are reused. It also leaves the row in type 0 for the check after the
    // loop.
    for (int type : {1, 0}) {
        row->setCellType(type);
        row->layoutIfNeeded();
        EXPECT_EQ(row->iconView()->frame(), ui::Rect(13, 13, 18, 18));
        EXPECT_EQ(row->titleLabel()->frame().x(), 44);
        // Starting at 44, the title ends at W - 6, the same right edge as the separator.
        EXPECT_EQ(row->titleLabel()->frame().width(), W - 50);
        EXPECT_EQ(row->postLabel()->isHidden(), type == 0) << type;
        EXPECT_EQ(row->postBackground()->isHidden(), type == 0) << type;
        EXPECT_EQ(row->separator()->frame(), ui::Rect(6, 59, W - 12, 1));
    }
    // The icon runs from 13 to 31, so its middle is at 22.
    EXPECT_EQ(row->titleLabel()->frame().midY(), 22) << "type 0: level with the icon";
    row->setCellType(1);
    row->layoutIfNeeded();
    EXPECT_EQ(row->titleLabel()->frame().y(), 3);
    // The post text follows the title with a gap of 6; a title line of 17 would put it at 26.
    EXPECT_EQ(row->postLabel()->frame().y(), 3 + title + 6);
    EXPECT_EQ(row->postBackground()->frame(), row->postLabel()->frame());
}

// ---- seen

TEST_F(ComposerTest, Snapshots)
{
    auto report = open([](ZTCreateTopicVC& v) { v.setGoodsEntity(earphones()); });
    fill(*report, kTitle, "音质很好，续航够一天");
    // The texts were filled in without editing, so the placeholder has to be hidden by hand or it
    // would show over the content in the picture.
    report->placeholderLabel()->setHidden(true);
    report->albumPickerDidFinish(*kit::AlbumPicker::make(6), pictures(3));
    // Waits for the footer to finish rising, so the snapshot shows it at its final place.
    advance(0.5);
    pgtest::snapshotScreen(home(), "composer-report.png");
    nav->popViewController(false);
    pump();
    // The composer is not kept in a variable; the navigation stack holds it while the chooser is
    // on top.
    open(nullptr)->chooseGroup();
    advance(1);
    window->layoutIfNeeded();
    pgtest::snapshotScreen(home(), "group-chooser.png");
}

} // namespace
