/*
 * Puts heads-ups on a test window, moves a simulated clock and checks when they go, which one a
 * hide reaches, how touches pass and where the box sits. An animated hide has two stages: the
 * heads-up first counts as finished and is no longer found for the window, then leaves its
 * superview when the fade ends. Tests therefore check state and superview separately, and advance
 * the clock between the two.
 */
#include "platform/kit/ProgressHUD.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/support/KeyWindow.h"

using kit::ProgressHUD;

namespace {

class ProgressHUDTest : public pgtest::WindowTest {};

TEST_F(ProgressHUDTest, HideAfterDelayFadesThenRemovesOnTheClock)
{
    auto hud = ProgressHUD::showHUDAddedTo(window, true);
    hud->setMode(ProgressHUD::Mode::Text);
    hud->setLabelText("saved");
    int completions = 0;
    hud->setCompletionBlock([&] { ++completions; });
    hud->hide(true, 1.7);

    advance(1.6);
    EXPECT_TRUE(hud->isShowing());
    EXPECT_EQ(ProgressHUD::HUDForView(window), hud);
    advance(0.2); // the hide starts at 1.7, the fade takes 0.3
    EXPECT_TRUE(hud->isFinished());
    EXPECT_EQ(hud->superview(), window);
    EXPECT_EQ(ProgressHUD::HUDForView(window), nullptr) << "a fading heads-up is no longer the topmost";
    // The clock is now at 2.1, past the end of the fade at 1.7 + 0.3 = 2.0. The five further
    // seconds show that the completion block runs only once.
    advance(0.3);
    EXPECT_EQ(hud->superview(), nullptr);
    EXPECT_EQ(completions, 1);
    advance(5);
    EXPECT_EQ(completions, 1);
}

TEST_F(ProgressHUDTest, HideReachesOnlyTheTopmostAndShowCancelsAPendingDelayedHide)
{
    auto loading = ProgressHUD::showHUDAddedTo(window, false);
    loading->setDimBackground(true);
    auto toast = ProgressHUD::showHUDAddedTo(window, false);
    toast->setMode(ProgressHUD::Mode::Text);

    // The toast was added last and so is the topmost. Without animation it is gone at once, with
    // no need to move the clock.
    EXPECT_TRUE(ProgressHUD::hideHUDForView(window, false));
    EXPECT_EQ(toast->superview(), nullptr);
    EXPECT_EQ(loading->superview(), window);
    EXPECT_TRUE(ProgressHUD::hideHUDForView(window, true));
    EXPECT_FALSE(ProgressHUD::hideHUDForView(window, true)) << "the fading one is not hidden twice";
    advance(1);
    EXPECT_TRUE(ProgressHUD::allHUDsForView(window).empty());

    auto again = ProgressHUD::showHUDAddedTo(window, false);
    again->hide(false, 1);
    again->show(false);
    // Goes well past the one second at which the cancelled hide would have fired.
    advance(2);
    EXPECT_TRUE(again->isShowing());
}

TEST_F(ProgressHUDTest, HideAllAtOnceEndsFadingOnesToo)
{
    auto a = ProgressHUD::showHUDAddedTo(window, false);
    auto b = ProgressHUD::showHUDAddedTo(window, false);
    b->hide(true); // fading
    auto c = ProgressHUD::showHUDAddedTo(window, true);
    // Counts a and c only, since b was already hiding, yet all three must have left the window.
    EXPECT_EQ(ProgressHUD::hideAllHUDsForView(window, false), 2);
    EXPECT_TRUE(window->subviews().empty());
    EXPECT_EQ(ProgressHUD::hideHUDForView(window, false), false);
    advance(1);
}

TEST_F(ProgressHUDTest, TouchesPassThroughOnlyWithoutUserInteraction)
{
    auto button = ui::Button::make(ui::Rect{100, 100, 80, 40});
    int taps = 0;
    button->addAction([&](ui::Control&) { ++taps; }, ui::ControlEvent::TouchUpInside);
    window->addSubview(button);

    auto hud = ProgressHUD::showHUDAddedTo(window, false);
    EXPECT_FALSE(ui::testing::EventDriver::tap(button));
    // The middle of the button, 100 + 40 and 100 + 20, sent as a plain touch, so whatever lies on
    // top receives it.
    ui::testing::EventDriver::tapAt({140, 120});
    EXPECT_EQ(taps, 0);

    hud->setUserInteractionEnabled(false);
    ui::testing::EventDriver::tapAt({140, 120});
    EXPECT_EQ(taps, 1);
}

TEST_F(ProgressHUDTest, BoxSitsAtTheOffsetAndGrowsWithMarginAndText)
{
    auto hud = ProgressHUD::showHUDAddedTo(window, false);
    hud->layoutIfNeeded();
    ui::Rect spinnerOnly = hud->boxFrame();
    // The 37-point spinner plus a margin of 20 on either side.
    EXPECT_DOUBLE_EQ(spinnerOnly.width(), 37 + 2 * 20);
    EXPECT_DOUBLE_EQ(spinnerOnly.midY(), window->bounds().midY());

    hud->setMode(ProgressHUD::Mode::Text);
    hud->setLabelText("加载中...");
    hud->setLabelFont(ui::Font::boldSystemFont(12));
    hud->setMargin(12);
    hud->setYOffset(150);
    hud->layoutIfNeeded();
    ui::Rect box = hud->boxFrame();
    EXPECT_DOUBLE_EQ(box.midY(), window->bounds().midY() + 150);
    // Twice the margin of 12 set above; text mode has no indicator to add height.
    EXPECT_DOUBLE_EQ(box.height(), hud->label()->frame().height() + 24);
    EXPECT_EQ(hud->indicatorView(), nullptr);
    EXPECT_EQ(hud->visibleText(), "加载中...");
}

} // namespace
