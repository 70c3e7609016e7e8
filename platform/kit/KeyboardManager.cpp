/*
 * Lifts the screen that holds the first responder when the keyboard would cover it, and puts it
 * back afterwards. The constructor subscribes to the keyboard notifications: show and frame
 * changes lead to keyboardWillShow(), hide leads to restore(). The two share moved_,
 * movedOriginalY_ and shift_, which describe one lifted screen at a time. The shift is worked out
 * from the screen's unmoved place, so repeated notifications replace it instead of adding up.
 */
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
// The screen the field is on: the one owning the nearest screen view above it.
std::shared_ptr<ui::View> screenViewOf(const ui::View& field)
{
    // The walk starts at the field itself and goes up, so with nested screens the innermost one is
    // moved.
    for (const ui::View* v = &field; v; v = v->superviewPointer())
        if (std::dynamic_pointer_cast<ui::ViewController>(v->viewControllerResponder()))
            return std::const_pointer_cast<ui::View>(v->sharedAs<ui::View>());
    return nullptr;
}

void moveTo(ui::View& screen, double y, double duration)
{
    ui::View::animate(duration, 0, ui::AnimationOptions::CurveSystem, [&] {
        ui::Rect f = screen.frame();
        screen.setFrame({f.x(), y, f.width(), f.height()});
    });
}

std::optional<ui::KeyboardInfo> infoOf(const fnd::Notification& note)
{
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so such a notification is ignored.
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
            keyboardWillShow(*info);
    };
    showObserver_ = center.addObserver(std::string(ui::Keyboard::kWillShowNotification), onShow);
    changeObserver_ = center.addObserver(std::string(ui::Keyboard::kDidChangeFrameNotification),
                                         [this](const fnd::Notification& note) {
                                             if (ui::Keyboard::shared().isVisible())
                                                 if (auto info = infoOf(note))
                                                     keyboardWillShow(*info);
                                         });
    hideObserver_ = center.addObserver(std::string(ui::Keyboard::kWillHideNotification),
                                       [this](const fnd::Notification& note) {
                                           restore(infoOf(note).value_or(ui::KeyboardInfo{}).duration);
                                       });
}

void KeyboardManager::setEnable(bool enabled)
{
    enabled_ = enabled;
    if (!enabled)
        restore(0);
}

void KeyboardManager::keyboardWillShow(const ui::KeyboardInfo& keyboard)
{
    if (!enabled_)
        return;
    auto* field = dynamic_cast<ui::View*>(ui::Responder::firstResponder().get());
    if (!field || !field->window())
        return;
    auto screen = screenViewOf(*field);
    if (!screen)
        return;
    auto moved = moved_.lock();
    // On a change of screen the old one goes back at once and the new one's y is read before it
    // moves. For the same screen the recorded y must stay, because its frame already contains the
    // shift.
    if (moved != screen) {
        restore(0);
        moved_ = screen;
        movedOriginalY_ = screen->frame().y();
    }
    // Where the field would be with the screen in its own place.
    const ui::Rect keyboardFrame = keyboard.frameEnd;
    ui::Rect inWindow = field->convertRect(field->bounds(), nullptr);
    // Adding the present shift undoes it. With a field bottom at 500, a distance of 10 and a
    // keyboard top at 451, the shift is 59; next time the field is at 441, and 441 + 59 gives 500
    // again.
    double bottom = inWindow.maxY() + shift_;
    double needed = std::clamp(bottom + distance_ - keyboardFrame.y(), 0.0, keyboardFrame.height());
    shift_ = needed;
    moveTo(*screen, movedOriginalY_ - shift_, keyboard.duration);
}

void KeyboardManager::restore(double duration)
{
    // A screen destroyed meanwhile is skipped, but the record is still cleared.
    if (auto screen = moved_.lock())
        moveTo(*screen, movedOriginalY_, duration);
    moved_.reset();
    shift_ = 0;
}

void KeyboardManager::reset()
{
    restore(0);
    enabled_ = true;
    distance_ = 10;
}

} // namespace kit
