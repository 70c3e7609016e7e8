#pragma once

#include <string>
#include <string_view>

namespace ui {

// What the keyboard talks to: text fields and text views.
class TextInput {
public:
    virtual ~TextInput() = default;
    // Replaces the selection (the caret is at the end of the text) with
    // `text`, through the delegate's should-change check.
    virtual void insertText(std::string_view text) = 0;
    // Deletes the character before the caret (a whole character, not half a pair).
    virtual void deleteBackward() = 0;
    // The return key.
    virtual void pressReturn() = 0;
    virtual bool hasText() const = 0;
};

} // namespace ui
