#pragma once

// Editing pieces shared by the text field and the text view.
// For platform/ui itself.

#include "platform/ui/Pasteboard.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Text.h"
#include "platform/ui/View.h"

#include "platform/foundation/NotificationCenter.h"

#include <memory>
#include <optional>
#include <string_view>

namespace ui::detail {

// `range` clamped to the UTF-16 length of `text`.
TextRange clampToText(std::string_view text, TextRange range);

// What a backspace removes: the selection, else the whole character before
// the caret (both halves of a surrogate pair); nothing at the start.
std::optional<TextRange> backwardDeletionRange(std::string_view text, TextRange selection);

// Which edit-menu actions the host allows on top of there being a selection
// (copy, cut) or a string on the pasteboard (paste).
struct TextEditRights {
    bool copy = true;
    bool cut = true;
    bool paste = true;
};
bool canPerformTextEditAction(EditAction action, std::string_view text, TextRange selection, TextEditRights rights);

// Copy, cut, paste and select for a text host (text(), selectedRange(),
// setSelectedRange(), replaceRange(), insertText()): cutting and pasting edit
// as typing does, so the host's delegate is asked.
template <class Host>
void performTextEditAction(Host& host, EditAction action)
{
    switch (action) {
    case EditAction::Copy:
        Pasteboard::general().setString(utf16Substring(host.text(), host.selectedRange()));
        break;
    case EditAction::Cut:
        Pasteboard::general().setString(utf16Substring(host.text(), host.selectedRange()));
        host.replaceRange(host.selectedRange(), "");
        break;
    case EditAction::Paste:
        if (auto s = Pasteboard::general().string())
            host.insertText(*s);
        break;
    case EditAction::Select:
    case EditAction::SelectAll:
        host.setSelectedRange({0, utf16Length(host.text())});
        break;
    case EditAction::Delete:
        break;
    }
}

// Posts an editing notification with the host as sender and as object.
template <class Host>
void postTextNotification(Host& host, std::string_view name)
{
    fnd::NotificationCenter::defaultCenter().post(name, &host,
                                                  std::static_pointer_cast<Host>(host.template sharedAs<View>()));
}

} // namespace ui::detail
