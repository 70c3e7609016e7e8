/*
 * Runs the return form: it lays the goods, refund, reason and photo blocks out one below the other
 * and sends what the member filled in. selectArr_ holds the ticked lines and is shared by the row
 * boxes, the estimate and the final request, so a tick has to change it before either request is
 * built. Each tick asks for a new estimate, whose reply rewrites the refund field, and submitting
 * reads the amount back from that field. Photos go up first and their ids travel with the request.
 * The order is held weakly, so it is looked up again at each use and may be gone.
 */
#include "app/orders/aftersale/ZTRebackVC.h"

#include "app/orders/aftersale/ZTAddresField.h"
#include "app/orders/aftersale/ZTAftersaleReplies.h"
#include "app/orders/aftersale/ZTRebackCell.h"
#include "app/orders/aftersale/ZTRebackCellFrame.h"
#include "app/service/client/ZTCommunityClient.h"
#include "app/service/client/ZTCommunityReply.h"
#include "app/service/client/ZTOrderClient.h"
#include "app/service/entity/Money.h"
#include "app/service/entity/ZTAmountEntity.h"
#include "app/service/entity/ZTInnerOrderEntity.h"
#include "app/service/entity/ZTUpLoadEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/views/FrameRows.h"
#include "app/shell/views/RWTextView.h"
#include "app/shell/views/ZTPhotoChooseView.h"

#include "platform/foundation/JsonFull.h"
#include "platform/foundation/JsonUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cstdlib>
#include "platform/ui/Text.h"

namespace {

constexpr double kFontSize = 14;
constexpr double kNoteFontSize = 10;

ui::Color hex(std::string_view code) { return ZTCommonMethod::hexColor(code, 1); }

} // namespace

ZTRebackVC::ZTRebackVC() = default;
ZTRebackVC::~ZTRebackVC() = default;

// The blocks are built from top to bottom because each one takes its y from the frame of the block
// above. The frames of the lines come before all of them, as their number sets the height of the
// goods block.
void ZTRebackVC::createUI()
{
    showNavigationBar(std::string(kTitle));
    // Both lists start empty, so building the views again does not double the rows or the ticked
    // lines.
    cellFrames_.clear();
    selectArr_.clear();
    if (auto order = orderEntity()) {
        for (const auto& line : order->details) {
            if (!line)
                continue;
            auto frame = std::make_shared<ZTRebackCellFrame>();
            frame->setDetailEntity(line);
            cellFrames_.push_back(std::move(frame));
            // The same pointer goes into the frame and into selectArr_. Ticks are later found by
            // comparing pointers, so a copy of the line would never match.
            selectArr_.push_back(line);
        }
    }

    const double W = ui::Screen::main().applicationFrame().width();
    const ui::Rect V = view()->bounds();
    // The height leaves out the bar above and the 40 points of the submit button below, so the
    // scrolled content does not run under either.
    baseView_ = ui::ScrollView::make({0, kBarHeight, V.width(), V.height() - kBarHeight - kBottomHeight});
    baseView_->setIdentifier("rebackScroll");
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    tap->numberOfTapsRequired = 1;
    tap->numberOfTouchesRequired = 1;
    // The boxes, the photo strip and the inputs under the tap still get their touches.
    tap->setCancelsTouchesInView(false);
    tap->addTarget(sharedAs<ZTRebackVC>(), &ZTRebackVC::tapBase);
    baseView_->addGestureRecognizer(tap);
    view()->addSubview(baseView_);

    createGoodsView(W);
    createRefundView(W);
    createReasonView(W);

    photochooseView_ = ZTPhotoChooseView::initWithFrame({0, reasonView_->frame().maxY(), W, kPhotosHeight});
    photochooseView_->setParentVC(sharedAs<ZTRebackVC>());
    photochooseView_->contentReload();
    baseView_->addSubview(photochooseView_);
    // The scrolled height ends 10 points below the photo strip, the last block.
    baseView_->setContentSize({W, photochooseView_->frame().maxY() + 10});

    commitButton_ = ui::Button::make({0, V.height() - kBottomHeight, W, kBottomHeight});
    commitButton_->setBackgroundColor(hex("ff5800"));
    commitButton_->setTitle(std::string(kCommitTitle), ui::ControlState::Normal);
    commitButton_->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
    commitButton_->setIdentifier("rebackCommit");
    commitButton_->addTarget(sharedAs<ZTRebackVC>(), &ZTRebackVC::commitReback, ui::ControlEvent::TouchUpInside);
    // Added to the screen's own view and not to the scroll view, so it stays at the bottom while
    // the form scrolls.
    view()->addSubview(commitButton_);

    // Comes last because the reply writes into refundField_, which has to exist by then. It asks
    // for all lines, as every one starts ticked.
    amountGet();
}

void ZTRebackVC::createGoodsView(double W)
{
    const double lines = static_cast<double>(cellFrames_.size());
    // The block grows with the lines: three of them give 31 + 3 * 72 = 247 points.
    goodsView_ = ui::View::make({0, kGap, W, kGoodsHeaderHeight + ZTRebackCellFrame::kCellHeight * lines});
    goodsView_->setBackgroundColor(ui::Color::white());
    baseView_->addSubview(goodsView_);

    auto title = ui::Label::make({6, 0, W - 12, 30});
    title->setText(std::string(kGoodsTitle));
    title->setFont(ui::Font::systemFont(kFontSize));
    title->setTextColor(hex("333333"));
    goodsView_->addSubview(title);
    auto rule = ui::View::make({6, 30, W - 12, 1});
    rule->setBackgroundColor(ui::Color::rgb(218, 218, 218));
    goodsView_->addSubview(rule);

    // As tall as all its rows together, so the table has nothing to scroll by itself and the outer
    // scroll view moves the whole form. Three lines give 216 points. A change of the row height
    // has to reach this size and the block's size alike.
    goodsTable_ = ui::TableView::make({0, kGoodsHeaderHeight, W, ZTRebackCellFrame::kCellHeight * lines});
    auto self = sharedAs<ZTRebackVC>();
    goodsTable_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(self));
    goodsTable_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(self));
    goodsTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    goodsTable_->setBounces(false);
    goodsTable_->setIdentifier("rebackGoods");
    goodsView_->addSubview(goodsTable_);
}

void ZTRebackVC::createRefundView(double W)
{
    const ui::Font font = ui::Font::systemFont(kFontSize);
    refundField_ = ZTAddresField::make({0, 0, W, 40});
    refundField_->setBackgroundColor(ui::Color::white());
    refundField_->setFont(font);
    refundField_->setTextColor(hex("333333"));
    refundField_->setNameFont(font);
    refundField_->setNameColor(hex("808080"));
    refundField_->setFieldName(std::string(kRefundName));
    // The field only displays the amount. Since submitting reads its text back, typing here would
    // change the sum that is sent.
    refundField_->setUserInteractionEnabled(false);
    refundField_->setIdentifier("rebackAmount");
    auto order = orderEntity();
    // Shows the paid amount until the first estimate arrives, or 0 when the order or its
    // settlement is missing.
    const float paid = order && order->settlement_detail ? order->settlement_detail->pay_amount : 0;
    refundField_->setText(entity::fenText(entity::toFen(paid)));

    const ui::Font noteFont = ui::Font::systemFont(kNoteFontSize);
    // Measured over the same width the label gets, with no height limit, so the wrapped note fits
    // whole. The label's line count of 0 below lets it use all those lines.
    const ui::Size note = NSStringQen::stringSizeWithFont(kNote, noteFont, W - 12, ui::kUnboundedSize,
                                                          ui::LineBreakMode::WordWrap);
    noteLabel_ = ui::Label::make({6, 46, note.width, note.height});
    noteLabel_->setText(std::string(kNote));
    noteLabel_->setFont(noteFont);
    noteLabel_->setTextColor(hex("aeaeae"));
    noteLabel_->setNumberOfLines(0);

    // The height comes from the note's lower edge, so the block can be made only after the note
    // has been measured and placed.
    refundView_ = ui::View::make({0, goodsView_->frame().maxY() + kGap, W, noteLabel_->frame().maxY() + kGap});
    refundView_->addSubview(refundField_);
    refundView_->addSubview(noteLabel_);
    baseView_->addSubview(refundView_);
}

void ZTRebackVC::createReasonView(double W)
{
    const ui::Font font = ui::Font::systemFont(kFontSize);
    reasonView_ = ui::View::make({0, refundView_->frame().maxY() + kGap, W, kReasonHeight});
    reasonView_->setBackgroundColor(ui::Color::white());
    auto name = ui::Label::make({5, 8, 65, font.lineHeight()});
    name->setText(std::string(kReasonName));
    name->setFont(font);
    name->setTextColor(hex("808080"));
    reasonView_->addSubview(name);
    // Starts at 70, where the caption ends (5 + 65), and its width of W - 75 leaves 5 points free
    // on the right.
    reasonField_ = RWTextView::make({70, 0, W - 75, kReasonHeight});
    reasonField_->setFont(font);
    reasonField_->setNumberLimit(kReasonLimit);
    reasonField_->setIdentifier("rebackReason");
    reasonView_->addSubview(reasonField_);
    baseView_->addSubview(reasonView_);
}

// ---- goods lines

int ZTRebackVC::numberOfRows(ui::TableView&, int) { return static_cast<int>(cellFrames_.size()); }

double ZTRebackVC::heightForRow(ui::TableView&, const ui::IndexPath& indexPath)
{
    return FrameRows::height(cellFrames_, indexPath);
}

std::shared_ptr<ui::TableViewCell> ZTRebackVC::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath)
{
    auto cell = table.dequeueReusableCellAs<ZTRebackCell>(std::string(ZTRebackCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<ZTRebackCell>();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < cellFrames_.size()) {
        const auto& frame = cellFrames_[row];
        cell->setCellFrame(frame);
        // The tick is worked out from selectArr_ each time, because a reused cell may still show
        // the state of another row.
        cell->cellSelect(std::find(selectArr_.begin(), selectArr_.end(), frame->detailEntity()) != selectArr_.end());
    }
    cell->addTarget(sharedAs<ZTRebackVC>(), &ZTRebackVC::cellSelectMethod);
    return cell;
}

// The button's selected state decides the direction, so it and selectArr_ have to change together.
// A line ticked again goes to the end of the list: with A and B ticked, unticking and ticking A
// leaves B, A, and the requests carry them in that order.
void ZTRebackVC::cellSelectMethod(ui::Button& sender)
{
    ZTRebackCell* cell = nullptr;
    // The button does not know its row, so the search climbs through the parent views until it
    // meets the cell. It ends with null when there is none, and the tap is then ignored.
    for (ui::View* v = sender.superviewPointer(); v && !cell; v = v->superviewPointer())
        cell = dynamic_cast<ZTRebackCell*>(v);
    if (!cell || !cell->cellFrame() || !cell->cellFrame()->detailEntity())
        return;
    const auto line = cell->cellFrame()->detailEntity();
    if (sender.isSelected()) {
        sender.setSelected(false);
        std::erase(selectArr_, line);
    } else {
        selectArr_.push_back(line);
        sender.setSelected(true);
    }
    amountGet();
}

// A line with goods id "15" and style index 2 becomes the text "15,2". A missing id leaves the
// part before the comma empty, as in ",2", and null lines are left out.
std::string ZTRebackVC::goodIdIndexes(const std::vector<std::shared_ptr<ZTOrderDetailEntity>>& lines)
{
    fnd::Json keys = fnd::Json::array();
    for (const auto& line : lines)
        if (line)
            keys.push_back(line->good_id.value_or("") + "," + std::to_string(line->style_index));
    return fnd::writeJsonPretty(keys);
}

void ZTRebackVC::amountGet()
{
    // Without the order there is no id to ask with, so the field keeps its text and no heads-up
    // appears.
    auto order = orderEntity();
    if (!order)
        return;
    Tools::showHudWithMessage(std::string(kEstimatingText));
    // The reply may come after the screen has closed. A weak pointer keeps the request from
    // holding the screen alive.
    std::weak_ptr<ZTRebackVC> weak = sharedAs<ZTRebackVC>();
    // A failure changes nothing: the request layer has hidden the heads-up.
    ZTOrderClient::requestForEditRebackWithOrderID(
        order->id, goodIdIndexes(selectArr_),
        [weak](float amount) {
            // Hidden before the screen is looked up, so the heads-up goes away even when the
            // screen no longer exists.
            Tools::hideHudMessage();
            if (auto self = weak.lock())
                self->refundField_->setText(entity::fenText(entity::toFen(amount)));
        },
        nullptr);
}

// ---- submitting

void ZTRebackVC::hideKeyboard()
{
    // The inputs are null until createUI has run.
    if (reasonField_)
        reasonField_->resignFirstResponder();
    if (refundField_)
        refundField_->resignFirstResponder();
}

// Checks the reason first, then the ticks, and stops at the first one missing with its own
// message. Nothing is uploaded or sent before both are there.
void ZTRebackVC::commitReback()
{
    hideKeyboard();
    if (!reasonField_ || reasonField_->text().empty()) {
        Tools::showToastWithMessage(kNoReasonText);
        return;
    }
    if (selectArr_.empty()) {
        Tools::showToastWithMessage(kNothingTickedText);
        return;
    }
    Tools::showHudWithMessage(std::string(kCommittingText));
    const std::vector<ui::Image> photos = photochooseView_->images();
    if (photos.empty()) {
        // No value, as opposed to an empty text, tells the request that there are no photos.
        sendReback(std::nullopt);
        return;
    }
    std::weak_ptr<ZTRebackVC> weak = sharedAs<ZTRebackVC>();
    // The upload hides the heads-up on every outcome and shows a refusal's
    // message itself; only photos that all arrived let the request go.
    ZTCommunityClient::requestForUploadImages(
        photos, std::nullopt, std::nullopt, false, false,
        [weak, count = photos.size()](std::shared_ptr<ZTUpLoadEntity> upload) {
            std::string ids;
            // Counts only files with a usable id, and also decides whether a comma is needed: ids
            // 7, 8 and 9 become "7,8,9".
            std::size_t arrived = 0;
            if (upload)
                for (const auto& file : upload->files) {
                    if (!file || !file->id || file->id->empty())
                        continue;
                    ids += (arrived++ ? "," : "") + *file->id;
                }
            // One missing id is enough to stop. With three photos and two ids the member sees the
            // failure text and no request goes out, so a return is not sent with part of its
            // pictures.
            if (arrived < count) {
                Tools::showToastWithMessage(kUploadFailedText);
                return;
            }
            if (auto self = weak.lock())
                self->sendReback(ids);
        },
        [](const fnd::Error& error) {
            // A refusal without a message would leave the member with no explanation, so this text
            // fills in for it.
            if (error.domain == ZTCommunityReply::kRefusedDomain && error.message.empty())
                Tools::showToastWithMessage(kUploadFailedText);
        });
}

void ZTRebackVC::sendReback(const std::optional<std::string>& imageIds)
{
    auto order = orderEntity();
    if (!order) {
        // The submit without photos arrives here with its heads-up still showing, and with no
        // order no reply would come to take it down.
        Tools::hideHudMessage();
        return;
    }
    // The amount is parsed from the refund field, so that field has to hold text beginning with a
    // plain number; strtof returns 0 when it finds none. The caption with the currency sign is set
    // as the field's name and not in its text. The function given to the accepted handler marks
    // the order as returned.
    ZTOrderClient::requestForApplyForRebackWithOrderID(
        order->id, order->extern_order_id, reasonField_->text(), imageIds,
        std::strtof(refundField_->text().c_str(), nullptr), goodIdIndexes(selectArr_),
        ZTAftersaleReplies::accepted(kCommittedText, kRebackCommitSuccessNotification, order,
                                     sharedAs<BaseViewController>(),
                                     [](ZTInnerOrderEntity& returned) { returned.status = kReturnedStatus; }),
        ZTAftersaleReplies::refused(ZTCommunityReply::kRefusedDomain));
}
