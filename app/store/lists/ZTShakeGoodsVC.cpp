/*
 * Builds a screen whose tip and hidden result card share one place, then turns each finished shake
 * into a store request whose answer swaps the tip for the card. Motion events reach motionEnded()
 * through first-responder status, which the appearance methods take and give up in pairs.
 * createUI() must have run before an answer is shown, since showResult() uses the views it makes.
 */
#include "app/store/lists/ZTShakeGoodsVC.h"

#include "app/service/client/ZTStoreClient.h"
#include "app/service/entity/ZTInnerGoodsEntity.h"
#include "app/shell/kit/ZTCommonMethod.h"
#include "app/store/ZTShakeResult.h"

#include "platform/kit/SystemSound.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

ZTShakeGoodsVC::ZTShakeGoodsVC() = default;
ZTShakeGoodsVC::~ZTShakeGoodsVC() = default;

void ZTShakeGoodsVC::createUI()
{
    const bool lite = ZTCommonMethod::isLite();
    showNavigationBar(std::string(lite ? kLiteTitle : kTitle));
    const double width = view()->bounds().width();
    // The stack's height, or the screen's own before it is in one.
    auto nav = navigationController();
    const double B = (nav ? nav->view() : view())->bounds().height();

    shakeImageView_ = ui::ImageView::make(ZTCommonMethod::imageNamed(kShakeImage));
    const auto size = shakeImageView_->image().size();
    // Centred across the view: a picture 200 wide on a width of 320 starts at 60.
    shakeImageView_->setFrame({(width - size.width) / 2, kImageTop, size.width, size.height});
    view()->addSubview(shakeImageView_);

    const auto tipFont = ui::Font::systemFont(kTipFontSize);
    tipLabel_ = ui::Label::make({0, B - kBottomOffset, width, tipFont.lineHeight()});
    tipLabel_->setFont(tipFont);
    tipLabel_->setTextColor(ZTCommonMethod::hexColor(kTipColor, 1));
    tipLabel_->setTextAlignment(ui::TextAlignment::Center);
    tipLabel_->setText(std::string(lite ? kLiteTip : kTip));
    view()->addSubview(tipLabel_);

    shakeResult_ = ZTShakeResult::make();
    // The card has the same top as the tip, 448 on a height of 568, so the two must not be visible
    // together; it stays hidden until showResult() swaps them.
    shakeResult_->setFrame({kCardX, B - kBottomOffset, kCardWidth, ZTShakeResult::kHeight});
    shakeResult_->setBackgroundColor(ui::Color::clear());
    shakeResult_->layer().borderWidth = 1;
    shakeResult_->layer().borderColor = ZTCommonMethod::hexColor(kCardBorderColor, 1);
    shakeResult_->setHidden(true);
    shakeResult_->setParentVC(sharedAs<ZTShakeGoodsVC>());
    shakeResult_->setIdentifier("shakeResult");
    view()->addSubview(shakeResult_);
    // The picture reaches up into the bar: the title stays readable over it.
    view()->bringSubviewToFront(navigationbar().get());
}

void ZTShakeGoodsVC::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Taken here rather than once in createUI(), because leaving the screen resigns it and coming
    // back must claim it again.
    becomeFirstResponder();
}

void ZTShakeGoodsVC::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    resignFirstResponder();
}

void ZTShakeGoodsVC::motionEnded(ui::MotionType motion)
{
    // Acting on the end of the motion means a shake that is cancelled asks for nothing.
    if (motion == ui::MotionType::Shake)
        shake();
}

void ZTShakeGoodsVC::shake()
{
    kit::SystemSound::play(kit::SystemSound::kVibrate);
    // The request may outlast the screen; a weak pointer neither keeps the screen alive nor lets a
    // late answer touch a destroyed one.
    std::weak_ptr<ZTShakeGoodsVC> weak = sharedAs<ZTShakeGoodsVC>();
    ZTStoreClient::requestForRockGoods(
        [weak](std::shared_ptr<ZTInnerGoodsEntity> goods) {
            if (auto self = weak.lock())
                self->showResult(std::move(goods));
        },
        [](const fnd::Error&) {});
}

void ZTShakeGoodsVC::showResult(std::shared_ptr<ZTInnerGoodsEntity> goods)
{
    // Safe to repeat: after the first answer the visibility calls change nothing and only the
    // card's goods are replaced. Null goods also bring up the card.
    tipLabel_->setHidden(true);
    shakeResult_->setHidden(false);
    shakeResult_->setGoodsEntity(std::move(goods));
}
