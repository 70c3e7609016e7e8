/*
 * Implements a one-line editable text control around a string, a selection counted in UTF-16 units
 * and an editing flag. Typed input and backspace both end in replaceRange, which asks the
 * delegate, changes the text, moves the caret and reports through didChangeText; clear has its own
 * delegate check but shares that report. Gaining or losing first-responder status flips the
 * editing flag, which in turn decides which accessory views show. Layout and the text rectangle
 * use the same visibility and rectangle functions, so a state change that affects them has to
 * request layout.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/Event.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/internal/TextEditing.h"
#include "platform/ui/internal/TextMerge.h"

#include <algorithm>

namespace ui {

namespace {
// Used both when the button is created and when it is placed, so the two sizes agree.
constexpr double kClearButtonSize = 19;
} // namespace

TextField::TextField() : TextField(Rect{}) {}

TextField::TextField(const Rect& frame) : Control(frame), TextLook(17)
{
    setContentVerticalAlignment(ContentVerticalAlignment::Center);
}

std::shared_ptr<TextField> TextField::make(const Rect& frame) { return std::make_shared<TextField>(frame); }

void TextField::setText(std::string text)
{
    // The caret goes to the end: the selection starts at the UTF-16 length and has length 0.
    text_ = std::move(text);
    std::size_t len = utf16Length(text_);
    selection_ = {len, 0};
    // The clear button depends on the text being non-empty, so new text can change which subviews
    // show and how wide the text area is.
    setNeedsLayout();
    setNeedsDisplay();
}

void TextField::setPlaceholder(std::optional<std::string> placeholder)
{
    placeholder_ = std::move(placeholder);
    // The attributed version must go too, or displayedPlaceholder would still merge the old one
    // with the new plain string.
    attributedPlaceholder_.reset();
    setNeedsDisplay();
}

void TextField::setAttributedPlaceholder(std::optional<AttributedString> placeholder)
{
    // The plain copy is taken before the argument is moved from. sizeThatFits and visibleText read
    // just this copy, so it has to match the attributed text.
    placeholder_ = placeholder ? std::optional<std::string>(placeholder->string()) : std::nullopt;
    attributedPlaceholder_ = std::move(placeholder);
    setNeedsDisplay();
}

void TextField::setTextColor(const Color& color)
{
    textColor_ = color;
    setNeedsDisplay();
}

void TextField::setClearButtonMode(TextFieldViewMode m)
{
    clearButtonMode_ = m;
    // The button is created on the first mode other than Never and then kept; going back to Never
    // merely hides it at the next layout.
    if (m != TextFieldViewMode::Never && !clearButton_) {
        clearButton_ = Button::make(Rect{0, 0, kClearButtonSize, kClearButtonSize});
        clearButton_->setIdentifier("clear");
        clearButton_->addTarget(this, &TextField::clear, ControlEvent::TouchUpInside);
        addSubview(clearButton_);
    }
    setNeedsLayout();
}

void TextField::placeSideView(std::shared_ptr<View>& slot, std::shared_ptr<View> view)
{
    // The old view leaves the hierarchy before the slot is overwritten, while the slot still
    // refers to it. A null replacement simply empties the slot.
    if (slot)
        slot->removeFromSuperview();
    slot = std::move(view);
    if (slot)
        addSubview(slot);
    setNeedsLayout();
}

void TextField::setLeftView(std::shared_ptr<View> view) { placeSideView(leftView_, std::move(view)); }
void TextField::setRightView(std::shared_ptr<View> view) { placeSideView(rightView_, std::move(view)); }

void TextField::setLeftViewMode(TextFieldViewMode m)
{
    leftViewMode_ = m;
    setNeedsLayout();
}

void TextField::setRightViewMode(TextFieldViewMode m)
{
    rightViewMode_ = m;
    setNeedsLayout();
}

// Clamping keeps the stored range inside the current text, which later edits use as their starting
// point.
void TextField::setSelectedRange(TextRange range) { selection_ = detail::clampToText(text_, range); }

std::string TextField::displayedText() const
{
    if (!secure_)
        return text_;
    std::string out;
    // One bullet per UTF-16 unit, so positions in the bullets match the selection. An emoji stored
    // as a surrogate pair therefore gives two bullets.
    for (std::size_t i = 0, n = toUtf16(text_).size(); i < n; ++i)
        out += "\u2022";
    return out;
}

bool TextField::shown(TextFieldViewMode mode) const
{
    switch (mode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return editing_;
    case TextFieldViewMode::UnlessEditing:
        return !editing_;
    case TextFieldViewMode::Always:
        return true;
    }
    // Reached just for a value outside the enumeration, which counts as not shown.
    return false;
}

bool TextField::isClearButtonShown() const { return clearButton_ && !text_.empty() && shown(clearButtonMode_); }
bool TextField::isLeftViewShown() const { return leftView_ && shown(leftViewMode_); }
// The clear button and the right view share the right edge, so the clear button wins while it
// shows.
bool TextField::isRightViewShown() const { return rightView_ && shown(rightViewMode_) && !isClearButtonShown(); }

Rect TextField::leftViewRectForBounds(const Rect& b) const
{
    if (!leftView_)
        return {};
    Size s = leftView_->frame().size;
    // Keeps the view's own size, flush left and centred vertically: a view 20 high in bounds 44
    // high starts 12 below the top.
    return {b.x(), b.y() + (b.height() - s.height) / 2, s.width, s.height};
}

Rect TextField::rightViewRectForBounds(const Rect& b) const
{
    if (!rightView_)
        return {};
    Size s = rightView_->frame().size;
    return {b.maxX() - s.width, b.y() + (b.height() - s.height) / 2, s.width, s.height};
}

Rect TextField::clearButtonRectForBounds(const Rect& b) const
{
    // Leaves 5 units to the right of the button: in bounds 200 wide starting at 0, x is 200 - 19 -
    // 5 = 176.
    return {b.maxX() - kClearButtonSize - 5, b.y() + (b.height() - kClearButtonSize) / 2, kClearButtonSize,
            kClearButtonSize};
}

Rect TextField::textRectForBounds(const Rect& b) const
{
    // Starts from the border inset and lets visible accessories narrow it further. With a border,
    // width 200 and the clear button showing, left is 7, right is min(193, 176) = 176, and the
    // text gets 169.
    double inset = borderStyle_ == TextBorderStyle::None ? 0 : 7;
    double left = b.x() + inset, right = b.maxX() - inset;
    if (isLeftViewShown())
        left = std::max(left, leftViewRectForBounds(b).maxX());
    if (isClearButtonShown())
        right = std::min(right, clearButtonRectForBounds(b).x());
    else if (isRightViewShown())
        right = std::min(right, rightViewRectForBounds(b).x());
    // The floor at zero keeps a field narrower than its accessories from getting a negative width.
    return {left, b.y(), std::max(0.0, right - left), b.height()};
}

void TextField::layoutSubviews()
{
    // Visibility is worked out afresh on each pass and hidden views are still given frames, so
    // showing one later needs no separate placement.
    Rect b = bounds();
    if (leftView_) {
        leftView_->setHidden(!isLeftViewShown());
        leftView_->setFrame(leftViewRectForBounds(b));
    }
    if (rightView_) {
        rightView_->setHidden(!isRightViewShown());
        rightView_->setFrame(rightViewRectForBounds(b));
    }
    if (clearButton_) {
        clearButton_->setHidden(!isClearButtonShown());
        clearButton_->setFrame(clearButtonRectForBounds(b));
    }
}

Size TextField::sizeThatFits(Size) const
{
    // Takes the wider of the displayed text and the placeholder, so the fitting size does not
    // shrink below the placeholder when typing starts. Secure text is measured as bullets.
    double w = std::max(measureText(displayedText(), font_).width,
                        placeholder_ ? measureText(*placeholder_, font_).width : 0.0);
    // Side views count by being present, whether or not their mode shows them at the moment.
    if (leftView_)
        w += leftView_->frame().width();
    if (rightView_)
        w += rightView_->frame().width();
    // 14 is the 7-unit inset of textRectForBounds on both sides. Half of it goes to the height, so
    // a line height of 20 gives 27.
    double pad = borderStyle_ == TextBorderStyle::None ? 0 : 14;
    return {w + pad, font_.lineHeight() + pad / 2};
}

AttributedString TextField::displayedPlaceholder() const
{
    TextAttributes base;
    base.font = font_;
    base.foregroundColor = Color::white(0.7);
    return detail::overBaseAttributes(attributedPlaceholder_, placeholder_.value_or(""), base);
}

void TextField::drawPlaceholderInRect(GraphicsContext& context, const Rect& rect)
{
    context.drawText(displayedPlaceholder(), rect, LineBreakMode::TruncateTail);
}

std::optional<std::string> TextField::visibleText() const
{
    // Secure text is reported as bullets, not as typed. Empty text falls back to the placeholder,
    // which may itself be absent.
    if (!text_.empty())
        return secure_ ? displayedText() : text_;
    return placeholder_;
}

// ---- editing -------------------------------------------------------------------

bool TextField::canBecomeFirstResponder() const { return isEnabled() && isUserInteractionEnabled(); }

bool TextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    // The callbacks below may drop the last outside reference; this one keeps the field alive
    // until the method returns.
    auto keep = weak_from_this().lock();
    if (auto d = delegate_.lock(); d && !d->textFieldShouldBeginEditing(*this))
        return false;
    if (!Control::becomeFirstResponder())
        return false;
    // Set after the base class has accepted and before the callbacks, so isEditing is already true
    // in textFieldDidBeginEditing.
    editing_ = true;
    if (clearsOnBeginEditing_)
        text_.clear();
    // Measured after the optional clearing, so the caret cannot point past the emptied text.
    selection_ = {utf16Length(text_), 0};
    setNeedsLayout();
    if (auto d = delegate_.lock())
        d->textFieldDidBeginEditing(*this);
    sendActions(ControlEvent::EditingDidBegin);
    detail::postTextNotification(*this, kTextDidBeginEditingNotification);
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return Control::resignFirstResponder();
    auto keep = weak_from_this().lock();
    // A forced resignation skips the question, so the delegate cannot hold on to the field.
    if (!Responder::isResignForced())
        if (auto d = delegate_.lock(); d && !d->textFieldShouldEndEditing(*this))
            return false;
    if (!Control::resignFirstResponder())
        return false;
    // Cleared once the base class has let go; a refusal above leaves the editing state untouched.
    editing_ = false;
    setNeedsLayout();
    if (auto d = delegate_.lock())
        d->textFieldDidEndEditing(*this);
    sendActions(ControlEvent::EditingDidEnd);
    detail::postTextNotification(*this, kTextDidEndEditingNotification);
    return true;
}

bool TextField::replaceRange(TextRange range, std::string_view text)
{
    // Clamped before the delegate is asked, so it sees the range that will really be replaced.
    range = detail::clampToText(text_, range);
    auto keep = weak_from_this().lock();
    // Owns the characters for the rest of the method, since the view's storage could change during
    // the delegate call.
    std::string replacement(text);
    if (auto d = delegate_.lock(); d && !d->textFieldShouldChangeCharacters(*this, range, replacement))
        return false;
    text_ = replaceUtf16Range(text_, range, replacement);
    // The caret lands after the inserted text: replacing {1, 1} of "abc" with "xy" gives "axyc"
    // and a caret at 3.
    selection_ = {range.location + utf16Length(replacement), 0};
    didChangeText();
    return true;
}

void TextField::didChangeText()
{
    setNeedsLayout();
    setNeedsDisplay();
    sendActions(ControlEvent::EditingChanged);
    detail::postTextNotification(*this, kTextDidChangeNotification);
}

void TextField::insertText(std::string_view text) { replaceRange(selection_, text); }

void TextField::deleteBackward()
{
    // Without a range there is nothing to delete, and the delegate is not asked.
    if (auto range = detail::backwardDeletionRange(text_, selection_))
        replaceRange(*range, "");
}

void TextField::pressReturn()
{
    auto keep = weak_from_this().lock();
    bool ok = true;
    if (auto d = delegate_.lock())
        ok = d->textFieldShouldReturn(*this);
    if (!ok)
        return;
    // A field with an end-on-exit action ends editing when return is pressed.
    bool endOnExit = actionCount(ControlEvent::EditingDidEndOnExit) > 0;
    // The action count was read first because a handler may add or remove targets while it runs.
    sendActions(ControlEvent::EditingDidEndOnExit);
    if (endOnExit)
        resignFirstResponder();
}

void TextField::clear()
{
    auto keep = weak_from_this().lock();
    // The delegate is asked even when the text is already empty; in that case nothing is changed
    // or reported afterwards.
    if (auto d = delegate_.lock(); d && !d->textFieldShouldClear(*this))
        return;
    if (text_.empty())
        return;
    text_.clear();
    selection_ = {0, 0};
    didChangeText();
    // Clearing from outside an editing session starts one; if that is refused, the text stays
    // cleared.
    if (!isFirstResponder())
        becomeFirstResponder();
}

bool TextField::canPerformAction(EditAction action) const
{
    // Secure text never leaves the field; pasting needs an editing session.
    return detail::canPerformTextEditAction(action, text_, selection_,
                                            {.copy = !secure_, .cut = !secure_, .paste = isEditing()});
}

void TextField::performEditAction(EditAction action) { detail::performTextEditAction(*this, action); }

void TextField::touchesEnded(const TouchSet& touches, const Event& event)
{
    // Worked out before the base class handles the touch, so nothing done there can alter the
    // answer.
    bool inside = !touches.empty() && bounds().contains(touches.front()->locationInView(this));
    Control::touchesEnded(touches, event);
    if (inside && !isFirstResponder())
        becomeFirstResponder();
}

} // namespace ui
