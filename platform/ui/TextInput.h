#pragma once

#include <string>
#include <string_view>

namespace ui {

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad
};
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
// What the typed text is. A one-time code (an SMS code) is kept out of logs
// as a secure field's text is.
enum class TextContentType { Unspecified, OneTimeCode };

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

// How the keyboard looks for an input: its layout and return key.
class TextInputTraits {
public:
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType k) { keyboardType_ = k; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType r) { returnKeyType_ = r; }
    bool enablesReturnKeyAutomatically() const { return enablesReturnKeyAutomatically_; }
    void setEnablesReturnKeyAutomatically(bool v) { enablesReturnKeyAutomatically_ = v; }
    TextContentType textContentType() const { return textContentType_; }
    void setTextContentType(TextContentType t) { textContentType_ = t; }

private:
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool enablesReturnKeyAutomatically_ = false;
    TextContentType textContentType_ = TextContentType::Unspecified;
};

} // namespace ui
