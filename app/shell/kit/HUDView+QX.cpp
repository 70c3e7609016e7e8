/*
 * Shows short messages and loading messages over a view. The short ones all pass through show,
 * which puts an icon in the heads-up and starts its timer at once; showMessage starts no timer, so
 * its caller must end it with a hide call. Every entry point resolves a null view to the
 * application's last window, and hiding has to name the same view as showing did.
 */
#include "app/shell/kit/HUDView+QX.h"

#include "platform/foundation/Bundle.h"
#include "platform/kit/ProgressHUD.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Window.h"

namespace QX {

namespace {

std::shared_ptr<ui::View> targetOr(std::shared_ptr<ui::View> view)
{
    if (view)
        return view;
    // This can be null as well when the application has no window, so callers test the result.
    return ui::Application::shared().lastWindow();
}

// The named icon of the heads-up bundle, or no image.
ui::Image icon(const std::optional<std::string>& name)
{
    if (!name || name->empty())
        return {};
    std::string_view file = *name;
    std::string_view stem = file;
    std::string_view type;
    // The bundle wants name and type apart: "error.png" gives "error" and "png". The last dot
    // splits, so "a.b.png" gives "a.b" and "png"; without a dot the type stays empty.
    if (auto dot = file.rfind('.'); dot != std::string_view::npos) {
        stem = file.substr(0, dot);
        type = file.substr(dot + 1);
    }
    if (auto path = fnd::Bundle::main().pathForResource(stem, type, kIconFolder))
        return ui::Image::contentsOfFile(*path);
    return {};
}

} // namespace

std::shared_ptr<kit::ProgressHUD> show(std::string_view text, std::optional<std::string> iconName,
                                       std::shared_ptr<ui::View> view)
{
    view = targetOr(std::move(view));
    if (!view)
        return nullptr;
    auto hud = kit::ProgressHUD::showHUDAddedTo(view, true);
    hud->setLabelText(std::string(text));
    auto image = icon(iconName);
    // Without an icon an empty image view still goes in, because the custom view mode set below
    // shows whatever view it is given.
    auto imageView = image ? ui::ImageView::make(image) : ui::ImageView::make();
    hud->setCustomView(std::move(imageView));
    hud->setMode(kit::ProgressHUD::Mode::CustomView);
    // Takes the heads-up out of the view once hidden, so repeated messages do not pile up there.
    hud->setRemoveFromSuperViewOnHide(true);
    hud->hide(true, kShortMessageSeconds);
    return hud;
}

std::shared_ptr<kit::ProgressHUD> showSuccess(std::string_view text) { return showSuccess(text, nullptr); }

std::shared_ptr<kit::ProgressHUD> showSuccess(std::string_view text, std::shared_ptr<ui::View> view)
{
    return show(text, std::nullopt, std::move(view));
}

std::shared_ptr<kit::ProgressHUD> showError(std::string_view text) { return showError(text, nullptr); }

std::shared_ptr<kit::ProgressHUD> showError(std::string_view text, std::shared_ptr<ui::View> view)
{
    return show(text, std::string(kErrorIcon), std::move(view));
}

std::shared_ptr<kit::ProgressHUD> showMessage(std::optional<std::string> text)
{
    return showMessage(std::move(text), nullptr);
}

std::shared_ptr<kit::ProgressHUD> showMessage(std::optional<std::string> text, std::shared_ptr<ui::View> view)
{
    view = targetOr(std::move(view));
    if (!view)
        return nullptr;
    auto hud = kit::ProgressHUD::showHUDAddedTo(view, true);
    // No text becomes an empty label.
    hud->setLabelText(text.value_or(std::string()));
    hud->setRemoveFromSuperViewOnHide(true);
    hud->setDimBackground(true);
    return hud;
}

void hideHUD() { hideHUDForView(nullptr); }

void hideHUDForView(std::shared_ptr<ui::View> view)
{
    view = targetOr(std::move(view));
    // With neither a view nor a window there is nothing to hide, and the call does nothing.
    if (view)
        kit::ProgressHUD::hideHUDForView(view, true);
}

} // namespace QX
