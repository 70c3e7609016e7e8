#pragma once

// Merging attribute sets whose fields are all optional, and laying a view's
// own text attributes over its defaults. For platform/ui itself.

#include "platform/ui/Text.h"

#include <optional>
#include <string>

namespace ui::detail {

// Copies into `to` each of `fields` that `from` sets; the others keep their value.
template <class Owner, class... Fields>
void mergeSetFields(Owner& to, const Owner& from, Fields Owner::*... fields)
{
    ((from.*fields ? void(to.*fields = from.*fields) : void()), ...);
}

// The shown text: `attributed` when set, else `plain`, over `base` (the
// view's font and colour), the text's own attributes winning.
AttributedString overBaseAttributes(const std::optional<AttributedString>& attributed, const std::string& plain,
                                    const TextAttributes& base);

} // namespace ui::detail
