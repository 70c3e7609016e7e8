// The feedback form: its layout, the hint, the length rule and the order of
// the checks, and what each road sends and shows as the services answer.
#include "app/account/User.h"
#include "app/messages/settings/ZTSuggestViewController.h"
#include "tests/support/Pictures.h"
#include "tests/support/ScreenStackTest.h"
#include "tests/support/Snapshots.h"

#include "platform/foundation/JsonFull.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"

#include <string>
#include <vector>

namespace {

using sandbox::Json;
using sandbox::Reply;
using sandbox::Service;
using ui::testing::EventDriver;

// Checks the feedback form from its layout to the requests it sends and the messages it shows. A
// press on the send button first passes the text checks and then takes one of two roads: without
// pictures the text goes to the community service, with pictures each one is uploaded to the
// content service and the text follows with the stored paths. The helpers open a form, pick
// pictures, send a text and read back the recorded requests. Success closes the form, while a
// failure keeps it open with its pictures for another try.
constexpr const char* kUploadPath = "index.php?m=attachment&c=feedback&a=upload";
constexpr const char* kSuggestPath = "index.php?m=feedback&c=index&a=add";
constexpr const char* kCommunityPath = "feedback/submit";
// Archived as the signed-in user in SetUp and expected again as the id of the uploads and of the
// suggestion.
constexpr const char* kMemberId = "880007";

// The shape of a successful upload: status 200 in the body and the stored path under data.file,
// which the form passes on with the text.
Reply stored(const std::string& path) { return Reply::jsonAsHTML(Json{{"errno", 200}, {"data", {{"file", path}}}}); }
Reply transportFailure() { return Reply::text("", "text/plain", 500); }

class SuggestFormTest : public pgtest::ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        User session;
        session.userId = kMemberId;
        // Must be stored before a form sends anything, because the content requests carry this
        // member's id.
        ASSERT_TRUE(session.archive());
    }
    std::shared_ptr<ZTSuggestViewController> open()
    {
        return push<ZTSuggestViewController>([](ZTSuggestViewController&) {});
    }
    // The album's pictures at these places, picked one after the other.
    void pick(ZTSuggestViewController& form, std::vector<int> places)
    {
        for (int place : places) {
            // The picker is opened anew for each place, since one visit yields one picture. The
            // clock moves on after opening and after picking, so that the picker is in front
            // before it is asked for and gone before the next round.
            form.addMoreAction();
            advance(1);
            auto picker = ui::ImagePickerController::front();
            // A failed assertion leaves only this helper, not the test that called it, so tests
            // that depend on the number of pictures check it themselves.
            ASSERT_TRUE(picker);
            EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::SavedPhotosAlbum);
            ASSERT_TRUE(picker->pickImageAtIndex(place));
            advance(1);
        }
    }
    void send(ZTSuggestViewController& form, const std::string& text)
    {
        // Sets the text without giving the field the focus, so the hint is not swapped out and a
        // test can send the hint's own words.
        form.textView()->setText(text);
        ASSERT_TRUE(EventDriver::tap(form.sureButton()));
        settle();
    }
    // The content service's requests to the route (script and query).
    std::vector<sandbox::RecordedRequest> content(const char* route) const
    {
        std::vector<sandbox::RecordedRequest> found;
        for (auto& req : server->requests(Service::Content, "index.php"))
            if ("index.php?" + req.query == route)
                found.push_back(std::move(req));
        return found;
    }
    // Texts inside the form's own view. shownTexts() without an argument serves for the messages
    // that appear on the window instead.
    std::vector<std::string> onView(ZTSuggestViewController& form) const { return shownTexts(form.view()); }
};

TEST_F(SuggestFormTest, LayoutFollowsTheBox)
{
    auto form = open();
    const ui::Rect screen = ui::Screen::main().bounds();
    const double W = screen.width();
    // The side margin is 20 on a screen whose shorter side is 414 and scales with that side: 375
    // gives 375 / 414 * 20, about 18.1. Taking the shorter side keeps it the same in both
    // orientations.
    const double x = std::min(screen.width(), screen.height()) / 414 * 20;
    EXPECT_EQ(form->contentView()->frame(), (ui::Rect{0, 64, W, form->view()->bounds().height() - 64}));
    EXPECT_EQ(form->contentView()->backgroundColor(), ui::Color::rgb(248, 248, 248));
    EXPECT_EQ(form->promptLabel()->text(), "请描述您的问题或建议");
    EXPECT_EQ(form->textViewsSuperView()->frame(), (ui::Rect{10, 34, W - 20, 120}));
    EXPECT_EQ(form->textViewsSuperView()->layer().borderWidth, 0.5);
    // Five points inside the box on each side: W - 20 becomes W - 30, and 120 becomes 110.
    EXPECT_EQ(form->textView()->frame(), (ui::Rect{5, 5, W - 30, 110}));
    const ui::Rect send = form->sureButton()->frame();
    EXPECT_DOUBLE_EQ(send.x(), x);
    EXPECT_DOUBLE_EQ(send.width(), W - 2 * x);
    // The box ends at 34 + 120 = 154 and the gap below it is 44, so the button starts at 198 and
    // ends at 242. The picture title then starts at 258.
    EXPECT_EQ(send.y(), 154 + 44);
    EXPECT_EQ(send.height(), 44);
    EXPECT_EQ(form->sureButton()->backgroundColor(), ui::Color::rgb(78, 203, 243));
    EXPECT_EQ(form->sureButton()->layer().cornerRadius, 5);
    EXPECT_EQ(form->sureButton()->titleLabel()->font().pointSize(), 14);
    EXPECT_EQ(form->imageTitleLabel()->text(), "添加图片（最多3张）");
    EXPECT_EQ(form->imageTitleLabel()->frame().y(), form->sureButton()->frame().maxY() + 16);
    EXPECT_EQ(form->typeImage()->frame().x(), form->imageTitleLabel()->frame().maxX());
    EXPECT_EQ(form->photoView()->frame().y(), form->imageTitleLabel()->frame().maxY());
    EXPECT_EQ(form->photoView()->frame().height(), 95);
    // Both are the same list object, not equal copies, so a picture added to the form's list is
    // also in the one the photo view shows.
    EXPECT_EQ(form->photoView()->showImages(), form->uploadImages());
}

TEST_F(SuggestFormTest, TheHintLeavesWhileTypingAndComesBackOnAnEmptyText)
{
    auto form = open();
    auto text = form->textView();
    // The hint is the field's real text in another colour, not a separate label. That is why the
    // checks before sending must treat these words as no input.
    EXPECT_EQ(text->text(), "请输入文字");
    EXPECT_EQ(text->textColor(), ui::Color::rgb(162, 164, 190));
    ASSERT_TRUE(text->becomeFirstResponder());
    EXPECT_EQ(text->text(), "");
    EXPECT_EQ(text->textColor(), ui::Color::black());
    text->resignFirstResponder();
    EXPECT_EQ(text->text(), "请输入文字");
    EXPECT_EQ(text->textColor(), ui::Color::rgb(162, 164, 190));

    ASSERT_TRUE(text->becomeFirstResponder());
    // A text of one's own must survive the loss of focus; only an empty field gets the hint back.
    text->setText("卡顿");
    text->resignFirstResponder();
    EXPECT_EQ(text->text(), "卡顿");
}

TEST_F(SuggestFormTest, LengthMeasure)
{
    // Plain letters and blanks count half, rounded up: nine letters give 4.5 and so 5, eight give
    // 4. A Chinese character counts 1 and the emoji 2. Blanks are measured too, so seven letters
    // with three blanks reach 5.
    const struct {
        const char* text;
        std::size_t length;
    } cases[] = {
        {"abcdefghi", 5},  {"abcdefgh", 4}, {"卡顿了", 3}, {"页面卡顿了", 5},
        {"abc de fg ", 5}, {"", 0},         {"😀", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZTSuggestViewController::unicodeLengthOfString(c.text), c.length) << c.text;
}

TEST_F(SuggestFormTest, ChecksComeInOrderAndSendNothing)
{
    auto form = open();
    // Emptiness is tested before length: the hint, no text and blanks alone get the empty message
    // on the window. The others are too short and say so on the form. Eight letters measure 4 and
    // are refused, while a measure of 5 passes in the tests below.
    const struct {
        const char* text;
        bool onWindow;
        const char* shown;
    } cases[] = {
        {"请输入文字", true, "反馈意见不能为空"}, {"", true, "反馈意见不能为空"},
        {"   ", true, "反馈意见不能为空"},        {"abcdefgh", false, "内容太短,上传反馈意见失败"},
        {"卡顿了", false, "内容太短,上传反馈意见失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        send(*form, c.text);
        const auto shown = c.onWindow ? shownTexts() : onView(*form);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), c.shown);
        // A refused text stays as it was typed, blanks included, so nothing is trimmed or lost.
        EXPECT_EQ(form->textView()->text(), c.text);
        // Leaves time for the message to go before the next case shows its own.
        advance(3);
    }
    // Checked once after the loop, so it covers all the cases: no refused text reached either
    // service.
    EXPECT_TRUE(asked(kCommunityPath).empty());
    EXPECT_TRUE(content(kSuggestPath).empty());
}

TEST_F(SuggestFormTest, WithoutPicturesTheTextGoesToTheCommunityService)
{
    auto form = open();
    // Seven letters and three blanks measure 5 and go as typed.
    send(*form, "abc de fg ");
    const auto sent = asked(kCommunityPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("content"), "abc de fg ");
    EXPECT_TRUE(content(kUploadPath).empty());
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"上传反馈意见成功"});
    // The message comes first and the form closes a moment later, so the stack is read only after
    // the clock has moved.
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(SuggestFormTest, WithoutPicturesARefusalOrAFailureKeepsTheForm)
{
    const struct {
        Reply reply;
        const char* shown;
    } cases[] = {
        {Reply::json(Json{{"code", 1}, {"message", "no"}}), "上传反馈意见失败"},
        {transportFailure(), "网络错误,上传反馈意见失败"},
        // A reply that is no object fails like one that does not parse, so the form is not left waiting.
        {Reply::json(Json::array({1, 2})), "网络错误,上传反馈意见失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        answer(Service::Community, "POST", kCommunityPath, c.reply);
        // A new form for each case, so its view holds this case's message and no earlier one; the
        // comparison below wants exactly one text.
        auto form = open();
        send(*form, "页面卡顿了");
        EXPECT_EQ(onView(*form), std::vector<std::string>{c.shown});
        EXPECT_EQ(nav->topViewController(), form);
        // A flag left set would make the form ignore the next press, so it must be cleared on
        // refusals and failures alike.
        EXPECT_FALSE(form->isSending());
    }
}

TEST_F(SuggestFormTest, TwoPicturesAreUploadedThenTheTextWithBothPaths)
{
    auto form = open();
    pick(*form, {0, 1});
    ASSERT_EQ(form->uploadImages()->size(), 2u);
    EXPECT_EQ(form->photoView()->items().size(), 2u);
    EXPECT_FALSE(form->typeImage()->image().isNull());
    pgtest::snapshotScreen(home(), "feedback-form-pictures.png");

    send(*form, "图片里的按钮点不动");
    const auto uploads = content(kUploadPath);
    // One request for each picture, not one request with both.
    ASSERT_EQ(uploads.size(), 2u);
    for (const auto& upload : uploads) {
        EXPECT_EQ(upload.param("id"), kMemberId);
        std::size_t pngs = 0;
        for (const auto& part : upload.parts)
            pngs += part.fileName.empty() ? 0 : 1;
        EXPECT_EQ(pngs, 1u);
    }
    const auto suggestions = content(kSuggestPath);
    ASSERT_EQ(suggestions.size(), 1u);
    EXPECT_EQ(suggestions[0].param("id"), kMemberId);
    EXPECT_EQ(suggestions[0].param("description"), "图片里的按钮点不动");
    Json files;
    // Reads what the service stored, so the paths sent with the text are compared with real ones
    // and not with a guessed name.
    server->withState([&](Json& s) { files = s["feedback_area"]["files"]; });
    ASSERT_EQ(files.size(), 2u);
    // Both stored paths, each once, in the order their replies came (which the uploads running at once decide).
    const Json pics = suggestions[0].params["pics[]"];
    ASSERT_TRUE(pics.is_array());
    EXPECT_TRUE(pics == Json::array({files[0]["path"], files[1]["path"]}) ||
                pics == Json::array({files[1]["path"], files[0]["path"]}))
        << pics.dump();
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"上传反馈意见成功"});
    advance(1);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(SuggestFormTest, OneFailedUploadSendsNoSuggestionWhicheverFailed)
{
    for (int failing = 0; failing < 2; ++failing) {
        SCOPED_TRACE(failing);
        int count = 0;
        server->route(Service::Content, "POST", kUploadPath,
                      [&count, failing](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                          // Counts the requests as they arrive: with failing = 0 the first is
                          // refused and the second stored, with failing = 1 the other way round.
                          return count++ == failing ? transportFailure() : stored("/uploadfile/feedback/9.png");
                      });
        auto form = open();
        pick(*form, {0, 1});
        const std::size_t before = content(kSuggestPath).size();
        send(*form, "图片里的按钮点不动");
        // Both uploads are made in either round; a failure of the first does not hold back the
        // second.
        EXPECT_EQ(count, 2);
        EXPECT_EQ(content(kSuggestPath).size(), before);
        EXPECT_EQ(onView(*form), std::vector<std::string>{"上传图片失败"});
        // The picture that did upload stays in the list as well, so another press has both to
        // send.
        EXPECT_EQ(form->uploadImages()->size(), 2u);
        EXPECT_EQ(nav->topViewController(), form);
    }
}

TEST_F(SuggestFormTest, AnUploadReplyWithoutAPathAddsNoneAndARefusedOneFailsTheSend)
{
    const struct {
        const char* name;
        Json reply; // to the second of two uploads; the first stores its picture
        // Whether the suggestion still goes out after this reply. A missing or unusable path only
        // drops that picture, and so does a reply without a status; the refusal with errno 415
        // stops the send.
        bool sent;
    } cases[] = {
        {"data without file", Json{{"errno", 200}, {"data", Json::object()}}, true},
        {"no data", Json{{"errno", 200}}, true},
        {"data null", Json{{"errno", 200}, {"data", nullptr}}, true},
        {"file empty", Json{{"errno", 200}, {"data", {{"file", ""}}}}, true},
        {"file no text", Json{{"errno", 200}, {"data", {{"file", 7}}}}, true},
        {"no status", Json{{"data", Json::object()}}, true},
        {"no dictionary", Json::array({1}), true},
        {"refused", Json{{"errno", 415}, {"data", nullptr}, {"errinfo", "图片格式不支持"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int count = 0;
        const Json reply = c.reply;
        server->route(Service::Content, "POST", kUploadPath,
                      [&count, reply](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
                          return count++ == 0 ? stored("/uploadfile/feedback/1.png") : Reply::jsonAsHTML(reply);
                      });
        auto form = open();
        pick(*form, {0, 1});
        // The record of requests grows from case to case, so each case is judged by the difference
        // and not by the total.
        const std::size_t before = content(kSuggestPath).size();
        send(*form, "图片里的按钮点不动");
        ASSERT_EQ(count, 2);
        const auto suggestions = content(kSuggestPath);
        if (!c.sent) {
            EXPECT_EQ(suggestions.size(), before);
            // The form shows its own words here, not the errinfo text of the service.
            EXPECT_EQ(onView(*form), std::vector<std::string>{"上传图片失败"});
            EXPECT_EQ(nav->topViewController(), form);
            EXPECT_FALSE(form->isSending());
            continue;
        }
        ASSERT_EQ(suggestions.size(), before + 1);
        // One path arrives as a plain string, where two arrive as an array. The useless second
        // reply must not add an empty entry beside it.
        EXPECT_EQ(suggestions.back().params["pics[]"], Json("/uploadfile/feedback/1.png"));
        EXPECT_EQ(shownTexts(), std::vector<std::string>{"上传反馈意见成功"});
        // Lets the form close, which brings the stack back to its root before the next case pushes
        // a new form.
        advance(3);
        EXPECT_EQ(nav->viewControllers().size(), 1u);
    }
}

TEST_F(SuggestFormTest, ARefusedSuggestionSaysSoAndKeepsTheForm)
{
    answer(Service::Content, "POST", kSuggestPath,
           Reply::jsonAsHTML(Json{{"errno", 400}, {"data", nullptr}, {"errinfo", "反馈意见不能为空"}}));
    auto form = open();
    // The picture is what sends the text down the content road, where the refusal above waits;
    // without it the community service would be asked.
    pick(*form, {0});
    send(*form, "图片里的按钮点不动");
    EXPECT_EQ(content(kSuggestPath).size(), 1u);
    // The service's errinfo speaks of an empty text, but the form reports the plain failure.
    EXPECT_EQ(onView(*form), std::vector<std::string>{"上传反馈意见失败"});
    EXPECT_EQ(nav->topViewController(), form);
    // The pictures stay for another press.
    EXPECT_EQ(form->uploadImages()->size(), 1u);
    EXPECT_FALSE(form->isSending());
}

TEST_F(SuggestFormTest, ASecondPressDuringASendDoesNothing)
{
    // Each road starts its request differently, so the guard is tried on both.
    for (bool pictures : {false, true}) {
        SCOPED_TRACE(pictures);
        auto form = open();
        if (pictures)
            pick(*form, {0});
        const std::size_t uploads = content(kUploadPath).size();
        const std::size_t texts = asked(kCommunityPath).size();
        form->textView()->setText("页面卡顿了");
        // Pressed by hand and not through send(), which would settle and so let the sending end
        // before the second press.
        ASSERT_TRUE(EventDriver::tap(form->sureButton()));
        EXPECT_TRUE(form->isSending());
        // Calls the action directly, so the guard must sit in the action itself; a button that
        // merely stopped taking taps would not pass.
        form->sureButtonClick_action(*form->sureButton());
        settle();
        // With a picture the send makes one upload and no community request, without one the
        // reverse. A second press that got through would raise one of these to 2.
        EXPECT_EQ(content(kUploadPath).size() - uploads, pictures ? 1u : 0u);
        EXPECT_EQ(asked(kCommunityPath).size() - texts, pictures ? 0u : 1u);
        advance(3);
    }
}

} // namespace
