/*
 * Bounds selections, works out what a backspace removes and decides which edit-menu actions are
 * offered, with ranges counted in UTF-16 units rather than in the bytes of the text.
 */
#include "platform/ui/internal/TextEditing.h"

#include <algorithm>

namespace ui::detail {

TextRange clampToText(std::string_view text, TextRange range)
{
    std::size_t len = utf16Length(text);
    range.location = std::min(range.location, len);
    // The location is clamped first, so this subtraction cannot wrap: in a text of 5 units, {7, 3}
    // becomes {5, 0} and {3, 9} becomes {3, 2}.
    range.length = std::min(range.length, len - range.location);
    return range;
}

std::optional<TextRange> backwardDeletionRange(std::string_view text, TextRange selection)
{
    if (selection.length > 0)
        return selection;
    std::u16string u = toUtf16(text);
    std::size_t end = selection.location;
    if (end == 0 || end > u.size())
        return std::nullopt;
    std::size_t n = 1;
    // With the caret at 3, after one letter and a surrogate pair, this gives {1, 2}; removing one
    // unit would leave half a character.
    if (end >= 2 && u[end - 1] >= 0xDC00 && u[end - 1] <= 0xDFFF && u[end - 2] >= 0xD800 && u[end - 2] <= 0xDBFF)
        n = 2;
    return TextRange{end - n, n};
}

bool canPerformTextEditAction(EditAction action, std::string_view text, TextRange selection, TextEditRights rights)
{
    switch (action) {
    case EditAction::Copy:
        return rights.copy && selection.length > 0;
    case EditAction::Cut:
        return rights.cut && selection.length > 0;
    case EditAction::Paste:
        return rights.paste && Pasteboard::general().hasStrings();
    case EditAction::Select:
    case EditAction::SelectAll:
        return !text.empty() && selection.length < utf16Length(text);
    case EditAction::Delete:
        return false;
    }
    return false;
}

} // namespace ui::detail
