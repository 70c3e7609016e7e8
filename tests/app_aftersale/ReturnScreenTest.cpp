// The goods return: its layout, the rows, ticking lines against the
// service's estimate, the checks of "提交申请", the photos' upload before the
// request, and what an accepted or a refused return changes.
#include "app/orders/aftersale/ZTAddresField.h"
#include "app/orders/aftersale/ZTRebackCell.h"
#include "app/orders/aftersale/ZTRebackCellFrame.h"
#include "app/orders/aftersale/ZTRebackVC.h"
#include "app/orders/list/ZTPurchasedGoodsVC.h"
#include "app/orders/list/ZTPurchasedCellFrame.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTAmountEntity.h"
#include "app/service/entity/ZTGoodsStyleEntity.h"
#include "app/service/entity/ZTOrderDetailEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/views/RWTextView.h"
#include "app/shell/views/ZTPhotoChooseView.h"
#include "tests/app_aftersale/AftersaleTestSupport.h"
#include "tests/support/Pictures.h"
#include "tests/support/Snapshots.h"

#include "platform/foundation/JsonUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/testing/EventDriver.h"

namespace {

using namespace aftersaletest;
using ui::testing::EventDriver;

// Runs the goods return from opening to the service's answer. Opening the screen and ticking a box
// each ask for an estimate of the ticked lines. Submitting checks the reason, then the ticked
// lines, uploads the photos if there are some, and sends the return with the lines in ticking
// order. The tests read requests by path, and the order's status, the toast, the posts and the
// stack for the outcome. settle() has to stand between an action and the checks that need its
// reply, and advance(1) before the stack is checked for the way back.
constexpr std::string_view kEstimatePath = "mall/order_refund_amount";
constexpr std::string_view kReturnPath = "mall/inner_order_ask_reject_good";
constexpr std::string_view kUploadPath = "storage/upload";

// The texts of a "good_id_indexes" parameter, in order.
std::vector<std::string> indexesOf(const sandbox::RecordedRequest& request)
{
    // The parameter is itself JSON text. A missing one is read as null and a malformed one is
    // discarded without an exception, so both give an empty list, just as an empty array does.
    std::vector<std::string> out;
    const Json list = Json::parse(request.param("good_id_indexes").value_or("null"), nullptr, false);
    if (list.is_array())
        for (const Json& item : list)
            out.push_back(item.get<std::string>());
    return out;
}

// The whole order's goods back: what was paid less the delivery.
std::string allGoodsBack(const ZTInnerOrderEntity& order)
{
    // The subtraction is done in fen and formatted once at the end. The order must have a
    // settlement_detail.
    const auto& s = *order.settlement_detail;
    return entity::fenText(entity::toFen(s.pay_amount) - entity::toFen(s.deliver_price));
}

class ReturnScreenTest : public AftersaleTest {
protected:
    std::shared_ptr<ZTRebackVC> openFor(const std::shared_ptr<ZTInnerOrderEntity>& order)
    {
        return push<ZTRebackVC>([&](ZTRebackVC& s) { s.setOrderEntity(order); });
    }
    // The row of a line, as the table shows it.
    std::shared_ptr<ZTRebackCell> row(const ZTRebackVC& screen, int index)
    {
        // The cast gives null for a missing cell or one of another class, which tick() turns into
        // a failure.
        return std::dynamic_pointer_cast<ZTRebackCell>(screen.goodsTable()->cellForRow({0, index}));
    }
    // A tap flips the box, so ticking the same line twice takes it out and puts it back. The
    // caller has to settle before it reads the new estimate.
    void tick(const ZTRebackVC& screen, int index)
    {
        auto cell = row(screen, index);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(EventDriver::tap(cell->selectButton()));
    }
    void commit(ZTRebackVC& screen)
    {
        // Waits for the reply as well, so a test that wants to see the toast shown during the
        // request has to send the action itself.
        screen.commitButton()->sendActions(ui::ControlEvent::TouchUpInside);
        settle();
    }
    static void giveReason(ZTRebackVC& screen, const std::string& reason) { screen.reasonField()->setText(reason); }
    static void givePhotos(ZTRebackVC& screen, int count)
    {
        std::vector<ui::Image> photos;
        // The widths run 40, 41 and so on, so the photos differ in size.
        for (int i = 0; i < count; ++i)
            photos.push_back(pgtest::twoColourPicture(40 + i, 30, ui::Color::rgb(200, 40, 40), ui::Color::white()));
        screen.photochooseView()->setImages(photos);
        screen.photochooseView()->contentReload();
    }
    static std::shared_ptr<ZTOrderDetailEntity> madeLine(const std::string& name, int styleIndex,
                                                         std::optional<std::string> styleName, float price, int num)
    {
        // A style, when named, has the index 1. A line with styleIndex 1 therefore matches it, one
        // with 3 does not, and without a name the goods have no styles at all.
        auto line = std::make_shared<ZTOrderDetailEntity>();
        line->good_id = "g-x";
        line->style_index = styleIndex;
        line->price = price;
        line->num = num;
        line->good = std::make_shared<ZTInnerGoodsEntity>();
        line->good->name = name;
        if (styleName) {
            auto style = std::make_shared<ZTGoodsStyleEntity>();
            style->style_index = 1;
            style->name = styleName;
            line->good->styles.push_back(style);
        }
        return line;
    }
};

TEST_F(ReturnScreenTest, LaysOutTheGoodsTheEstimateTheReasonAndThePhotos)
{
    auto order = orderOf("o7004");
    ASSERT_TRUE(order && order->settlement_detail);
    ASSERT_EQ(order->details.size(), 2u);
    // The stack is built by hand and settle() held back, so that the state between opening and the
    // estimate's reply can be read.
    nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
    window->setRootViewController(nav);
    auto screen = std::make_shared<ZTRebackVC>();
    screen->setOrderEntity(order);
    nav->pushViewController(screen, false);
    // The pay amount until the estimate arrives, under the heads-up.
    EXPECT_EQ(screen->refundField()->text(), entity::fenText(entity::toFen(order->settlement_detail->pay_amount)));
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"金额计算中..."});
    settle();
    EXPECT_TRUE(shownTexts().empty());
    const auto estimates = asked(kEstimatePath);
    ASSERT_EQ(estimates.size(), 1u);
    EXPECT_EQ(estimates[0].param("id"), "o7004");
    // Every line is ticked at the start, so the first estimate asks for both, in the order of the
    // details.
    EXPECT_EQ(indexesOf(estimates[0]), (std::vector<std::string>{"g1003,0", "g1001,1"}));
    // The reply replaces the pay amount shown at first, and the delivery drops out of the sum.
    EXPECT_EQ(screen->refundField()->text(), allGoodsBack(*order));

    EXPECT_EQ(titleOf(*screen), "申请退货");
    const ui::Rect V = screen->view()->bounds();
    // The 104 is the 64 above the scroll view and the 40 of the button below it, so the view ends
    // at the height less 40, where the button starts.
    EXPECT_EQ(screen->baseView()->frame(), (ui::Rect{0, 64, V.width(), V.height() - 104}));
    // Two rows of 72 make the table's 144, under a heading of 31.
    EXPECT_EQ(screen->goodsView()->frame(), (ui::Rect{0, 6, W(), 31 + 144}));
    EXPECT_EQ(screen->goodsTable()->frame(), (ui::Rect{0, 31, W(), 144}));
    EXPECT_FALSE(screen->goodsTable()->bounces());
    EXPECT_TRUE(EventDriver::findByText("订单商品", screen->goodsView()));
    EXPECT_EQ(screen->refundView()->frame().y(), 6 + 175 + 6);
    EXPECT_EQ(screen->refundField()->frame(), (ui::Rect{0, 0, W(), 40}));
    EXPECT_EQ(screen->refundField()->fieldName(), "预估退款金额：￥");
    EXPECT_FALSE(screen->refundField()->isUserInteractionEnabled());
    // The note wraps within 6 points at either side and its height depends on the font, so the
    // frames below it are worked out from maxY() and not from fixed numbers.
    const ui::Size note = NSStringQen::stringSizeWithFont(ZTRebackVC::kNote, ui::Font::systemFont(10), W() - 12,
                                                          ui::kUnboundedSize, ui::LineBreakMode::WordWrap);
    EXPECT_EQ(screen->noteLabel()->frame(), (ui::Rect{6, 46, note.width, note.height}));
    EXPECT_EQ(screen->refundView()->frame().height(), 46 + note.height + 6);
    EXPECT_EQ(screen->reasonView()->frame(), (ui::Rect{0, screen->refundView()->frame().maxY() + 6, W(), 134}));
    EXPECT_EQ(screen->reasonField()->frame(), (ui::Rect{70, 0, W() - 75, 134}));
    EXPECT_EQ(screen->reasonField()->numberLimit(), 100);
    EXPECT_EQ(screen->reasonField()->placeHolder(), "");
    EXPECT_EQ(screen->photochooseView()->frame(), (ui::Rect{0, screen->reasonView()->frame().maxY(), W(), 170}));
    EXPECT_EQ(screen->photochooseView()->parentVC(), screen);
    // The content ends 10 points below the photos. The button is not part of it: it hangs on the
    // screen's own view and stays put while the content scrolls.
    EXPECT_EQ(screen->baseView()->contentSize(), (ui::Size{W(), screen->photochooseView()->frame().maxY() + 10}));
    EXPECT_EQ(screen->commitButton()->frame(), (ui::Rect{0, V.height() - 40, W(), 40}));
    EXPECT_EQ(screen->commitButton()->superview(), screen->view());
    // The same line objects in the same order, not copies.
    EXPECT_EQ(screen->selectArr(), order->details);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(row(*screen, i)->selectButton()->isSelected()) << i;
    pgtest::snapshotScreen(home(), "return.png");
}

TEST_F(ReturnScreenTest, RowsPlaceTheStyleTheCountAndACutName)
{
    const ui::Font f14 = ui::Font::systemFont(14);
    const ui::Font f12 = ui::Font::systemFont(12);
    const double L14 = f14.lineHeight(), L12 = f12.lineHeight();
    const std::string longName(60, 'M');
    struct Case {
        const char* what;
        std::shared_ptr<ZTOrderDetailEntity> line;
        std::string style;
        bool cut;
    };
    // The second line asks for style 3 where the goods have style 1, so its style text is empty.
    // The third has no styles, and a name too long for one line.
    for (const Case& c : {Case{"a style matches", madeLine("蓝牙耳机", 1, "曜石黑", 199.9f, 2), "曜石黑", false},
                          Case{"no style matches", madeLine("蓝牙耳机", 3, "曜石黑", 5, 1), "", false},
                          Case{"a long name", madeLine(longName, 1, std::nullopt, 5, 1), "", true}}) {
        SCOPED_TRACE(c.what);
        ZTRebackCellFrame frame;
        frame.setDetailEntity(c.line);
        EXPECT_EQ(frame.cellHeight, 72);
        EXPECT_EQ(frame.selectFrame, (ui::Rect{0, 21, 30, 30}));
        EXPECT_EQ(frame.iconFrame, (ui::Rect{36, 8, 55, 55}));
        EXPECT_EQ(frame.nameFrame.origin, (ui::Point{97, 8}));
        // The name starts at 97 and may be W - 102 wide, so it stops 5 points before the right
        // edge, where the price ends too.
        EXPECT_LE(frame.nameFrame.width(), W() - 91 - 11);
        // A long name takes exactly two lines and the rest is cut. The half point for the short
        // ones allows for rounding in the measured height.
        if (c.cut)
            EXPECT_EQ(frame.nameFrame.height(), 2 * L14);
        else
            EXPECT_LE(frame.nameFrame.height(), L14 + 0.5);
        EXPECT_EQ(frame.styleText(), c.style);
        // The style and the price have different line heights but share a bottom edge, 8 points
        // above the row's end, at 64.
        EXPECT_EQ(frame.styleFrame.origin, (ui::Point{97, 72 - L12 - 8}));
        EXPECT_EQ(frame.styleFrame.width(), NSStringQen::lineSizeWithFont(c.style, f12).width);
        // The count 6 points right of the style, even of an empty one.
        EXPECT_EQ(frame.numberFrame.origin, (ui::Point{frame.styleFrame.maxX() + 6, frame.styleFrame.y()}));
        EXPECT_EQ(frame.numberText(), "x" + std::to_string(c.line->num));
        EXPECT_EQ(frame.priceFrame.maxX(), W() - 5);
        EXPECT_EQ(frame.priceFrame.y(), 72 - L14 - 8);

        // The cell gets a copy of the frame, and its labels have to show the texts the frame
        // worked out.
        auto cell = std::make_shared<ZTRebackCell>();
        cell->setCellFrame(std::make_shared<ZTRebackCellFrame>(frame));
        EXPECT_EQ(cell->nameLabel()->numberOfLines(), 2);
        EXPECT_EQ(cell->priceLabel()->text(), frame.priceText());
        EXPECT_EQ(cell->styleLabel()->text(), c.style);
        // No picture of a style here: the placeholder.
        EXPECT_EQ(cell->iconView()->image().name(), "teacher_work_placeholder");
    }
    // A frame without a line gives a zero price instead of failing.
    EXPECT_EQ(ZTRebackCellFrame().priceText(), "￥0.00");
    ZTRebackCellFrame priced;
    // 199.9f lies slightly below 199.9, so the text has to be rounded to two decimals; cutting it
    // off would show 199.89.
    priced.setDetailEntity(madeLine("x", 1, std::nullopt, 199.9f, 1));
    EXPECT_EQ(priced.priceText(), "￥199.90");
}

TEST_F(ReturnScreenTest, TicksFollowTheBoxesAndEachAsksForTheEstimate)
{
    auto order = orderOf("o7004");
    auto screen = openFor(order);
    const auto a = order->details[0], b = order->details[1];
    // The steps build on one another. From a and b ticked, box 1 leaves a, box 0 leaves nothing,
    // box 1 brings b, and box 0 puts a behind it. Changing one step changes what the later ones
    // expect.
    struct Step {
        int box;
        std::vector<std::shared_ptr<ZTOrderDetailEntity>> ticked;
        std::vector<std::string> indexes;
    };
    // Unticked lines go; a line ticked again comes last; nothing ticked still asks.
    for (const Step& step : {Step{1, {a}, {"g1003,0"}}, Step{0, {}, {}}, Step{1, {b}, {"g1001,1"}},
                             Step{0, {b, a}, {"g1001,1", "g1003,0"}}}) {
        SCOPED_TRACE(step.box);
        // Opening has already asked once, so the count is taken before each tick, and one tick
        // must add exactly one request.
        const std::size_t before = asked(kEstimatePath).size();
        tick(*screen, step.box);
        settle();
        EXPECT_EQ(screen->selectArr(), step.ticked);
        const auto estimates = asked(kEstimatePath);
        ASSERT_EQ(estimates.size(), before + 1);
        EXPECT_EQ(indexesOf(estimates.back()), step.indexes);
        if (step.ticked.empty()) {
            // indexesOf cannot tell an empty array from a missing parameter, so the raw text is
            // compared: the empty list is really sent.
            EXPECT_EQ(estimates.back().param("good_id_indexes"), fnd::writeJsonPretty(Json::array()));
            EXPECT_EQ(screen->refundField()->text(), "0.00");
        }
        // The boxes are checked in row order, whatever the order in which the lines were ticked.
        for (int i = 0; i < 2; ++i) {
            const bool ticked = std::find(step.ticked.begin(), step.ticked.end(), order->details[i]) !=
                                step.ticked.end();
            EXPECT_EQ(row(*screen, i)->selectButton()->isSelected(), ticked) << i;
        }
    }
    // The order of ticking does not matter for the sum: b and a together give the same amount as a
    // and b.
    EXPECT_EQ(screen->refundField()->text(), allGoodsBack(*order));

    // The row itself does nothing.
    const std::size_t asks = asked(kEstimatePath).size();
    // A tap on the row outside its box must neither ask again nor change the ticks.
    screen->goodsTable()->tapRow({0, 0});
    settle();
    EXPECT_EQ(asked(kEstimatePath).size(), asks);
    EXPECT_EQ(screen->selectArr(), (std::vector<std::shared_ptr<ZTOrderDetailEntity>>{b, a}));

    // A failed estimate keeps what was shown.
    answer(Service::Community, "GET", std::string(kEstimatePath), sandbox::Reply::text("down", "text/plain", 500));
    tick(*screen, 0);
    settle();
    // The tick stands although the estimate failed. Only b is left, while the amount shown is
    // still that of both lines, and no toast tells of it.
    EXPECT_EQ(screen->selectArr(), (std::vector<std::shared_ptr<ZTOrderDetailEntity>>{b}));
    EXPECT_EQ(screen->refundField()->text(), allGoodsBack(*order));
    EXPECT_TRUE(shownTexts().empty());
}

TEST_F(ReturnScreenTest, SubmitWantsAReasonThenATickedLine)
{
    auto order = orderOf("o7004");
    auto screen = openFor(order);
    // Both lines start ticked, so one tap on each leaves nothing chosen.
    tick(*screen, 0);
    settle();
    tick(*screen, 1);
    settle();
    // With a photo in place, the empty upload list below shows that both checks come before the
    // upload.
    givePhotos(*screen, 1);
    struct Case {
        const char* reason;
        const char* toast;
    };
    // In the first case the reason and the lines are both missing, and the reason is asked for
    // first. Two blanks count as a reason, so the second case gets as far as the lines.
    for (const Case c : {Case{"", "请输入退货理由"}, Case{"  ", "请选择退货商品"}}) {
        SCOPED_TRACE(c.reason);
        giveReason(*screen, c.reason);
        commit(*screen);
        EXPECT_EQ(shownTexts(), std::vector<std::string>{c.toast});
    }
    EXPECT_TRUE(asked(kReturnPath).empty());
    EXPECT_TRUE(asked(kUploadPath).empty());
    EXPECT_EQ(order->status, 40);
}

TEST_F(ReturnScreenTest, AcceptedReturnWithoutPhotosMarksTheOrderAndGoesBack)
{
    auto order = orderOf("o7004");
    Posts posts(ZTRebackVC::kRebackCommitSuccessNotification);
    auto screen = openFor(order);
    tick(*screen, 0);
    settle();
    tick(*screen, 0);
    settle();
    giveReason(*screen, " 左耳没有声音 ");
    // Sent directly and not through commit(), which would settle and miss the toast shown while
    // the request is under way.
    screen->commitButton()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"退货申请中..."});
    settle();

    EXPECT_TRUE(asked(kUploadPath).empty());
    const auto sent = asked(kReturnPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param("id"), "o7004");
    EXPECT_EQ(sent[0].param("extern_order_id"), "ZT20261204000104");
    EXPECT_EQ(sent[0].param("reason"), " 左耳没有声音 ");
    // Without photos the parameter is left out altogether, not sent empty, and the estimated
    // amount is not sent either.
    EXPECT_FALSE(sent[0].param("image_ids"));
    EXPECT_FALSE(sent[0].param("refund_amount"));
    EXPECT_EQ(indexesOf(sent[0]), (std::vector<std::string>{"g1001,1", "g1003,0"}));
    // The screen marks the order object it was given, and the same object is posted. The sandbox's
    // own record is compared separately at the end.
    EXPECT_EQ(order->status, 45);
    ASSERT_EQ(posts.count(), 1u);
    EXPECT_EQ(posts.object<ZTInnerOrderEntity>(0), order);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"申请退货成功"});
    advance(1);
    EXPECT_NE(nav->topViewController(), screen);
    EXPECT_EQ(stored("o7004")["status"], 45);
}

TEST_F(ReturnScreenTest, PhotosGoUpFirstAndTheirIdsFollowInOrder)
{
    auto order = orderOf("o7011");
    auto screen = openFor(order);
    giveReason(*screen, "包装破损");
    givePhotos(*screen, 2);
    commit(*screen);

    // Both photos travel in one upload request, as parts of their own.
    const auto uploads = asked(kUploadPath);
    ASSERT_EQ(uploads.size(), 1u);
    std::vector<std::string> names;
    // A part with a file name is a photo; plain form fields have none.
    for (const auto& part : uploads[0].parts)
        if (!part.fileName.empty())
            names.push_back(part.name);
    EXPECT_EQ(names, (std::vector<std::string>{"image0", "image1"}));
    EXPECT_EQ(uploads[0].param("is_watermark"), "0");
    EXPECT_FALSE(uploads[0].param("place"));
    EXPECT_FALSE(uploads[0].param("bucket"));

    const auto sent = asked(kReturnPath);
    ASSERT_EQ(sent.size(), 1u);
    std::vector<std::string> fields;
    // The ids are made up by the sandbox, so each is traced back to the form field it was uploaded
    // under. That shows the order of image_ids without knowing the ids.
    server->withState([&](Json& s) {
        const Json& stored = s["community"]["uploads"];
        std::string ids = sent[0].param("image_ids").value_or("");
        // Splits at the commas. For "a,b" start is 0, then 2, then 4, which is past the length 3
        // and ends the loop. The last id has no comma behind it, so min() puts its end at the end
        // of the text. An empty text still gives one round and a "?", which fails the comparison.
        for (std::size_t start = 0; start <= ids.size();) {
            const std::size_t comma = std::min(ids.find(',', start), ids.size());
            const std::string id = ids.substr(start, comma - start);
            fields.push_back(stored.contains(id) ? stored[id].value("field", "") : "?");
            start = comma + 1;
        }
    });
    EXPECT_EQ(fields, (std::vector<std::string>{"image0", "image1"}));
    EXPECT_EQ(order->status, 45);
}

TEST_F(ReturnScreenTest, AnUploadThatFailsOrFallsShortSendsNothingMore)
{
    struct Case {
        const char* what;
        Json reply;
        const char* toast;
    };
    const Json oneFile = Json{{"id", "up9"}, {"url", "x"}};
    // A message from the service is shown as it is, and an empty one is replaced by the general
    // text. A reply with code 0 fails as well when it holds fewer files than photos were sent,
    // since an id would be missing.
    for (const Case& c : {Case{"refused with a message", Json{{"code", 415}, {"message", "图片格式不支持"}},
                               "图片格式不支持"},
                          Case{"refused without one", Json{{"code", 500}, {"message", ""}}, "图片上传失败，请重试"},
                          Case{"one file for two photos",
                               Json{{"code", 0}, {"message", ""}, {"files", Json::array({oneFile})}},
                               "图片上传失败，请重试"}}) {
        SCOPED_TRACE(c.what);
        answer(Service::Community, "POST", std::string(kUploadPath), sandbox::Reply::json(c.reply));
        // Each round can use the same order, because a failed upload leaves its status at 40.
        auto order = orderOf("o7011");
        auto screen = openFor(order);
        giveReason(*screen, "包装破损");
        givePhotos(*screen, 2);
        commit(*screen);
        EXPECT_EQ(shownTexts(), std::vector<std::string>{c.toast});
        EXPECT_TRUE(asked(kReturnPath).empty());
        EXPECT_EQ(order->status, 40);
        // Lets the toast go, so that the next round finds its own alone.
        advance(2);
    }
}

TEST_F(ReturnScreenTest, ARefusedReturnChangesNothing)
{
    // An order at 10 cannot be returned.
    auto order = orderOf("o7006");
    Posts posts(ZTRebackVC::kRebackCommitSuccessNotification);
    auto screen = openFor(order);
    giveReason(*screen, "不想要了");
    commit(*screen);
    // The screen opens and submits for any status tried here; it is the service that refuses, so
    // one request is expected and not none.
    ASSERT_EQ(asked(kReturnPath).size(), 1u);
    EXPECT_EQ(order->status, 10);
    EXPECT_EQ(posts.count(), 0u);
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"该订单不能申请退货"});
    advance(1);
    EXPECT_EQ(nav->topViewController(), screen);
}

TEST_F(ReturnScreenTest, TheOrdersListShowsTheReturnedOrderAsRefunding)
{
    // The list has to lie beneath the return screen, so the stack is built by hand in that order.
    nav = ui::NavigationController::withRoot(std::make_shared<BaseViewController>());
    window->setRootViewController(nav);
    pump();
    auto list = std::make_shared<ZTPurchasedGoodsVC>();
    nav->pushViewController(list, false);
    settle();
    // The order is taken from the list's own frames and not from orderOf, because the checks at
    // the end are about the object the list holds.
    std::shared_ptr<ZTInnerOrderEntity> order;
    for (const auto& frame : list->showOrderFrames())
        if (frame->orderEntity()->id == "o7011")
            order = frame->orderEntity();
    ASSERT_TRUE(order);
    auto screen = std::make_shared<ZTRebackVC>();
    screen->setOrderEntity(order);
    nav->pushViewController(screen, false);
    settle();
    giveReason(*screen, "包装破损");
    commit(*screen);
    advance(1);
    EXPECT_EQ(nav->topViewController(), list);
    // With the list on the stack, the order ends at 20 with the refunding text, where a return of
    // the same order without the list leaves it at 45.
    EXPECT_EQ(order->status, 20);
    EXPECT_EQ(order->status_message, "退款中");
}

} // namespace
