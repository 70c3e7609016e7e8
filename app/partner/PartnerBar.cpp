/*
 * Builds the dark title bar that partner pages place at their top, and switches the status bar to
 * light glyphs. The caller adds the returned view to its screen, fills in the title and wires the
 * back button's action.
 */
#include "app/partner/PartnerBar.h"

#include "app/shell/BaseViewController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

PartnerBar PartnerBar::make(double width, std::string backIdentifier)
{
    PartnerBar bar;
    bar.view = ui::View::make({0, 0, width, BaseViewController::kBarHeight});
    bar.view->setBackgroundColor(color());
    bar.back = ui::Button::make(ui::ButtonType::Custom);
    bar.back->setFrame({0, 20, 44, 44});
    bar.back->setImage(ui::Image::named(BaseViewController::kLightBackImage), ui::ControlState::Normal);
    bar.back->setIdentifier(std::move(backIdentifier));
    bar.view->addSubview(bar.back);
    // 88 points stay free on either side, which centres the title on the bar: a width of 375 gives
    // a 199-point label from 88 to 287.
    bar.title = ui::Label::make({88, 20, width - 176, 44});
    bar.title->setFont(ui::Font::systemFont(BaseViewController::kTitleFontSize));
    bar.title->setTextColor(ui::Color::white());
    bar.title->setTextAlignment(ui::TextAlignment::Center);
    bar.view->addSubview(bar.title);
    return bar;
}

void PartnerBar::showLightStatusBar()
{
    ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
}
