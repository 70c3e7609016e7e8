#include "app/AppEntry.h"

#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <memory>

namespace {

// Until the shell exists: one screen that shows the application's name.
class PlaceholderDelegate : public ui::ApplicationDelegate {
public:
    bool didFinishLaunching(ui::Application&, const ui::LaunchOptions&) override
    {
        window_ = ui::Window::make();
        window_->setBackgroundColor(ui::Color::white());
        auto name = ui::Label::make(ui::Screen::main().applicationFrame());
        name->setText("plumgrove");
        name->setFont(ui::Font::boldSystemFont(28));
        name->setTextAlignment(ui::TextAlignment::Center);
        name->setTextColor(ui::Color::hex(0x5b3a73));
        name->setIdentifier("placeholder");
        window_->addSubview(name);
        window_->makeKeyAndVisible();
        return true;
    }

private:
    std::shared_ptr<ui::Window> window_;
};

} // namespace

void plumgroveLaunch(ui::Application& app) { app.setDelegate(std::make_shared<PlaceholderDelegate>()); }
