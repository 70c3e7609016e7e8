/*
 * Restyles a search bar by finding its parts among its subviews. Each setter records its value and
 * then changes the matching part through eachPart. The four bool setters act only on true: passing
 * false records the flag and leaves the earlier look in place. Several setters write the text
 * field's background, so the last one called decides it.
 */
#include "app/shell/views/RWSearchBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

std::shared_ptr<RWSearchBar> RWSearchBar::make(const ui::Rect& frame)
{
    // Without a positive width the given height is dropped as well, and only the origin is kept.
    return std::make_shared<RWSearchBar>(frame.size.width > 0 ? frame : ui::Rect(frame.origin, {320, 44}));
}

// Compares direct subviews by pointer and calls fn for the one that is the wanted part; if it is
// not in the bar, nothing happens. The cancel button counts only while the bar shows it, so a
// title set earlier is stored but reaches no button here.
void RWSearchBar::eachPart(Part part, const std::function<void(ui::View&)>& fn)
{
    // A copy: the clean background takes views out of the bar on the way.
    const auto views = subviews();
    for (const auto& view : views) {
        const bool matches = (part == Part::Background && view == backgroundView()) ||
                             (part == Part::TextField && view == textField()) ||
                             (part == Part::CancelButton && view == cancelButton() && showsCancelButton());
        if (matches)
            fn(*view);
    }
}

// Makes the bar itself clear, not the text field. setIsCorner and setHasBorder do not call it, so
// they leave the bar's colours alone.
void RWSearchBar::clearBarColours()
{
    setBarTintColor(ui::Color::clear());
    setBackgroundColor(ui::Color::clear());
}

void RWSearchBar::setIsCleanBackgroud(bool value)
{
    isCleanBackgroud_ = value;
    if (!value)
        return;
    clearBarColours();
    // Once removed, the background is no longer among the subviews, so a repeated call finds
    // nothing to do.
    eachPart(Part::Background, [](ui::View& view) { view.removeFromSuperview(); });
}

void RWSearchBar::setIsNoBorder(bool value)
{
    isNoBorder_ = value;
    if (!value)
        return;
    clearBarColours();
    eachPart(Part::TextField, [](ui::View& view) { view.setBackgroundColor(ui::Color::clear()); });
}

void RWSearchBar::setIsCorner(bool value)
{
    isCorner_ = value;
    if (!value)
        return;
    eachPart(Part::TextField, [](ui::View& view) {
        view.layer().cornerRadius = kCornerRadius;
        // The radius needs clipping to cut the field's content. The white fill below replaces a
        // colour from setTextBackground or the clear one from setIsNoBorder if those ran earlier.
        view.setClipsToBounds(true);
        view.setBackgroundColor(ui::Color::white());
    });
}

void RWSearchBar::setHasBorder(bool value)
{
    hasBorder_ = value;
    if (!value)
        return;
    eachPart(Part::TextField, [](ui::View& view) {
        view.layer().borderWidth = kBorderWidth;
        view.layer().borderColor = ui::Color::lightGray();
    });
}

void RWSearchBar::setFont(const ui::Font& font)
{
    font_ = font;
    clearBarColours();
    // The cast holds because eachPart passes only the view that equals textField().
    eachPart(Part::TextField, [&font](ui::View& view) { static_cast<ui::TextField&>(view).setFont(font); });
}

void RWSearchBar::setTextBackground(const ui::Color& color)
{
    textBackground_ = color;
    clearBarColours();
    eachPart(Part::TextField, [&color](ui::View& view) { view.setBackgroundColor(color); });
}

void RWSearchBar::setTextColor(const ui::Color& color)
{
    textColor_ = color;
    clearBarColours();
    eachPart(Part::TextField, [&color](ui::View& view) { static_cast<ui::TextField&>(view).setTextColor(color); });
}

void RWSearchBar::setCancelButtonTitle(std::string title)
{
    cancelButtonTitle_ = std::move(title);
    clearBarColours();
    eachPart(Part::CancelButton, [this](ui::View& view) {
        // Reads the member, since the parameter was moved into it above.
        static_cast<ui::Button&>(view).setTitle(cancelButtonTitle_, ui::ControlState::Normal);
    });
}
