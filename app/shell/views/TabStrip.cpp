/*
 * Builds a three-tab strip and moves the selection among its tabs. make returns the tabs beside
 * the view so that the caller can pass them to select later; no state is kept here.
 */
#include "app/shell/views/TabStrip.h"

#include "app/shell/kit/ZTCommonMethod.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <string>

namespace TabStrip {

Strip make(double y, double width, const std::array<std::string_view, 3>& titles, const Images& images)
{
    Strip strip;
    strip.view = ui::View::make({0, y, width, kHeight});
    strip.view->setBackgroundColor(ui::Color::white());
    // Three tabs leave four gaps: a width of 320 gives (320 - 180) / 4 = 35, with tabs at x = 35,
    // 130 and 225. Below 180 the gap turns negative and the tabs overlap.
    const float gap = (static_cast<float>(width) - 3 * static_cast<float>(kTabWidth)) / 4;
    double x = gap;
    for (std::size_t i = 0; i < strip.tabs.size(); ++i) {
        auto tab = ui::Button::make(ui::ButtonType::Custom);
        tab->setFrame({x, 0, kTabWidth, kTabHeight});
        x += kTabWidth + gap;
        tab->setTag(static_cast<int>(i));
        tab->setBackgroundColor(ui::Color::clear());
        tab->setTitle(std::string(titles[i]), ui::ControlState::Normal);
        tab->titleLabel()->setFont(ui::Font::systemFont(kFontSize));
        tab->setTitleColor(ZTCommonMethod::hexColor(kTitleColor, 1), ui::ControlState::Normal);
        tab->setTitleColor(ZTCommonMethod::hexColor(kSelectedColor, 1), ui::ControlState::Selected);
        // The callback runs once for each tab, with a left cap of 20 for the first and 10 for the
        // others.
        auto [normal, selected] = images(i == 0 ? 20 : 10);
        tab->setImage(std::move(normal), ui::ControlState::Normal);
        tab->setImage(std::move(selected), ui::ControlState::Selected);
        // The underline sits under the title.
        tab->setTitleEdgeInsets({0, -53, 0, 0});
        tab->setImageEdgeInsets({25.5, 3, 0, 0});
        strip.view->addSubview(tab);
        strip.tabs[i] = std::move(tab);
    }
    strip.tabs[0]->setSelected(true);
    auto line = ui::View::make({0, kHeight - 1, width, 1});
    line->setBackgroundColor(ui::Color::rgb(220, 220, 220));
    // Added after the tabs, so it lies over them where they cross y = 31.
    strip.view->addSubview(line);
    return strip;
}

void select(const Tabs& tabs, int index)
{
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i])
            tabs[i]->setSelected(static_cast<int>(i) == index);
}

} // namespace TabStrip
