/*
 * Drives the row from one record. Setting a new record hides every view, shows and places the
 * parts common to all statuses, and then adds either the count-down (status 2) or the selling
 * controls (status 1). The -, + and typing actions all end in resetMoneyLabel, which keeps the
 * stored count and the money in step, while the buy action reads the field again and checks it
 * before booking. The count-down's end is only announced by a notification; the row doesn't reload
 * anything itself. Cells must come from make(), as the constructor alone creates no views.
 */
#include "app/cloudbuy/ZTCloudbuyDetailContentCell.h"

#include "app/account/ZTAccountViewController.h"
#include "app/cloudbuy/ZTCloudbuyOrdering.h"
#include "app/cloudbuy/ZTCloudbuyProgressView.h"
#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/service/entity/ZTCloudbuyDetailEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/Tools.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/NumberReading.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

#include <initializer_list>

namespace {

using ZTCloudbuyTexts::hex;
using ZTCloudbuyTexts::label;

// The picture's left edge 5, its width 102 and a gap of 10.
constexpr double kTitleLeft = 117;
// 8 of gap, 8 of bar and two rows of 14 make the 44; change it together with the frames in
// layoutIssue, or the block beside the picture is no longer centred.
constexpr double kCountsHeight = 44; // bar, its gaps and the two rows of counts under the title
constexpr double kCountHeight = 14;
constexpr double kControlSize = 30;
constexpr std::string_view kOrange = "ff5800";
constexpr std::string_view kGreyText = "aaaaaa";

ui::Color grey(double level) { return ui::Color::rgb(level, level, level); }

std::shared_ptr<ui::Button> countButton(std::string_view image)
{
    auto button = ui::Button::make(ui::ButtonType::Custom);
    button->layer().borderWidth = 0.5;
    button->layer().borderColor = grey(216);
    button->setImage(ZTCommonMethod::imageNamed(image), ui::ControlState::Normal);
    return button;
}

void showViews(std::initializer_list<ui::View*> views)
{
    for (auto* view : views)
        view->setHidden(false);
}

// The issue a count-down belongs to.
std::string issueKey(const ZTCloudbuyEntity& issue)
{
    // Issue "ab" of number 3 gives "ab#3". A missing id leaves "#3", so issues without an id are
    // told apart by number alone.
    return issue.id.value_or("") + "#" + std::to_string(issue.cloud_num);
}

// Returns the styled title and puts the same characters, unstyled, in `plain`, which the caller
// measures for the height.
ui::AttributedString titleText(const ZTCloudbuyEntity& issue, std::string& plain)
{
    const std::string name = issue.name.value_or("");
    // An empty intro is no intro: no empty brackets.
    if (!issue.intro || issue.intro->empty()) {
        plain = fnd::format("【第%d云】%@", issue.cloud_num, name);
        return ui::AttributedString(plain, {.font = ui::Font::systemFont(14)});
    }
    // Number 3, name "Cup" and intro "blue" give 【第3云】Cup（blue）, with the bracketed part smaller
    // and orange.
    const std::string head = fnd::format("【第%d云】%@", issue.cloud_num, name);
    const std::string tail = fnd::format("（%@）", *issue.intro);
    plain = head + tail;
    ui::AttributedString text(head, {.font = ui::Font::systemFont(14)});
    text.append(tail, {.font = ui::Font::systemFont(12), .foregroundColor = hex(kOrange)});
    return text;
}

} // namespace

ZTCloudbuyDetailContentCell::ZTCloudbuyDetailContentCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

std::shared_ptr<ZTCloudbuyDetailContentCell> ZTCloudbuyDetailContentCell::make(std::string reuseIdentifier)
{
    // createUI asks the cell for a shared pointer to itself, which can't exist while the
    // constructor runs, so the views are made in this second step.
    auto cell = std::make_shared<ZTCloudbuyDetailContentCell>(std::move(reuseIdentifier));
    cell->createUI();
    return cell;
}

void ZTCloudbuyDetailContentCell::createUI()
{
    const auto self = sharedAs<ZTCloudbuyDetailContentCell>();
    const auto content = contentView();

    countDownLabel_ = ui::Label::make();
    countDownLabel_->setTextAlignment(ui::TextAlignment::Center);
    countDownLabel_->setBackgroundColor(hex(kOrange));
    content->addSubview(countDownLabel_);

    iconView_ = ui::ImageView::make();
    iconView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    content->addSubview(iconView_);
    priceBgView_ = ui::ImageView::make();
    const auto priceImage = ZTCommonMethod::imageNamed(kPriceImage);
    const auto priceSize = priceImage.size();
    // Fixing the image's halves as end caps lets the badge widen with the price while its ends
    // keep their shape.
    priceBgView_->setImage(priceImage.stretchable(priceSize.width / 2, priceSize.height / 2));
    // As a child of the picture, the badge is placed in the picture's coordinates and hides with
    // it. The loops over the content view's direct subviews don't reach it or the price label.
    iconView_->addSubview(priceBgView_);
    priceLabel_ = label(12, "ffffff", ui::TextAlignment::Natural);
    priceBgView_->addSubview(priceLabel_);

    goodsNameLabel_ = ui::Label::make();
    goodsNameLabel_->setFont(ui::Font::systemFont(14));
    goodsNameLabel_->setNumberOfLines(3);
    content->addSubview(goodsNameLabel_);

    progressView_ = ZTCloudbuyProgressView::make();
    content->addSubview(progressView_);

    readybuyNumber_ = label(10, kOrange, ui::TextAlignment::Left);
    allbuyNumber_ = label(10, kGreyText, ui::TextAlignment::Center);
    retainbuyNumber_ = label(10, "0092ff", ui::TextAlignment::Right);
    readybuyTitle_ = label(8, kGreyText, ui::TextAlignment::Left);
    allbuyTitle_ = label(8, kGreyText, ui::TextAlignment::Center);
    retainbuyTitle_ = label(8, kGreyText, ui::TextAlignment::Right);
    for (const auto& view :
         {readybuyNumber_, allbuyNumber_, retainbuyNumber_, readybuyTitle_, allbuyTitle_, retainbuyTitle_})
        content->addSubview(view);

    lineView_ = ui::View::make();
    lineView_->setBackgroundColor(grey(230));
    content->addSubview(lineView_);
    deadlineLabel_ = label(11, kGreyText, ui::TextAlignment::Natural);
    content->addSubview(deadlineLabel_);
    numberLimitLabel_ = label(11, kGreyText, ui::TextAlignment::Natural);
    content->addSubview(numberLimitLabel_);

    reducebutton_ = countButton("zt_goods_number_reduce");
    reducebutton_->setIdentifier("cloudbuyReduce");
    reducebutton_->addTarget(self, &ZTCloudbuyDetailContentCell::reduceCopiesMethod, ui::ControlEvent::TouchUpInside);
    content->addSubview(reducebutton_);

    numberField_ = ui::TextField::make();
    numberField_->setIdentifier("cloudbuyCopies");
    numberField_->layer().borderWidth = 0.5;
    numberField_->layer().borderColor = grey(216);
    numberField_->setTextAlignment(ui::TextAlignment::Center);
    numberField_->setFont(ui::Font::systemFont(12));
    numberField_->setKeyboardType(ui::KeyboardType::NumberPad);
    numberField_->setDelegate(self);
    content->addSubview(numberField_);

    addbutton_ = countButton("zt_goods_number_add");
    addbutton_->setIdentifier("cloudbuyAdd");
    addbutton_->addTarget(self, &ZTCloudbuyDetailContentCell::addCopiesMethod, ui::ControlEvent::TouchUpInside);
    content->addSubview(addbutton_);

    moneyLabel_ = label(12, kOrange, ui::TextAlignment::Natural);
    content->addSubview(moneyLabel_);

    buybutton_ = ui::Button::make(ui::ButtonType::Custom);
    buybutton_->layer().cornerRadius = 4;
    buybutton_->setClipsToBounds(true);
    buybutton_->titleLabel()->setFont(ui::Font::systemFont(14));
    buybutton_->setBackgroundColor(hex(kOrange));
    buybutton_->setTitle(std::string(kBuyTitle), ui::ControlState::Normal);
    buybutton_->addTarget(self, &ZTCloudbuyDetailContentCell::createCloudbuyOrder, ui::ControlEvent::TouchUpInside);
    content->addSubview(buybutton_);

    // The callback holds the cell weakly, so that the registration, which the cell itself owns,
    // can't keep the cell alive.
    const std::weak_ptr<ZTCloudbuyDetailContentCell> weak = self;
    keyboardObserver_ = fnd::NotificationCenter::defaultCenter().addObserver(
        std::string(ZTAccountViewController::kHiddenKeyboardNotification), nullptr,
        [weak](const fnd::Notification&) {
            if (auto cell = weak.lock())
                cell->hiddenKeyboard();
        });

    // Nothing shows until a record with an issue arrives; layoutIssue and layoutSelling uncover
    // what they need.
    for (const auto& view : content->subviews())
        view->setHidden(true);
}

// Null when the record has gone or carries no issue. The shared pointer keeps the issue alive
// while the caller works with it, even if the record is dropped meanwhile.
std::shared_ptr<ZTCloudbuyEntity> ZTCloudbuyDetailContentCell::issue() const
{
    const auto detail = detail_.lock();
    return detail ? detail->cloud : nullptr;
}

void ZTCloudbuyDetailContentCell::setCloudbuyeDetailEntity(const std::shared_ptr<ZTCloudbuyDetailEntity>& detail)
{
    // Compares the pointers, not the contents: a record changed in place is not laid out again,
    // while a new record for the same issue is.
    if (detail == detail_.lock())
        return;
    detail_ = detail;
    // A null record is stored but triggers no layout. A record without an issue passes status 0
    // and so empties the row.
    if (detail)
        resetContentViewWithStatus(detail->cloud ? detail->cloud->status : 0);
}

bool ZTCloudbuyDetailContentCell::isAllownTap() const
{
    // Judged afresh at each call, so a row laid out before the start accepts a purchase once the
    // start has come, without a new layout.
    const auto cloud = issue();
    return cloud && cloud->status == 1 && cloud->book_remain_copies >= 1 &&
           NSStringQen::compareJudgeIsStart(cloud->start_time.value_or(""));
}

void ZTCloudbuyDetailContentCell::resetContentViewWithStatus(std::int32_t status)
{
    const auto cloud = issue();
    // A count-down belongs to one issue in one status.
    if (countedIssue_ && (!cloud || status != 2 || *countedIssue_ != issueKey(*cloud))) {
        // Left running, the old clock would go on writing to the bar and announce the end of a
        // draw the row no longer shows. A new record for the same issue, still in status 2, keeps
        // its clock until layoutIssue starts it again.
        countDown_.stop();
        countedIssue_.reset();
    }
    // Hiding everything first means no control from the former status can stay behind; it must
    // come before layoutIssue, which only uncovers views.
    for (const auto& view : contentView()->subviews())
        view->setHidden(true);
    // An answer without an issue leaves the row empty.
    if (cloud)
        layoutIssue(*cloud, status);
}

void ZTCloudbuyDetailContentCell::layoutIssue(const ZTCloudbuyEntity& cloud, std::int32_t status)
{
    showViews({iconView_.get(), priceBgView_.get(), priceLabel_.get(), goodsNameLabel_.get(), progressView_.get(),
               readybuyNumber_.get(), readybuyTitle_.get(), allbuyNumber_.get(), allbuyTitle_.get(),
               retainbuyNumber_.get(), retainbuyTitle_.get()});

    const double width = ui::Screen::main().applicationFrame().width();
    // The count-down bar takes 46 at the top, and with the usual gap of 10 the picture then starts
    // at 56.
    const double y0 = status == 2 ? 56 : 10;
    // Set before the URL is built, because the requested image size is read from this frame.
    iconView_->setFrame({5, y0, kIconSize, kIconSize});
    std::optional<std::string> url;
    if (cloud.image)
        url = cloud.image->getImageURLFitSize(iconView_->frame().size);
    UIImageViewQen::setImageWithURL(*iconView_, url, kPlaceholderImage);

    const std::string price = ZTCloudbuyTexts::shareMoney(cloud.max_copies);
    const ui::Size priceSize = NSStringQen::lineSizeWithFont(price, ui::Font::systemFont(12));
    const double badgeHeight = ZTCommonMethod::imageNamed(kPriceImage).size().height;
    // The badge is 10 wider than the text and as high as its image: a price 30 wide gets a badge
    // of 40. The label starts at the badge's left edge, so the spare 10 lie to its right.
    priceBgView_->setFrame({0, 0, priceSize.width + 10, badgeHeight});
    priceLabel_->setFrame({0, (badgeHeight - priceSize.height) / 2, priceSize.width, priceSize.height});
    priceLabel_->setText(price);

    std::string plainTitle;
    goodsNameLabel_->setAttributedText(titleText(cloud, plainTitle));
    // Leaves 10 free at the right edge, since the title starts at 117: a width of 320 gives 193.
    const float titleWidth = static_cast<float>(width) - 107 - 20;
    const ui::Font titleFont = ui::Font::systemFont(14);
    // The cap of three line heights matches the label's three lines. The whole text is measured at
    // 14 points although an intro is drawn at 12, so the result errs on the tall side.
    const double titleHeight = NSStringQen::stringSizeWithFont(plainTitle, titleFont, titleWidth,
                                                               3 * titleFont.lineHeight(), ui::LineBreakMode::WordWrap)
                                   .height;
    // Centres the title, bar and counts as one block beside the 102-high picture. With y0 = 10 and
    // a title 34 high, the block is 78 high and starts at 10 + (102 - 78) / 2 = 22; the title then
    // ends at 56, the bar runs from 64 to 72 and the counts end at 100.
    const float titleTop = static_cast<float>(y0) + (102 - (static_cast<float>(titleHeight) + float(kCountsHeight))) / 2;
    goodsNameLabel_->setFrame({kTitleLeft, titleTop, titleWidth, titleHeight});

    progressView_->setFrame({kTitleLeft, goodsNameLabel_->frame().maxY() + 8, titleWidth, 8});
    progressView_->setProgress(cloud.boughtProgress());

    // The columns split the title's width: at 193 each is 64.33 wide, and the last ends at 310,
    // level with the title.
    const double column = titleWidth / 3.0;
    const double countsTop = progressView_->frame().maxY();
    const std::pair<std::shared_ptr<ui::Label>, std::shared_ptr<ui::Label>> columns[] = {
        {readybuyNumber_, readybuyTitle_}, {allbuyNumber_, allbuyTitle_}, {retainbuyNumber_, retainbuyTitle_}};
    for (std::size_t i = 0; i < 3; ++i) {
        columns[i].first->setFrame({kTitleLeft + double(i) * column, countsTop, column, kCountHeight});
        columns[i].second->setFrame({kTitleLeft + double(i) * column, countsTop + kCountHeight, column, kCountHeight});
    }
    readybuyNumber_->setText(fnd::format("%d", cloud.boughtCopies()));
    allbuyNumber_->setText(fnd::format("%d", cloud.max_copies));
    retainbuyNumber_->setText(fnd::format("%d", cloud.book_remain_copies));
    readybuyTitle_->setText("已购");
    allbuyTitle_->setText("总需");
    retainbuyTitle_->setText("剩余");

    // A status other than 1 or 2 gets just the common part laid out above.
    if (status == 2) {
        countDownLabel_->setHidden(false);
        countDownLabel_->setFrame({0, 0, width, kCountDownHeight});
        // Without a reward the seconds are 0: the bar shows, but no clock is started.
        startCountDownWithNumber(cloud.cloud_reward ? cloud.cloud_reward->remain_seconds : 0);
        // The key is noted only if a clock is running after the call, so a count that never
        // started leaves none behind.
        if (countDown_.isRunning())
            countedIssue_ = issueKey(cloud);
    } else if (status == 1) {
        layoutSelling(cloud, width);
    }
}

void ZTCloudbuyDetailContentCell::layoutSelling(const ZTCloudbuyEntity& cloud, double width)
{
    showViews({lineView_.get(), deadlineLabel_.get(), numberLimitLabel_.get(), reducebutton_.get(), numberField_.get(),
               addbutton_.get(), buybutton_.get(), moneyLabel_.get()});

    // Decided once here, so the time label and the button's look agree within one layout.
    const bool started = NSStringQen::compareJudgeIsStart(cloud.start_time.value_or(""));
    // With status 1 and the start past, isAllownTap fails only when no share is free. The bought
    // title then also tells how many shares await payment: 2 gives "已购(2份未付款)".
    if (!isAllownTap() && started)
        readybuyTitle_->setText(fnd::format("已购(%d份未付款)", cloud.remain_copies));

    lineView_->setFrame({0, iconView_->frame().maxY() + 10, width, 1});

    const ui::Font smallFont = ui::Font::systemFont(11);
    // A time that is missing or can't be shown becomes empty text, which leaves the prefix alone
    // in the label.
    const auto shown = [](const std::optional<std::string>& time) {
        return NSStringQen::dateShowYMDHMSFromString(time.value_or("")).value_or("");
    };
    // The frame is measured from the closing text even when the start text is shown. The two
    // prefixes have the same number of characters, so the frame suits both as long as the times
    // are equally long.
    const std::string closing = fnd::format("截止时间：%@", shown(cloud.closing_time));
    const ui::Size deadlineSize = NSStringQen::stringSizeWithFont(closing, smallFont, ui::kUnboundedSize,
                                                                  smallFont.lineHeight(), ui::LineBreakMode::WordWrap);
    deadlineLabel_->setFrame({10, lineView_->frame().maxY() + 10, deadlineSize.width, deadlineSize.height});
    if (started) {
        deadlineLabel_->setText(closing);
        // Both branches set colour and title, because the same button serves one issue after
        // another. It stays enabled before the start; createCloudbuyOrder turns the tap away.
        buybutton_->setBackgroundColor(hex(kOrange));
        buybutton_->setTitle(std::string(kBuyTitle), ui::ControlState::Normal);
    } else {
        deadlineLabel_->setText(fnd::format("开始时间：%@", shown(cloud.start_time)));
        buybutton_->setBackgroundColor(grey(210));
        buybutton_->setTitle(std::string(kNotStartedTitle), ui::ControlState::Normal);
    }

    const std::string limit = fnd::format("每人限购%d份", cloud.user_limit_copies);
    // Measured first so that the label can end 10 from the right edge. A limit below 1 means there
    // is none, and the text is then left empty.
    const double limitWidth = NSStringQen::stringSizeWithFont(limit, smallFont, ui::kUnboundedSize,
                                                              smallFont.lineHeight(), ui::LineBreakMode::WordWrap)
                                  .width;
    const auto deadline = deadlineLabel_->frame();
    numberLimitLabel_->setFrame({width - 10 - limitWidth, deadline.y(), limitWidth, deadline.height()});
    numberLimitLabel_->setText(cloud.user_limit_copies >= 1 ? limit : std::string());

    const double controlsTop = deadline.maxY() + 10;
    // The three controls touch: - from 10 to 40, the field from 40 to 100 and + from 100 to 130.
    reducebutton_->setFrame({10, controlsTop, kControlSize, kControlSize});
    numberField_->setFrame({40, controlsTop, 60, kControlSize});
    addbutton_->setFrame({100, controlsTop, kControlSize, kControlSize});
    // Puts the kept count back in the field, so the field and buy_copies_ agree after a layout.
    // The frame of + must already be set, as resetMoneyLabel places the money from it.
    numberField_->setText(fnd::format("%d", buy_copies_));
    // The money sits 10 right of +, at 140.
    resetMoneyLabel(buy_copies_);
    // Takes its top from the money label, so it has to follow resetMoneyLabel; it ends 10 from the
    // right edge.
    buybutton_->setFrame({width - 110, moneyLabel_->frame().y(), 100, kControlSize});
}

// ---- the draw count-down

void ZTCloudbuyDetailContentCell::startCountDownWithNumber(int seconds)
{
    // Nothing starts for 0 or fewer seconds, but a clock already running for the same issue isn't
    // stopped either and goes on.
    if (seconds < 1)
        return;
    // The clock belongs to the cell and keeps this action, so a strong capture would make a cycle
    // and the cell would never be freed.
    const std::weak_ptr<ZTCloudbuyDetailContentCell> weak = sharedAs<ZTCloudbuyDetailContentCell>();
    countDown_.start(seconds, [weak] {
        if (auto cell = weak.lock())
            cell->countDownMethod();
    });
}

void ZTCloudbuyDetailContentCell::countDownMethod()
{
    const int left = countDown_.tick();
    if (left <= 0) {
        // Cleared before the post, so that a listener laying this row out again finds no finished
        // count on record. The bar keeps its last text, as the return skips the update.
        countedIssue_.reset();
        fnd::NotificationCenter::defaultCenter().post(kReloadCloudbuyResultNotification);
        return;
    }
    ui::AttributedString text(std::string(kCountDownPrefix),
                              {.font = ui::Font::boldSystemFont(16), .foregroundColor = ui::Color::white()});
    // 6150 hundredths left, which is 61.5 seconds, read "01:01:50".
    text.append(showContentWithNumber(left), {.font = ui::Font::systemFont(18), .foregroundColor = ui::Color::white()});
    countDownLabel_->setAttributedText(std::move(text));
}

// ---- the share count

void ZTCloudbuyDetailContentCell::hiddenKeyboard()
{
    if (numberField_->isFirstResponder())
        numberField_->resignFirstResponder();
}

void ZTCloudbuyDetailContentCell::reduceCopiesMethod()
{
    hiddenKeyboard();
    // Starts from the field rather than buy_copies_, so what the member typed counts. At 1 or
    // below nothing changes, neither the field nor the money.
    const std::int32_t value = fnd::intValue(numberField_->text());
    if (value <= 1)
        return;
    numberField_->setText(fnd::format("%d", value - 1));
    resetMoneyLabel(value - 1);
}

void ZTCloudbuyDetailContentCell::addCopiesMethod()
{
    hiddenKeyboard();
    std::int32_t value = fnd::intValue(numberField_->text());
    if (const auto cloud = issue()) {
        const std::int32_t limit = cloud->user_limit_copies;
        // Adds one only while both bounds leave room, with a limit of 0 meaning none. With a limit
        // of 5 and 3 shares free, 2 becomes 3 and further taps do nothing.
        if ((limit == 0 || value < limit) && value < cloud->book_remain_copies) {
            ++value;
            numberField_->setText(fnd::format("%d", value));
        }
    }
    // Runs even if nothing was added, so the stored count and the money follow the number read
    // from the field.
    resetMoneyLabel(value);
}

void ZTCloudbuyDetailContentCell::resetMoneyLabel(std::int32_t copies)
{
    // The only place that changes buy_copies_ after its initial 1. It doesn't write the field;
    // callers do that, or let the edit go through.
    buy_copies_ = copies;
    const std::string amount = ZTCloudbuyTexts::shareMoney(copies);
    // Measured at 12 points, the label's own font size, so the frame fits the amount exactly; keep
    // the two sizes the same.
    const double moneyWidth = NSStringQen::lineSizeWithFont(amount, ui::Font::systemFont(12)).width;
    const auto add = addbutton_->frame();
    moneyLabel_->setFrame({add.maxX() + 10, add.y(), moneyWidth, kControlSize});
    moneyLabel_->setText(amount);
}

bool ZTCloudbuyDetailContentCell::textFieldShouldChangeCharacters(ui::TextField& field, ui::TextRange range,
                                                                  const std::string& replacement)
{
    // Judges the text as it would read after the edit; the range counts UTF-16 units, hence the
    // helper.
    const std::int32_t value = fnd::intValue(ui::replaceUtf16Range(field.text(), range, replacement));
    const std::int32_t limit = issue() ? issue()->user_limit_copies : 0;
    // With a limit of 5, typing 0 after 3 makes 30 and is refused, leaving the field as it was.
    // Without a limit only negative numbers are refused. The free shares aren't looked at here but
    // when buying.
    if (limit < 1 ? value < 0 : (value < 1 || value > limit))
        return false;
    resetMoneyLabel(value);
    return true;
}

// ---- buying

void ZTCloudbuyDetailContentCell::createCloudbuyOrder()
{
    hiddenKeyboard();
    const auto cloud = issue();
    // A tap while buying is closed is dropped without a message; the toasts below are for a count
    // the member can correct.
    if (!cloud || !isAllownTap())
        return;
    const std::int32_t copies = fnd::intValue(numberField_->text());
    if (copies < 1) {
        Tools::showToastWithMessage(kTooFewText);
        return;
    }
    // Compared with the record's free shares at the time of the tap, because neither typing nor
    // the kept count is held to them earlier.
    if (copies > cloud->book_remain_copies) {
        Tools::showToastWithMessage(kTooManyText);
        return;
    }
    // The parent is held weakly, so it may have gone by now, and then nothing is booked. Locking
    // it keeps it alive through the call.
    const auto parent = parentVC_.lock();
    if (!parent)
        return;
    // The count as checked: a typed "03" or a pasted "3abc" books 3 shares.
    ZTCloudbuyOrdering::createOrder(parent, cloud->id, copies);
}

