#include "platform/kit/KeyboardManager.h"

#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <any>

namespace kit {

namespace {
std::shared_ptr<ui::View> frontScreenView(const std::shared_ptr<ui::Window>& window)
{
    auto vc = window ? window->rootViewController() : nullptr;
    while (vc && vc->presentedViewController())
        vc = vc->presentedViewController();
    return vc ? vc->viewIfLoaded() : nullptr;
}

std::optional<ui::KeyboardInfo> infoOf(const fnd::Notification& note)
{
    if (auto* info = std::any_cast<ui::KeyboardInfo>(&note.userInfo))
        return *info;
    return std::nullopt;
}
} // namespace

KeyboardManager& KeyboardManager::shared()
{
    static KeyboardManager manager;
    return manager;
}

KeyboardManager::KeyboardManager()
{
    auto& center = fnd::NotificationCenter::defaultCenter();
    auto onShow = [this](const fnd::Notification& note) {
        if (auto info = infoOf(note))
            keyboardWillShow(info->frameEnd);
    };
    showObserver_ = center.addObserver(std::string(ui::Keyboard::kWillShowNotification), onShow);
    changeObserver_ = center.addObserver(std::string(ui::Keyboard::kDidChangeFrameNotification),
                                         [this](const fnd::Notification& note) {
                                             if (ui::Keyboard::shared().isVisible())
                                                 if (auto info = infoOf(note))
                                                     keyboardWillShow(info->frameEnd);
                                         });
    hideObserver_ = center.addObserver(std::string(ui::Keyboard::kWillHideNotification),
                                       [this](const fnd::Notification&) { restore(); });
}

void KeyboardManager::setEnable(bool enabled)
{
    enabled_ = enabled;
    if (!enabled)
        restore();
}

void KeyboardManager::keyboardWillShow(const ui::Rect& keyboardFrame)
{
    if (!enabled_)
        return;
    auto* field = dynamic_cast<ui::View*>(ui::Responder::firstResponder().get());
    if (!field)
        return;
    auto window = field->window();
    auto screen = frontScreenView(window);
    if (!screen || !field->isDescendantOf(screen.get()))
        return;
    auto moved = moved_.lock();
    if (moved != screen) {
        restore();
        moved_ = screen;
        movedOriginalY_ = screen->frame().y();
    }
    // Where the field would be with the screen in its own place.
    ui::Rect inWindow = field->convertRect(field->bounds(), nullptr);
    double bottom = inWindow.maxY() + shift_;
    double needed = std::clamp(bottom + distance_ - keyboardFrame.y(), 0.0, keyboardFrame.height());
    shift_ = needed;
    ui::Rect f = screen->frame();
    screen->setFrame({f.x(), movedOriginalY_ - shift_, f.width(), f.height()});
}

void KeyboardManager::restore()
{
    if (auto screen = moved_.lock()) {
        ui::Rect f = screen->frame();
        screen->setFrame({f.x(), movedOriginalY_, f.width(), f.height()});
    }
    moved_.reset();
    shift_ = 0;
}

void KeyboardManager::reset()
{
    restore();
    enabled_ = true;
    distance_ = 10;
}

} // namespace kit
