// The reply bar, its photo panel, and replying from the topic detail.
#include "app/community/detail/ChatMoreView.h"
#include "app/community/detail/MessageToolBar.h"
#include "app/community/detail/PhotoToolBar.h"
#include "app/community/detail/TableView.h"
#include "app/community/detail/ZTDetailDock.h"
#include "app/community/detail/ZTHomeDetailCellFrame.h"
#include "app/community/detail/ZTPostBtn.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTPostEntity.h"
#include "app/service/entity/ZTTopicStatEntity.h"
#include "app/service/request/ZTRequestSerializer.h"
#include "app/shell/categories/UIColor+Additions.h"
#include "tests/app_topic/TopicTestSupport.h"
#include "tests/support/Snapshots.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"

#include "platform/foundation/Strings.h"

#include <algorithm>
#include <any>

namespace {

using sandbox::Service;
using topictest::TopicTest;

class RecordingDelegate : public MessageToolBarDelegate {
public:
    // Clearing the bar here plays the part of a reply that went out. The photo count is stored
    // before that, since clearInput also drops the chosen photos.
    void sendMessage(const std::string& text, const std::vector<ui::Image>& images) override
    {
        texts.push_back(text);
        photoCounts.push_back(images.size());
        if (bar)
            bar->clearInput();
    }
    std::vector<std::string> texts;
    std::vector<std::size_t> photoCounts;
    std::shared_ptr<MessageToolBar> bar;
};

// The side length serves as the picture's identity: tests tell pictures apart by comparing sizes,
// not pixels.
ui::Image picture(int side = 40) { return ui::Image::withColor(ui::Color::rgb(200, 90, 40), {double(side), double(side)}); }

// Each picture has its own side, 30, 31, 32 and so on, so after a deletion the sizes tell which
// ones are left.
std::vector<ui::MediaInfo> replyPictures(int count)
{
    std::vector<ui::MediaInfo> infos;
    for (int i = 0; i < count; ++i)
        infos.push_back(ui::MediaInfo::forPicture(picture(30 + i)));
    return infos;
}

class ReplyBarTest : public TopicTest {
protected:
    // A bar placed at the bottom of a screen in the window.
    std::shared_ptr<MessageToolBar> placedBar()
    {
        // The screen becomes the window's root and is pumped before its bounds are read, because
        // the bar's position is computed from the height found then.
        screen = std::make_shared<BaseViewController>();
        window->setRootViewController(screen);
        pump();
        const double H = screen->view()->bounds().height();
        auto bar = MessageToolBar::initWithFrame({0, H - 49, screen->view()->bounds().width(), 49});
        bar->setParentVC(screen);
        // The fixture keeps the delegate and the screen as members, so both live as long as the
        // test whatever hold the bar has on them.
        delegate = std::make_shared<RecordingDelegate>();
        delegate->bar = bar;
        bar->setDelegate(delegate);
        screen->view()->addSubview(bar);
        return bar;
    }
    // Gives the full list of messages on the window. Comparing against it proves that nothing else
    // is shown, which toasted() does not, as that finds one text among others.
    std::vector<std::string> toasts() const
    {
        std::vector<std::string> texts;
        for (const auto& hud : kit::ProgressHUD::allHUDsForView(window))
            texts.push_back(hud->labelText());
        return texts;
    }
    bool toasted(std::string_view text) const
    {
        const auto all = toasts();
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    std::shared_ptr<BaseViewController> screen;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(ReplyBarTest, HeightsOfTheBarAndItsInput)
{
    // A height of 30 is below the bar's minimum, so both creation and a later setFrame raise it to
    // 49.
    auto loose = MessageToolBar::initWithFrame({0, 100, 320, 30});
    EXPECT_EQ(loose->frame().height(), 49);
    loose->setFrame({0, 100, 320, 30});
    EXPECT_EQ(loose->frame().height(), 49);
    // The limit itself is capped: asking for 300 leaves 200.
    loose->setMaxTextInputViewHeight(300);
    EXPECT_EQ(loose->maxTextInputViewHeight(), 200);

    auto bar = placedBar();
    const double bottom = bar->frame().maxY();
    // The input starts at 49 and ends 65 before the right edge, hence width - 114. Its height of
    // 35 with 7 above and below makes the row of 49.
    EXPECT_EQ(bar->inputTextView()->frame(), ui::Rect(49, 7, bar->frame().width() - 114, 35));
    EXPECT_EQ(bar->sendButton()->frame(), ui::Rect(bar->frame().width() - 47, 7, 35, 35));
    EXPECT_EQ(bar->moreView()->frame(), ui::Rect(0, 49, bar->frame().width(), 164));
    struct Case {
        double measured, input, barHeight;
    };
    // The measured height is held between 35 and 200 and the bar adds 14: 20 gives 35 and 49, 260
    // gives 200 and 214, 120 gives 134. The order goes down after the highest case, so shrinking
    // is covered too.
    for (const Case& c : {Case{20, 35, 49}, Case{260, 200, 214}, Case{120, 120, 134}, Case{0, 35, 49}}) {
        bar->willShowInputTextViewToHeight(c.measured);
        EXPECT_EQ(bar->inputTextView()->frame().height(), c.input) << c.measured;
        EXPECT_EQ(bar->frame().height(), c.barHeight) << c.measured;
        // The bar grows upwards: its y has to fall by as much as its height rises, or the input
        // would slide off the bottom of the screen.
        EXPECT_EQ(bar->frame().maxY(), bottom) << "the bottom edge stays";
        // The send button keeps its 7 points from the row's lower edge, so it moves down inside a
        // row that grows.
        EXPECT_EQ(bar->sendButton()->frame().maxY(), bar->toolbarView()->frame().height() - 7);
    }

    // Typing: a long text stops at 200 and scrolls; clearing brings 35 back.
    std::string lines;
    for (int i = 0; i < 30; ++i)
        lines += "第" + std::to_string(i) + "行\n";
    // Thirty lines need far more than 200 points, so the input stops at its limit and has to
    // scroll to keep the text reachable.
    bar->inputTextView()->replaceRange({0, 0}, lines);
    EXPECT_EQ(bar->inputTextView()->frame().height(), 200);
    EXPECT_TRUE(bar->inputTextView()->isScrollEnabled());
    EXPECT_TRUE(bar->placeholderLabel()->isHidden());
    // Clearing from code must run the same height and placeholder updates as typing, or an empty
    // input would stay 200 high.
    bar->clearInput();
    EXPECT_EQ(bar->inputTextView()->frame().height(), 35);
    EXPECT_FALSE(bar->placeholderLabel()->isHidden());
    EXPECT_EQ(bar->frame().maxY(), bottom);
}

TEST_F(ReplyBarTest, TheBottomAreaFollowsThePanelAndTheKeyboard)
{
    auto bar = placedBar();
    const double bottom = bar->frame().maxY();
    bar->openForReply(std::nullopt);
    pump();
    // The bar's frame takes in the space the keyboard covers, so its height is the row of 49 plus
    // the keyboard's.
    EXPECT_EQ(bar->frame().height(), 49 + ui::Keyboard::kHeight) << "the keyboard rose";

    bar->moreButton()->sendActions(ui::ControlEvent::TouchUpInside);
    pump();
    EXPECT_EQ(bar->activityButtomView(), bar->moreView());
    // The panel replaces the keyboard's space instead of adding to it: 49 + 164 = 213.
    EXPECT_EQ(bar->frame().height(), 49 + 164);
    EXPECT_FALSE(bar->moreButton()->isSelected());
    bar->moreButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(bar->activityButtomView(), bar->moreView()) << "a second tap keeps the panel";

    // The keyboard rising over the open panel takes its place.
    bar->inputTextView()->becomeFirstResponder();
    pump();
    // One bottom area is in use at a time. If the panel stayed attached when the keyboard rose,
    // its 164 points would be counted along with the keyboard's height.
    EXPECT_EQ(bar->activityButtomView(), nullptr);
    EXPECT_EQ(bar->moreView()->superview(), nullptr);
    EXPECT_EQ(bar->frame().height(), 49 + ui::Keyboard::kHeight);

    // A keyboard that changes while shown.
    const double S = ui::Screen::main().bounds().height();
    ui::KeyboardInfo info;
    // The two frames differ so that the check tells which is used: the end frame gives 49 + 252 =
    // 301, the begin frame would give 265.
    info.frameBegin = {0, S - 216, 320, 216};
    info.frameEnd = {0, S - 252, 320, 252};
    // The notification is posted by hand with the keyboard's frames as its payload, since the
    // simulated keyboard rises at one fixed height.
    fnd::NotificationCenter::defaultCenter().post(std::string(ui::Keyboard::kWillChangeFrameNotification), nullptr, {},
                                                  std::any(info));
    EXPECT_EQ(bar->frame().height(), 49 + 252);

    bar->inputTextView()->resignFirstResponder();
    pump();
    EXPECT_EQ(bar->frame().height(), 49) << "the keyboard went down";
    EXPECT_EQ(bar->frame().maxY(), bottom);
}

TEST_F(ReplyBarTest, ReturnSendsAndAnEmptySendStillReachesTheDelegate)
{
    auto bar = placedBar();
    bar->openForReply(std::nullopt);
    bar->inputTextView()->insertText("abc");
    // The return key sends the text and does not add a line break to it.
    bar->inputTextView()->pressReturn();
    ASSERT_EQ(delegate->texts.size(), 1u);
    EXPECT_EQ(delegate->texts[0], "abc");
    // The emptying is done by the delegate through clearInput. The bar must not clear on the press
    // itself, because a failed send has to leave the draft in place.
    EXPECT_EQ(bar->inputTextView()->text(), "") << "emptied once the reply went out";

    // A line break inside a longer inserted text is content. It must neither send the text nor be
    // cut out, so the count of sent texts stays at 1.
    bar->inputTextView()->replaceRange({0, 0}, "a\nb");
    EXPECT_EQ(bar->inputTextView()->text(), "a\nb") << "pasted line breaks stay";
    EXPECT_EQ(delegate->texts.size(), 1u);

    bar->clearInput();
    bar->sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(delegate->texts.size(), 2u);
    // The bar passes an empty text on without judging it. Refusing it is up to the receiver, as
    // the topic detail does with its own message.
    EXPECT_EQ(delegate->texts[1], "");
    EXPECT_EQ(delegate->photoCounts[1], 0u);
    EXPECT_EQ(bar->activityButtomView(), nullptr);
}

TEST_F(ReplyBarTest, PanelLayoutsAsPhotosComeAndGo)
{
    auto bar = placedBar();
    auto panel = bar->moreView();
    bar->moreButton()->sendActions(ui::ControlEvent::TouchUpInside);
    panel->layoutIfNeeded();
    EXPECT_FALSE(panel->photoBtn()->isHidden());
    EXPECT_FALSE(panel->cameraBtn()->isHidden());
    EXPECT_TRUE(panel->rewardBtn()->isHidden());
    EXPECT_TRUE(panel->imagesSV()->isHidden());
    EXPECT_EQ(panel->tipLabel()->text(), "已选择0张，还可选择6张");

    panel->photoBtn()->sendActions(ui::ControlEvent::TouchUpInside);
    auto album = kit::AlbumPicker::front();
    ASSERT_TRUE(album);
    EXPECT_EQ(album->maximumNumberOfSelection(), 6);
    // The picker's callback is called directly, which skips the tapping through an album but runs
    // the panel's handling of chosen pictures.
    panel->albumPickerDidFinish(*album, replyPictures(5));
    panel->layoutIfNeeded();
    ASSERT_EQ(panel->tiles().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        // Tiles are 102 apart after a margin of 12: the first is at 12, the fifth at 420. The add
        // tile takes the sixth place at 12 + 5 * 102 = 522, and six places end at 624.
        EXPECT_EQ(panel->tiles()[std::size_t(i)]->frame().x(), 12 + 102 * i);
        EXPECT_EQ(panel->tiles()[std::size_t(i)]->tag(), i);
    }
    EXPECT_EQ(panel->addButton()->frame().x(), 522);
    EXPECT_EQ(panel->imagesSV()->contentSize().width, 624);
    EXPECT_TRUE(panel->photoBtn()->isHidden());
    EXPECT_TRUE(panel->cameraBtn()->isHidden());

    // The add tile's sheet offers what is left.
    panel->addButton()->sendActions(ui::ControlEvent::TouchUpInside);
    auto sheet = ui::ActionSheet::topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), "添加照片");
    ASSERT_TRUE(sheet->pressButtonWithTitle("从相册选择"));
    pump();
    ASSERT_TRUE(kit::AlbumPicker::front());
    // The limit for a new pick is what is left of six: with five chosen, one.
    EXPECT_EQ(kit::AlbumPicker::front()->maximumNumberOfSelection(), 1);
    panel->albumPickerDidFinish(*kit::AlbumPicker::front(), replyPictures(1));
    panel->layoutIfNeeded();
    EXPECT_EQ(panel->selectedIndexs(), 6);
    // The sixth photo takes the place of the add tile, which hides, so there are still six places
    // and the width stays 624.
    EXPECT_EQ(panel->imagesSV()->contentSize().width, 624);
    EXPECT_TRUE(panel->addButton()->isHidden());
    EXPECT_EQ(panel->tipLabel()->text(), "已选择6张，还可选择0张");

    // Photos survive the keyboard and go with the send.
    bar->inputTextView()->becomeFirstResponder();
    // The keyboard has pushed the panel away by now. The chosen photos must survive that, as the
    // six counted below show.
    bar->inputTextView()->insertText("图");
    bar->sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(delegate->photoCounts.size(), 1u);
    EXPECT_EQ(delegate->photoCounts[0], 6u);
    EXPECT_EQ(panel->selectedIndexs(), 0);
}

TEST_F(ReplyBarTest, DeletingTilesRetagsThemAndTheLastOneBringsTheButtonsBack)
{
    auto bar = placedBar();
    auto panel = bar->moreView();
    bar->moreButton()->sendActions(ui::ControlEvent::TouchUpInside);
    panel->layoutIfNeeded();
    // This picker is made just to fill the callback's argument and is not shown.
    panel->albumPickerDidFinish(*kit::AlbumPicker::make(6), replyPictures(3));
    panel->layoutIfNeeded();
    // The first and third pictures are 30 and 32 wide. They are kept before the deletion to show
    // later that the middle one, 31 wide, is the one that went.
    const ui::Image first = panel->imageArray()[0], third = panel->imageArray()[2];

    panel->tiles()[1]->clearClick();
    panel->layoutIfNeeded();
    ASSERT_EQ(panel->tiles().size(), 2u);
    // Tags are positions in the photo list, so the tile behind the deleted one goes from 2 to 1
    // and moves to 12 + 102 = 114. With its old tag it would point past the end of a list of two.
    EXPECT_EQ(panel->tiles()[1]->tag(), 1);
    EXPECT_EQ(panel->tiles()[1]->frame().x(), 114);
    EXPECT_EQ(panel->imageArray()[0].size(), first.size());
    EXPECT_EQ(panel->imageArray()[1].size(), third.size());

    const ui::Image edited = picture(64);
    // An edited picture comes back with a position and replaces the photo there, so it depends on
    // the tags being renewed after a deletion.
    panel->captchaImageSuccess(edited, 1);
    EXPECT_EQ(panel->imageArray()[1].size(), edited.size());
    EXPECT_EQ(panel->imageArray()[0].size(), first.size());

    // Position 0 is cleared twice because the second tile moves to the front once the first is
    // gone.
    panel->tiles()[0]->clearClick();
    panel->tiles()[0]->clearClick();
    panel->layoutIfNeeded();
    EXPECT_EQ(panel->selectedIndexs(), 0);
    EXPECT_TRUE(panel->imagesSV()->isHidden()) << "a fresh, hidden strip";
    EXPECT_FALSE(panel->photoBtn()->isHidden());
    EXPECT_FALSE(panel->cameraBtn()->isHidden());
}

TEST_F(ReplyBarTest, NoCameraOnlyTellsSo)
{
    auto bar = placedBar();
    // The simulated device has no camera, so the press must end in a message and leave no picker
    // on the screen.
    bar->moreView()->cameraBtn()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(toasted("不支持相机."));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

TEST_F(ReplyBarTest, ThePhotoToolBarSlidesItsPanelUpAndDown)
{
    screen = std::make_shared<BaseViewController>();
    window->setRootViewController(screen);
    pump();
    const ui::Rect bounds = screen->view()->bounds();
    const double rowTop = bounds.height() - 49;
    const ui::Color grey = UIColorAdditions::colorWithHexString("#ebebeb");
    auto bar = PhotoToolBar::initWithFrame({0, rowTop, bounds.width(), 49});
    screen->view()->addSubview(bar);
    // The frame is taller than the row it was given: 49 + 147 = 196, of which the lower 147 hang
    // below the screen until the bar slides up.
    EXPECT_EQ(bar->frame(), ui::Rect(0, rowTop, bounds.width(), 49 + 147)) << "the panel's room below the screen";
    EXPECT_EQ(bar->toolbarView()->frame(), ui::Rect(0, 0, bounds.width(), 49));
    EXPECT_EQ(bar->backgroundColor(), grey);
    EXPECT_EQ(bar->moreButton()->frame(), ui::Rect(6, 6, 36, 36));
    EXPECT_EQ(bar->moreButton()->image(ui::ControlState::Normal).name(), "chatBar_more");
    EXPECT_EQ(bar->moreButton()->image(ui::ControlState::Highlighted).name(), "chatBar_moreSelected");
    // The panel is made at the first opening. Before that the list of images has to be empty
    // without one.
    EXPECT_FALSE(bar->moreView());
    EXPECT_TRUE(bar->images().empty());

    // Opening: the panel under the row, the bar up by its height, the screen's editing over.
    bar->setParentVC(screen);
    // This field lies outside the bar, so its loss of focus shows that the whole screen's editing
    // is ended and not just an input of the bar.
    auto field = ui::TextField::make({12, 100, 200, 30});
    screen->view()->addSubview(field);
    field->becomeFirstResponder();
    bar->moreButton()->sendActions(ui::ControlEvent::TouchUpInside);
    auto panel = bar->moreView();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->superview(), bar);
    // The panel's y is relative to the bar: it sits right under the row of 49, and the bar as a
    // whole moves up by 147 to reveal it.
    EXPECT_EQ(panel->frame(), ui::Rect(0, 49, ui::Screen::main().bounds().width(), 147));
    EXPECT_EQ(panel->backgroundColor(), grey);
    EXPECT_EQ(panel->parentVC(), screen);
    EXPECT_EQ(bar->frame().y(), rowTop - 147);
    EXPECT_TRUE(bar->isMoreViewShown());
    EXPECT_FALSE(field->isFirstResponder());
    advance(0.5);

    panel->albumPickerDidFinish(*kit::AlbumPicker::make(6), pictures(2));
    panel->layoutIfNeeded();
    EXPECT_EQ(bar->images().size(), 2u);
    // A fatal failure inside a called helper leaves just that helper, so the wrapper is needed to
    // stop this test as well.
    ASSERT_NO_FATAL_FAILURE(pgtest::snapshotScreen(home(), "photo-tool-bar.png"));

    // A later screen reaches the panel too.
    auto other = std::make_shared<BaseViewController>();
    bar->setParentVC(other);
    // A panel that already exists has to be told of a new screen, or it would go on working with
    // the one it got when it was made.
    EXPECT_EQ(panel->parentVC(), other);

    // Closing: down by the panel's height; the panel goes once the bar is down.
    bar->moreButton()->sendActions(ui::ControlEvent::TouchUpInside);
    // The frame has its final value as soon as the slide starts. The panel must stay attached
    // until the slide is over, otherwise it would vanish while still in view.
    EXPECT_EQ(bar->frame().y(), rowTop);
    EXPECT_EQ(panel->superview(), bar);
    advance(0.5);
    EXPECT_EQ(panel->superview(), nullptr);
    // Closing a closed bar must change nothing. Subtracting the panel's height from an upward
    // shift that is no longer there would put the bar at rowTop + 147.
    bar->hiddenMoreView();
    advance(0.5);
    EXPECT_EQ(bar->frame().y(), rowTop) << "a closed bar never sinks further";
    EXPECT_EQ(bar->images().size(), 2u) << "the photos stay chosen";

    // Opened again before the closing ended: the panel stays.
    bar->moreAction();
    // The three calls open, close and open within one slide. The end of the closing then arrives
    // while the panel is open again, and it must not detach the panel.
    bar->moreAction();
    bar->moreAction();
    advance(0.5);
    EXPECT_EQ(panel->superview(), bar);
    EXPECT_EQ(bar->frame().y(), rowTop - 147);
}

// ---- replying from the topic

class ReplyTest : public ReplyBarTest {
protected:
    void SetUp() override
    {
        ReplyBarTest::SetUp();
        fnd::UserDefaults::standard().setBool(ZTPostBtn::kDutyReadKey, true);
    }
    // The log holds every reply since the test began, so tests that send more than once take its
    // size before a send and compare against that.
    std::vector<sandbox::RecordedRequest> replies() const { return server->requests(Service::Community, "post/reply"); }
    std::vector<sandbox::RecordedRequest> uploads() const { return server->requests(Service::Community, "storage/upload"); }
    std::shared_ptr<ZTHomeDetailVC> openTopic()
    {
        bind();
        auto detail = open("5002");
        // A fatal check cannot be used here, because it returns without a value and this function
        // has to return the screen.
        EXPECT_TRUE(detail->chatToolBar());
        return detail;
    }
    // The reply bar as the dock's reply button opens it, with `text` typed.
    void type(ZTHomeDetailVC& detail, const std::string& text)
    {
        // The dock's button is pressed on each call, so this also reopens a bar that a sent reply
        // has hidden.
        detail.detailDock()->postBtn()->sendActions(ui::ControlEvent::TouchDown);
        auto input = detail.chatToolBar()->inputTextView();
        // The whole old text is replaced. The range counts UTF-16 units, so the byte length would
        // be wrong: "好" is one unit but three bytes in UTF-8.
        input->replaceRange({0, fnd::utf16Length(input->text())}, text);
    }
    void send(ZTHomeDetailVC& detail)
    {
        detail.chatToolBar()->sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
        settle();
    }
    std::shared_ptr<ZTHomeDetailCellFrame> floorRow(ZTHomeDetailVC& detail, std::size_t row)
    {
        // The index is not checked here, so callers first make sure that the row exists.
        return std::dynamic_pointer_cast<ZTHomeDetailCellFrame>(detail.cellsFrameArray()[row]);
    }
    // The floors the service holds with that text.
    int storedFloors(const std::string& text)
    {
        // Counts in the service's own state and not in the request log, so it tells a reply that
        // was stored from one that merely arrived. It matches the exact text, which is why the
        // fault cases put their names into theirs.
        int count = 0;
        server->withState([&](sandbox::Json& state) {
            for (const auto& post : state["community"]["posts"])
                count += post.value("content", "") == text ? 1 : 0;
        });
        return count;
    }
    // A floor in the topic written on the service's side, as from another device.
    void writtenElsewhere(const std::string& topicId, const std::string& publisher, const std::string& content,
                          long repliedFloor = 0)
    {
        server->withState([&](sandbox::Json& state) {
            auto& community = state["community"];
            for (auto& topic : community["topics"]) {
                if (topic.value("id", "") != topicId)
                    continue;
                // The number is taken from the topic's counter and written back, so the app's next
                // reply gets the one after it: from 4 this floor gets 5 and the next one 6. The
                // state is edited directly, so replies() does not count this floor.
                const long floor = topic.value("floor_seq", 0L) + 1;
                topic["floor_seq"] = floor;
                community["posts"].push_back(sandbox::Json{{"id", "other-" + std::to_string(floor)},
                                                           {"topic_id", topicId},
                                                           {"floor", floor},
                                                           {"publisher_id", publisher},
                                                           {"content", content},
                                                           {"create_time", "2016-04-09 09:00:00.000"},
                                                           {"image_ids", sandbox::Json::array()},
                                                           {"replied_floor", repliedFloor},
                                                           {"like_count", 0},
                                                           {"status", 0}});
            }
        });
    }
};

TEST_F(ReplyTest, TheBarIsHostedAtTheBottomAndPutAwayByTouches)
{
    auto detail = openTopic();
    auto bar = detail->chatToolBar();
    const ui::Rect bounds = detail->view()->bounds();
    // The bar is placed from the start but hidden; opening it shows it and does not create it.
    EXPECT_EQ(bar->frame(), ui::Rect(0, bounds.height() - 49, bounds.width(), 49));
    EXPECT_TRUE(bar->isHidden());

    type(*detail, "x");
    EXPECT_FALSE(bar->isHidden());
    EXPECT_TRUE(bar->inputTextView()->isFirstResponder());
    ASSERT_TRUE(detail->editmasksview());
    EXPECT_EQ(detail->editmasksview()->superview(), detail->view());
    EXPECT_EQ(detail->editmasksview()->frame().height(),
              bounds.height() - ui::Keyboard::kHeight - 44 - 50 - bar->frame().height());

    // The touch goes to the table with empty sets, so no position is needed for it to put the bar
    // away. That also takes the mask off the view.
    detail->detailView()->touchesBegan({}, {});
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(bar->inputTextView()->isFirstResponder());
    EXPECT_EQ(detail->editmasksview()->superview(), nullptr);
    EXPECT_EQ(bar->inputTextView()->text(), "x") << "putting away keeps the text";
}

TEST_F(ReplyTest, WhatIsSentOrRefused)
{
    auto detail = openTopic();
    ASSERT_GE(detail->cellsFrameArray().size(), 3u);
    // The last row is the target. The checks below make sure that it is a floor with a writer and
    // a number above 1, so that replied_floor has a meaningful value.
    const int targetRow = static_cast<int>(detail->cellsFrameArray().size()) - 1;
    auto target = floorRow(*detail, std::size_t(targetRow));
    ASSERT_TRUE(target && target->postEntity() && target->postEntity()->publisher);
    const std::string mention = "@" + target->postEntity()->publisher->nick.value_or("");
    const int targetFloor = target->postEntity()->floor;
    ASSERT_GT(targetFloor, 1);
    struct Case {
        const char* name;
        bool toFloor;
        std::string text;
        bool sent;
    };
    // A reply is refused when nothing is left after the leading mention and the blanks, and the
    // full-width space U+3000 counts as a blank. In the mention cases the mention alone is not
    // content, but one word after it is.
    const Case cases[] = {
        {"mention only", true, mention + " ", false},
        {"mention and a word", true, mention + " 好", true},
        {"blanks only", false, " \n  \n", false},
        {"full-width blanks only", false, "\u3000 \u3000", false},
        {"mention and full-width blanks", true, mention + "\u3000", false},
        {"a word to the topic", false, "  好 ", true},
    };
    for (const Case& c : cases) {
        const std::size_t before = replies().size();
        // The text is typed before the target row is set. The last case follows a refused reply to
        // a floor and must go out without replied_floor, so opening from the dock may not carry
        // over the earlier target.
        type(*detail, c.text);
        if (c.toFloor)
            detail->detailView()->setCurrentIndexPath(ui::IndexPath{0, targetRow});
        send(*detail);
        if (!c.sent) {
            EXPECT_EQ(replies().size(), before) << c.name;
            EXPECT_TRUE(toasted("内容不能为空")) << c.name;
            continue;
        }
        ASSERT_EQ(replies().size(), before + 1) << c.name;
        const auto request = replies().back();
        // Blanks are ignored just for the check. The text goes out as typed, so "  好 " arrives
        // with its spaces.
        EXPECT_EQ(request.param("content"), c.text) << c.name;
        // A reply to the topic leaves replied_floor out altogether; it does not send it as 0 or as
        // an empty text.
        EXPECT_EQ(request.param("replied_floor"),
                  c.toFloor ? std::optional<std::string>(std::to_string(targetFloor)) : std::nullopt)
            << c.name;
        EXPECT_FALSE(request.param("image_ids")) << c.name;
        // The target is dropped once the reply is out, or the next reply to the topic would be
        // attached to this floor.
        EXPECT_FALSE(detail->detailView()->currentIndexPath()) << c.name;
        EXPECT_TRUE(detail->chatToolBar()->isHidden()) << c.name;
    }
}

TEST_F(ReplyTest, APhotoReplyUploadsFirstAndTheNewFloorIsAppendedAndCounted)
{
    auto detail = openTopic();
    // Newest first: the new floor still goes at the end.
    auto topic = detail->topicEntity();
    // The counts are read before the send because the topic object is shared with the screen and
    // changes in place.
    const int posts = topic->stat ? topic->stat->post_count : 0;
    const int floors = topic->floors;
    const std::size_t rows = detail->cellsFrameArray().size();
    const std::size_t photos = detail->photos().size();

    // With a photo chosen an empty text is allowed, so the check for empty content has to look at
    // both.
    type(*detail, "");
    detail->chatToolBar()->moreView()->albumPickerDidFinish(*kit::AlbumPicker::make(6), replyPictures(1));
    send(*detail);

    ASSERT_EQ(uploads().size(), 1u);
    topictest::expectPhotoUpload(uploads()[0], 1);
    ASSERT_EQ(replies().size(), 1u);
    const auto ids = replies()[0].param("image_ids");
    ASSERT_TRUE(ids);
    // Each id is followed by a comma, the last one too. One photo therefore gives exactly one
    // comma, at the end.
    EXPECT_EQ(ids->back(), ',');
    EXPECT_EQ(std::count(ids->begin(), ids->end(), ','), 1);
    EXPECT_EQ(replies()[0].param("content").value_or(""), "");

    ASSERT_EQ(detail->cellsFrameArray().size(), rows + 1);
    auto added = floorRow(*detail, rows);
    ASSERT_TRUE(added && added->postEntity());
    // The new post points to the very topic object of the screen, not to a copy, so both see the
    // same counts.
    EXPECT_EQ(added->postEntity()->topic, topic);
    ASSERT_TRUE(added->postEntity()->publisher);
    EXPECT_EQ(added->postEntity()->publisher->id, gBindedUser.memberId());
    // addNumber counts the rows added on this side. The next pull-up relies on it to take them
    // away before it reads further floors.
    EXPECT_EQ(detail->addNumber(), 1);
    EXPECT_EQ(topic->stat->post_count, posts + 1);
    EXPECT_EQ(topic->floors, floors + 1);
    EXPECT_EQ(detail->detailDock()->postBtn()->currentTitle(), std::to_string(posts + 1));
    EXPECT_EQ(detail->photos().size(), photos + 1) << "the new floor's picture opens in the viewer";
    EXPECT_EQ(detail->chatToolBar()->moreView()->selectedIndexs(), 0);
}

TEST_F(ReplyTest, AFailedSendKeepsTheTextAndPhotosAndAddsNoRow)
{
    auto detail = openTopic();
    const std::size_t rows = detail->cellsFrameArray().size();
    auto bar = detail->chatToolBar();
    struct Case {
        const char* name;
        const char* path;
        sandbox::Json answer;
        bool photo;
        const char* shown; // the one message on the screen afterwards
    };
    // This answer reports success but lists no files for two photos. It must count as a failure,
    // otherwise the reply would go out without its pictures.
    sandbox::Json oneFileShort = sandbox::communityEnvelope(0, "", 0);
    oneFileShort["files"] = sandbox::Json::array();
    // Each answer stays for the cases after it; a failed upload never reaches the reply.
    const Case cases[] = {
        {"reply refused", "post/reply", sandbox::communityEnvelope(403, "禁言中", 0), false, "禁言中"},
        {"upload refused", "storage/upload", sandbox::communityEnvelope(415, "图片格式不支持", 0), true,
         "图片格式不支持"},
        {"upload refused without a reason", "storage/upload", sandbox::communityEnvelope(415, "", 0), true,
         "发送失败,请重试"},
        {"upload short of files", "storage/upload", oneFileShort, true, "发送失败,请重试"},
    };
    for (const Case& c : cases) {
        // The handler stays registered after this turn of the loop, so it gets its own copy of the
        // answer.
        const sandbox::Json answer = c.answer;
        server->route(Service::Community, "POST", c.path, [answer](const sandbox::RecordedRequest&, sandbox::Sandbox&) {
            return sandbox::Reply::json(answer);
        });
        // Also drops the photos that the failed case before left chosen; without it the next case
        // would hold four instead of two.
        bar->clearInput();
        type(*detail, "再试一次");
        if (c.photo)
            bar->moreView()->albumPickerDidFinish(*kit::AlbumPicker::make(6), replyPictures(2));
        const std::size_t sent = replies().size();
        send(*detail);
        if (c.photo) {
            EXPECT_EQ(replies().size(), sent) << c.name;
        }
        // The full list is compared, so a general message shown on top of the service's own reason
        // would fail.
        EXPECT_EQ(toasts(), std::vector<std::string>{c.shown}) << c.name;
        EXPECT_EQ(detail->cellsFrameArray().size(), rows) << c.name;
        EXPECT_EQ(bar->inputTextView()->text(), "再试一次") << c.name;
        EXPECT_EQ(bar->moreView()->selectedIndexs(), c.photo ? 2 : 0) << c.name;
        advance(3); // the message goes
    }
}

TEST_F(ReplyTest, AReplyWithoutAnAnswerShowsAsSentWhenStoredAndIsAskedAgainWhenNot)
{
    auto detail = openTopic();
    auto bar = detail->chatToolBar();
    using sandbox::Fault;
    // In the first seven cases the floor is written and just its answer is lost or unreadable. In
    // the last three nothing is written, so the two groups must end differently although the app
    // sees a failed request in both.
    const struct {
        Fault fault;
        bool stored; // the service wrote the floor before the fault
        bool photo;
    } cases[] = {
        {Fault::Close, true, false},          {Fault::Reset, true, false},       {Fault::Garbage, true, false},
        {Fault::Truncated, true, false},      {Fault::WrongType, true, false},   {Fault::Stall, true, false},
        {Fault::Close, true, true},           {Fault::CloseUnhandled, false, false},
        {Fault::ServerError, false, false},   {Fault::CloseUnhandled, false, true},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(sandbox::faultName(c.fault)) + (c.photo ? " with a photo" : "");
        SCOPED_TRACE(name);
        const std::string text = "断线之后 " + name;
        const std::size_t rows = detail->cellsFrameArray().size();
        const std::int32_t floors = detail->topicEntity()->floors;
        // The fault is used up by one request, so the member's second press further down gets a
        // normal answer.
        server->injectFault(Service::Community, "POST", "post/reply", c.fault, 1);
        bar->clearInput();
        type(*detail, text);
        if (c.photo)
            bar->moreView()->albumPickerDidFinish(*kit::AlbumPicker::make(6), replyPictures(1));
        const std::size_t sent = replies().size();
        // The button is pressed directly because send() would settle at once, while a stalled
        // reply first needs the clock moved past its timeout.
        bar->sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
        if (c.fault == Fault::Stall) {
            // The request must have reached the service before the time jumps; otherwise the
            // timeout could strike before the floor was stored.
            waitFor([&] { return replies().size() > sent; });
            advance(ZTRequestSerializer::kFormTimeoutInterval);
        }
        settle();
        // The held answer is let go after the app has given up on it. Settling again shows that a
        // late answer adds neither a second row nor a second count.
        server->releaseHeldReplies();
        settle();
        EXPECT_EQ(replies().size(), sent + 1) << "never sent again by itself";
        EXPECT_EQ(storedFloors(text), c.stored ? 1 : 0);
        // The app reads the floors after the failure and finds its own, so the result is that of a
        // normal success: one row, one count and an empty draft.
        if (c.stored) {
            EXPECT_TRUE(toasted("发帖成功"));
            ASSERT_EQ(detail->cellsFrameArray().size(), rows + 1);
            auto added = floorRow(*detail, rows);
            ASSERT_TRUE(added && added->postEntity());
            EXPECT_EQ(added->postEntity()->content, text);
            EXPECT_EQ(added->postEntity()->images.size(), c.photo ? 1u : 0u);
            EXPECT_EQ(detail->topicEntity()->floors, floors + 1);
            EXPECT_EQ(bar->inputTextView()->text(), "") << "the draft went, as on success";
            EXPECT_EQ(bar->moreView()->selectedIndexs(), 0);
            advance(3);
            continue;
        }
        EXPECT_TRUE(toasted("发送失败,请重试"));
        EXPECT_EQ(detail->cellsFrameArray().size(), rows);
        EXPECT_EQ(bar->inputTextView()->text(), text) << "kept for the member to send again";
        EXPECT_EQ(bar->moreView()->selectedIndexs(), c.photo ? 1 : 0);
        advance(3); // the toast goes

        // The member's second press stores the floor once.
        type(*detail, text);
        // The photo is still chosen from the first try, so retyping the same text is enough to
        // repeat the whole reply.
        send(*detail);
        EXPECT_EQ(storedFloors(text), 1);
        EXPECT_EQ(detail->cellsFrameArray().size(), rows + 1);
        EXPECT_EQ(bar->inputTextView()->text(), "");
        advance(3);
    }
}

TEST_F(ReplyTest, APressAfterAReplyAndItsLookUpFailedShowsTheFloorItStored)
{
    // The reply's answer is lost and so is the look-up after it: the next
    // press of the same reply looks for its floor first and sends only without one.
    auto detail = openTopic();
    auto bar = detail->chatToolBar();
    const auto target = floorRow(*detail, 2);
    ASSERT_TRUE(target && target->postEntity());
    const std::int32_t targetFloor = target->postEntity()->floor;
    using sandbox::Fault;
    const struct {
        const char* name;
        Fault fault; // the reply's, to the topic
        bool photo;
        int failedLookUps; // presses after it whose look-up fails
        const char* edit;  // typed after the text before the next press
        bool toFloor;      // the next press answers a floor
    } cases[] = {
        {"stored, pressed again", Fault::Close, false, 0, "", false},
        {"stored with a photo, pressed again after a press whose look-up failed", Fault::Reset, true, 1, "", false},
        {"stored, then another text", Fault::Close, false, 0, "!", false},
        {"stored, then the same text to a floor", Fault::Close, false, 0, "", true},
        {"not stored, pressed again", Fault::CloseUnhandled, false, 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string("两次故障 ") + c.name;
        const std::size_t rows = detail->cellsFrameArray().size();
        const std::int32_t floors = detail->topicEntity()->floors;
        server->injectFault(Service::Community, "POST", "post/reply", c.fault, 1);
        // This second fault hits the look-up that follows the lost reply, so the app cannot tell
        // whether the floor was stored and has to report a failure.
        server->injectFault(Service::Community, "GET", "apppage/topic_posts", Fault::ServerError, 1);
        bar->clearInput();
        type(*detail, text);
        if (c.photo)
            bar->moreView()->albumPickerDidFinish(*kit::AlbumPicker::make(6), replyPictures(1));
        const std::size_t sent = replies().size(), uploaded = uploads().size();
        send(*detail);
        const bool stored = c.fault != Fault::CloseUnhandled;
        ASSERT_EQ(replies().size(), sent + 1);
        EXPECT_EQ(storedFloors(text), stored ? 1 : 0);
        EXPECT_EQ(toasts(), std::vector<std::string>{"发送失败,请重试"});
        EXPECT_EQ(detail->cellsFrameArray().size(), rows);
        EXPECT_EQ(bar->inputTextView()->text(), text);
        advance(3);
        // Each such press looks for the floor first and fails there. Sending anyway could store
        // the same reply twice, so the reply count must stay at one and the photo must not be
        // uploaded again.
        for (int i = 0; i < c.failedLookUps; ++i) {
            server->injectFault(Service::Community, "GET", "apppage/topic_posts", Fault::ServerError, 1);
            type(*detail, text);
            send(*detail);
            EXPECT_EQ(replies().size(), sent + 1) << "nothing sent before the floors are read";
            EXPECT_EQ(uploads().size(), uploaded + (c.photo ? 1 : 0));
            EXPECT_EQ(toasts(), std::vector<std::string>{"发送失败,请重试"});
            EXPECT_EQ(detail->cellsFrameArray().size(), rows);
            EXPECT_EQ(bar->inputTextView()->text(), text);
            advance(3);
        }

        type(*detail, text + c.edit);
        if (c.toFloor)
            detail->detailView()->setCurrentIndexPath(ui::IndexPath{0, 2});
        send(*detail);
        // The first character of edit is zero when nothing was typed, which counts as false. The
        // first two cases give false and stay at one reply; the changed text, the floor target and
        // the unstored reply each give true and reach two.
        const bool sendsAgain = *c.edit || !stored || c.toFloor;
        EXPECT_EQ(replies().size(), sent + (sendsAgain ? 2 : 1));
        EXPECT_EQ(uploads().size(), uploaded + (c.photo ? 1 : 0));
        // The same text to a floor is a reply of its own, so the service then holds it twice. A
        // changed text is counted under its new wording and appears once.
        EXPECT_EQ(storedFloors(text + c.edit), stored && c.toFloor ? 2 : 1);
        EXPECT_TRUE(toasted("发帖成功"));
        // One row is added even where the service now holds two floors from this case: the row is
        // the reply of the last press.
        ASSERT_EQ(detail->cellsFrameArray().size(), rows + 1);
        auto added = floorRow(*detail, rows);
        ASSERT_TRUE(added && added->postEntity());
        EXPECT_EQ(added->postEntity()->content, text + c.edit);
        EXPECT_EQ(added->postEntity()->replied_floor, c.toFloor ? targetFloor : 0);
        EXPECT_EQ(added->postEntity()->images.size(), c.photo ? 1u : 0u);
        EXPECT_EQ(detail->topicEntity()->floors, floors + 1);
        EXPECT_EQ(bar->inputTextView()->text(), "");
        EXPECT_EQ(bar->moreView()->selectedIndexs(), 0);
        advance(3);
    }
}

// A reply whose answer was lost is settled by a page that shows its floor,
// read after the failure or while the reply was on its way: the draft goes
// and the topic counts the floor once, so a press after it sends nothing and
// adds no second row.
TEST_F(ReplyTest, AReplyWithoutAnAnswerIsSettledByAPageShowingItsFloor)
{
    using sandbox::Fault;
    enum class Read { PullDown, NewestFirst, PullDownOnItsWay };
    const struct {
        const char* name;
        Read read;
    } cases[] = {
        {"a pull-down after its look-up failed", Read::PullDown},
        {"the newest first after its look-up failed", Read::NewestFirst},
        {"a pull-down while it was on its way", Read::PullDownOnItsWay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string("读到了 ") + c.name;
        auto detail = openTopic();
        auto bar = detail->chatToolBar();
        auto topic = detail->topicEntity();
        const int posts = topic->stat ? topic->stat->post_count : 0;
        // Counts the rows that show this text, starting at row 1. Rows that are not floors give
        // null and are skipped.
        auto shown = [&] {
            int count = 0;
            for (std::size_t row = 1; row < detail->cellsFrameArray().size(); ++row)
                if (auto floor = floorRow(*detail, row); floor && floor->postEntity())
                    count += floor->postEntity()->content == text ? 1 : 0;
            return count;
        };
        auto read = [&] {
            if (c.read == Read::NewestFirst)
                detail->reverseSortMethod();
            else
                detail->headerRereshing();
        };
        const bool onItsWay = c.read == Read::PullDownOnItsWay;
        // Stall stores the floor and holds its answer back, which leaves time to read a page
        // meanwhile. Close loses the answer at once, and then the look-up must fail too, or it
        // would settle the reply before the page is read.
        server->injectFault(Service::Community, "POST", "post/reply", onItsWay ? Fault::Stall : Fault::Close, 1);
        if (!onItsWay)
            server->injectFault(Service::Community, "GET", "apppage/topic_posts", Fault::ServerError, 1);
        type(*detail, text);
        const std::size_t sent = replies().size();
        bar->sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
        if (onItsWay) {
            // The order matters: the page is asked for after the reply has reached the service, so
            // that it can contain the floor, and the timeout comes after the floor is shown.
            ASSERT_TRUE(waitFor([&] { return replies().size() > sent; }));
            read();
            ASSERT_TRUE(waitFor([&] { return shown() == 1; }));
            advance(ZTRequestSerializer::kFormTimeoutInterval);
            settle();
            server->releaseHeldReplies();
            settle();
            // The timed-out reply is reported as sent, because the page has already shown its
            // floor.
            EXPECT_TRUE(toasted("发帖成功"));
        } else {
            settle();
            EXPECT_TRUE(toasted("发送失败,请重试"));
            EXPECT_EQ(bar->inputTextView()->text(), text);
            advance(3);
            read();
            settle();
        }
        ASSERT_EQ(storedFloors(text), 1);
        EXPECT_EQ(shown(), 1);
        EXPECT_EQ(bar->inputTextView()->text(), "") << "the draft went, as when sent";
        ASSERT_TRUE(topic->stat);
        // The floor is known from two sides, the page and the settled reply, and must be counted
        // once.
        EXPECT_EQ(topic->stat->post_count, posts + 1);
        advance(3);

        // The member presses again with what the bar holds.
        send(*detail);
        EXPECT_EQ(replies().size(), sent + 1);
        EXPECT_EQ(shown(), 1);
        EXPECT_EQ(topic->stat->post_count, posts + 1);
        EXPECT_FALSE(toasted("发帖成功"));
        advance(3);
    }
}

TEST_F(ReplyTest, AnEarlierFloorOfTheSameTextIsNotTakenForAReplyWithoutAnAnswer)
{
    enum class Earlier { SentHere, SentBeforeOpening, ToAFloorElsewhere };
    const struct {
        const char* name;
        Earlier earlier;
    } cases[] = {
        {"sent from this screen", Earlier::SentHere},
        {"sent before the screen opened", Earlier::SentBeforeOpening},
        // numbered above all this screen read, but an answer to floor 2
        {"sent to a floor from elsewhere", Earlier::ToAFloorElsewhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string("顶 ") + c.name;
        auto detail = openTopic();
        if (c.earlier == Earlier::ToAFloorElsewhere) {
            // The floor has the member as its writer, the same text and a new number, so just its
            // replied_floor of 2 tells it from the reply to the topic sent below.
            writtenElsewhere("5002", gBindedUser.memberId().value_or(""), text, 2);
        } else {
            // Another member replies after the screen read its floors, so the
            // floor the member then writes is numbered two above what it knew.
            writtenElsewhere("5002", "20002", "路过");
            type(*detail, text);
            send(*detail);
        }
        ASSERT_EQ(storedFloors(text), 1);
        // The reopened screen reads the earlier floor with its own pages, so that floor is no
        // longer one this screen has sent.
        if (c.earlier == Earlier::SentBeforeOpening)
            detail = openTopic();
        advance(3);

        const std::size_t rows = detail->cellsFrameArray().size();
        auto bar = detail->chatToolBar();
        // The reply is not stored, but the look-up after it does find a floor of the member with
        // the same text. Taking that one for the reply would report success and lose what the
        // member wrote.
        server->injectFault(Service::Community, "POST", "post/reply", sandbox::Fault::CloseUnhandled, 1);
        type(*detail, text);
        send(*detail);
        EXPECT_EQ(storedFloors(text), 1);
        EXPECT_TRUE(toasted("发送失败,请重试"));
        EXPECT_FALSE(toasted("发帖成功"));
        EXPECT_EQ(detail->cellsFrameArray().size(), rows);
        EXPECT_EQ(bar->inputTextView()->text(), text);
        advance(3);

        type(*detail, text);
        send(*detail);
        // After the failure a second press has to send, because no floor belongs to this reply:
        // one earlier floor and one new one make two.
        EXPECT_EQ(storedFloors(text), 2) << "the member asked for a second one";
        EXPECT_EQ(detail->cellsFrameArray().size(), rows + 1);
        advance(3);
    }
}

TEST_F(ReplyTest, ADraftMadeWhileAReplyIsOnItsWayStays)
{
    auto detail = openTopic();
    auto bar = detail->chatToolBar();
    server->route(Service::Community, "POST", "post/reply", [](const sandbox::RecordedRequest& req, sandbox::Sandbox&) {
        sandbox::Json post{{"id", "p-new"}, {"floor", 99}, {"content", req.param("content").value_or("")}};
        auto reply = sandbox::Reply::json(sandbox::communityEnvelope(0, "", 0, {{"post", post}}));
        // The answer waits until releaseHeldReplies, which opens a gap in which the member can
        // change the bar.
        reply.hold = true;
        return reply;
    });
    struct Case {
        const char* name;
        std::string draft;    // typed over the sent text while it is on its way; "" leaves it
        int photosAdded;      // chosen meanwhile
        std::string kept;     // in the input once the answer came
    };
    const Case cases[] = {
        {"nothing new", "", 0, ""},
        {"a second draft", "第二条", 0, "第二条"},
        {"a photo more", "", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->clearInput();
        type(*detail, "第一条");
        bar->moreView()->albumPickerDidFinish(*kit::AlbumPicker::make(6), pictures(1));
        const std::size_t asked = replies().size();
        bar->sendButton()->sendActions(ui::ControlEvent::TouchUpInside);
        // The reply has to be under way before the bar is changed, or the new text could go out in
        // place of the first one.
        ASSERT_TRUE(waitFor([&] { return replies().size() == asked + 1; }));
        if (!c.draft.empty())
            type(*detail, c.draft);
        if (c.photosAdded)
            bar->moreView()->albumPickerDidFinish(*kit::AlbumPicker::make(6), pictures(c.photosAdded));
        server->releaseHeldReplies();
        settle();
        // The text is cleared only if it is still the one that was sent. A second draft typed over
        // it belongs to the next reply and stays.
        EXPECT_EQ(bar->inputTextView()->text(), c.kept);
        // Photos are settled one by one: with one sent and one added there are two chosen when the
        // answer comes, and one remains.
        EXPECT_EQ(bar->moreView()->selectedIndexs(), c.photosAdded) << "the sent photo goes, a new one stays";
    }
}

TEST_F(ReplyTest, APullUpAfterTwoRepliesRemovesBothLocalRowsFirst)
{
    auto detail = openTopic();
    const std::size_t rows = detail->cellsFrameArray().size();
    for (const char* text : {"一", "二"}) {
        type(*detail, text);
        send(*detail);
    }
    ASSERT_EQ(detail->cellsFrameArray().size(), rows + 2);
    // Index rows - 1 is the last floor that came from the service; the two local rows sit behind
    // it at rows and rows + 1.
    const auto lastFromServer = floorRow(*detail, rows - 1)->postEntity()->create_time;
    const std::size_t asked = pages().size();
    detail->footerRereshing();
    // Checked before settle(), so the local rows go as soon as the pull-up starts and not when its
    // page arrives.
    EXPECT_EQ(detail->addNumber(), 0);
    EXPECT_EQ(detail->cellsFrameArray().size(), rows);
    settle();
    ASSERT_EQ(pages().size(), asked + 1);
    // The page continues from the last floor the service delivered. Taking the time of a local row
    // instead could skip floors that others wrote before it.
    EXPECT_EQ(pages().back().param("last_sort"), lastFromServer);
}

} // namespace
