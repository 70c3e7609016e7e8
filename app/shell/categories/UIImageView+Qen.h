#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/ImageView.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Remote images in image views, on the platform's image loader. The view must
// be owned by a shared_ptr (as every view is). A newer call for the same view
// replaces an older one whose download has not ended.
namespace UIImageViewQen {

std::shared_ptr<ui::ImageView> imageView();

// With an address: the named placeholder (none for an empty name) shows while
// the address loads (addresses that failed before are tried again). Without
// one (none or empty): the named image shows at once.
void setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url, std::string_view placeholderName);

// The same; the loaded image shows redrawn at `size` (UIImageQen::scaledToSize),
// decoded at that size so the redrawing moves no pixel, and a failed load
// leaves the view without an image.
void setImageWithURL(ui::ImageView& view, const std::optional<std::string>& url, std::string_view placeholderName,
                     ui::Size scaledToSize);

// Loads as setImageWithURL, then rounds the view: a white border of
// `borderWidth`, clipping, and a corner radius of half the shorter side of the
// view's frame now (an avatar).
void roundImageViewWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                           std::string_view placeholderName, double borderWidth = 2);
void roundImageViewWithURL(ui::ImageView& view, const std::optional<std::string>& url,
                           std::string_view placeholderName, double borderWidth, ui::Size scaledToSize);

} // namespace UIImageViewQen
