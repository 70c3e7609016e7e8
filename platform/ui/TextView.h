/*
 * Declares a multi-line text view and the delegate that can refuse or follow its edits. It shares
 * the keyboard-facing interface with the one-line field but derives from View, so it reports
 * through its delegate and notifications and not through control events. Editable and selectable
 * are separate switches that together decide whether it can take focus and whether it wants the
 * keyboard. Its sizing functions let a caller find the height for a given width.
 */
#pragma once

#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/TextLook.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {

// Declared ahead for the delegate's method signatures.
class TextView;

// The default answers allow each step and the default reports do nothing. The view holds its
// delegate weakly, so somebody else must own it.
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    // Asked just when the view is editable; focusing for selection alone skips it.
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    // Skipped for a forced resignation and for a view that was not editing.
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // `range` in UTF-16 units; a return key arrives as "\n".
    virtual bool textViewShouldChangeText(TextView&, TextRange /*range*/, const std::string& /*text*/) { return true; }
    // Follows an accepted replaceRange, with text and caret already updated. setText and
    // setAttributedText do not call it.
    virtual void textViewDidChange(TextView&) {}
    // Sent by setSelectedRange, even when the range is the same as before.
    virtual void textViewDidChangeSelection(TextView&) {}
};

// Multi-line editable text. Typing: should-change, the change, did-change,
// then the text-did-change notification (object: shared_ptr<TextView>).
// Text, font, colour and alignment getters come from TextLook; keyboard
// settings from TextInputTraits.
class TextView : public View, public TextInput, public TextInputTraits, public detail::TextLook<TextView> {
public:
    // Posted after the matching delegate call in each case.
    static constexpr std::string_view kTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
    static constexpr std::string_view kTextDidChangeNotification = "UITextViewTextDidChangeNotification";
    static constexpr std::string_view kTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

    TextView();
    explicit TextView(const Rect& frame);
    static std::shared_ptr<TextView> make(const Rect& frame = {});
    const char* className() const override { return "TextView"; }

    // Removes attributes set earlier and puts the caret at the end.
    virtual void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    // Replaces the plain text as well; nullopt empties the view.
    void setAttributedText(std::optional<AttributedString> text);
    void setTextColor(const Color& c) { textColor_ = c; }
    bool isEditable() const { return editable_; }
    // Turning this off while focused also resigns first-responder status.
    void setEditable(bool v);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool v) { scrollEnabled_ = v; }
    EdgeInsets textContainerInset() const { return inset_; }
    void setTextContainerInset(const EdgeInsets& e);
    double lineFragmentPadding() const { return padding_; }
    // Applied at both ends of a line, so the text loses twice this value in width.
    void setLineFragmentPadding(double p) { padding_ = p; }

    void setDelegate(std::weak_ptr<TextViewDelegate> d) { delegate_ = std::move(d); }
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    bool isEditing() const { return editing_; }
    TextRange selectedRange() const { return selection_; }
    void setSelectedRange(TextRange range);

    // The height the whole text needs at the current width (insets included).
    Size contentSize() const;
    Point contentOffset() const { return contentOffset_; }
    void setContentOffset(Point p) { contentOffset_ = p; }
    // {size.width, the content height for that width}.
    Size sizeThatFits(Size size) const override;
    AttributedString displayedText() const;
    // Where the text is laid out in bounds coordinates.
    Rect textRect() const;

    void insertText(std::string_view text) override;
    void deleteBackward() override;
    // A return is ordinary input here, so the delegate sees it in the should-change check and a
    // read-only view refuses it.
    void pressReturn() override { insertText("\n"); }
    bool hasText() const override { return !text_.empty(); }
    // Returns false when the view is not editable or the delegate refuses; text and selection then
    // stay as they were.
    bool replaceRange(TextRange range, std::string_view text);

    // Selectable text needs focus too, so either switch is enough.
    bool canBecomeFirstResponder() const override { return editable_ || selectable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // A read-only view can be focused for selection without bringing up the keyboard.
    bool wantsKeyboard() const override { return editable_; }
    bool canPerformAction(EditAction action) const override;
    void performEditAction(EditAction action) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    // Returns the text even when it is empty, since there is no placeholder to fall back on.
    std::optional<std::string> visibleText() const override { return text_; }

private:
    // When set, its string equals text_; setters and edits have to change both.
    std::optional<AttributedString> attributed_;
    bool editable_ = true;
    bool selectable_ = true;
    bool scrollEnabled_ = true;
    EdgeInsets inset_{8, 0, 8, 0};
    double padding_ = 5;
    Point contentOffset_;
    std::weak_ptr<TextViewDelegate> delegate_;
    // Not the same as being first responder: it stays false while a read-only view has focus.
    bool editing_ = false;
    // UTF-16 location and length, where length 0 is a caret.
    TextRange selection_;
};

} // namespace ui
