#include "app/shell/ZTQRCodeVC.h"

#include "app/account/BindedUser.h"
#include "app/service/ZTConfig.h"
#include "app/service/entity/ZTAccountEntity.h"
#include "app/shell/categories/NSString+Qen.h"
#include "app/shell/categories/UIImageView+Qen.h"
#include "app/shell/kit/RWActionSheet.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/shell/kit/ZTShareView.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

constexpr std::string_view kRewardFormat =
    "好东西要和兄弟一起分享！点击分享%@给朋友，每当有一个朋友注册使用后，您将获得5元代金券，全场商品均可使用，还可抵扣邮费。";
constexpr std::string_view kShareFormat = "我最近正在使用@%@，一款属于的男人的应用，非常有意思哦，你也来试试吧！";

// A label of any number of lines, as high as its text needs at `width`.
std::shared_ptr<ui::Label> textBlock(std::string text, double x, double y, double width, double fontSize,
                                     const ui::Color& color)
{
    const auto font = ui::Font::systemFont(fontSize);
    const double height =
        NSStringQen::stringSizeWithFont(text, font, width, 1e6, ui::LineBreakMode::WordWrap).height;
    auto label = ui::Label::make({x, y, width, height});
    label->setFont(font);
    label->setTextColor(color);
    label->setNumberOfLines(0);
    label->setText(std::move(text));
    return label;
}

} // namespace

std::string ZTQRCodeVC::invitationLink()
{
    const auto member = gBindedUser.entity();
    const std::string id = member && member->id ? *member->id : std::string();
    return ZTConfig::webAddress("register", {{"invited_by_user_id", id}});
}

std::string ZTQRCodeVC::qrCodeAddress()
{
    return ZTConfig::apiURL() + "util/qrcode?text=" + fnd::percentEncodeComponent(invitationLink());
}

std::string ZTQRCodeVC::rewardText() { return fnd::replaceAll(kRewardFormat, "%@", RWActionSheet::editionName()); }

std::string ZTQRCodeVC::shareText() { return fnd::replaceAll(kShareFormat, "%@", RWActionSheet::editionName()); }

ZTQRCodeVC::ZTQRCodeVC() = default;

ZTQRCodeVC::~ZTQRCodeVC() = default;

void ZTQRCodeVC::createUI()
{
    showNavigationBar(std::string(kTitle));
    const double W = ui::Screen::main().applicationFrame().width();
    auto root = view();
    auto self = sharedAs<ZTQRCodeVC>();

    qrImageView_ = ui::ImageView::make({(W - kQRSide) / 2, kBarHeight + 30, kQRSide, kQRSide});
    qrImageView_->setIdentifier("qrImageView");
    root->addSubview(qrImageView_);

    rewardLabel_ = textBlock(rewardText(), 5, qrImageView_->frame().maxY() + 30, W - 10, 12, ui::Color::hex(0x333333));
    rewardLabel_->setTextAlignment(ui::TextAlignment::Center);
    root->addSubview(rewardLabel_);

    shareButton_ = ui::Button::make(ui::Rect{10, rewardLabel_->frame().maxY() + 15, W - 20, 40});
    shareButton_->setBackgroundColor(ui::Color::hex(0xff5800));
    shareButton_->setTitle(std::string(kShareTitle), ui::ControlState::Normal);
    shareButton_->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
    shareButton_->titleLabel()->setFont(ui::Font::systemFont(15));
    shareButton_->layer().cornerRadius = 6;
    shareButton_->setIdentifier("shareButton");
    shareButton_->addTarget(self, &ZTQRCodeVC::shareMethod, ui::ControlEvent::TouchUpInside);
    root->addSubview(shareButton_);

    tipImageView_ = ui::ImageView::make(ZTCommonMethod::imageNamed(kTipImage));
    const auto tip = tipImageView_->image().size();
    const double tipY = shareButton_->frame().maxY() + 10;
    tipImageView_->setFrame({5, tipY, tip.width, tip.height});
    root->addSubview(tipImageView_);

    // As high as the rules need, and at least as the tip image.
    const double rulesX = tipImageView_->frame().maxX() + 5;
    rulesLabel_ = textBlock(std::string(kRulesText), rulesX, tipY, W - 10 - rulesX, 10, ui::Color::hex(0x808080));
    auto rules = rulesLabel_->frame();
    rules.size.height = std::max(rules.height(), tip.height);
    rulesLabel_->setFrame(rules);
    root->addSubview(rulesLabel_);

    createQRView();
}

void ZTQRCodeVC::createQRView()
{
    UIImageViewQen::setImageWithURL(*qrImageView_, qrCodeAddress(), kPlaceholderImage);
}

void ZTQRCodeVC::shareMethod()
{
    auto panel = ZTShareView::init();
    panel->setFrame({{0, 0}, panel->contentSize()});
    shareSheet_ = RWActionSheet::initWithTitle(std::nullopt, "取消");
    shareSheet_->setContentView(panel);
    shareSheet_->setShareObject(RWActionSheet::Dictionary{{"content", shareText()}, {"shareURL", invitationLink()}});
    shareSheet_->setBaseController(sharedAs<ZTQRCodeVC>());
    shareSheet_->show();
}
