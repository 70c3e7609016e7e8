// The overlays pop-ups stand on: the mask handle, the two mask singletons,
// the framed veil and the bottom action sheet.
#include "tests/app_screens/ScreensTestSupport.h"

#include "app/shell/kit/RWAlertView.h"
#include "app/shell/kit/RWMasksView.h"
#include "app/shell/kit/ZTActionSheet.h"
#include "app/shell/kit/ZTMasksView.h"

#include "platform/render/Renderer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/testing/EventDriver.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using ui::testing::EventDriver;

using MasksTest = screenstest::Test;

// Snapshots also go to $PLUMGROVE_KEEP_SNAPSHOTS when it names a folder, to be looked at.
void keepMask(const ui::Image& image, const std::string& name)
{
    // With the variable unset no file is written, and the checks on the image run just the same.
    if (const char* dir = std::getenv("PLUMGROVE_KEEP_SNAPSHOTS"))
        render::writePNG(image, std::filesystem::path(dir) / name);
}

// Compares red, green and blue only and ignores alpha. The margin of 0.02, about 5 steps out of
// 255, leaves room for rounding when colours are drawn and read back.
bool near(const ui::Color& a, const ui::Color& b)
{
    return std::abs(a.r - b.r) < 0.02 && std::abs(a.g - b.g) < 0.02 && std::abs(a.b - b.b) < 0.02;
}

// Records what the sheet reports and whether it was already gone then.
class Chooser : public ZTActionDelegate {
public:
    void actionSheet(ZTActionSheet& sheet, int index) override
    {
        indices.push_back(index);
        // Looked up during the callback itself, since afterwards it could not be told whether the
        // sheet left before or after reporting. Both the base view and the mask must already be
        // detached.
        maskGoneFirst.push_back(!sheet.baseView()->superview() && !sheet.masksview()->mask()->superview());
    }
    std::vector<int> indices;
    // Runs parallel to indices: one entry for each report.
    std::vector<bool> maskGoneFirst;
};

// A pop-up that counts taps on its mask.
class Popup : public ui::View {
public:
    // Handed to the mask handle as a member function pointer, so it needs exactly this signature.
    void tapped(ui::TapGestureRecognizer&) { ++taps; }
    int taps = 0;
};

// ---- RWMasksView

TEST_F(MasksTest, MaskGoesOnTheFirstWindowEvenUnderAnAlertWindow)
{
    // An alert window made key separates the two candidates: the mask must land on the fixture's
    // window although another one is now the key window.
    auto alert = ui::Window::make();
    alert->setWindowLevel(ui::WindowLevel::Alert);
    alert->makeKeyAndVisible();
    ASSERT_EQ(ui::Application::shared().keyWindow(), alert);

    auto handle = RWMasksView::masksview();
    auto popup = std::make_shared<Popup>();
    handle->masksviewWithContentView(popup);
    ASSERT_TRUE(handle->mask());
    EXPECT_EQ(handle->mask()->superview(), window);
    EXPECT_EQ(handle->mask()->frame(), ui::Screen::main().bounds());
    // The mask has no colour of its own until setMasksBackgroundColor is called.
    EXPECT_EQ(handle->mask()->backgroundColor(), ui::Color::clear());
    EXPECT_EQ(popup->superview(), handle->mask());
    EXPECT_EQ(handle->contentView(), popup);
}

TEST_F(MasksTest, TapsReachTheObjectOnlyOnceItsMethodIsSetAndWhileItLives)
{
    auto handle = RWMasksView::masksview();
    // The content starts at y 400, so the taps at 100, 100 below land on the bare mask.
    handle->masksviewWithContentView(ui::View::make({0, 400, 375, 267}));
    // Called after the show, when there is a mask to colour.
    handle->setMasksBackgroundColor(ui::Color::white(0, 0.5));
    EXPECT_EQ(handle->mask()->backgroundColor(), ui::Color::white(0, 0.5));

    auto popup = std::make_shared<Popup>();
    // Neither object nor method is set yet, so this tap has nothing to call.
    EventDriver::tapAt({100, 100});
    // The method before the object finds no receiver.
    handle->setTapGestureMethod(&Popup::tapped);
    EventDriver::tapAt({100, 100});
    EXPECT_EQ(popup->taps, 0);

    // Object first, then method. The call made earlier without an object does not count, so the
    // method is given once more.
    handle->setObject(popup);
    handle->setTapGestureMethod(&Popup::tapped);
    EventDriver::tapAt({100, 100});
    EXPECT_EQ(popup->taps, 1);

    // The handle does not keep the receiver alive; taps after it is gone go nowhere.
    std::weak_ptr<Popup> weak = popup;
    // This was the only strong reference held here; the weak pointer expiring proves that the
    // handle took none.
    popup.reset();
    EXPECT_TRUE(weak.expired());
    // Nothing is left to count this tap; the point is that it passes without touching the
    // destroyed pop-up.
    EventDriver::tapAt({100, 100});
}

TEST_F(MasksTest, SecondShowReusesTheMaskAndStacksAndRemovingTwiceIsHarmless)
{
    auto handle = RWMasksView::masksview();
    auto first = ui::View::make({0, 0, 100, 100});
    auto second = ui::View::make({0, 0, 100, 100});
    handle->masksviewWithContentView(first);
    auto mask = handle->mask();
    auto firstTap = handle->tapGesture();
    // Showing again without removing first keeps the earlier content and puts the new one above it
    // on the same mask. Only the tap gesture is replaced, so a recognizer kept from the first show
    // is no longer the current one.
    handle->masksviewWithContentView(second);
    EXPECT_EQ(handle->mask(), mask);
    EXPECT_NE(handle->tapGesture(), firstTap);
    ASSERT_EQ(mask->subviews().size(), 2u);
    EXPECT_EQ(mask->subviews()[0], first);
    EXPECT_EQ(mask->subviews()[1], second);
    // Last among the window's subviews means drawn on top of them.
    EXPECT_EQ(window->subviews().back(), mask);

    // Removing detaches the contents as well as the mask, so nothing stacked earlier returns with
    // the next show. The handle keeps the mask object itself.
    handle->removemasksview();
    EXPECT_TRUE(mask->subviews().empty());
    EXPECT_FALSE(mask->superview());
    EXPECT_FALSE(first->superview());
    EXPECT_EQ(handle->mask(), mask);
    handle->removemasksview();
    EXPECT_FALSE(mask->superview());

    // Removing from a handle that never showed does nothing.
    RWMasksView::masksview()->removemasksview();
}

// ---- ZTMasksView and ZTMaskView

TEST_F(MasksTest, SingletonsAreOneInstanceEachAndResetTheirFrameOffTheKeyWindow)
{
    // Both objects live as long as the program, so a frame or superview set on them carries over
    // to whoever uses them next.
    auto masks = ZTMasksView::shareMasksView();
    auto mask = ZTMaskView::shareMasksView();
    EXPECT_EQ(ZTMasksView::shareMasksView(), masks);
    EXPECT_EQ(ZTMaskView::shareMasksView(), mask);
    // The pointers have different types, so they are cast to their common base to be compared.
    EXPECT_NE(static_cast<ui::View*>(masks.get()), static_cast<ui::View*>(mask.get()));
    EXPECT_EQ(masks->frame(), ui::Screen::main().bounds());
    EXPECT_EQ(masks->backgroundColor(), ui::View().backgroundColor());

    // Elsewhere than on the key window it stays where it is.
    auto holder = ui::View::make({0, 0, 375, 667});
    window->addSubview(holder);
    masks->setFrame({0, 64, 375, 300});
    holder->addSubview(masks);
    // The holder is on the window, but only a direct parent counts: the superview here is the
    // holder, so neither place nor frame changes.
    masks->takeOffKeyWindow();
    EXPECT_EQ(masks->superview(), holder);
    EXPECT_EQ(masks->frame(), ui::Rect(0, 64, 375, 300));

    // Adding it to the window moves it out of the holder. Now the superview is the key window, and
    // taking it off also puts back the full screen frame in place of the 0, 64, 375, 300 set
    // above.
    window->addSubview(masks);
    masks->takeOffKeyWindow();
    EXPECT_FALSE(masks->superview());
    EXPECT_EQ(masks->frame(), ui::Screen::main().bounds());
}

// ---- RWAlertView

TEST_F(MasksTest, VeilCoversTheViewWithAFramedBoxUntilItsHolderHidesIt)
{
    // The page starts at y 64 to tell its frame from its bounds: the veil must take the bounds,
    // with origin 0, 0, or it would sit 64 too low inside the page.
    auto page = ui::View::make({0, 64, 375, 603});
    window->addSubview(page);
    auto veil = std::make_shared<RWAlertView>();
    EXPECT_EQ(veil->backgroundColor(), ui::Color::clear());
    veil->show(page);
    EXPECT_EQ(veil->superview(), page);
    EXPECT_EQ(veil->frame(), page->bounds());
    EXPECT_EQ(veil->backgroundColor(), RWAlertView::kVeilColor);

    // The box is given at the origin and moved by setContentView to the middle of the page: 375 by
    // 603 puts its centre at 187.5, 301.5.
    auto box = ui::View::make({0, 0, 260, 140});
    veil->setContentView(box);
    EXPECT_EQ(box->superview(), veil);
    EXPECT_EQ(box->center(), page->bounds().center());
    EXPECT_EQ(box->layer().cornerRadius, 6);
    EXPECT_TRUE(box->clipsToBounds());
    EXPECT_EQ(box->layer().borderWidth, 1);
    EXPECT_EQ(box->layer().borderColor, RWAlertView::kBorderColor);
    // A tap on the veil closes nothing.
    EventDriver::tapAt({20, 100});
    EXPECT_EQ(veil->superview(), page);

    // Hiding with a view that does not hold it changes nothing.
    veil->hidden(window);
    EXPECT_EQ(veil->superview(), page);
    EXPECT_EQ(box->superview(), veil);

    // The box is taken out of the veil too, so the caller can put it elsewhere.
    veil->hidden(page);
    EXPECT_FALSE(veil->superview());
    EXPECT_FALSE(box->superview());
}

// ---- ZTActionSheet

struct Layout {
    // Size in points, set as the main screen for the case.
    ui::Size screen;
    bool titled;
};

TEST_F(MasksTest, SheetFramesForThreeTitlesOnBothScreens)
{
    const Layout cases[] = {{{320, 568}, false}, {{320, 568}, true}, {{414, 736}, false}, {{414, 736}, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + (c.titled ? " titled" : " untitled"));
        // The sheet takes its frames from the screen when it is built, so the size must be set
        // first.
        ui::Screen::main().configure(c.screen, 2);
        const double w = c.screen.width;
        const double h = c.screen.height;
        auto content = ui::View::make({0, 0, 100, 50});
        auto sheet = ZTActionSheet::initWithTitle(c.titled ? std::optional<std::string>("选择") : std::nullopt,
                                                  content, {}, "取消", {"A", "B", "C"});
        auto base = sheet->baseView();
        EXPECT_EQ(base->frame(), ui::Rect(0, 0, w, h));
        EXPECT_EQ(base->backgroundColor(), ZTActionSheet::kBackdropColor);

        auto cancel = sheet->cancelbtn();
        EXPECT_EQ(cancel->frame(), ui::Rect(0, h - 40, w, 40));
        // Tags double as the index reported on a tap: 0 for cancel, and 1 upwards for the other
        // titles in order.
        EXPECT_EQ(cancel->tag(), 0);
        EXPECT_EQ(cancel->currentTitle(), std::optional<std::string>("取消"));

        const char* titles[] = {"A", "B", "C"};
        for (int i = 1; i <= 3; ++i) {
            auto button = std::dynamic_pointer_cast<ui::Button>(EventDriver::findByTag(i, base));
            ASSERT_TRUE(button);
            EXPECT_EQ(button->currentTitle(), titles[i - 1]);
            // Rows of 40 are stacked upwards from 45 above the bottom, 40 for cancel and a gap of
            // 5. On a screen 568 high, A starts at 568 - 45 - 120 = 403 and C at 483, ending at
            // 523 with cancel at 528.
            EXPECT_EQ(button->frame(), ui::Rect(0, h - 45 - (3 - i + 1) * 40, w, 40));
            EXPECT_EQ(button->currentTitleColor(), ZTActionSheet::kButtonTitleColor);
            ASSERT_EQ(button->subviews().size() >= 1, true);
            // The button has other subviews besides its line, such as its title, so any one that
            // matches in both frame and colour will do.
            bool line = false;
            for (const auto& sub : button->subviews())
                line = line || (sub->frame() == ui::Rect(0, 0, w, 1) &&
                                sub->backgroundColor() == ZTActionSheet::kButtonLineColor);
            EXPECT_TRUE(line);
        }

        const double firstTop = h - 45 - 3 * 40;
        // The title takes one more row above the first button, at 403 - 40 = 363 on the 568 high
        // screen. Without a title the header line is expected to end at 0.
        const double titleTop = c.titled ? firstTop - 40 : 0;
        if (c.titled) {
            ASSERT_TRUE(sheet->titleLabel());
            EXPECT_EQ(sheet->titleLabel()->frame(), ui::Rect(0, titleTop, w, 40));
            EXPECT_EQ(sheet->titleLabel()->textColor(), ZTActionSheet::kTitleColor);
        } else {
            EXPECT_FALSE(sheet->titleLabel());
        }
        auto line = sheet->headerLine()->frame();
        EXPECT_EQ(line.maxY(), titleTop);
        EXPECT_EQ(line.width(), w);
        EXPECT_EQ(content->center(), ui::Point(w / 2, (line.minY() - 20) / 2));
        EXPECT_EQ(content->superview(), base);
        // The screen is shared by the whole program, so its usual size is put back before the next
        // case.
        ui::Screen::main().reset();
    }
}

TEST_F(MasksTest, ButtonTapsDismissFirstThenReportTheirIndex)
{
    auto chooser = std::make_shared<Chooser>();
    for (const auto& [text, index] : std::vector<std::pair<std::string, int>>{{"B", 2}, {"取消", 0}, {"A", 1}}) {
        SCOPED_TRACE(text);
        // A new sheet for each tap, because a tap that reaches a delegate dismisses the sheet. The
        // chooser is shared and collects all three reports.
        auto sheet = ZTActionSheet::initWithTitle(std::nullopt, nullptr, chooser, "取消", {"A", "B", "C"});
        sheet->show();
        EXPECT_EQ(sheet->baseView()->superview(), sheet->masksview()->mask());
        ASSERT_TRUE(EventDriver::tapText(text));
        ASSERT_FALSE(chooser->indices.empty());
        EXPECT_EQ(chooser->indices.back(), index);
        // Filled in during the callback, so true means the sheet was off screen before the
        // delegate heard of the choice.
        EXPECT_TRUE(chooser->maskGoneFirst.back());
    }
    EXPECT_EQ(chooser->indices.size(), 3u);
}

TEST_F(MasksTest, SheetStaysWithoutADelegateAndOnBackdropTaps)
{
    auto gone = std::make_shared<Chooser>();
    auto withGone = ZTActionSheet::initWithTitle(std::nullopt, nullptr, gone, "取消", {"A"});
    // The first sheet had a delegate that is now destroyed and the second never had one; both must
    // behave alike.
    gone.reset();
    auto without = ZTActionSheet::initWithTitle("标题", nullptr, {}, "取消", {"A"});
    for (const auto& sheet : {withGone, without}) {
        sheet->show();
        ASSERT_TRUE(EventDriver::tap(sheet->cancelbtn()));
        ASSERT_TRUE(EventDriver::tapText("A"));
        // The taps found their buttons, yet with nobody to report to the sheet does not dismiss
        // itself, so the test does so below.
        EXPECT_TRUE(sheet->masksview()->mask()->superview());
        sheet->dismiss();
    }

    auto chooser = std::make_shared<Chooser>();
    auto sheet = ZTActionSheet::initWithTitle(std::nullopt, nullptr, chooser, "取消", {"A"});
    sheet->show();
    // With one title the buttons begin at 667 - 45 - 40 = 582, so this point is on the backdrop.
    EventDriver::tapAt({100, 100});
    EXPECT_TRUE(chooser->indices.empty());
    EXPECT_TRUE(sheet->masksview()->mask()->superview());
}

// ---- Snapshots

TEST_F(MasksTest, SnapshotsOfTheSheetAndTheVeil)
{
    for (bool titled : {false, true}) {
        auto sheet = ZTActionSheet::initWithTitle(titled ? std::optional<std::string>("请选择") : std::nullopt,
                                                  nullptr, {}, "取消", {"A", "B", "C"});
        sheet->show();
        // Rendered at scale 2: the 375 by 667 screen becomes 750 by 1334 pixels, and point
        // positions are doubled below.
        auto image = render::renderScreen(2);
        // Saved before the pixel checks, so the picture is there to look at when one of them
        // fails.
        keepMask(image, titled ? "action_sheet_titled.png" : "action_sheet.png");
        ASSERT_TRUE(image);
        // Dark backdrop above, white buttons below, grey line between two buttons.
        EXPECT_LT(image.pixel(375, 200).r, 0.35);
        // Point y 647, inside the cancel button that spans 627 to 667, and far enough left to miss
        // its title.
        EXPECT_TRUE(near(image.pixel(20, 1334 - 40), ui::Color::white()));
        // B starts at 667 - 45 - 80 = 542, and its line is the top point of the button, two pixels
        // high.
        EXPECT_TRUE(near(image.pixel(20, 2 * (667 - 45 - 80)), ZTActionSheet::kButtonLineColor));
        // The gap above the cancel button shows the backdrop.
        EXPECT_LT(image.pixel(20, 2 * (667 - 42)).r, 0.35);
        // The middle of the title row, which spans 462 to 502. Without a title the same spot is
        // backdrop, so one pixel tells the two looks apart.
        const int titleY = 2 * (667 - 45 - 160 + 20);
        if (titled)
            EXPECT_TRUE(near(image.pixel(4, titleY), ui::Color::white()));
        else
            EXPECT_LT(image.pixel(4, titleY).r, 0.35);
        // Otherwise this sheet would still cover the next picture.
        sheet->dismiss();
    }

    auto page = ui::View::make(ui::Screen::main().bounds());
    page->setBackgroundColor(ui::Color::white());
    window->addSubview(page);
    auto veil = std::make_shared<RWAlertView>();
    veil->show(page);
    auto box = ui::View::make({0, 0, 260, 140});
    box->setBackgroundColor(ui::Color::white());
    veil->setContentView(box);
    auto image = render::renderScreen(2);
    keepMask(image, "veil.png");
    ASSERT_TRUE(image);
    // The veil dims the page to a light grey; the box in the middle stays white.
    auto veiled = image.pixel(20, 300);
    // A white page reads 1 without the veil, so both bounds are needed: it must be dimmed, but
    // only lightly. The pixel is point 10, 150, outside the box, which starts at 57.5, 263.5.
    EXPECT_LT(veiled.r, 0.9);
    EXPECT_GT(veiled.r, 0.6);
    // Pixel 375, 667 is the centre of the screen and so of the box.
    EXPECT_TRUE(near(image.pixel(375, 667), ui::Color::white()));
}

} // namespace
