/*
 * Lays out the row that presents an issue's winner and opens the page explaining the lucky code.
 * make() creates the views without frames; setCloudbuyeDetailEntity() then passes the record to
 * layout(), which places and fills them from top to bottom, several frames being derived from the
 * one set before. A tap on the button reaches showCountDetailView(), which reads the record and
 * the parent screen at that moment. Both are weak, so their owners must keep them alive, and
 * setParentVC() may come before or after the record.
 */
#include "app/cloudbuy/ZTWinnerUserInfoCell.h"

#include "app/cloudbuy/ZTCloudbuyTexts.h"
#include "app/partner/ZTWebViewVC.h"
#include "app/service/ZTConfig.h"
#include "app/service/entity/ZTCloudbuyDetailEntity.h"
#include "app/service/entity/ZTCloudbuyEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/categories/UILabel+ZTAddition.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

#include <string>

namespace {

constexpr double kIconSize = 102;
constexpr double kWinnerAvatarSize = 30;
constexpr double kNameSize = 14;
constexpr double kTimeSize = 10;
constexpr double kButtonWidth = 100;
constexpr double kButtonHeight = 30;

// Without an image there is no address, and the callers' image name is left as the placeholder.
std::optional<std::string> fitURL(const std::shared_ptr<ZTImageEntity>& image, ui::Size size)
{
    return image ? image->getImageURLFitSize(size) : std::nullopt;
}


} // namespace

ZTWinnerUserInfoCell::ZTWinnerUserInfoCell(std::string reuseIdentifier)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, std::move(reuseIdentifier))
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
}

// Building the views is a separate step because the button's target comes from sharedAs(), which
// needs a shared_ptr to own the cell already. setCloudbuyeDetailEntity() relies on these views, so
// cells should come from here.
std::shared_ptr<ZTWinnerUserInfoCell> ZTWinnerUserInfoCell::make(std::string reuseIdentifier)
{
    auto cell = std::make_shared<ZTWinnerUserInfoCell>(std::move(reuseIdentifier));
    cell->createUI();
    return cell;
}

void ZTWinnerUserInfoCell::createUI()
{
    const auto content = contentView();
    iconView_ = ui::ImageView::make();
    iconView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    avatarView_ = ui::ImageView::make();
    // Half the side, 15 of 30, makes the square avatar a circle; clipping is what cuts the picture
    // to it.
    avatarView_->layer().cornerRadius = kWinnerAvatarSize / 2;
    avatarView_->setClipsToBounds(true);
    winnerSignView_ = ui::ImageView::make();
    winnerName_ = ZTAddition::labelWithFont(kNameSize, "333333");
    annoucesLabel_ = ZTAddition::labelWithFont(kTimeSize, "aaaaaa");
    cloudbuyTimeLabel_ = ZTAddition::labelWithFont(kTimeSize, "aaaaaa");
    lineView_ = ui::View::make();
    lineView_->setBackgroundColor(ui::Color::white(230 / 255.0));
    luckyCloudbuyCode_ = ZTAddition::labelWithFont(kNameSize, "333333");
    countDetailButton_ = ui::Button::make(ui::ButtonType::Custom);
    countDetailButton_->layer().cornerRadius = 4;
    countDetailButton_->setClipsToBounds(true);
    countDetailButton_->titleLabel()->setFont(ui::Font::systemFont(kNameSize));
    countDetailButton_->setBackgroundColor(ZTCloudbuyTexts::orange());
    countDetailButton_->setTitle(std::string(kComputeTitle), ui::ControlState::Normal);
    countDetailButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    countDetailButton_->addTarget(sharedAs<ZTWinnerUserInfoCell>(), &ZTWinnerUserInfoCell::showCountDetailView,
                                  ui::ControlEvent::TouchUpInside);
    for (const std::shared_ptr<ui::View>& view :
         std::initializer_list<std::shared_ptr<ui::View>>{iconView_, avatarView_, winnerSignView_, winnerName_,
                                                          annoucesLabel_, cloudbuyTimeLabel_, lineView_,
                                                          luckyCloudbuyCode_, countDetailButton_})
        content->addSubview(view);
}

// With null, the row keeps the last texts and frames, but the button does nothing because the
// stored record is empty.
void ZTWinnerUserInfoCell::setCloudbuyeDetailEntity(const std::shared_ptr<ZTCloudbuyDetailEntity>& detail)
{
    detail_ = detail;
    if (detail)
        layout(*detail);
}

void ZTWinnerUserInfoCell::layout(const ZTCloudbuyDetailEntity& detail)
{
    const double W = ui::Screen::main().applicationFrame().width();
    // The issue, its reward and the winner may each be missing, and each step passes null on, so
    // the fields below fall back to placeholders or empty values. The conditionals yield
    // temporaries, which the const references keep alive until the method ends.
    const auto& issue = detail.cloud;
    const auto& reward = issue ? issue->cloud_reward : nullptr;
    const auto& user = reward ? reward->user : nullptr;

    // The frame is set before the picture is requested, because the address is chosen for the
    // view's size. The avatar follows the same order.
    iconView_->setFrame({5, 10, kIconSize, kIconSize});
    UIImageViewQen::setImageWithURL(*iconView_, issue ? fitURL(issue->image, iconView_->frame().size) : std::nullopt,
                                    "teacher_work_placeholder");

    // Centred on the picture with the name and the two time lines under it.
    const float avatarTop = 10 + (static_cast<float>(kIconSize) - (2 * static_cast<float>(kTimeSize) + 48)) / 2;
    // The block is 68 high: the avatar's 30, a gap of 12, a line of 10, a gap of 6 and another
    // line of 10. Its top is 10 + (102 - 68) / 2 = 27, and 48 is the avatar plus the two gaps.
    // Changing a gap below means changing that sum too.
    avatarView_->setFrame({kIconSize + 15, avatarTop, kWinnerAvatarSize, kWinnerAvatarSize});
    UIImageViewQen::setImageWithURL(*avatarView_, user ? fitURL(user->avatar, avatarView_->frame().size) : std::nullopt,
                                    "slider_userheader");

    const ui::Image sign = ZTCommonMethod::imageNamed(kSignImage);
    winnerSignView_->setImage(sign);
    // Pinned to the top right corner at the image's own size.
    winnerSignView_->setFrame({W - sign.size().width, 0, sign.size().width, sign.size().height});

    const ui::Rect avatar = avatarView_->frame();
    // Centred on the avatar's height and ending 5 from the right edge: on a width of 320 it runs
    // from 157 to 315.
    winnerName_->setFrame({avatar.maxX() + 10, avatar.minY() + (kWinnerAvatarSize - kNameSize) / 2,
                           W - 5 - avatar.maxX() - 10, kNameSize});
    winnerName_->setText(user ? user->nick.value_or("") : std::string());

    // The lines start at the avatar's left edge, 117, so a width of W - 122 also ends them 5 from
    // the right edge.
    const double timeWidth = W - (kIconSize + 5) - 10 - 5;
    annoucesLabel_->setFrame({avatar.minX(), avatar.maxY() + 12, timeWidth, kTimeSize});
    annoucesLabel_->setText("揭晓时间：" + ZTCloudbuyTexts::shownTime(reward ? reward->announce_time : std::nullopt));
    cloudbuyTimeLabel_->setFrame({avatar.minX(), annoucesLabel_->frame().maxY() + 6, timeWidth, kTimeSize});
    cloudbuyTimeLabel_->setText("云购时间：" + ZTCloudbuyTexts::shownTime(reward ? reward->buy_time : std::nullopt));

    // Drawn 6 below the picture, at 118, so the space for the code begins at 119.
    lineView_->setFrame({0, 10 + kIconSize + 6, W, 1});

    // The same font builds the text and measures it, so that the label's width fits the code.
    const ui::Font codeFont = ui::Font::systemFont(kNameSize);
    const auto code = ZTCloudbuyTexts::luckyCode(reward ? reward->code : 0, codeFont, ZTCommonMethod::hexColor("333333", 1));
    const double codeWidth = NSStringQen::lineSizeWithFont(code.string(), codeFont).width;
    const double lineBottom = lineView_->frame().maxY();
    // Centred between the line and the row's bottom: 119 + (175 - 14 - 119) / 2 = 140. This relies
    // on the table giving the row kHeight.
    luckyCloudbuyCode_->setFrame({10, lineBottom + (kHeight - kNameSize - lineBottom) / 2, codeWidth, kNameSize});
    luckyCloudbuyCode_->setAttributedText(code);

    const ui::Rect codeFrame = luckyCloudbuyCode_->frame();
    // Centred on the code label, which puts its top at 140 + (14 - 30) / 2 = 132, with a right
    // margin of 10.
    countDetailButton_->setFrame({W - 110, codeFrame.minY() + (codeFrame.height() - kButtonHeight) / 2, kButtonWidth,
                                  kButtonHeight});
}

// Does nothing unless the parent screen is alive and inside a navigation controller and the record
// still has its issue. The locals hold the parent and the record for the length of the call.
void ZTWinnerUserInfoCell::showCountDetailView()
{
    const auto parent = parentVC();
    const auto nav = parent ? parent->navigationController() : nullptr;
    const auto detail = detail_.lock();
    if (!nav || !detail || !detail->cloud)
        return;
    const auto page = std::make_shared<ZTWebViewVC>();
    page->setShowTitle(std::string(kComputeTitle));
    // The page is told which issue to explain by the goods' id and the issue number; a missing id
    // is sent as an empty value.
    page->setShowURL(ZTConfig::webAddress(kComputePath, {{"good_id", detail->cloud->id.value_or("")},
                                                         {"cloud_num", std::to_string(detail->cloud->cloud_num)}}));
    nav->pushViewController(page, true);
}
