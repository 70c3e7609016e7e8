/*
 * Builds an overlay of a background picture and three image buttons, and turns their taps into a
 * stored flag or into navigation. The constructor creates and places the views, while make() wires
 * the buttons, because the targets need a shared pointer to the finished tip. Both navigation
 * handlers go through the weakly held parent screen and do nothing when it or its navigation
 * controller is missing.
 */
#include "app/cloudbuy/ZTCloudAdContent.h"

#include "app/cloudbuy/ZTCloudbuyIntro.h"
#include "app/cloudbuy/ZTCloudbuyListVC.h"
#include "app/partner/ZTWebViewVC.h"
#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"

#include <string>

namespace {

std::shared_ptr<ui::Button> imageButton(std::string_view image, const ui::Rect& frame, std::string_view identifier)
{
    auto button = ui::Button::make(ui::ButtonType::Custom);
    button->setFrame(frame);
    button->setImage(ZTCommonMethod::imageNamed(image), ui::ControlState::Normal);
    button->setIdentifier(std::string(identifier));
    return button;
}

} // namespace

ZTCloudAdContent::ZTCloudAdContent(const ui::Rect& frame) : ui::View(frame)
{
    const ui::Image background = ZTCommonMethod::imageNamed(std::string(kBackgroundImage) + ".png");
    bgView_ = ui::ImageView::make(background);
    bgView_->setFrame({0, 0, background.size().width, background.size().height});
    // Added before the buttons so that they lie above the picture.
    addSubview(bgView_);
    closeButton_ = imageButton("zt_cloudbuy_tip_close", {170, 0, 60, 60}, "cloudTipClose");
    addSubview(closeButton_);
    detailButton_ = imageButton("zt_cloudbuy_tip_about", {70, 20, 100, 40}, "cloudTipAbout");
    addSubview(detailButton_);
    mainButton_ = imageButton("zt_cloudbuy_tip_home", {170, 60, 60, 20}, "cloudTipHome");
    addSubview(mainButton_);
    setIdentifier("cloudTip");
}

std::shared_ptr<ZTCloudAdContent> ZTCloudAdContent::make(const ui::Rect& frame)
{
    auto tip = std::make_shared<ZTCloudAdContent>(frame);
    tip->closeButton_->addTarget(tip, &ZTCloudAdContent::closeMethod, ui::ControlEvent::TouchUpInside);
    tip->detailButton_->addTarget(tip, &ZTCloudAdContent::detailMethod, ui::ControlEvent::TouchUpInside);
    tip->mainButton_->addTarget(tip, &ZTCloudAdContent::showMainMethod, ui::ControlEvent::TouchUpInside);
    return tip;
}

bool ZTCloudAdContent::isClosedForGood() { return fnd::UserDefaults::standard().boolean(kTipCloseKey); }

void ZTCloudAdContent::closeMethod()
{
    // The flag is stored before the callback runs, so a callback that asks isClosedForGood()
    // already gets true.
    fnd::UserDefaults::standard().setBool(kTipCloseKey, true);
    removeFromSuperview();
    if (closeAction_)
        closeAction_();
}

void ZTCloudAdContent::detailMethod()
{
    const auto parent = parentVC_.lock();
    if (const auto nav = parent ? parent->navigationController() : nullptr)
        nav->pushViewController(ZTCloudbuyIntro::page(), true);
}

void ZTCloudAdContent::showMainMethod()
{
    const auto parent = parentVC_.lock();
    const auto nav = parent ? parent->navigationController() : nullptr;
    if (!nav)
        return;
    // The lowest list of the stack: the one the member came from.
    const auto stack = nav->viewControllers();
    // The stack runs from the root upwards and the loop stops at the first match: with list,
    // detail, list, detail it pops the upper three screens and shows the bottom list.
    for (const auto& screen : stack)
        if (std::dynamic_pointer_cast<ZTCloudbuyListVC>(screen)) {
            nav->popToViewController(screen, true);
            return;
        }
    // Reached only when the stack holds no list at all; the new one then goes on top and the
    // present screen stays beneath it.
    nav->pushViewController(std::make_shared<ZTCloudbuyListVC>(), true);
}
