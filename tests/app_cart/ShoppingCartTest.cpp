// The cart against the sandbox: its rows, saved counts and their take-backs,
// the footer, edit mode with delete, settling and the lines an order takes.
#include "app/orders/cart/ZTShoppingCartCell.h"
#include "app/orders/cart/ZTShoppingCartCellFrame.h"
#include "app/orders/cart/ZTShoppingCartVC.h"
#include "app/orders/confirm/ZTSureOrderVC.h"
#include "app/service/client/ZTOrderClient.h"
#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTShoppingCartEntity.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/service/entity/ZTOrderGoodsEntity.h"
#include "app/shell/BaseViewController.h"
#include "app/shell/kit/HUDView+QX.h"
#include "app/shell/categories/UIFont+height.h"
#include "tests/support/ScreenStackTest.h"
#include "tests/support/Snapshots.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace {

using sandbox::Json;
using sandbox::Service;

// Serves both as the filter for asked() and lastRequest() and as the path for scripted answers, so
// one change here moves the counting and the stubbing together.
constexpr std::string_view kEdit = "mall/shoppingcart_edit";
constexpr std::string_view kDelete = "mall/shoppingcart_delete";

// A cart line as (goods id, style index, count).
using Line = std::tuple<std::string, int, int>;

// The sandbox's seeded cart, in its order.
const std::vector<Line> kSeeded = {{"g1001", 0, 2}, {"g2001", 1, 1}, {"g1001", 1, 3}, {"g2005", 2, 1}};

// Builds a community answer carrying an error code and a message. With hold set, the reply waits
// until server->releaseHeldReplies(), which lets a test look at the screen while the change is
// still unanswered.
sandbox::Reply refusal(int code, std::string_view message, bool hold = false)
{
    auto reply = sandbox::Reply::json(sandbox::communityEnvelope(code, message, 0));
    reply.hold = hold;
    return reply;
}

// Drives the cart screen through its own buttons and compares two views of the same lines: shown()
// reads the screen's frames, kept() reads the sandbox's store state. Both give Line triples in
// list order, so either can be held against kSeeded. A tap alone does not wait for the server;
// tests that need the answer call settle() afterwards.
class CartTest : public pgtest::ScreenStackTest {
protected:
    // As the store home opens it, or as a goods page does (its parent set).
    std::shared_ptr<ZTShoppingCartVC> open(bool fromGoodsPage = false)
    {
        // The lambda sets the parent on the new screen. That parent changes the height the empty
        // cart is laid out in, as TheEmptyCartPictureSitsHigherWithoutAContainer measures.
        return push<ZTShoppingCartVC>([&](ZTShoppingCartVC& screen) {
            if (fromGoodsPage)
                screen.setParentVC(host);
        });
    }

    // The sandbox's cart from now on (its store state made first).
    void setCart(const Json& lines)
    {
        // The flag is shared with both callbacks, so it stays valid even if the wait gives up
        // before an answer comes. Success and failure both end the wait, because the request
        // matters here for the state it creates and not for its result.
        auto done = std::make_shared<bool>(false);
        ZTStoreClient::requestForGetShoppingCartDetail([done](auto) { *done = true; },
                                                       [done](const fnd::Error&) { *done = true; });
        // A failed assertion in a helper leaves the helper, not the test. Here that means the cart
        // is not replaced and the test goes on with the old lines.
        ASSERT_TRUE(waitFor([done] { return *done; }));
        server->withState([&](Json& s) { s["store"]["cart"] = lines; });
    }

    // Reads the frames behind the rows rather than the cells, so lines scrolled out of view count
    // too. A line without a goods id shows up as an empty string.
    std::vector<Line> shown(const ZTShoppingCartVC& screen) const
    {
        std::vector<Line> lines;
        for (const auto& f : screen.cellFrames())
            lines.emplace_back(f->orderGoodsEntity()->good_id.value_or(""), f->orderGoodsEntity()->style_index,
                               f->orderGoodsEntity()->num);
        return lines;
    }
    // Reads the cart on the server's side, so a test can tell a count that was saved from one that
    // merely stands on the screen.
    std::vector<Line> kept()
    {
        std::vector<Line> lines;
        server->withState([&](Json& s) {
            for (const auto& l : s["store"]["cart"])
                lines.emplace_back(l["good_id"].get<std::string>(), l["style_index"].get<int>(), l["num"].get<int>());
        });
        return lines;
    }

    // Asks the table again on each call, so a test does not hold on to a cell from before a
    // reload. The result is null when the table has no such cell or it is of another type.
    std::shared_ptr<ZTShoppingCartCell> row(ZTShoppingCartVC& screen, int index)
    {
        return std::dynamic_pointer_cast<ZTShoppingCartCell>(screen.tableView()->cellForRow({0, index}));
    }
    // Sends the touch event straight to the button and then pumps, so what the tap changes at once
    // can be checked before settle() brings in the server's answer.
    void tap(const std::shared_ptr<ui::Button>& button)
    {
        ASSERT_TRUE(button);
        button->sendActions(ui::ControlEvent::TouchUpInside);
        pump();
    }
    // The row must exist: its cell is dereferenced before tap() gets to check the button.
    void tapPlus(ZTShoppingCartVC& screen, int index) { tap(row(screen, index)->addbutton()); }
    void tapMinus(ZTShoppingCartVC& screen, int index) { tap(row(screen, index)->deletebutton()); }
    void choose(ZTShoppingCartVC& screen, int index) { tap(row(screen, index)->selectedbutton()); }

    // Owned by the fixture so that the parent handed to a screen lives as long as the test.
    std::shared_ptr<BaseViewController> host = std::make_shared<BaseViewController>();
};

// Recomputes each frame from the screen's size, the fonts and the picture, so the expectations
// hold for whatever metrics the platform gives. Horizontal distances in the row scale with the
// height (v) and vertical ones with the width (u), which is easy to swap by mistake.
TEST_F(CartTest, RowFramesFollowTheScreen)
{
    for (const ui::Size size : {ui::Size{320, 568}, ui::Size{375, 667}}) {
        SCOPED_TRACE(size.width);
        ui::Screen::main().configure(size, 2);
        const ui::Rect app = ui::Screen::main().applicationFrame();
        const double W = app.width(), u = W / 360, v = app.height() / 640;
        const ui::Font f12 = ui::Font::systemFont(12), f11 = ui::Font::systemFont(11);
        const double L12 = f12.lineHeight(), L11 = f11.lineHeight();
        const double r12 = UIFontHeight::repairHeightForYEdge(f12), r11 = UIFontHeight::repairHeightForYEdge(f11);
        const ui::Size M = ui::Image::themed("V2Day", ZTShoppingCartCellFrame::kChooseImage).size();
        // R is the row height: at a width of 320, u is 0.889 and R about 92.4. C is what the texts
        // get: the margins and picture before them take 116v plus the mark's width, and 12v stays
        // free on the right, which makes the 128v.
        const double R = 104 * u, C = W - 128 * v - M.width;
        // Centres the block of title, style and count controls in the row. Its height is both line
        // heights, the 25u controls and two gaps of 6u, less the repair heights r12 and r11; T is
        // half of what remains.
        const double T = (R - 25 * u - 12 * u - L11 - L12 + r12 + r11) / 2;

        ZTShoppingCartCellFrame f;
        // An empty line is enough, since none of the expected frames depends on the goods, the
        // style or the count.
        f.setOrderGoodsEntity(std::make_shared<ZTOrderGoodsEntity>());
        EXPECT_FLOAT_EQ(f.cellHeight, static_cast<float>(R));
        EXPECT_EQ(f.selectedFrame, ui::Rect(12 * v, (R - M.height) / 2, M.width, M.height));
        const double x = 12 * v + M.width + 12 * v + 80 * v + 12 * v;
        EXPECT_EQ(f.iconFrame, ui::Rect(24 * v + M.width, 12 * v, 80 * v, 80 * v));
        EXPECT_EQ(f.titleFrame, ui::Rect(x, T - r12 / 2, C, L12));
        EXPECT_EQ(f.styleFrame, ui::Rect(x, T - r12 / 2 + L12 + 6 * u - r12 / 2 - r11 / 2, C, L11));
        // The controls hang below the style text, so y is taken from the style frame just checked
        // and not worked out again from T.
        const double y = f.styleFrame.maxY() + 6 * u;
        EXPECT_EQ(f.deleteFrame, ui::Rect(x, y, 35 * v, 25 * u));
        EXPECT_EQ(f.numberFrame, ui::Rect(x + 35 * v, y, 45 * v, 25 * u));
        EXPECT_EQ(f.addFrame, ui::Rect(x + 80 * v, y, 35 * v, 25 * u));
        // The price fills the rest of the row with 12v free on either side: it starts 12v after
        // the plus button and ends 12v before the edge, hence the 24v taken off the width.
        EXPECT_EQ(f.priceFrame, ui::Rect(f.addFrame.maxX() + 12 * v, y, W - f.addFrame.maxX() - 24 * v, 25 * u));
    }
    // The main screen is shared by the whole process, so the size is put back whatever size the
    // loop ended with.
    ui::Screen::main().configure({375, 667}, 2);
}

TEST_F(CartTest, TheSeededLinesShowWithPictureStyleCountAndPrice)
{
    auto screen = open();
    EXPECT_EQ(shown(*screen), kSeeded);
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(screen->navigationbar()->titleView())->text(), "购物车");
    EXPECT_FALSE(screen->tableView()->isHidden());
    EXPECT_FALSE(screen->completebutton()->isHidden());
    EXPECT_EQ(screen->completebutton()->title(ui::ControlState::Normal), "编辑");
    EXPECT_EQ(screen->settlementButton()->title(ui::ControlState::Normal), "结算");
    EXPECT_EQ(screen->priceLabel()->text(), "合计：￥0.00");
    EXPECT_EQ(screen->tipLabel()->text(), "不包含邮费");
    EXPECT_FALSE(screen->selectAll()->isSelected());

    struct Expected {
        std::string title, style, price, count;
        // The stock limit the plus button obeys. The third row has 3 pieces against a limit of 3,
        // so it is already full, while a line whose style is gone gets 0.
        std::int32_t bound;
    };
    const std::vector<Expected> rows = {
        {"竹溪定制 快充数据线 1.2米", "曜石黑", "￥39.00", "2", 58},
        {"明前西湖龙井 250克", "250克礼盒装", "￥298.00", "1", 14},
        {"竹溪定制 快充数据线 1.2米", "月光白", "￥39.00", "3", 3},
        // Its style is gone: title and count only.
        {"手工芝麻酥 六盒装", "", "", "1", 0},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        auto cell = row(*screen, static_cast<int>(i));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->titleLabel()->text(), rows[i].title);
        EXPECT_EQ(cell->styleLabel()->text(), rows[i].style);
        EXPECT_EQ(cell->priceLabel()->text(), rows[i].price);
        EXPECT_EQ(cell->numberLabel()->text(), rows[i].count);
        EXPECT_EQ(cell->storeNumber(), rows[i].bound);
        // The picture is expected exactly where a style text is, so the row without its style must
        // come out without one.
        EXPECT_EQ(static_cast<bool>(cell->iconView()->image()), !rows[i].style.empty());
        // The view around the counter reaches from the left edge of minus to the right edge of
        // plus. Were it narrower, a button would stick out of it.
        EXPECT_EQ(cell->numberMangerView()->frame().width(),
                  cell->addbutton()->frame().maxX() - cell->deletebutton()->frame().x());
    }
    pgtest::snapshotScreen(home(), "cart.png");
}

// The cases share one screen and build on each other: the first takes row 0 from 2 to 3 and the
// second takes it back to 2. Reordering them changes the expected counts.
TEST_F(CartTest, PlusAndMinusStayWithinTheStockAndOne)
{
    auto screen = open();
    struct Case {
        const char* name;
        int row;
        bool plus;
        int count;         // the line's count after the tap
        const char* toast; // none: the change is sent
    };
    const std::vector<Case> cases = {
        {"plus below the stock", 0, true, 3, nullptr},
        {"minus above one", 0, false, 2, nullptr},
        {"plus at the stock", 2, true, 3, "购买数量达到库存上限"},
        {"minus at one", 1, false, 1, "购买数量已达到最低值"},
        {"plus without a style", 3, true, 1, "购买数量达到库存上限"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before the tap, so each case checks just its own request however many the
        // earlier ones sent.
        const auto edits = asked(kEdit).size();
        if (c.plus)
            tapPlus(*screen, c.row);
        else
            tapMinus(*screen, c.row);
        // Checked before settle(): the new count stands on the screen without waiting for the
        // server's answer.
        EXPECT_EQ(std::get<2>(shown(*screen)[static_cast<std::size_t>(c.row)]), c.count);
        EXPECT_EQ(row(*screen, c.row)->numberLabel()->text(), std::to_string(c.count));
        if (c.toast) {
            EXPECT_EQ(shownTexts(), (std::vector<std::string>{c.toast}));
            // A tap beyond a limit is turned down on the screen itself, so the number of edit
            // requests must not grow.
            EXPECT_EQ(asked(kEdit).size(), edits);
        } else {
            settle();
            EXPECT_TRUE(shownTexts().empty());
            ASSERT_EQ(asked(kEdit).size(), edits + 1);
            const auto sent = server->lastRequest(Service::Community, kEdit);
            // The goods id and style are fixed to row 0, the one row whose cases send a change. A
            // sending case for another row would need its own values here and for kept().
            EXPECT_EQ(sent->param("good_id"), "g1001");
            EXPECT_EQ(sent->param("num"), std::to_string(c.count));
            EXPECT_EQ(sent->param("style_index"), "0");
            EXPECT_EQ(std::get<2>(kept()[0]), c.count);
        }
        // Lets the toast run out. The next case compares the full list of shown texts, so a
        // leftover would make it fail.
        advance(2);
    }
}

// Each change shows first and is undone when the answer is bad. The three parts differ in where
// the reason appears: a refusal's message on the window, a failed request's text on the screen's
// view, and nothing for a refusal without a message.
TEST_F(CartTest, ARefusedOrFailedChangeIsTakenBack)
{
    auto screen = open();
    // The sandbox's own refusal: beyond the stock it keeps.
    server->withState([](Json& s) { s["store"]["stock"]["g1001"][0] = 2; });
    // The stock was lowered to 2 on the server after the screen had loaded, so the screen still
    // allows the third piece. The count goes 2, 3 and, once refused, 2 again.
    tapPlus(*screen, 0);
    settle();
    EXPECT_EQ(std::get<2>(shown(*screen)[0]), 2);
    EXPECT_EQ(row(*screen, 0)->numberLabel()->text(), "2");
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"库存不足，仅剩2件"}));
    EXPECT_EQ(std::get<2>(kept()[0]), 2);
    advance(2);

    // A failure on the way: its text on the screen's view.
    answer(Service::Community, "POST", std::string(kEdit), sandbox::Reply::text("down", "text/plain", 502));
    // The answer is a 502 with plain text instead of an envelope, so this takes the failure path.
    // The count goes from 3 to 2 and back to 3.
    tapMinus(*screen, 2);
    settle();
    EXPECT_EQ(std::get<2>(shown(*screen)[2]), 3);
    EXPECT_EQ(row(*screen, 2)->numberLabel()->text(), "3");
    EXPECT_TRUE(shownTexts().empty());
    const auto onView = shownTexts(screen->view());
    ASSERT_EQ(onView.size(), 1u);
    EXPECT_FALSE(onView[0].empty());
    advance(2);

    // A refusal without a message: taken back, and the screen hides its
    // loading message itself, so it takes touches again. (The request layer
    // hides the window's topmost message, here another one shown meanwhile.)
    auto silent = sandbox::Reply::json(Json{{"code", 3}});
    // Held so that another message can be put on top of the loading message before the answer
    // arrives.
    silent.hold = true;
    answer(Service::Community, "POST", std::string(kEdit), silent);
    tapPlus(*screen, 0);
    // This is the third edit of the test, after the refused plus and the failed minus. It has to
    // be at the sandbox before held replies are released.
    ASSERT_TRUE(waitFor([this] { return asked(kEdit).size() == 3; }));
    QX::showSuccess("已复制");
    server->releaseHeldReplies();
    settle();
    EXPECT_EQ(std::get<2>(shown(*screen)[0]), 2);
    EXPECT_EQ(row(*screen, 0)->numberLabel()->text(), "2");
    EXPECT_TRUE(shownTexts().empty());
    EXPECT_TRUE(shownTexts(screen->view()).empty());
}

// Rows 0 and 2 are the same goods in two styles, so matching by goods id alone would undo the
// wrong row.
TEST_F(CartTest, ChangesInFlightEachTakeBackOnlyTheirOwnLine)
{
    auto screen = open();
    answer(Service::Community, "POST", std::string(kEdit), refusal(3, "库存不足", true));
    tapPlus(*screen, 0);
    tapMinus(*screen, 2);
    tapPlus(*screen, 0);
    // Row 0 went from 2 to 4 in two taps and row 2 from 3 to 2. Refusals must undo by difference:
    // if each restored the count it saw before its tap, the second plus would put row 0 back to 3,
    // not 2.
    EXPECT_EQ(shown(*screen), (std::vector<Line>{{"g1001", 0, 4}, {"g2001", 1, 1}, {"g1001", 1, 2}, {"g2005", 2, 1}}));
    // Several changes under way show a single loading text, not one for each request.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"加载中..."}));
    // With fewer than three requests in, the release could come too early for one of them and the
    // case would no longer test overlapping changes.
    ASSERT_TRUE(waitFor([this] { return asked(kEdit).size() == 3; }));
    server->releaseHeldReplies();
    settle();
    EXPECT_EQ(shown(*screen), kSeeded);
    EXPECT_EQ(row(*screen, 0)->numberLabel()->text(), "2");
    EXPECT_EQ(row(*screen, 2)->numberLabel()->text(), "3");
}

// Calls the two static functions on hand-made frames, so no screen or server is needed and amounts
// are possible that the sandbox does not sell.
TEST_F(CartTest, TheFooterCountsPiecesAndTotalsStyledLinesInFen)
{
    // Makes one line whose style index matches the single style of its goods. Without a price the
    // goods get no styles at all, which stands for a line whose style is gone.
    auto line = [](int num, std::optional<float> price, bool selected) {
        auto goods = std::make_shared<ZTInnerGoodsEntity>();
        if (price) {
            auto style = std::make_shared<ZTGoodsStyleEntity>();
            style->style_index = 1;
            style->price = *price;
            goods->styles.push_back(style);
        }
        auto l = std::make_shared<ZTOrderGoodsEntity>();
        l->good = goods;
        l->style_index = 1;
        l->num = num;
        auto f = std::make_shared<ZTShoppingCartCellFrame>();
        f->setOrderGoodsEntity(l);
        f->isSelected = selected;
        return f;
    };
    struct Case {
        const char* name;
        ZTShoppingCartVC::Frames frames;
        std::string title;
        std::int64_t fen;
    };
    // The title counts pieces of selected lines: 2 + 3 gives 5, and the unselected 4 stay out.
    // Money is rounded to whole fen: 19.9f lies slightly below 19.9, so cutting off a double
    // product would give 1989. The count needs 64 bits, as INT32_MAX plus 1 shows, and a total
    // already at its limit must stay there when another line is added.
    const std::vector<Case> cases = {
        {"nothing chosen", {line(2, 5.f, false)}, "结算", 0},
        {"pieces, not lines", {line(2, 1.f, true), line(3, 1.f, true), line(4, 1.f, false)}, "结算(5)", 500},
        {"a tenth three times", {line(3, 0.1f, true)}, "结算(3)", 30},
        {"a line without style counts, adds nothing", {line(2, std::nullopt, true), line(1, 19.9f, true)}, "结算(3)",
         1990},
        {"no lines", {}, "结算", 0},
        // Absurd amounts from the server saturate instead of wrapping.
        {"beyond the largest total", {line(INT32_MAX, 1e15f, true), line(1, 1.f, true)}, "结算(2147483648)",
         INT64_MAX},
        {"beyond the smallest total", {line(INT32_MAX, -1e15f, true)}, "结算(2147483647)", INT64_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZTShoppingCartVC::settlementTitle(c.frames), c.title);
        EXPECT_EQ(ZTShoppingCartVC::totalFen(c.frames), c.fen);
    }
}

TEST_F(CartTest, ChoosingLinesAndSelectAll)
{
    auto screen = open();
    choose(*screen, 0);
    choose(*screen, 2);
    EXPECT_TRUE(row(*screen, 0)->selectedbutton()->isSelected());
    EXPECT_EQ(screen->settlementButton()->title(ui::ControlState::Normal), "结算(5)");
    // Rows 0 and 2 hold 2 and 3 pieces at 39.00 each, so 5 pieces come to 195.00.
    EXPECT_EQ(screen->priceLabel()->text(), "合计：￥195.00");
    const auto runs = screen->priceLabel()->attributedText()->runs();
    ASSERT_EQ(runs.size(), 2u);
    // The first three characters, the caption with its colon, are set at 10 points, and the amount
    // after them at 14.
    EXPECT_EQ(runs[0].range, (ui::TextRange{0, 3}));
    EXPECT_EQ(runs[0].attributes.font->pointSize(), 10);
    EXPECT_EQ(runs[1].attributes.font->pointSize(), 14);
    EXPECT_FALSE(screen->selectAll()->isSelected());
    pgtest::snapshotScreen(home(), "cart-selected.png");

    // Partly chosen: all; all chosen: none.
    tap(screen->selectAll());
    EXPECT_TRUE(screen->selectAll()->isSelected());
    // All four lines make 2 + 1 + 3 + 1 pieces. The total rises from 195.00 by 298.00 for the
    // second row; the last row has no style and adds a piece but no money.
    EXPECT_EQ(screen->settlementButton()->title(ui::ControlState::Normal), "结算(7)");
    EXPECT_EQ(screen->priceLabel()->text(), "合计：￥493.00");
    tap(screen->selectAll());
    EXPECT_FALSE(screen->selectAll()->isSelected());
    for (const auto& f : screen->cellFrames())
        EXPECT_FALSE(f->isSelected);
    EXPECT_EQ(screen->settlementButton()->title(ui::ControlState::Normal), "结算");

    // Every line chosen one by one turns select-all on.
    for (int i = 0; i < 4; ++i)
        choose(*screen, i);
    // The loop started from no chosen lines, so this state comes from the rows alone and not from
    // a tap on select-all.
    EXPECT_TRUE(screen->selectAll()->isSelected());
}

// Walks through one long edit session, each step starting from the state the last one left:
// nothing chosen, a reload, a cancelled delete, a confirmed one, the emptied cart and lines coming
// back.
TEST_F(CartTest, EditModeDeletesTheLinesChosenWhenAsked)
{
    auto screen = open();
    tap(screen->completebutton());
    EXPECT_TRUE(screen->isEditing());
    EXPECT_TRUE(screen->completebutton()->isSelected());
    EXPECT_TRUE(screen->priceLabel()->isHidden());
    EXPECT_EQ(screen->settlementButton()->title(ui::ControlState::Normal), "删除");
    tap(screen->settlementButton());
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"还未选择商品，请选择商品后删除！"}));

    // Edit mode survives a load, which chooses nothing.
    choose(*screen, 1);
    screen->loadData();
    settle();
    EXPECT_TRUE(screen->isEditing());
    EXPECT_EQ(screen->settlementButton()->title(ui::ControlState::Normal), "删除");
    // The load replaced the choice made on this row, so the next delete must not include it.
    EXPECT_FALSE(screen->cellFrames()[1]->isSelected);

    // "取消" (index 1) keeps everything.
    choose(*screen, 3);
    tap(screen->settlementButton());
    auto alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "温馨提示");
    EXPECT_EQ(alert->message(), "确定删除宝贝吗？");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "取消");
    ASSERT_TRUE(alert->pressButtonAtIndex(1));
    settle();
    // Backing out sends nothing, and row 3 stays chosen, which the next tap on the delete button
    // relies on.
    EXPECT_EQ(asked(kDelete).size(), 0u);

    // "确定" (index 0) deletes the lines chosen when the alert came up, also
    // when a load came in between; edit mode stays.
    tap(screen->settlementButton());
    alert = ui::AlertView::topAlert();
    ASSERT_TRUE(alert);
    // This load clears the marks on the rows while the alert is open. The delete must still go by
    // the lines picked when the alert was raised.
    screen->loadData();
    settle();
    ASSERT_TRUE(alert->pressButtonAtIndex(0));
    settle();
    ASSERT_EQ(asked(kDelete).size(), 1u);
    const auto keys = Json::parse(*server->lastRequest(Service::Community, kDelete)->param("good_id_indexes"));
    // The parameter is a JSON array in text form, with each line written as goods id, comma, style
    // index. The index is needed because one goods id can fill several rows.
    EXPECT_EQ(keys, Json::array({"g2005,2"}));
    const std::vector<Line> left = {kSeeded[0], kSeeded[1], kSeeded[2]};
    EXPECT_EQ(shown(*screen), left);
    EXPECT_EQ(kept(), left);
    // The table must agree with the frames after the removal, since it would otherwise ask for
    // rows that no longer exist.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 3);
    EXPECT_TRUE(screen->isEditing());
    pgtest::snapshotScreen(home(), "cart-deleted.png");

    // The last lines gone: the empty cart, still in edit mode.
    tap(screen->selectAll());
    tap(screen->settlementButton());
    ASSERT_TRUE(ui::AlertView::topAlert()->pressButtonAtIndex(0));
    settle();
    EXPECT_TRUE(kept().empty());
    EXPECT_TRUE(screen->tableView()->isHidden());
    EXPECT_TRUE(screen->footerView()->isHidden());
    EXPECT_TRUE(screen->completebutton()->isHidden());
    ASSERT_TRUE(screen->nogoodsSign());
    EXPECT_FALSE(screen->nogoodsSign()->isHidden());
    EXPECT_EQ(screen->nogoodsTip()->text(), "还没有商品哦，快去集市逛逛吧~");
    EXPECT_TRUE(screen->isEditing());

    // Lines again: the settle button still reads "删除" until "完成".
    setCart(Json::array({{{"good_id", "g2001"}, {"style_index", 0}, {"num", 1}}}));
    screen->loadData();
    settle();
    EXPECT_FALSE(screen->tableView()->isHidden());
    EXPECT_TRUE(screen->nogoodsSign()->isHidden());
    // Emptying the cart did not end edit mode, so the button keeps its delete title when lines
    // return.
    EXPECT_EQ(screen->settlementButton()->title(ui::ControlState::Normal), "删除");
    tap(screen->completebutton());
    EXPECT_FALSE(screen->isEditing());
    EXPECT_FALSE(screen->priceLabel()->isHidden());
    EXPECT_EQ(screen->settlementButton()->title(ui::ControlState::Normal), "结算");
}

// The lines may leave the list only after the server has agreed, so a refusal leaves the screen as
// it was and shows the server's message.
TEST_F(CartTest, ARefusedDeleteKeepsTheLines)
{
    auto screen = open();
    answer(Service::Community, "POST", std::string(kDelete), refusal(404, "购物车中没有这些商品"));
    tap(screen->completebutton());
    choose(*screen, 0);
    tap(screen->settlementButton());
    ASSERT_TRUE(ui::AlertView::topAlert()->pressButtonAtIndex(0));
    settle();
    EXPECT_EQ(shown(*screen), kSeeded);
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"购物车中没有这些商品"}));
}

TEST_F(CartTest, SettleHandsTheChosenLinesToTheConfirmationInListOrder)
{
    auto screen = open();
    tap(screen->settlementButton());
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"还未选择商品，请选择商品后下单"}));
    // With nothing chosen the tap gives a hint and must not open the confirmation.
    EXPECT_EQ(nav->topViewController(), screen);

    // Chosen from the bottom up on purpose, so that list order and tapping order differ and the
    // check below can tell them apart.
    choose(*screen, 3);
    choose(*screen, 0);
    tap(screen->settlementButton());
    advance(1);
    auto confirm = std::dynamic_pointer_cast<ZTSureOrderVC>(nav->topViewController());
    ASSERT_TRUE(confirm);
    // These lines read goods id, count, style index, while Line has the style before the count.
    // Seeded g2005 with style 2 and count 1 therefore appears as 1, 2.
    EXPECT_EQ(confirm->sendArr(), (ZTGoodsLines{{"g1001", 2, 0}, {"g2005", 1, 2}}));
}

// The screen learns of an order through a notification. The rows are checked straight after each
// post without settle(), so they must go in the handler itself and not through a reload.
TEST_F(CartTest, AnOrderMadeTakesItsLinesOut)
{
    // Two rows of one goods and style, as an older cart may hold them.
    Json lines = Json::array();
    for (const auto& [id, style, num] : kSeeded)
        lines.push_back({{"good_id", id}, {"style_index", style}, {"num", num}});
    lines.push_back({{"good_id", "g1001"}, {"style_index", 0}, {"num", 1}});
    setCart(lines);
    auto screen = open();
    ASSERT_EQ(screen->cellFrames().size(), 5u);
    auto& center = fnd::NotificationCenter::defaultCenter();

    // An edited order names no lines: nothing goes.
    center.post("createOrderSuccess");
    EXPECT_EQ(screen->cellFrames().size(), 5u);

    // The order has g1001 in style 0 once with 3 pieces, the sum of the two rows with 2 and 1.
    // Both rows go, while g1001 in style 1 stays, as matching uses goods and style together.
    center.post("createOrderSuccess", nullptr, ZTGoodsLines{{"g1001", 3, 0}, {"g2001", 1, 1}});
    EXPECT_EQ(shown(*screen), (std::vector<Line>{kSeeded[2], kSeeded[3]}));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);

    center.post("createOrderSuccess", nullptr, ZTGoodsLines{{"g1001", 3, 1}, {"g2005", 1, 2}});
    // The last lines leave by notification too, and this path must switch to the empty cart just
    // as a delete does.
    EXPECT_TRUE(screen->cellFrames().empty());
    EXPECT_TRUE(screen->tableView()->isHidden());
    EXPECT_FALSE(screen->nogoodsSign()->isHidden());
}

TEST_F(CartTest, TheEmptyCartPictureSitsHigherWithoutAContainer)
{
    setCart(Json::array());
    const ui::Rect app = ui::Screen::main().applicationFrame();
    const double u = app.width() / 360;
    const double L12 = ui::Font::systemFont(12).lineHeight();
    const ui::Size picture = ui::Image::themed("V2Day", ZTShoppingCartVC::kEmptyImage).size();
    for (const bool fromGoodsPage : {false, true}) {
        SCOPED_TRACE(fromGoodsPage);
        auto screen = open(fromGoodsPage);
        // The area is 49 points lower when the screen has no parent. The block is centred in it,
        // so the picture then sits 24.5 points higher.
        const double A = app.height() - 64 - (fromGoodsPage ? 0 : 49);
        ASSERT_TRUE(screen->nogoodsSign());
        // Picture, a gap of 24u and the tip's line are centred as one block. At a width of 375 the
        // gap comes to 25 points.
        EXPECT_EQ(screen->nogoodsSign()->frame(), ui::Rect((app.width() - picture.width) / 2,
                                                           (A - 24 * u - L12 - picture.height) / 2, picture.width,
                                                           picture.height));
        EXPECT_EQ(screen->nogoodsTip()->frame(), ui::Rect(0, screen->nogoodsSign()->frame().maxY() + 24 * u,
                                                          app.width(), L12));
        EXPECT_TRUE(screen->completebutton()->isHidden());
        // With no lines there is none left unchosen, so select-all counts as on.
        EXPECT_TRUE(screen->selectAll()->isSelected());
    }
    pgtest::snapshotScreen(home(), "cart-empty.png");
}

// The same order is made twice, first as bought directly and then as coming from the cart. The
// direct one must run first, because it leaves the cart whole for the second pass.
TEST_F(CartTest, AnOrderFromTheCartLeavesItsLinesOutOfTheSandboxsCart)
{
    const std::string lines = R"([{"good_id":"g1001","num":2,"style_index":0},{"good_id":"g2001","num":1,"style_index":1}])";
    for (const bool fromCart : {false, true}) {
        SCOPED_TRACE(fromCart);
        // 0 means no answer yet, 1 an order, and -1 a failure or an answer without an order, so
        // the wait ends on any outcome and the check below tells them apart.
        auto made = std::make_shared<int>(0);
        ZTOrderClient::requestForInnerOrderCreate(
            lines, {}, 0, "a301", {}, fromCart, [made](auto order) { *made = order ? 1 : -1; },
            [made](const fnd::Error&) { *made = -1; });
        ASSERT_TRUE(waitFor([made] { return *made != 0; }));
        EXPECT_EQ(*made, 1);
        EXPECT_EQ(kept(), (fromCart ? std::vector<Line>{kSeeded[2], kSeeded[3]} : kSeeded));
    }
}

} // namespace
