// The style chooser on records made here: price texts, the style strip's
// rows, choosing and un-choosing, the quantity's bounds, the discount tag and
// the sheet's slide on the manual clock.
#include "tests/app_goods/GoodsTestSupport.h"

#include "app/shell/categories/UIColor+RWColor.h"
#include "app/shell/kit/RWMasksView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/testing/EventDriver.h"
#include "tests/support/KeyWindow.h"

#include <string>
#include <vector>

namespace {

using namespace goodstest;
using ui::testing::EventDriver;

using ChooserTest = pgtest::WindowTest;

// The strip's buttons use the 12 point system font. A button is this width plus 20, so the
// expected rectangles follow the measurer instead of fixed numbers.
double width12(const std::string& text) { return ui::measureText(text, ui::Font::systemFont(12)).width; }

// The goods must be set before the size is asked for, since the number of style rows decides the
// chooser's height.
std::shared_ptr<StyleView> chooserFor(const std::shared_ptr<ZTInnerGoodsEntity>& goods)
{
    auto chooser = StyleView::make();
    chooser->setGoodsEntity(goods);
    chooser->setFrame({{0, 0}, chooser->viewSize()});
    return chooser;
}

// The scroll view may hold other subviews, so only buttons are taken, in subview order. The tests
// rely on that being the order of the styles in the goods.
std::vector<std::shared_ptr<ui::Button>> styleButtons(const StyleView& chooser)
{
    std::vector<std::shared_ptr<ui::Button>> buttons;
    for (const auto& view : chooser.stylesContent()->subviews())
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
            buttons.push_back(button);
    return buttons;
}

// A button is found by its tag, which is the style's own index and not its place in the strip. A
// missing index is recorded as a failure and the test runs on.
void tapStyle(const StyleView& chooser, std::int32_t index)
{
    for (const auto& button : styleButtons(chooser))
        if (button->tag() == index)
            return button->sendActions(ui::ControlEvent::TouchUpInside);
    ADD_FAILURE() << "no style button " << index;
}

ui::Color hexColor(const char* code) { return RWColor::colorWithHex(code, 1); }

// The text is the lowest and the highest price joined by a tilde, or a single price when the two
// agree. The prices 12, 8, 10 are given out of order and must still read ￥8.00~￥12.00. An empty
// list gives ￥0.00.
TEST_F(ChooserTest, PriceTextFromTheStylesSortedUpwards)
{
    struct Case {
        const char* name;
        std::vector<float> prices;
        const char* text;
    } cases[] = {
        {"no styles", {}, "￥0.00"},
        {"one style", {12}, "￥12.00"},
        {"equal prices", {19.9f, 19.9f, 19.9f}, "￥19.90"},
        {"12, 8, 10", {12, 8, 10}, "￥8.00~￥12.00"},
        {"fen, not floats, decide", {0.1f + 0.2f, 0.3f}, "￥0.30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<ZTGoodsStyleEntity>> styles;
        for (std::size_t i = 0; i < c.prices.size(); ++i)
            styles.push_back(style(static_cast<int>(i), "款" + std::to_string(i), c.prices[i], 1));
        EXPECT_EQ(StyleView::priceText(styles), c.text);
        // The same styles go through a whole chooser too, so the static function, the stored text
        // and the label can't drift apart.
        auto chooser = chooserFor(goodsWith(styles));
        EXPECT_EQ(chooser->pricestr(), c.text);
        EXPECT_EQ(chooser->priceLabel()->text(), c.text);
    }
}

TEST_F(ChooserTest, GoodsWithoutStylesShowNothingToChoose)
{
    auto chooser = chooserFor(goodsWith({}));
    EXPECT_EQ(chooser->stockLabel()->text(), "库存0件");
    EXPECT_EQ(chooser->selected_number(), 0);
    EXPECT_EQ(chooser->numberlabel()->text(), "0");
    EXPECT_EQ(chooser->styleLabel()->text(), "请选择款式");
    EXPECT_TRUE(styleButtons(*chooser).empty());
    // Even without buttons the strip keeps the height of one row: 12.5 above it plus the 25 of a
    // button.
    EXPECT_DOUBLE_EQ(chooser->stylesContent()->frame().height(), 37.5);
    // An empty rectangle is how the chooser takes the discount tag away; the tests look at the
    // frame, not at a hidden flag.
    EXPECT_EQ(chooser->availableLabel()->frame(), ui::Rect());
    EXPECT_EQ(chooser->iconView()->image().size(), ui::Image::named(StyleView::kPlaceholderImage).size());
}

// Rows of the strip at both phone widths: widths from the measurer, gaps of
// 20, rows 35 apart, and a name wider than the strip cut to W - 20 on a row
// of its own.
TEST_F(ChooserTest, StyleStripWrapsByMeasuredWidths)
{
    for (ui::Size screen : {ui::Size{320, 568}, ui::Size{375, 667}}) {
        SCOPED_TRACE(screen.width);
        // The screen is set before the chooser is made, because the expected rectangles are worked
        // out from its width.
        ui::Screen::main().configure(screen, 2);
        const double w = screen.width;
        // 120 wide letters overrun the strip at either width, which forces the cut to w - 20.
        const std::string wide(3 * 40, 'W');
        auto chooser = chooserFor(goodsWith({style(4, "雅黑", 299, 5), style(7, "霜白", 299, 5),
                                             style(2, "限定礼盒装（附皮质收纳包与三副替换耳塞）", 329, 0),
                                             style(3, wide, 329, 1), style(5, "灰", 299, 2)}));
        const auto buttons = styleButtons(*chooser);
        ASSERT_EQ(buttons.size(), 5u);
        // The second button starts at 10 + w0 + 20: the left margin, the first button and the gap.
        const double w0 = width12("雅黑") + 20, w1 = width12("霜白") + 20;
        EXPECT_EQ(buttons[0]->frame(), ui::Rect(10, 12.5, w0, 25));
        EXPECT_EQ(buttons[1]->frame(), ui::Rect(10 + w0 + 20, 12.5, w1, 25));
        // Too long to follow "霜白": the next row.
        EXPECT_EQ(buttons[2]->frame(), ui::Rect(10, 47.5, width12("限定礼盒装（附皮质收纳包与三副替换耳塞）") + 20, 25));
        // The cut button fills its row from 10 to w - 10, so even the one-character name after it
        // has to start a new row.
        EXPECT_EQ(buttons[3]->frame(), ui::Rect(10, 82.5, w - 20, 25));
        EXPECT_EQ(buttons[4]->frame(), ui::Rect(10, 117.5, width12("灰") + 20, 25));
        // The tags are the styles' indices in the order given, neither sorted nor renumbered.
        const int tags[] = {4, 7, 2, 3, 5};
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->tag(), tags[i]);
            EXPECT_EQ(buttons[i]->currentTitleColor(), hexColor("a0a0a0"));
            EXPECT_EQ(buttons[i]->layer().borderColor, hexColor("b4b4b4"));
            EXPECT_DOUBLE_EQ(buttons[i]->layer().borderWidth, 1);
            EXPECT_DOUBLE_EQ(buttons[i]->layer().cornerRadius, 3);
        }
        // The last row starts at 12.5 + 3 * 35 = 117.5 and is 25 high, which gives 142.5. With
        // four rows nothing is capped, so the frame and the content have the same height.
        EXPECT_EQ(chooser->stylesContent()->frame(), ui::Rect(0, chooser->styleTitle()->frame().maxY() + 5, w, 142.5));
        EXPECT_EQ(chooser->stylesContent()->contentSize(), ui::Size(w, 142.5));
        // The chooser ends with "立即购买", shown or not.
        chooser->setOpera_style(StyleView::kOperaBuy);
        EXPECT_TRUE(chooser->buybutton()->isHidden());
        EXPECT_EQ(chooser->viewSize(), ui::Size(w, chooser->buybutton()->frame().maxY()));
    }
}

TEST_F(ChooserTest, TallStripIsCappedAndScrolls)
{
    ui::Screen::main().configure({320, 568}, 2);
    std::vector<std::shared_ptr<ZTGoodsStyleEntity>> styles;
    for (int i = 0; i < 12; ++i)
        styles.push_back(style(i, "一行只放得下一个的很长的款式名称" + std::to_string(i), 10, 1));
    auto chooser = chooserFor(goodsWith(styles));
    // Twelve names, one to a row: 12.5 + 385 + 25 = 422.5. The strip may take only 548 - 350 = 198
    // of the application frame's height, and the rest is reached by scrolling.
    const double contentHeight = 12.5 + 11 * 35 + 25;
    EXPECT_DOUBLE_EQ(chooser->stylesContent()->frame().height(), 548 - 350);
    EXPECT_EQ(chooser->stylesContent()->contentSize(), ui::Size(320, contentHeight));
    // What follows hangs from the capped frame, not from the content: 12 * 548 / 640 + 5 = 15.275
    // below the strip.
    EXPECT_DOUBLE_EQ(chooser->numberManager()->frame().minY(),
                     chooser->stylesContent()->frame().maxY() + 12 * 548.0 / 640 + 5);
}

TEST_F(ChooserTest, ChoosingAndUnchoosingAStyle)
{
    // Different prices and stocks make it visible where a text comes from: the goods show 8 to 12
    // and 3 + 7 = 10 pieces, each style its own price and stock.
    auto goods = goodsWith({style(0, "曜石黑", 12, 3), style(1, "月光白", 8, 7, 5.5f)});
    auto chooser = chooserFor(goods);
    const auto buttons = styleButtons(*chooser);

    tapStyle(*chooser, 1);
    EXPECT_EQ(chooser->selected_style(), 1);
    EXPECT_EQ(chooser->priceLabel()->text(), "￥8.00");
    // The label is as wide as its new text, because the discount tag is placed from its right
    // edge.
    EXPECT_DOUBLE_EQ(chooser->priceLabel()->frame().width(),
                     ui::measureText("￥8.00", ui::Font::systemFont(16)).width);
    EXPECT_EQ(chooser->stockLabel()->text(), "库存7件");
    EXPECT_EQ(chooser->styleLabel()->text(), "已选择 月光白");
    // Fatal on failure, as the next line dereferences it.
    ASSERT_TRUE(chooser->styleLabel()->attributedText());
    const auto& chosen = *chooser->styleLabel()->attributedText();
    // The positions count characters: 2 is the last of the three in 已选择, 3 the space behind them.
    // Only the lead-in is grey; the rest has no colour of its own and so takes the label's.
    EXPECT_EQ(chosen.attributesAt(2).foregroundColor, hexColor("a0a0a0"));
    EXPECT_FALSE(chosen.attributesAt(3).foregroundColor.has_value());
    EXPECT_TRUE(buttons[1]->isSelected());
    EXPECT_EQ(buttons[1]->layer().borderColor, hexColor("f7943d"));
    EXPECT_EQ(buttons[1]->currentTitleColor(), hexColor("f7943d"));
    EXPECT_FALSE(buttons[0]->isSelected());

    // The other style takes the chosen look from it.
    tapStyle(*chooser, 0);
    EXPECT_EQ(chooser->selected_style(), 0);
    EXPECT_TRUE(buttons[0]->isSelected());
    EXPECT_FALSE(buttons[1]->isSelected());
    EXPECT_EQ(buttons[1]->layer().borderColor, hexColor("b4b4b4"));

    // The chosen one again: back to the goods.
    chooser->addNumber();
    tapStyle(*chooser, 0);
    EXPECT_EQ(chooser->selected_style(), StyleView::kNoStyle);
    EXPECT_FALSE(buttons[0]->isSelected());
    EXPECT_EQ(chooser->priceLabel()->text(), "￥8.00~￥12.00");
    EXPECT_EQ(chooser->stockLabel()->text(), "库存10件");
    EXPECT_EQ(chooser->styleLabel()->text(), "请选择款式");
    EXPECT_FALSE(chooser->styleLabel()->attributedText());
    EXPECT_EQ(chooser->selected_number(), 1);
    EXPECT_EQ(chooser->availableLabel()->frame(), ui::Rect());

    // A new opening starts with nothing chosen.
    tapStyle(*chooser, 1);
    // Setting the same goods again clears the choice but keeps the very same buttons. They are
    // compared as pointers below.
    chooser->setGoodsEntity(goods);
    EXPECT_EQ(chooser->selected_style(), StyleView::kNoStyle);
    EXPECT_FALSE(buttons[1]->isSelected());
    EXPECT_EQ(styleButtons(*chooser), buttons);
}

TEST_F(ChooserTest, DiscountTagOnlyForAStyleWithADiscount)
{
    auto chooser = chooserFor(goodsWith({style(0, "无", 12, 3, 0), style(1, "有", 8, 7, 5.5f)}));
    tapStyle(*chooser, 0);
    EXPECT_EQ(chooser->availableLabel()->frame(), ui::Rect());

    tapStyle(*chooser, 1);
    // The spaces at both ends belong to the text and are measured with it, which leaves some room
    // inside the tag.
    const std::string text = " 可抵用5.50元 ";
    EXPECT_EQ(StyleView::discountText(5.5f), text);
    EXPECT_EQ(chooser->availableLabel()->text(), text);
    // Read after the tap, since choosing a style resizes the price label the tag is placed from.
    const ui::Rect price = chooser->priceLabel()->frame();
    const double l12 = ui::Font::systemFont(12).lineHeight();
    // The tag stands 6 to the right of the price and is centred on its height. Its width comes
    // from the 10 point font but its height from a line of the 12 point font.
    EXPECT_EQ(chooser->availableLabel()->frame(),
              ui::Rect(price.maxX() + 6, price.minY() + (price.height() - l12) / 2,
                       ui::measureText(text, ui::Font::systemFont(10)).width, l12));
}

// Each row: what is done, then the quantity shown.
TEST_F(ChooserTest, QuantityStaysWithinTheStock)
{
    enum Act { Plus, Minus, Choose0, Choose1 };
    // A quantity of 5 raised against the total of 10 doesn't fit a style with 3 in stock, and it
    // falls to 1, not to 3. A quantity of 2 does fit and is kept.
    struct Case {
        const char* name;
        std::vector<std::int32_t> stocks;
        // Choosing the same style twice un-chooses it. For stocks 0 and 4 the first choice gives 0
        // and holds there against plus and minus; the second goes back to 1, now bounded by the
        // total of 4.
        std::vector<std::pair<Act, std::int32_t>> steps;
    } cases[] = {
        {"raised before choosing falls to 1; plus stops at the style's stock",
         {3, 7},
         {{Plus, 2}, {Plus, 3}, {Plus, 4}, {Plus, 5}, {Choose0, 1}, {Plus, 2}, {Plus, 3}, {Plus, 3}}},
        {"a kept quantity within the new style's stock", {3, 7}, {{Choose1, 1}, {Plus, 2}, {Choose0, 2}}},
        {"with no style plus stops at the total", {3, 7}, {{Plus, 2}, {Plus, 3}, {Plus, 4}, {Plus, 5}, {Plus, 6},
                                                           {Plus, 7}, {Plus, 8}, {Plus, 9}, {Plus, 10}, {Plus, 10}}},
        {"a style without stock", {0, 4}, {{Choose0, 0}, {Minus, 0}, {Plus, 0}, {Choose0, 1}, {Plus, 2}}},
        {"minus at 1", {3, 7}, {{Minus, 1}, {Plus, 2}, {Minus, 1}, {Minus, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto chooser = chooserFor(goodsWith({style(0, "甲", 10, c.stocks[0]), style(1, "乙", 10, c.stocks[1])}));
        // The start is 1 even when the first style is sold out, because the total still has
        // something to sell.
        EXPECT_EQ(chooser->selected_number(), 1);
        for (const auto& [act, expected] : c.steps) {
            switch (act) {
            // Plus and minus go through their buttons, so the wiring of the actions is tested
            // along with the bounds.
            case Plus: chooser->addNumberButton()->sendActions(ui::ControlEvent::TouchUpInside); break;
            case Minus: chooser->reduceButton()->sendActions(ui::ControlEvent::TouchUpInside); break;
            case Choose0: tapStyle(*chooser, 0); break;
            case Choose1: tapStyle(*chooser, 1); break;
            }
            EXPECT_EQ(chooser->selected_number(), expected);
            EXPECT_EQ(chooser->numberlabel()->text(), std::to_string(expected));
        }
    }
}

TEST_F(ChooserTest, OperaStyleDecidesTheButtons)
{
    auto chooser = chooserFor(goodsWith({style(0, "甲", 10, 1)}));
    const double w = ui::Screen::main().applicationFrame().width();
    for (std::int32_t opera : {0, 1, 2, 5}) {
        SCOPED_TRACE(opera);
        // Another value is set first, so that every value in the list is reached by a real change.
        // For 0, 1 and 2 that change also has to swap the buttons.
        chooser->setOpera_style(opera == 2 ? 0 : 2);
        chooser->setOpera_style(opera);
        EXPECT_EQ(chooser->opera_style(), opera);
        // 2 and 5 show the pair of buttons side by side, the other values the single wide one. The
        // two looks never mix.
        const bool two = opera == 2 || opera == 5;
        EXPECT_EQ(chooser->surebutton()->isHidden(), two);
        EXPECT_EQ(chooser->addbutton()->isHidden(), !two);
        EXPECT_EQ(chooser->buybutton()->isHidden(), !two);
    }
    EXPECT_DOUBLE_EQ(chooser->addbutton()->frame().width(), w / 2);
    EXPECT_DOUBLE_EQ(chooser->buybutton()->frame().minX(), w / 2);
    // The single button leaves a scaled margin of 12 on each side.
    EXPECT_DOUBLE_EQ(chooser->surebutton()->frame().width(), w - 24 * ui::Screen::main().applicationFrame().height() / 640);
}

// A content view 300 high on the sheet, moved by the manual clock.
TEST_F(ChooserTest, SheetSlidesAndClosesOnlyOnATapAboveIt)
{
    auto sheet = ZTGoodsStyleShowView::make();
    EXPECT_EQ(sheet->frame(), ui::Screen::main().bounds());
    auto content = ui::View::make({0, 0, 375, 300});
    sheet->setContentView(content);
    // Setting the same content a second time must not add it twice; the count of subviews below
    // shows it.
    sheet->setContentView(content);
    EXPECT_EQ(content->superview(), sheet->baseView());
    EXPECT_EQ(sheet->baseView()->subviews().size(), 1u);
    EXPECT_EQ(content->frame(), ui::Rect(0, 0, 375, 300));

    sheet->show();
    // Held by the test, so that it can still be asked for its superview after the sheet has let it
    // go.
    auto mask = sheet->masksview()->mask();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->superview(), ui::Application::shared().windows().front());
    EXPECT_EQ(mask->backgroundColor(), ui::Color::white(0, 0.6));
    // The frame takes its final value at once: 667 - 300 = 367. The presentation frame is where
    // the sheet is drawn during the slide, so it still lies lower.
    EXPECT_EQ(sheet->baseView()->frame(), ui::Rect(0, 367, 375, 300));
    EXPECT_GT(sheet->baseView()->presentationFrame().minY(), 367);

    // During the slide a tap above does nothing.
    advance(0.1);
    EventDriver::tapAt({100, 100});
    // Longer than the whole slide. If the early tap had been remembered, the sheet would be gone
    // by now.
    advance(0.5);
    EXPECT_EQ(mask->superview(), window);

    // On the sheet: nothing either.
    EventDriver::tapAt({100, 500});
    advance(0.5);
    EXPECT_EQ(mask->superview(), window);

    // Above it: down in 0.3 s, then the mask goes with the sheet.
    EventDriver::tapAt({100, 300});
    EXPECT_EQ(sheet->baseView()->frame(), ui::Rect(0, 667, 375, 300));
    // The two steps stand on either side of the 0.3 seconds: at 0.29 the mask must still be on the
    // window, at 0.31 it must be gone.
    advance(0.29);
    EXPECT_EQ(mask->superview(), window);
    advance(0.02);
    EXPECT_EQ(mask->superview(), nullptr);
    EXPECT_EQ(sheet->baseView()->superview(), nullptr);

    // The next showing rests where the first did, on a mask of its own.
    sheet->show();
    // The old mask is still held here, so the new one can't turn up at its address by chance.
    EXPECT_NE(sheet->masksview()->mask(), mask);
    EXPECT_EQ(sheet->baseView()->frame(), ui::Rect(0, 367, 375, 300));
    advance(0.3);
    // Closing from code takes the same slide as the tap and removes the mask at its end.
    sheet->hidden();
    advance(0.3);
    EXPECT_EQ(sheet->masksview()->mask()->superview(), nullptr);
}

} // namespace
