#pragma once

#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) {}
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) {}
    // `range` in UTF-16 units; a return key arrives as "\n".
    virtual bool textViewShouldChangeText(TextView&, TextRange /*range*/, const std::string& /*text*/) { return true; }
    virtual void textViewDidChange(TextView&) {}
    virtual void textViewDidChangeSelection(TextView&) {}
};

// Multi-line editable text. Typing: should-change, the change, did-change,
// then the text-did-change notification (object: shared_ptr<TextView>).
class TextView : public View, public TextInput {
public:
    static constexpr std::string_view kTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
    static constexpr std::string_view kTextDidChangeNotification = "UITextViewTextDidChangeNotification";
    static constexpr std::string_view kTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

    TextView();
    explicit TextView(const Rect& frame);
    static std::shared_ptr<TextView> make(const Rect& frame = {});
    const char* className() const override { return "TextView"; }

    const std::string& text() const { return text_; }
    virtual void setText(std::string text);
    const std::optional<AttributedString>& attributedText() const { return attributed_; }
    void setAttributedText(std::optional<AttributedString> text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    Color textColor() const { return textColor_; }
    void setTextColor(const Color& c) { textColor_ = c; }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; }
    bool isEditable() const { return editable_; }
    void setEditable(bool v);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool v) { scrollEnabled_ = v; }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType k) { keyboardType_ = k; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType r) { returnKeyType_ = r; }
    bool enablesReturnKeyAutomatically() const { return enablesReturnKeyAutomatically_; }
    void setEnablesReturnKeyAutomatically(bool v) { enablesReturnKeyAutomatically_ = v; }
    EdgeInsets textContainerInset() const { return inset_; }
    void setTextContainerInset(const EdgeInsets& e);
    double lineFragmentPadding() const { return padding_; }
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
    void pressReturn() override { insertText("\n"); }
    bool hasText() const override { return !text_.empty(); }
    bool replaceRange(TextRange range, std::string_view text);

    bool canBecomeFirstResponder() const override { return editable_ || selectable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    bool wantsKeyboard() const override { return editable_; }
    bool canPerformAction(EditAction action) const override;
    void performEditAction(EditAction action) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    std::optional<std::string> visibleText() const override { return text_; }

private:
    std::string text_;
    std::optional<AttributedString> attributed_;
    Font font_ = Font::systemFont(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    bool editable_ = true;
    bool selectable_ = true;
    bool scrollEnabled_ = true;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool enablesReturnKeyAutomatically_ = false;
    EdgeInsets inset_{8, 0, 8, 0};
    double padding_ = 5;
    Point contentOffset_;
    std::weak_ptr<TextViewDelegate> delegate_;
    bool editing_ = false;
    TextRange selection_;
};

} // namespace ui
