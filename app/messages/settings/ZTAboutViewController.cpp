/*
 * Lays out a static page of a logo and two centred texts under the navigation bar, each placed
 * from the bottom edge of the one above it. All frames are computed once in createUI from the
 * view's bounds, so the order of the blocks there matters. The back button is redirected to this
 * class, which pops the page.
 */
#include "app/messages/settings/ZTAboutViewController.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace {

constexpr double kLogoSide = 60;
constexpr double kLogoTop = 40;
constexpr double kSide = 15;
constexpr double kAboutGap = 16;

} // namespace

ZTAboutViewController::ZTAboutViewController() = default;
ZTAboutViewController::~ZTAboutViewController() = default;

// Reads the version from the main bundle at each call, so a short version of 1.2 gives "版本 1.2".
std::string ZTAboutViewController::editionText()
{
    return fnd::format(kEditionFormat, fnd::Bundle::main().shortVersion());
}

void ZTAboutViewController::createUI()
{
    showNavigationBar(std::string(kTitle));
    view()->setBackgroundColor(ui::Color::white());
    auto self = sharedAs<ZTAboutViewController>();
    // Targets already on the button are dropped first; otherwise they would run on a tap along
    // with the one added here.
    backButton()->removeAllTargets();
    backButton()->addTarget(self, &ZTAboutViewController::buttonClick_action, ui::ControlEvent::TouchUpInside);

    const ui::Rect bounds = view()->bounds();
    const double w = bounds.width();
    // Positions inside this view count from the bar's lower edge, so the logo's top of 40 is
    // kBarHeight + 40 on the screen's own view.
    contentView_ = ui::View::make({0, kBarHeight, w, bounds.height() - kBarHeight});
    contentView_->setBackgroundColor(backgroundColor());
    view()->addSubview(contentView_);

    auto logo = ui::ImageView::make({(w - kLogoSide) / 2, kLogoTop, kLogoSide, kLogoSide});
    logo->setImage(ui::Image::named(kLogoImage));
    logo->setContentMode(ui::ContentMode::ScaleAspectFit);
    contentView_->addSubview(logo);

    const ui::Font detailFont = ui::Font::systemFont(15);
    // The logo ends at 40 + 60 = 100, so this text starts at 116; its height is fixed at two
    // lines, whatever the length of the text.
    detaileLable_ = ui::Label::make({kSide, logo->frame().maxY() + kAboutGap, w - 2 * kSide, detailFont.lineHeight() * 2});
    detaileLable_->setFont(detailFont);
    detaileLable_->setNumberOfLines(2);
    detaileLable_->setTextAlignment(ui::TextAlignment::Center);
    detaileLable_->setTextColor(ui::Color::rgb(96, 98, 127));
    detaileLable_->setText(std::string(kDetailText));
    contentView_->addSubview(detaileLable_);

    const ui::Font editionFont = ui::Font::systemFont(13);
    // Half the gap, 8 points, keeps the version close to the text above it.
    editionLable_ = ui::Label::make({kSide, detaileLable_->frame().maxY() + kAboutGap / 2, w - 2 * kSide, editionFont.lineHeight()});
    editionLable_->setFont(editionFont);
    editionLable_->setTextAlignment(ui::TextAlignment::Center);
    editionLable_->setTextColor(ui::Color::rgb(136, 138, 168));
    editionLable_->setText(editionText());
    contentView_->addSubview(editionLable_);
}

void ZTAboutViewController::buttonClick_action(ui::Button&)
{
    // Without a navigation controller the tap does nothing.
    if (auto nav = navigationController())
        nav->popViewController(true);
}
