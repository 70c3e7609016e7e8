/*
 * Loads remote pictures into image views, optionally redrawn at a given point size and rounded.
 * Each call ends in the platform loader, also when there is no address, so the loader learns that
 * the view has moved on. The sized variant works in two steps: the loader is told the pixel size
 * to decode at, and the completion redraws the result and sets it on the view itself.
 */
#include "app/shell/categories/UIImageView+Qen.h"

#include "app/shell/categories/UIImage+Qen.h"

#include "platform/kit/WebImage.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace UIImageViewQen {

namespace {

constexpr unsigned kOptions = kit::ImageOptions::RetryFailed | kit::ImageOptions::LowPriority;

ui::Image placeholderNamed(std::string_view name) { return name.empty() ? ui::Image() : ui::Image::named(name); }

bool hasAddress(const std::optional<std::string>& url) { return url && !url->empty(); }

void round(ui::ImageView& view, double borderWidth)
{
    // The radius is fixed from the frame of this moment: 40 x 60 gives 20. Set the frame before
    // calling, and round again after a resize.
    const ui::Rect frame = view.frame();
    ui::Layer& layer = view.layer();
    layer.borderColor = ui::Color::white();
    layer.borderWidth = borderWidth;
    layer.masksToBounds = true;
    layer.cornerRadius = std::min(frame.size.width, frame.size.height) / 2;
}

} // namespace

std::shared_ptr<ui::ImageView> imageView() { return ui::ImageView::make(); }

void setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url, std::string_view placeholderName)
{
    if (!hasAddress(url)) {
        // Also replaces a load still running for a reused view.
        kit::setImageWithURL(view, std::nullopt, placeholderNamed(placeholderName));
        return;
    }
    kit::setImageWithURL(view, url, placeholderNamed(placeholderName), kOptions);
}

void setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url, std::string_view placeholderName,
                     ui::Size scaledToSize)
{
    if (!hasAddress(url)) {
        kit::setImageWithURL(view, std::nullopt, placeholderNamed(placeholderName));
        return;
    }
    // The download can outlast the view, so the completion holds it weakly and does nothing once
    // it is gone.
    std::weak_ptr<ui::ImageView> weak = view.sharedAs<ui::ImageView>();
    // Decoded at the size it is redrawn at, so that redrawing it moves no pixel.
    const double scale = ui::Screen::main().scale();
    // A 40 x 40 point size on a scale 2 screen asks for 80 x 80 pixels, the same product
    // UIImageQen::scaledToSize works out.
    const ui::Size pixels{scaledToSize.width * scale, scaledToSize.height * scale};
    kit::setImageWithURL(
        view, url, placeholderNamed(placeholderName), kOptions,
        [weak, scaledToSize](const ui::Image& image, const std::optional<fnd::Error>&, kit::ImageCacheType,
                             const std::string&) {
            auto view = weak.lock();
            if (!view)
                return;
            view->setImage(image ? UIImageQen::scaledToSize(image, scaledToSize) : ui::Image());
        },
        [pixels](ui::Size) { return std::optional<ui::Size>(pixels); });
}

void roundImageViewWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                           std::string_view placeholderName, double borderWidth)
{
    setImageWithURL(view, url, placeholderName);
    // Rounding touches only the layer, so it need not wait for the download.
    round(view, borderWidth);
}

void roundImageViewWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                           std::string_view placeholderName, double borderWidth, ui::Size scaledToSize)
{
    setImageWithURL(view, url, placeholderName, scaledToSize);
    round(view, borderWidth);
}

} // namespace UIImageViewQen
