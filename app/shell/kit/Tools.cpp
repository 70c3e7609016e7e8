/*
 * Puts spinners and toasts on a given view or, without one, on the key window. Request messages
 * and toasts first clear the key window, while the plain spinner is added to what is already
 * there. Spinners stay until a hide call, whereas a toast sets its own timer. When there is
 * neither a view nor a key window, the calls do nothing.
 */
#include "app/shell/kit/Tools.h"

#include "platform/foundation/Regex.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Window.h"

namespace {

std::shared_ptr<ui::View> keyWindow() { return ui::Application::shared().keyWindow(); }

// Without a view the key window takes the heads-up.
std::shared_ptr<ui::View> targetOr(const std::shared_ptr<ui::View>& view) { return view ? view : keyWindow(); }

// Not animated, so the old box is gone before a new one appears instead of fading out beneath it.
void removeKeyWindowHUDs()
{
    if (auto window = keyWindow())
        kit::ProgressHUD::hideAllHUDsForView(window, false);
}

// A toast shown while the keyboard is up sits above it, not behind it.
void liftAboveKeyboard(kit::ProgressHUD& hud)
{
    const auto& keyboard = ui::Keyboard::shared();
    if (!keyboard.isVisible())
        return;
    // The box has to be laid out with its text, margin and offset before its frame can be
    // measured.
    hud.layoutIfNeeded();
    // Brings the keyboard's frame into the heads-up's own coordinates, so both edges can be
    // compared.
    const double keyboardTop = hud.convertRectFrom(keyboard.frame(), nullptr).y();
    // With the box ending at 450 and the keyboard starting at 400, the overlap is 450 + 12 - 400 =
    // 62, and an offset of 150 becomes 88. A box that already clears the margin gives zero or less
    // and stays put.
    const double overlap = hud.boxFrame().maxY() + Tools::kMargin - keyboardTop;
    if (overlap > 0)
        hud.setYOffset(hud.yOffset() - overlap);
}

} // namespace

void Tools::showHudWithMessage(std::optional<std::string> message)
{
    showHudWithMessage(std::move(message), nullptr);
}

void Tools::showHudWithMessage(std::optional<std::string> message, const std::shared_ptr<ui::View>& view)
{
    auto target = targetOr(view);
    if (!target)
        return;
    auto hud = kit::ProgressHUD::showHUDAddedTo(target, true);
    hud->setRemoveFromSuperViewOnHide(true);
    if (message)
        hud->setLabelText(std::move(*message));
}

void Tools::hideHudMessage() { hideHudMessageWithView(nullptr); }

void Tools::hideHudMessageWithView(const std::shared_ptr<ui::View>& view)
{
    if (auto target = targetOr(view))
        kit::ProgressHUD::hideHUDForView(target, true);
}

void Tools::showRequestHud() { showRequestHudWithMessage(kLoadingText); }

void Tools::showRequestHudWithMessage(std::string_view message)
{
    auto window = keyWindow();
    if (!window)
        return;
    kit::ProgressHUD::hideAllHUDsForView(window, false);
    auto hud = kit::ProgressHUD::showHUDAddedTo(window, true);
    hud->setLabelText(std::string(message));
    hud->setLabelFont(ui::Font::boldSystemFont(kLabelFontSize));
    hud->setMargin(kMargin);
    hud->setRemoveFromSuperViewOnHide(true);
}

void Tools::showToastWithMessage(std::string_view message) { showToastWithMessage(message, nullptr); }

void Tools::showToastWithMessage(std::string_view message, const std::shared_ptr<ui::View>& view)
{
    if (message.empty()) {
        hideHudMessage();
        return;
    }
    // The delay selects the overload that hides itself; the overloads without one show a spinner
    // that stays.
    showHudWithMessage(message, view, kToastSeconds);
}

void Tools::showHudWithMessage(std::string_view message, const std::shared_ptr<ui::View>& view,
                               double hideAfterDelay)
{
    removeKeyWindowHUDs();
    auto target = targetOr(view);
    if (!target)
        return;
    auto hud = kit::ProgressHUD::showHUDAddedTo(target, true);
    hud->setMode(kit::ProgressHUD::Mode::Text);
    hud->setLabelText(std::string(message));
    hud->setLabelFont(ui::Font::boldSystemFont(kLabelFontSize));
    hud->setMargin(kMargin);
    hud->setYOffset(kToastOffset);
    // Comes after the label, font, margin and offset, since all of them decide where the box ends.
    liftAboveKeyboard(*hud);
    // Touches reach the screen below the toast.
    hud->setUserInteractionEnabled(false);
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, hideAfterDelay);
}

// A partial match is not enough: "12a" fails the pattern "[0-9]+".
bool Tools::isContainsWithString(std::string_view text, std::string_view regex)
{
    return fnd::matchesWholeText(regex, text);
}
