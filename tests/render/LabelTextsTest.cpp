#include "tests/support/PlumgroveTest.h"

#include "platform/render/Renderer.h"
#include "platform/render/internal/ViewPainters.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtGui/QImage>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using render::detail::keptLabelTexts;
using render::detail::kMaxKeptLabelTextBytes;

class LabelTextsTest : public pgtest::Test {};

std::shared_ptr<ui::Label> labelOf(const std::string& text, ui::Rect frame, double points)
{
    auto label = ui::Label::make(frame);
    label->setNumberOfLines(0);
    label->setFont(ui::Font::systemFont(points));
    label->setText(text);
    return label;
}

// Screens of labels come and go: what the painter keeps of a label's text
// (its shadow's too) goes as the label goes, painted again or not.
TEST_F(LabelTextsTest, WhatALabelKeepsGoesWithTheLabel)
{
    const auto before = keptLabelTexts();
    auto screen = ui::View::make({0, 0, 375, 667});
    for (int i = 0; i < 12; ++i) {
        auto label = labelOf("竹溪会茶友 " + std::to_string(i), {10, 10 + 50.0 * i, 355, 40}, 24);
        if (i % 3 == 0)
            label->setShadowColor(ui::Color::black());
        screen->addSubview(label);
    }
    const QImage first = ::ui::detail::qimage(render::renderView(*screen, 2));
    const auto once = keptLabelTexts();
    EXPECT_EQ(once.entries, before.entries + 12 + 4);
    EXPECT_LT(once.bytes, before.bytes + 12 * 40 * 2 * 20 * 2 * 4) << "a first frame keeps no pictures";
    EXPECT_EQ(::ui::detail::qimage(render::renderView(*screen, 2)), first);
    EXPECT_EQ(keptLabelTexts().bytes, once.bytes) << "nor does the second: its pictures are made after it";
    pump();
    EXPECT_EQ(::ui::detail::qimage(render::renderView(*screen, 2)), first) << "the kept pictures show the same";
    const auto painted = keptLabelTexts();
    EXPECT_EQ(painted.entries, once.entries);
    EXPECT_GT(painted.bytes, before.bytes + 12 * 40 * 2 * 20 * 2 * 4) << "their pictures count";

    // One label goes by itself, then the screen with the rest.
    auto last = screen->subviews().back();
    last->removeFromSuperview();
    EXPECT_EQ(keptLabelTexts().entries, painted.entries) << "kept while it lives";
    last.reset();
    EXPECT_EQ(keptLabelTexts().entries, painted.entries - 1);
    EXPECT_LT(keptLabelTexts().bytes, painted.bytes);
    screen.reset();
    EXPECT_EQ(keptLabelTexts().entries, before.entries);
    EXPECT_EQ(keptLabelTexts().bytes, before.bytes);
}

// Labels that live on (each drawn twice, so that its picture is kept) are
// kept within the bound, the least recently drawn
// going first; one that went out is drawn again as it was.
TEST_F(LabelTextsTest, LivingLabelsAreKeptWithinTheBound)
{
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "明前龙井，汤色嫩绿，豆花香很明显。";
    std::vector<std::shared_ptr<ui::Label>> labels;
    std::vector<QImage> first;
    std::size_t most = 0;
    for (int i = 0; i < 12; ++i) {
        labels.push_back(labelOf(std::to_string(i) + text, {0, 0, 300, 400}, 22));
        first.push_back(::ui::detail::qimage(render::renderView(*labels.back(), 3)));
        render::renderView(*labels.back(), 3); // shown: its picture is kept
        pump();
        most = std::max(most, keptLabelTexts().bytes);
        ASSERT_LE(keptLabelTexts().bytes, kMaxKeptLabelTextBytes) << "after label " << i;
    }
    EXPECT_GT(most, kMaxKeptLabelTextBytes / 2) << "the labels together are past the bound";

    const auto full = keptLabelTexts();
    EXPECT_LT(full.entries, labels.size());
    EXPECT_EQ(::ui::detail::qimage(render::renderView(*labels.back(), 3)), first.back()) << "drawn last, kept";
    EXPECT_EQ(keptLabelTexts().bytes, full.bytes);
    EXPECT_EQ(::ui::detail::qimage(render::renderView(*labels.front(), 3)), first.front()) << "dropped, drawn again";
    EXPECT_LE(keptLabelTexts().bytes, kMaxKeptLabelTextBytes);
}

// A label wholly outside what its clipping view shows (a pager's page off
// the screen, a row below the list) is not laid out; one whose lines run
// down into sight from above, or whose edge is a glyph's margin away, still
// paints as it would alone.
TEST_F(LabelTextsTest, OnlyLabelsOutOfSightAreLeftUnlaidOut)
{
    std::string lines;
    for (int i = 0; i < 12; ++i)
        lines += "明前龙井，汤色嫩绿。";
    struct Case {
        const char* name;
        ui::Rect frame;
        bool laidOut;
    };
    const Case cases[] = {
        {"a page to the right", {400, 20, 200, 40}, false},
        {"a page to the left", {-260, 20, 200, 40}, false},
        {"a row below", {20, 260, 200, 40}, false},
        {"lines running down from above", {20, -30, 200, 24}, true},
        {"just past the right edge", {302, 20, 200, 40}, true},
        {"inside", {20, 20, 200, 40}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = ui::View::make({0, 0, 375, 400});
        screen->setBackgroundColor(ui::Color::white());
        auto clip = ui::View::make({40, 40, 300, 200});
        clip->setClipsToBounds(true);
        screen->addSubview(clip);
        auto label = labelOf(lines, c.frame, 20);
        label->setTextColor(ui::Color::black());
        clip->addSubview(label);
        const auto before = keptLabelTexts();
        const QImage painted = ::ui::detail::qimage(render::renderView(*screen, 2));
        EXPECT_EQ(keptLabelTexts().entries, before.entries + (c.laidOut ? 1 : 0));

        // The same label drawn without a clip, then clipped by hand.
        auto alone = ui::View::make({0, 0, 300, 200});
        auto copy = labelOf(lines, c.frame, 20);
        copy->setTextColor(ui::Color::black());
        alone->addSubview(copy);
        const QImage unclipped = ::ui::detail::qimage(render::renderView(*alone, 2));
        bool same = true;
        for (int y = 0; y < 400 && same; ++y)
            for (int x = 0; x < 600 && same; ++x)
                same = (qAlpha(unclipped.pixel(x, y)) > 0) == (painted.pixel(80 + x, 80 + y) != qRgb(255, 255, 255));
        EXPECT_TRUE(same) << "what shows of the text";
    }
}

// A view that clips to its bounds and lies wholly out of what its clipping
// views show is not painted, nor is anything in it, whatever reaches out of
// its bounds; one that shows by a pixel is.
TEST_F(LabelTextsTest, ClippingViewsOutOfSightAreNotPainted)
{
    struct Counting : ui::View {
        using ui::View::View;
        bool hasCustomDrawing() const override { return true; }
        void draw(ui::GraphicsContext&, const ui::Rect&) override { ++draws; }
        int draws = 0;
    };
    struct Case {
        const char* name;
        ui::Rect frame;
        bool painted;
    };
    const Case cases[] = {
        {"to the left, edge to edge", {-100, 20, 100, 40}, false},
        {"to the right, edge to edge", {300, 20, 100, 40}, false},
        {"above, edge to edge", {20, -40, 100, 40}, false},
        {"below, edge to edge", {20, 200, 100, 40}, false},
        {"above, one pixel row showing", {20, -39.5, 100, 40}, true},
        {"inside", {20, 20, 100, 40}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = ui::View::make({0, 0, 375, 400});
        auto clip = ui::View::make({40, 40, 300, 200});
        clip->setClipsToBounds(true);
        screen->addSubview(clip);
        auto page = ui::View::make(c.frame);
        page->setClipsToBounds(true);
        clip->addSubview(page);
        auto drawn = std::make_shared<Counting>(ui::Rect{0, 0, 100, 40});
        page->addSubview(drawn);
        // Lines that run down out of the page into sight.
        auto label = labelOf("明前龙井，汤色嫩绿。明前龙井，汤色嫩绿。", {0, 0, 100, 400}, 20);
        page->addSubview(label);
        const auto before = keptLabelTexts();
        render::renderView(*screen, 2);
        EXPECT_EQ(drawn->draws, c.painted ? 1 : 0);
        EXPECT_EQ(keptLabelTexts().entries, before.entries + (c.painted ? 1 : 0));
    }
}

// A label of one line is placed by the layout its text is drawn from: where
// its text fits one line it sits exactly where a label of two lines, placed
// by measuring, puts it; bounds lower than the line included.
TEST_F(LabelTextsTest, AOneLineLabelSitsWhereMeasuringPutsIt)
{
    ui::AttributedString mixed("茶汤 Tea 嫩绿");
    mixed.addFont({3, 3}, ui::Font::boldSystemFont(26));
    struct Case {
        const char* name;
        double height;
        std::optional<ui::AttributedString> attributed;
        const char* text;
    };
    const Case cases[] = {
        {"taller than its line", 40, std::nullopt, "明前龙井 Longjing"},
        {"lower than its line", 12, std::nullopt, "明前龙井 Longjing"},
        {"a larger font in part", 40, mixed, ""},
        {"a glyph from another font", 40, std::nullopt, "好茶 \u2603"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage painted[2];
        for (int lines = 1; lines <= 2; ++lines) {
            auto screen = ui::View::make({0, 0, 300, 80});
            screen->setBackgroundColor(ui::Color::white());
            auto label = ui::Label::make({10, 20, 280, c.height});
            label->setNumberOfLines(lines);
            label->setFont(ui::Font::systemFont(18));
            label->setTextColor(ui::Color::black());
            if (c.attributed)
                label->setAttributedText(c.attributed);
            else
                label->setText(c.text);
            screen->addSubview(label);
            painted[lines - 1] = ::ui::detail::qimage(render::renderView(*screen, 2));
        }
        EXPECT_EQ(painted[0], painted[1]);
    }
}

} // namespace
