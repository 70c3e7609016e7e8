/*
 * Declares a one-line text field, its delegate and the modes that control its border and accessory
 * views. The delegate is consulted before state changes and told after them, while control events
 * and notifications reach other listeners. The rectangle functions are virtual and build on one
 * another, so a subclass can move one part and have the dependent parts follow. The field holds
 * its accessory views strongly and its delegate weakly.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/internal/TextLook.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

class GraphicsContext;
// Declared ahead because the delegate's methods take the field by reference.
class TextField;

// The geometry here tells just None from the rest: the other three share the same text inset and
// fitting padding.
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
// TextField::shown resolves these against the editing flag. The clear button also needs text, and
// the right view also needs the clear button to be hidden.
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

// Questions and reports for one or more fields; the sender is passed in each call. The defaults
// agree to everything and ignore the reports, so an implementer overrides just what it needs.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    // Asked before first-responder status is taken; false leaves text, caret and editing flag as
    // they were.
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    // Called once the caret is placed and before the EditingDidBegin actions and the notification.
    virtual void textFieldDidBeginEditing(TextField&) {}
    // Not asked when the resignation is forced.
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    // `range` in UTF-16 units of the current text.
    virtual bool textFieldShouldChangeCharacters(TextField&, TextRange /*range*/, const std::string& /*replacement*/)
    {
        // True lets the edit go ahead. On false, replaceRange returns false with text and
        // selection unchanged.
        return true;
    }
    // Covers the clear button and other calls of clear(); emptying through setText does not ask.
    virtual bool textFieldShouldClear(TextField&) { return true; }
    // False stops pressReturn before its end-on-exit actions, so the field keeps editing.
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

// A one-line editable text. Typing goes through the delegate's should-change
// check, then the change, then the editing-changed actions and the
// text-did-change notification (sender: the field; object: shared_ptr<TextField>).
// Setting text from code neither asks nor notifies. Text, font, colour and
// alignment getters come from TextLook; keyboard settings from TextInputTraits.
class TextField : public Control,
                  public TextInput,
                  public TextInputTraits,
                  public detail::TextLook<TextField> {
public:
    // These names differ from those of TextView, so an observer can subscribe to one kind of
    // input.
    static constexpr std::string_view kTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
    static constexpr std::string_view kTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
    static constexpr std::string_view kTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

    TextField();
    explicit TextField(const Rect& frame);
    static std::shared_ptr<TextField> make(const Rect& frame = {});
    const char* className() const override { return "TextField"; }

    // Also moves the caret to the end, dropping the previous selection.
    virtual void setText(std::string text);
    const std::optional<std::string>& placeholder() const { return placeholder_; }
    // Discards an attributed placeholder set earlier.
    void setPlaceholder(std::optional<std::string> placeholder);
    const std::optional<AttributedString>& attributedPlaceholder() const { return attributedPlaceholder_; }
    // Also refreshes the plain placeholder; nullopt clears both.
    void setAttributedPlaceholder(std::optional<AttributedString> placeholder);

    virtual void setTextColor(const Color& color);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle s) { borderStyle_ = s; }
    const Image& background() const { return background_; }
    void setBackground(Image image) { background_ = std::move(image); }

    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool v) { secure_ = v; }
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    // The first mode other than Never creates the button.
    void setClearButtonMode(TextFieldViewMode m);
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    // Takes effect at the next becomeFirstResponder that succeeds; a session already running is
    // not touched.
    void setClearsOnBeginEditing(bool v) { clearsOnBeginEditing_ = v; }
    std::shared_ptr<View> leftView() const { return leftView_; }
    // Replaces the previous view; null removes it. The view stays hidden until its mode, Never by
    // default, lets it show.
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode m);
    std::shared_ptr<View> rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode m);

    // Held weakly, so the caller keeps the delegate alive. Once it is gone, the should-questions
    // are skipped and the edits go ahead.
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    bool isEditing() const { return editing_; }
    TextRange selectedRange() const { return selection_; }
    // Clamps the range to the text and tells neither delegate nor observers.
    void setSelectedRange(TextRange range);

    // What shows: the text, or bullets for secure entry.
    std::string displayedText() const;
    // Tests the text alone, so it is true for an empty field even when no placeholder was set.
    bool isShowingPlaceholder() const { return text_.empty(); }
    // Null until a clear button mode other than Never has been set.
    std::shared_ptr<Button> clearButton() const { return clearButton_; }
    bool isClearButtonShown() const;
    bool isLeftViewShown() const;
    bool isRightViewShown() const;

    virtual Rect borderRectForBounds(const Rect& bounds) const { return bounds; }
    virtual Rect textRectForBounds(const Rect& bounds) const;
    // This and the editing rectangle call the virtual textRectForBounds, so overriding that one
    // moves all three together.
    virtual Rect placeholderRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
    virtual Rect editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
    virtual Rect clearButtonRectForBounds(const Rect& bounds) const;
    virtual Rect leftViewRectForBounds(const Rect& bounds) const;
    virtual Rect rightViewRectForBounds(const Rect& bounds) const;
    // Paints the placeholder (overridable); the renderer calls it when the text is empty.
    virtual void drawPlaceholderInRect(GraphicsContext& context, const Rect& rect);
    // The placeholder with the default look (70% grey, the field's font) where it sets none.
    AttributedString displayedPlaceholder() const;

    // TextInput
    void insertText(std::string_view text) override;
    void deleteBackward() override;
    // Inserts no line break; it asks the delegate, sends the end-on-exit actions and may end
    // editing.
    void pressReturn() override;
    bool hasText() const override { return !text_.empty(); }
    // Replace a range as typing would (delegate, change, notification). False when refused.
    bool replaceRange(TextRange range, std::string_view text);
    // The clear button's action.
    void clear();

    // Needs the field both enabled and open to user interaction.
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool wantsKeyboard() const override { return true; }
    bool canPerformAction(EditAction action) const override;
    void performEditAction(EditAction action) override;

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    std::optional<std::string> visibleText() const override;

private:
    // Common ending of replaceRange and clear: layout, redraw, EditingChanged actions, then the
    // notification. setText stays out of it, which keeps changes from code silent.
    void didChangeText();
    bool shown(TextFieldViewMode mode) const;
    // Swaps the side view in `slot` (leftView_ or rightView_) for `view`.
    void placeSideView(std::shared_ptr<View>& slot, std::shared_ptr<View> view);

    // Plain form of the placeholder, kept equal to the string of the attributed one whenever that
    // is set.
    std::optional<std::string> placeholder_;
    std::optional<AttributedString> attributedPlaceholder_;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    Image background_;
    bool secure_ = false;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    bool clearsOnBeginEditing_ = false;
    std::shared_ptr<View> leftView_;
    std::shared_ptr<View> rightView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    // Shared with the subview list; holding it here keeps the same button across mode changes.
    std::shared_ptr<Button> clearButton_;
    std::weak_ptr<TextFieldDelegate> delegate_;
    // True from an accepted becomeFirstResponder to an accepted resignation; it drives the
    // WhileEditing and UnlessEditing modes.
    bool editing_ = false;
    // Location and length in UTF-16 units. Length 0 is a caret.
    TextRange selection_;
};

} // namespace ui
