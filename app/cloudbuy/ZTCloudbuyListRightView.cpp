/*
 * Fills the status part of a list row with one of three faces: sale, running count-down or winner.
 * The subviews are made once, in the constructor; after that they are only shown, hidden, placed
 * and filled. Control runs from setCloudbuyEntity through setCloudbuyStatus into one layout
 * method, which places each view from the bottom edge of the one above it. The count-down face
 * also starts countDown_, whose ticks come back to resetCountLabel until the time is up and a
 * notification is posted. An issue without a reward, winner, name or time is still laid out, with
 * blanks or zeros in their place.
 */
#include "app/cloudbuy/ZTCloudbuyListRightView.h"

#include "app/cloudbuy/ZTCloudbuyProgressView.h"
#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/service/entity/ZTCloudbuyWinEntity.h"
#include "app/service/entity/ZTImageEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIImageView+Qen.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Text.h"

#include <initializer_list>
#include <string>

namespace {

using ZTCloudbuyTexts::hex;
using ZTCloudbuyTexts::label;

double lineHeight(double size) { return ui::Font::systemFont(size).lineHeight(); }

// "共购买" is three characters; the count's digits follow.
constexpr std::size_t kCountStart = 3;
// Side of the square avatar frame; half of it is the corner radius, which makes the picture a
// circle.
constexpr double kAvatarSize = 30;

} // namespace

// Nothing in createUI may ask for a shared pointer to this view: none owns it until the
// constructor has returned.
ZTCloudbuyListRightView::ZTCloudbuyListRightView() { createUI(); }

ZTCloudbuyListRightView::~ZTCloudbuyListRightView() = default;

// Rows must come from here or from another shared owner, since countDownManager takes a weak
// pointer to the view.
std::shared_ptr<ZTCloudbuyListRightView> ZTCloudbuyListRightView::make()
{
    return std::make_shared<ZTCloudbuyListRightView>();
}

// Builds the views of all faces together, so a reused row changes face without creating anything.
// No frames are given here; each layout method sets those of its own face.
void ZTCloudbuyListRightView::createUI()
{
    nameLabel_ = label(13, "3c3c3c", ui::TextAlignment::Natural);
    // Goes with the two-line height cap in titleSize; change both together.
    nameLabel_->setNumberOfLines(2);
    addSubview(nameLabel_);

    countDownLabel_ = label(17, "ffffff", ui::TextAlignment::Center);
    countDownLabel_->setBackgroundColor(hex("f7943d"));
    countDownLabel_->layer().masksToBounds = true;
    countDownLabel_->layer().cornerRadius = 3;
    addSubview(countDownLabel_);

    userAvatar_ = ui::ImageView::make();
    addSubview(userAvatar_);
    winnerLabel_ = label(13, "333333", ui::TextAlignment::Natural);
    addSubview(winnerLabel_);
    buyNumberLabel_ = label(10, "aaaaaa", ui::TextAlignment::Natural);
    addSubview(buyNumberLabel_);
    cloudbuyCode_ = label(10, "aaaaaa", ui::TextAlignment::Natural);
    addSubview(cloudbuyCode_);
    cloudbuyTime_ = label(10, "aaaaaa", ui::TextAlignment::Natural);
    addSubview(cloudbuyTime_);

    // The sale group: a bar over three columns, each a number with its title below. Alignment runs
    // left, centre, right, so the outer columns sit flush with the bar's ends.
    progressView_ = ZTCloudbuyProgressView::make();
    addSubview(progressView_);
    readybuyNumber_ = label(10, "f7943d", ui::TextAlignment::Left);
    addSubview(readybuyNumber_);
    readybuyTitle_ = label(10, "a0a0a0", ui::TextAlignment::Left);
    addSubview(readybuyTitle_);
    allbuyNumber_ = label(10, "a0a0a0", ui::TextAlignment::Center);
    addSubview(allbuyNumber_);
    allbuyTitle_ = label(10, "a0a0a0", ui::TextAlignment::Center);
    addSubview(allbuyTitle_);
    retainbuyNumber_ = label(10, "f7943d", ui::TextAlignment::Right);
    addSubview(retainbuyNumber_);
    retainbuyTitle_ = label(10, "a0a0a0", ui::TextAlignment::Right);
    addSubview(retainbuyTitle_);
    startTimeLabel_ = label(13, "a0a0a0", ui::TextAlignment::Natural);
    addSubview(startTimeLabel_);
}

// Both fields are stored before the status is applied, because the count-down face reads them
// during that call. A null issue gives status 0, which blanks the row.
void ZTCloudbuyListRightView::setCloudbuyEntity(const std::shared_ptr<ZTCloudbuyEntity>& cloudbuy,
                                                std::optional<double> fetchedAt)
{
    cloudbuy_ = cloudbuy;
    fetchedAt_ = fetchedAt;
    setCloudbuyStatus(cloudbuy ? cloudbuy->status : 0);
}

void ZTCloudbuyListRightView::setCloudbuyStatus(std::int32_t status)
{
    status_ = status;
    // A count-down belongs to the face it was started for: a reused row never
    // announces an earlier issue's draw.
    countDown_.stop();
    // Starting from all hidden lets each layout method reveal its own views without knowing those
    // of the other faces.
    for (const auto& view : subviews())
        view->setHidden(true);
    // The local shared pointer keeps the issue alive while the layout methods use it by reference.
    const auto cloud = cloudbuy_.lock();
    if (!cloud)
        return;
    switch (status) {
    case 1: layoutSelling(*cloud); break;
    case 2: layoutCountingDown(*cloud); break;
    case 3: layoutAnnounced(*cloud); break;
    default: break;
    }
}

namespace {

// A missing name leaves the bracketed number alone: issue 5 without a name reads "[第5云] ".
std::string titleOf(const ZTCloudbuyEntity& cloud)
{
    return fnd::format("[第%d云] %@", cloud.cloud_num, cloud.name.value_or(""));
}

// Measures with the name label's own size of 13, wrapped at the given width and capped at two
// lines; the result becomes the label's frame.
ui::Size titleSize(const std::string& title, double width)
{
    return NSStringQen::stringSizeWithFont(title, ui::Font::systemFont(13), width, 2 * lineHeight(13),
                                           ui::LineBreakMode::WordWrap);
}

} // namespace

void ZTCloudbuyListRightView::layoutSelling(const ZTCloudbuyEntity& cloud)
{
    const double w = bounds().width();
    const double h = bounds().height();
    const std::string title = titleOf(cloud);
    const ui::Size t = titleSize(title, w);
    // Asked once, so that the views shown and the texts filled in at the end agree even if the
    // start passes meanwhile.
    const bool started = NSStringQen::compareJudgeIsStart(cloud.start_time.value_or(""));

    nameLabel_->setHidden(false);
    double b = 0;
    if (started) {
        for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
                 progressView_, readybuyNumber_, readybuyTitle_, allbuyNumber_, allbuyTitle_, retainbuyNumber_,
                 retainbuyTitle_})
            view->setHidden(false);
        b = t.height + 36;
    } else {
        startTimeLabel_->setHidden(false);
        // The 10 and 13 repeat the gap and height of the start time label below. With h = 100 and
        // a title 16 high, b is 39: the title starts at 30.5 and the label ends at 69.5, leaving
        // equal margins.
        b = t.height + 10 + 13;
    }

    nameLabel_->setFrame({0, (h - b) / 2, t.width, t.height});
    nameLabel_->setText(title);

    // Bar, columns and start time are placed whether or not the sale has started; only the hidden
    // flags set above choose what is seen.
    progressView_->setFrame({0, nameLabel_->frame().maxY() + 10, w, 6});
    progressView_->setProgress(cloud.boughtProgress());

    const double column = w / 3;
    const std::shared_ptr<ui::Label> numbers[] = {readybuyNumber_, allbuyNumber_, retainbuyNumber_};
    const std::shared_ptr<ui::Label> titles[] = {readybuyTitle_, allbuyTitle_, retainbuyTitle_};
    for (int i = 0; i < 3; ++i) {
        numbers[i]->setFrame({i * column, progressView_->frame().maxY() + 1, column, 12});
        // The titles hang from the first number, which the first pass has already placed by the
        // time it is read here. With w = 180 the columns start at 0, 60 and 120.
        titles[i]->setFrame({i * column, numbers[0]->frame().maxY() + 1, column, 12});
    }

    startTimeLabel_->setFrame({0, nameLabel_->frame().maxY() + 10, w, 13});
    startTimeLabel_->setText(
        fnd::format("开始时间：%@", NSStringQen::showMouthAndDay(cloud.start_time.value_or("")).value_or("")));

    ZTCloudbuyTexts::fillSaleCounts({readybuyNumber_.get(), allbuyNumber_.get(), retainbuyNumber_.get(),
                                     readybuyTitle_.get(), allbuyTitle_.get(), retainbuyTitle_.get()},
                                    cloud, started);
}

void ZTCloudbuyListRightView::layoutCountingDown(const ZTCloudbuyEntity& cloud)
{
    const double h = bounds().height();
    const std::string title = titleOf(cloud);
    const ui::Size t = titleSize(title, bounds().width());
    nameLabel_->setHidden(false);
    countDownLabel_->setHidden(false);
    nameLabel_->setFrame({0, (h - (t.height + lineHeight(17) + 6)) / 2, t.width, t.height});
    nameLabel_->setText(title);
    countDownLabel_->setFrame({0, nameLabel_->frame().maxY() + 6, 180, 25});
    // A reused row may still hold another issue's digits: the count-down
    // fills the label from its first tick, and a time run out leaves it empty.
    countDownLabel_->setAttributedText(std::nullopt);
    // An issue without a reward counts as 0 seconds, so no count-down starts and the label stays
    // empty.
    countDownManager(cloud.cloud_reward ? cloud.cloud_reward->remain_seconds : 0);
}

void ZTCloudbuyListRightView::layoutAnnounced(const ZTCloudbuyEntity& cloud)
{
    const double w = bounds().width();
    const double h = bounds().height();
    const auto& reward = cloud.cloud_reward;
    // The conditional makes a new pointer value, which this reference keeps alive to the end of
    // the method; it is null without a reward.
    const auto& user = reward ? reward->user : nullptr;
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{userAvatar_, winnerLabel_,
                                                                            buyNumberLabel_, cloudbuyCode_, cloudbuyTime_})
        view->setHidden(false);

    const double top = (h - (3 * lineHeight(10) + 12 + kAvatarSize)) / 2;
    userAvatar_->setFrame({0, top, kAvatarSize, kAvatarSize});
    userAvatar_->layer().cornerRadius = kAvatarSize / 2;
    userAvatar_->layer().masksToBounds = true;
    // Must follow setFrame: the address is chosen to fit the frame's size. Without a user or
    // avatar no address is passed, just the placeholder's name.
    UIImageViewQen::setImageWithURL(
        *userAvatar_, user && user->avatar ? user->avatar->getImageURLFitSize(userAvatar_->frame().size) : std::nullopt,
        kAvatarPlaceholder);

    const double left = userAvatar_->frame().maxX() + 8;
    winnerLabel_->setFrame({left, top + (kAvatarSize - lineHeight(13)) / 2, w - left, lineHeight(13)});
    ui::AttributedString winner("获得者：", {.font = ui::Font::systemFont(13), .foregroundColor = hex("aaaaaa")});
    winner.append(user ? user->nick.value_or("") : std::string(),
                  {.font = ui::Font::systemFont(13), .foregroundColor = hex("333333")});
    winnerLabel_->setAttributedText(std::move(winner));

    const ui::Font small = ui::Font::systemFont(10);
    const int copies = reward ? reward->user_total_copies : 0;
    buyNumberLabel_->setFrame({0, userAvatar_->frame().maxY() + 4, w, lineHeight(10)});
    ui::AttributedString bought(fnd::format("共购买%d份(第%d云)", copies, cloud.cloud_num),
                                {.font = small, .foregroundColor = hex("aaaaaa")});
    // Colours the digits alone: for 12 copies the range starts at 3 and is 2 long. The start
    // counts characters, not bytes; digits take one of each, so the string's size serves as the
    // length.
    bought.addForegroundColor({kCountStart, std::to_string(copies).size()}, ZTCloudbuyTexts::orange());
    buyNumberLabel_->setAttributedText(std::move(bought));

    cloudbuyCode_->setFrame({0, buyNumberLabel_->frame().maxY() + 4, w, lineHeight(10)});
    cloudbuyCode_->setAttributedText(ZTCloudbuyTexts::luckyCode(reward ? reward->code : 0, small, hex("aaaaaa")));

    cloudbuyTime_->setFrame({0, cloudbuyCode_->frame().maxY() + 4, w, lineHeight(10)});
    cloudbuyTime_->setText("云购时间：" + ZTCloudbuyTexts::shownTime(reward ? reward->buy_time : std::nullopt));
}

// ---- the draw count-down

void ZTCloudbuyListRightView::countDownManager(int seconds)
{
    // Nothing to count, also when the time ran out before this layout (it
    // was announced then, or the row was not shown): no digits, no
    // announcement.
    const double elapsed = fetchedAt_ ? fnd::RunLoop::main().now() - *fetchedAt_ : 0;
    // With 60 seconds read at instant 100, a layout at 130 starts the count-down, and one at 160
    // or later does nothing. Without an instant elapsed is 0, so just the seconds decide.
    if (seconds < 1 || elapsed >= seconds)
        return;
    // Weak because countDown_ belongs to this view: a strong capture would make the view keep
    // itself alive.
    const std::weak_ptr<ZTCloudbuyListRightView> weak = sharedAs<ZTCloudbuyListRightView>();
    // Takes the full seconds together with the instant they were read, not the remainder; the time
    // elapsed must not be subtracted here as well.
    countDown_.start(
        seconds,
        [weak] {
            if (auto view = weak.lock())
                view->resetCountLabel();
        },
        fetchedAt_);
}

// Runs on each tick of countDown_ and rebuilds the whole text from the seconds left. At zero it
// posts instead and leaves the label alone, so the last digits stay until the row is laid out
// again.
void ZTCloudbuyListRightView::resetCountLabel()
{
    const int left = countDown_.tick();
    if (left <= 0) {
        // The notification names no issue; whoever observes it has to ask for the list again.
        fnd::NotificationCenter::defaultCenter().post(kAnnouceRewardNotification);
        return;
    }
    ui::AttributedString text(std::string(kCountDownPrefix),
                              {.font = ui::Font::systemFont(14), .foregroundColor = ui::Color::white()});
    text.append(ZTCloudbuyCountDown::showContentWithNumber(left),
                {.font = ui::Font::systemFont(17), .foregroundColor = ui::Color::white()});
    countDownLabel_->setAttributedText(std::move(text));
}
