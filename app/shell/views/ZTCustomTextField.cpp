/*
 * Styles a field's placeholder and draws it as one vertically centred line. The styling is stored
 * as attributed text, and the drawing override only works out a rectangle before handing over to
 * the base class.
 */
#include "app/shell/views/ZTCustomTextField.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Text.h"

void ZTCustomTextField::customWithPlaceholder(const std::string& placeholder, const ui::Color& color,
                                              const ui::Font& font)
{
    ui::AttributedString text(placeholder);
    text.addFont({0, text.length()}, font);
    text.addForegroundColor({0, text.length()}, color);
    setAttributedPlaceholder(std::move(text));
    // The blank takes the field's height at this moment, so the frame should be set first.
    setLeftView(ui::View::make({0, 0, 5, frame().height()}));
    setLeftViewMode(ui::TextFieldViewMode::Always);
}

ui::Rect ZTCustomTextField::placeholderAnchor() const { return {0, bounds().height() / 2, 0, 0}; }

void ZTCustomTextField::drawPlaceholderInRect(ui::GraphicsContext& context, const ui::Rect& rect)
{
    const auto anchor = placeholderAnchor();
    const auto text = displayedPlaceholder();
    const ui::Size size = ui::measureText(text, {rect.width(), ui::kUnboundedSize}, ui::LineBreakMode::TruncateTail, font());
    // Only x and width come from rect. In a field 40 high, text measuring 16 is drawn at y = 20 -
    // 8 = 12.
    ui::TextField::drawPlaceholderInRect(
        context, {rect.x() + anchor.x(), anchor.y() - size.height / 2, rect.width(), size.height});
}
