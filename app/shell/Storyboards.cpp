#include "app/shell/Storyboards.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace Storyboards {

void registerScene(std::string_view storyboard, std::string_view identifier, ScreenFactory factory)
{
    ui::StoryboardRegistry::shared().registerScene(std::string(storyboard), std::string(identifier),
                                                   std::move(factory));
}

void registerInitialScene(std::string_view storyboard, ScreenFactory factory)
{
    ui::StoryboardRegistry::shared().registerInitialScene(std::string(storyboard), std::move(factory));
}

std::shared_ptr<ui::ViewController> instantiate(std::string_view storyboard, std::string_view identifier)
{
    auto& registry = ui::StoryboardRegistry::shared();
    const std::string board(storyboard), id(identifier);
    if (registry.hasScene(board, id))
        if (auto screen = registry.instantiate(board, id))
            return screen;
    fnd::logInfo("screen not built yet, showing a placeholder: " + board + "/" + id);
    return std::make_shared<PlaceholderScreen>(id);
}

std::shared_ptr<ui::ViewController> instantiateInitial(std::string_view storyboard)
{
    auto screen = ui::StoryboardRegistry::shared().instantiateInitial(std::string(storyboard));
    if (screen && !dynamic_cast<ui::PlaceholderViewController*>(screen.get()))
        return screen;
    if (storyboard == kMain)
        return instantiate(kMain, "RootViewController");
    return std::make_shared<PlaceholderScreen>(std::string(storyboard));
}

bool isPlaceholder(const ui::ViewController& controller)
{
    return dynamic_cast<const PlaceholderScreen*>(&controller) ||
           dynamic_cast<const ui::PlaceholderViewController*>(&controller);
}

} // namespace Storyboards

PlaceholderScreen::PlaceholderScreen(std::string name) : name_(std::move(name)) {}

void PlaceholderScreen::createUI()
{
    showNavigationBar(name_);
    const auto bounds = ui::Screen::main().bounds();
    label_ = ui::Label::make({0, kBarHeight, bounds.width(), bounds.height() - kBarHeight});
    label_->setText(shownText());
    label_->setTextAlignment(ui::TextAlignment::Center);
    label_->setTextColor(ui::Color::gray());
    label_->setFont(ui::Font::systemFont(15));
    label_->setNumberOfLines(0);
    label_->setIdentifier("placeholderName");
    view()->addSubview(label_);
}

void PlaceholderScreen::setDetail(std::string detail)
{
    detail_ = std::move(detail);
    if (label_)
        label_->setText(shownText());
}

std::string PlaceholderScreen::shownText() const { return detail_.empty() ? name_ : name_ + ": " + detail_; }
