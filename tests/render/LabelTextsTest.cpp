#include "tests/support/PlumgroveTest.h"

#include "platform/render/Renderer.h"
#include "platform/render/internal/ViewPainters.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/QtBridge.h"

#include <QtGui/QImage>

#include <memory>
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
    render::renderView(*screen, 2);
    const auto painted = keptLabelTexts();
    EXPECT_EQ(painted.entries, before.entries + 12 + 4);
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

// Labels that live on are kept within the bound, the least recently drawn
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

} // namespace
