/*
 * Shows one of the member's purchases in a reusable row and turns taps into a claim, another try
 * or an order for more shares. The constructor builds the subviews; setCellFrame hides those that
 * depend on the state, fills the common ones and passes on to layoutAnnounced for status 3 or
 * layoutOthers for the rest, which choose the button's action through setAction. The layout is
 * held weakly, so the actions look it up again at the tap and do nothing once it is gone. The
 * typed count goes into the layout at each edit, and both refilling and ordering read it from
 * there.
 */
#include "app/cloudbuy/ZTUserCloudbuyCell.h"

#include "app/cloudbuy/ZTCloudbuyDetailVC.h"
#include "app/cloudbuy/ZTCloudbuyOrdering.h"
#include "app/cloudbuy/ZTCloudbuyProgressView.h"
#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/cloudbuy/ZTReceivePrizeVC.h"
#include "app/cloudbuy/ZTUserCloudbuyCellFrame.h"
#include "app/service/entity/EntityContext.h"
#include "app/service/entity/ZTUserCloudbuyRecordEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/NumberReading.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"

#include <initializer_list>

namespace {

using ZTCloudbuyTexts::hex;
using ZTCloudbuyTexts::label;

} // namespace

ZTUserCloudbuyCell::ZTUserCloudbuyCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto& content = *contentView();

    iconView_ = ui::ImageView::make();
    iconView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    content.addSubview(iconView_);
    // Children of the picture, so the tag's rectangles are relative to the picture and not to the
    // row.
    tipBgView_ = ui::ImageView::make();
    iconView_->addSubview(tipBgView_);
    tipLabel_ = ui::Label::make();
    tipLabel_->setFont(ui::Font::systemFont(11));
    tipLabel_->setTextColor(ui::Color::white());
    iconView_->addSubview(tipLabel_);

    nameLabel_ = ui::Label::make();
    // The size is the layout class's constant, so a change there reaches this label as well.
    nameLabel_->setFont(ui::Font::boldSystemFont(ZTUserCloudbuyCellFrame::kTitleFontSize));
    nameLabel_->setTextColor(hex("333333"));
    nameLabel_->setNumberOfLines(3);
    progressView_ = ZTCloudbuyProgressView::make();
    ZTCloudbuyTexts::makeSaleCountLabels(readyCountLabel_, readyBuyLabel_, allCountLabel_, allNeedLabel_,
                                         remainCountLabel_, remainLabel_);
    countLabel_ = ui::Label::make();
    countLabel_->setFont(ui::Font::systemFont(ZTUserCloudbuyCellFrame::kLineFontSize));

    operaButton_ = ui::Button::make(ui::ButtonType::Custom);
    operaButton_->layer().cornerRadius = 3;
    operaButton_->setClipsToBounds(true);
    operaButton_->titleLabel()->setFont(ui::Font::systemFont(12));
    operaButton_->setBackgroundColor(hex(kActiveColor));
    operaButton_->setIdentifier("userCloudbuyAction");

    numberField_ = ui::TextField::make();
    numberField_->setTextAlignment(ui::TextAlignment::Center);
    numberField_->setFont(ui::Font::systemFont(14));
    numberField_->setTextColor(hex("333333"));
    numberField_->setKeyboardType(ui::KeyboardType::NumberPad);
    numberField_->setIdentifier("userCloudbuyCopies");

    winnerLabel_ = ui::Label::make();
    annoucesLabel_ = label(ZTUserCloudbuyCellFrame::kLineFontSize, "aaaaaa", ui::TextAlignment::Natural);
    // The element type is spelled out because the views are of different classes, from which a
    // bare braced list could not deduce one type.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             nameLabel_, progressView_, readyCountLabel_, readyBuyLabel_, allCountLabel_, allNeedLabel_,
             remainCountLabel_, remainLabel_, countLabel_, operaButton_, numberField_, winnerLabel_, annoucesLabel_})
        content.addSubview(view);
    hiddenContentItem();
}

ZTUserCloudbuyCell::~ZTUserCloudbuyCell() = default;

void ZTUserCloudbuyCell::setCellFrame(const std::shared_ptr<ZTUserCloudbuyCellFrame>& cellFrame)
{
    // The delegate and observer need the shared cell, which the constructor has not.
    if (!keyboardObserver_) {
        // Runs at the first fill only: the observer set below is itself the guard, so a reused row
        // does not register twice. The callback captures a weak pointer because the cell owns the
        // observer, and a strong one could keep the cell alive through its own member.
        std::weak_ptr<ZTUserCloudbuyCell> weak = sharedAs<ZTUserCloudbuyCell>();
        numberField_->setDelegate(weak);
        keyboardObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
            std::string(kHiddenEditKeyboardNotification), [weak](const fnd::Notification&) {
                if (auto self = weak.lock())
                    self->hiddenKeyboard();
            });
    }
    hiddenContentItem();
    cellFrame_ = cellFrame;
    // cloud() reads cellFrame_, so the assignment above has to come first. The local variable
    // hides the method of the same name, hence the explicit this.
    const auto cloud = cellFrame ? this->cloud() : nullptr;
    if (!cloud)
        return;
    // A non-null issue proves that the layout and its record exist, so the code below dereferences
    // recordEntity() without another check.
    const auto& frame = *cellFrame;

    // Set before the URL is built, since the image is requested for the size the view has at that
    // moment.
    iconView_->setFrame(frame.iconFrame);
    std::optional<std::string> url;
    if (cloud->image)
        url = cloud->image->getImageURLFitSize(iconView_->frame().size);
    UIImageViewQen::setImageWithURL(*iconView_, url, kPlaceholderImage);
    tipBgView_->setFrame(frame.tipBgFrame);
    tipBgView_->setImage(ZTCommonMethod::imageNamed(ZTUserCloudbuyCellFrame::kTipImage).stretchable(10, 0));
    tipLabel_->setFrame(frame.tipFrame);
    nameLabel_->setFrame(frame.nameFrame);
    nameLabel_->setText(ZTUserCloudbuyCellFrame::titleText(*frame.recordEntity()));

    // Every status other than 3 takes the second path, where 2 is singled out again.
    if (cloud->status == 3)
        layoutAnnounced(frame, *cloud);
    else
        layoutOthers(frame, *cloud);
}

// Folds three cases into null: the layout is gone, it has no record, or the record has no issue.
// The returned pointer keeps the issue alive for the caller even if the list drops the layout
// meanwhile.
std::shared_ptr<ZTCloudbuyEntity> ZTUserCloudbuyCell::cloud() const
{
    const auto frame = cellFrame();
    return frame && frame->recordEntity() ? frame->recordEntity()->cloud : nullptr;
}

void ZTUserCloudbuyCell::layoutAnnounced(const ZTUserCloudbuyCellFrame& frame, const ZTCloudbuyEntity& cloud)
{
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{annoucesLabel_, winnerLabel_, operaButton_})
        view->setHidden(false);
    tipLabel_->setAttributedText(ZTCloudbuyTexts::stateTag(cloud.status));

    const auto& reward = cloud.cloud_reward;
    const auto font = ui::Font::systemFont(ZTUserCloudbuyCellFrame::kLineFontSize);
    winnerLabel_->setFrame(frame.winnerFrame);
    winnerLabel_->setAttributedText(ZTCloudbuyTexts::winnerLine(reward && reward->user ? reward->user->nick
                                                                                       : std::nullopt));
    annoucesLabel_->setFrame(frame.annouceFrame);
    annoucesLabel_->setText("揭晓时间:" + ZTCloudbuyTexts::shownTime(reward ? reward->announce_time : std::nullopt));
    countLabel_->setFrame(frame.countFrame);
    // A total of 5 copies reads "共购买5份".
    countLabel_->setAttributedText(ZTCloudbuyTexts::digitsInOrange(
        fnd::format("共购买%d份", frame.recordEntity()->total_copies), font, hex("aaaaaa")));
    operaButton_->setFrame(frame.operabtnFrame);

    // Nobody signed in, or a draw without a winner id, is not a win.
    const bool won = reward && entity::sameMember(reward->user_id, entity::boundMemberId());
    // Past this test reward is known to be non-null, because won cannot be true without it; the
    // switch below relies on that.
    if (!won) {
        setAction(kRebuyTitle, kActiveColor, &ZTUserCloudbuyCell::rebuyMethod);
        return;
    }
    // This is the prize's status, not the issue's: 3 means shipped here, while 3 on the issue
    // means announced. A null action keeps the button visible as a plain state label that does
    // nothing when tapped.
    switch (reward->status) {
    case 1:
        setAction(kClaimTitle, kActiveColor, &ZTUserCloudbuyCell::receiveMethod);
        break;
    case 2:
        setAction(kClaimedTitle, kDoneColor, nullptr);
        break;
    case 3:
        setAction(kShippedTitle, kDoneColor, nullptr);
        break;
    default:
        // A prize state the row does not know offers nothing.
        operaButton_->setHidden(true);
    }
}

void ZTUserCloudbuyCell::layoutOthers(const ZTUserCloudbuyCellFrame& frame, const ZTCloudbuyEntity& cloud)
{
    // The button is shown with the rest and hidden again below for status 2; the winner and time
    // labels stay hidden from the reset.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             progressView_, readyCountLabel_, readyBuyLabel_, allCountLabel_, allNeedLabel_, remainCountLabel_,
             remainLabel_, operaButton_})
        view->setHidden(false);
    tipLabel_->setAttributedText(ZTCloudbuyTexts::stateTag(cloud.status));

    progressView_->setFrame(frame.progressFrame);
    progressView_->setProgress(cloud.boughtProgress());
    readyCountLabel_->setFrame(frame.readyCountFrame);
    allCountLabel_->setFrame(frame.allCountFrame);
    remainCountLabel_->setFrame(frame.remainCountFrame);
    readyBuyLabel_->setFrame(frame.readybuyFrame);
    allNeedLabel_->setFrame(frame.allNeedFrame);
    remainLabel_->setFrame(frame.remainFrame);
    // Counts first, then captions, in the same column order. A mix-up would compile, as all six
    // are label pointers.
    ZTCloudbuyTexts::fillSaleCounts({readyCountLabel_.get(), allCountLabel_.get(), remainCountLabel_.get(),
                                     readyBuyLabel_.get(), allNeedLabel_.get(), remainLabel_.get()},
                                    cloud);
    countLabel_->setFrame(frame.countFrame);
    countLabel_->setAttributedText(ZTCloudbuyTexts::digitsInOrange(
        ZTUserCloudbuyCellFrame::boughtText(*frame.recordEntity()),
        ui::Font::systemFont(ZTUserCloudbuyCellFrame::kLineFontSize), hex("aaaaaa")));
    numberField_->setFrame(frame.fieldFrame);
    operaButton_->setFrame(frame.operabtnFrame);

    // Status 2 takes no more orders: the button goes, and the count field, already placed, stays
    // hidden because it is revealed only after this return.
    if (cloud.status == 2) {
        operaButton_->setHidden(true);
        return;
    }
    numberField_->setHidden(false);
    numberField_->layer().borderWidth = 0.5;
    numberField_->layer().borderColor = ui::Color::rgb(213, 213, 213);
    // The row's own count; an emptied one comes back as "1".
    if (frame.buyCountText.empty())
        cellFrame()->buyCountText = "1";
    // frame refers to the same object that cellFrame() returns, so a "1" just written through the
    // pointer is what gets read here. Taking the text from the layout also brings a typed count
    // back when the row is filled again.
    numberField_->setText(frame.buyCountText);
    setAction(kAppendTitle, kActiveColor, &ZTUserCloudbuyCell::appendMethod);
}

void ZTUserCloudbuyCell::setAction(std::string_view title, std::string_view color,
                                   void (ZTUserCloudbuyCell::*action)())
{
    // Targets add up, and the button outlives each fill. Without this, a row that went from "领取"
    // to "再试一次" would run both actions on one tap.
    operaButton_->removeAllTargets();
    operaButton_->setTitle(std::string(title), ui::ControlState::Normal);
    operaButton_->setBackgroundColor(hex(color));
    if (action)
        operaButton_->addTarget(sharedAs<ZTUserCloudbuyCell>(), action, ui::ControlEvent::TouchUpInside);
}

// Lists the views whose presence depends on the state. The picture and title are filled by
// setCellFrame, and countLabel_ is filled by both layouts, so they are not named here.
void ZTUserCloudbuyCell::hiddenContentItem()
{
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             progressView_, readyCountLabel_, readyBuyLabel_, allCountLabel_, allNeedLabel_, remainCountLabel_,
             remainLabel_, numberField_, annoucesLabel_, winnerLabel_, operaButton_})
        view->setHidden(true);
}

void ZTUserCloudbuyCell::hiddenKeyboard()
{
    // The notification reaches each row that has been filled, but only the one being edited holds
    // the keyboard.
    if (numberField_->isFirstResponder())
        numberField_->resignFirstResponder();
}

// Asked before the edit is applied, so field.text() is still the old text and the new one is
// worked out here: "12" with "3" inserted at the end stores "123". Deleting the last digit stores
// an empty text, which the next fill turns into "1". Every edit is allowed; the number is not
// checked until appendMethod.
bool ZTUserCloudbuyCell::textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                         const std::string& replacement)
{
    if (auto frame = cellFrame())
        frame->buyCountText = ui::replaceUtf16Range(field.text(), range, replacement);
    return true;
}

// Wired by layoutAnnounced when the member won and the prize status is 1. The claim screen holds
// the issue weakly, so the record behind this row has to stay alive while that screen is open.
void ZTUserCloudbuyCell::receiveMethod()
{
    const auto parent = parentVC();
    const auto nav = parent ? parent->navigationController() : nullptr;
    const auto won = cloud();
    if (!nav || !won)
        return;
    auto claim = std::make_shared<ZTReceivePrizeVC>();
    claim->setCloudEntity(won);
    nav->pushViewController(claim, true);
}

void ZTUserCloudbuyCell::rebuyMethod()
{
    const auto parent = parentVC();
    const auto nav = parent ? parent->navigationController() : nullptr;
    const auto issue = cloud();
    if (!nav || !issue)
        return;
    // Issue number 0 asks the detail for the goods' current issue.
    showEntity_ = std::make_shared<ZTCloudbuyEntity>(*issue);
    // Changed on the copy, so that the list's own record keeps its issue number. The copy lives in
    // showEntity_ until the next "再试一次" replaces it.
    showEntity_->cloud_num = 0;
    auto detail = std::make_shared<ZTCloudbuyDetailVC>();
    detail->setCloudbuyEntity(showEntity_);
    nav->pushViewController(detail, true);
}

void ZTUserCloudbuyCell::appendMethod()
{
    const auto frame = cellFrame();
    const auto issue = cloud();
    if (!frame || !issue)
        return;
    // The count comes from the layout, not from the field, so it belongs to this purchase even
    // though the field is reused. A count of 0 stops at the message below, while 1 is the smallest
    // that is ordered.
    const std::int32_t copies = fnd::intValue(frame->buyCountText);
    if (copies < 1) {
        Tools::showToastWithMessage(kTooFewText);
        return;
    }
    // No navigation controller is looked up here, unlike in the two methods above: the ordering
    // code receives the screen itself, together with the issue's id and the count.
    ZTCloudbuyOrdering::createOrder(parentVC(), issue->id, copies);
}
