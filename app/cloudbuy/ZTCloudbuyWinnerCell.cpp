/*
 * Builds and fills one table row that shows either a draw's winner or a waiting text. A caller
 * takes the row's height from heightFor, gets the cell from make, which creates the subviews, and
 * then hands it a detail, which layout turns into frames and texts. isComputing picks between the
 * two looks for both the height and the layout, so the two agree for the same detail. The height
 * sum in heightFor repeats the vertical steps of layout, and a change to one has to be made in the
 * other.
 */
#include "app/cloudbuy/ZTCloudbuyWinnerCell.h"

#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/service/entity/ZTCloudbuyDetailEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

constexpr double kAvatarSize = 30;
constexpr double kLineGap = 3;
// Above the title, and under it before the avatar.
constexpr double kTitleGap = 8;
constexpr int kCountingDown = 2;

} // namespace

// When the previous issue is there, its status alone decides. When it is absent, the shown issue's
// number does: cloud_num 5 means an earlier issue exists, so the row waits, while cloud_num 1 or
// no cloud at all gives false and layout shows the winner lines with empty values.
bool ZTCloudbuyWinnerCell::isComputing(const ZTCloudbuyDetailEntity& detail)
{
    const auto& last = detail.last_cloud;
    return last ? last->status == kCountingDown : (detail.cloud && detail.cloud->cloud_num > 1);
}

double ZTCloudbuyWinnerCell::heightFor(const ZTCloudbuyDetailEntity* detail)
{
    if (!detail || isComputing(*detail))
        return kHeight;
    // Title, then the name and three lines of 12 beside the avatar, with the
    // title's gap again under the last one.
    const double line14 = ui::Font::systemFont(14).lineHeight();
    const double line12 = ui::Font::systemFont(12).lineHeight();
    // With line heights 17 and 15 this is 8 + 17 + 8 + 17 + 3 * 18 = 104, and the gap below makes
    // 112, which beats 110. With 16 and 14 it comes to 107 and the row stays at 110.
    const double bottom = kTitleGap + line14 + kTitleGap + line14 + 3 * (kLineGap + line12);
    return std::max(kHeight, bottom + kTitleGap);
}

ZTCloudbuyWinnerCell::ZTCloudbuyWinnerCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

std::shared_ptr<ZTCloudbuyWinnerCell> ZTCloudbuyWinnerCell::make(std::string reuseIdentifier)
{
    // The constructor leaves the label and image pointers null, and layout dereferences them, so a
    // cell has to come from here before it is given a detail.
    auto cell = std::make_shared<ZTCloudbuyWinnerCell>(std::move(reuseIdentifier));
    cell->createUI();
    return cell;
}

void ZTCloudbuyWinnerCell::createUI()
{
    titleLabel_ = ZTAddition::labelWithFont(14, "333333");
    winnerName_ = ZTAddition::labelWithFont(14, "333333");
    annoucesTime_ = ZTAddition::labelWithFont(12, "aaaaaa");
    winnerBuyTime_ = ZTAddition::labelWithFont(12, "aaaaaa");
    luckyCloudCode_ = ZTAddition::labelWithFont(12, "aaaaaa");
    tipLabel_ = ZTAddition::labelWithFont(14, "aaaaaa");
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setFrame({0, 40, ui::Screen::main().applicationFrame().width(), 30});
    avatarView_ = ui::ImageView::make();
    // Half the side turns the square into a circle, and the clipping below is what cuts the
    // picture to it.
    avatarView_->layer().cornerRadius = kAvatarSize / 2;
    avatarView_->setClipsToBounds(true);
    for (const auto& view : views()) {
        view->setHidden(true);
        contentView()->addSubview(view);
    }
}

// Creation and layout both walk this list, so a new subview has to be added here to be attached,
// hidden and shown with the rest.
std::vector<std::shared_ptr<ui::View>> ZTCloudbuyWinnerCell::views() const
{
    return {titleLabel_, avatarView_, winnerName_, annoucesTime_, winnerBuyTime_, luckyCloudCode_, tipLabel_};
}

// A null detail only empties the weak reference; the views keep what they last showed.
void ZTCloudbuyWinnerCell::setCloudbuyDetailEntity(const std::shared_ptr<ZTCloudbuyDetailEntity>& detail)
{
    detail_ = detail;
    if (detail)
        layout(*detail);
}

void ZTCloudbuyWinnerCell::layout(const ZTCloudbuyDetailEntity& detail)
{
    // A reused cell may come from the other look, so everything is hidden first and each branch
    // shows just its own views.
    for (const auto& view : views())
        view->setHidden(true);
    const double W = ui::Screen::main().applicationFrame().width();
    const double line14 = ui::Font::systemFont(14).lineHeight();
    const double line12 = ui::Font::systemFont(12).lineHeight();
    titleLabel_->setFrame({10, kTitleGap, W - 20, line14});
    titleLabel_->setText(std::string(kTitle));
    titleLabel_->setHidden(false);

    if (isComputing(detail)) {
        tipLabel_->setText(std::string(kComputingText));
        tipLabel_->setHidden(false);
        return;
    }
    const auto& last = detail.last_cloud;
    // Each link may be missing and then yields null. The lines below still appear, with an empty
    // nick, no times and code 0 passed to the text helpers.
    const auto& reward = last ? last->cloud_reward : nullptr;
    const auto& user = reward ? reward->user : nullptr;

    avatarView_->setFrame({10, titleLabel_->frame().maxY() + kTitleGap, kAvatarSize, kAvatarSize});
    UIImageViewQen::setImageWithURL(
        *avatarView_, user && user->avatar ? user->avatar->getImageURLFitSize(avatarView_->frame().size) : std::nullopt,
        "slider_userheader");
    const ui::Rect avatar = avatarView_->frame();
    // What remains right of the avatar, less 8 between them and 10 at the edge: 320 - 40 - 8 - 10
    // = 262.
    const double width = W - avatar.maxX() - 8 - 10;
    winnerName_->setFrame({avatar.maxX() + 8, avatar.minY(), width, line14});
    winnerName_->setText(user ? user->nick.value_or("") : std::string());
    annoucesTime_->setFrame({avatar.maxX() + 8, winnerName_->frame().maxY() + kLineGap, width, line12});
    annoucesTime_->setText("揭晓时间：" + ZTCloudbuyTexts::shownTime(reward ? reward->announce_time : std::nullopt));
    winnerBuyTime_->setFrame({avatar.maxX() + 8, annoucesTime_->frame().maxY() + kLineGap, width, line12});
    winnerBuyTime_->setText("云购时间：" + ZTCloudbuyTexts::shownTime(reward ? reward->buy_time : std::nullopt));
    luckyCloudCode_->setFrame({avatar.maxX() + 8, winnerBuyTime_->frame().maxY() + kLineGap, width, line12});
    luckyCloudCode_->setAttributedText(ZTCloudbuyTexts::luckyCode(reward ? reward->code : 0, ui::Font::systemFont(12),
                                                                  ZTCommonMethod::hexColor("aaaaaa", 1)));
    for (const auto& view : views())
        if (view != tipLabel_)
            view->setHidden(false);
}
