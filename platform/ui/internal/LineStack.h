#pragma once

#include "platform/ui/Text.h"

#include <algorithm>
#include <optional>

namespace ui::detail {

// The width lines wrap at: unbounded (but finite for Qt) where they never wrap.
inline double lineWidthLimitOf(const TextLayoutOptions& options)
{
    return options.wrap == TextWrap::None ? 1e7 : std::min(options.maxSize.width, 1e7);
}

// Stacks the lines of a text from the top, as long as they fit the height and
// line limits (the first line always fits).
class LineStack {
public:
    explicit LineStack(const TextLayoutOptions& options) : options_(options) {}

    // The top of the placed line, or nothing when it no longer fits: the text is cut there.
    std::optional<double> place(double height, double lineSpacing, double naturalWidth)
    {
        const double spacing = count_ > 0 ? lineSpacing : 0;
        const bool limitByLines = options_.maxLines > 0 && count_ >= options_.maxLines;
        const bool limitByHeight = count_ > 0 && y_ + spacing + height > options_.maxSize.height + 1e-4;
        if (limitByLines || limitByHeight) {
            truncated_ = true;
            return std::nullopt;
        }
        const double top = y_ + spacing;
        y_ = top + height;
        width_ = std::max(width_, naturalWidth);
        ++count_;
        return top;
    }

    TextLayoutResult result(bool emptyText) const
    {
        if (emptyText)
            return {{0, 0}, 0, truncated_};
        return {{std::min(width_, options_.maxSize.width), y_}, count_, truncated_};
    }

private:
    const TextLayoutOptions& options_;
    double y_ = 0;
    double width_ = 0;
    int count_ = 0;
    bool truncated_ = false;
};

} // namespace ui::detail
