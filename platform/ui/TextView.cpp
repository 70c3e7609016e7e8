/*
 * Implements a multi-line text view that can hold plain text or text with attributes. Edits go
 * through replaceRange, which asks the delegate, rebuilds the text, places the caret and then
 * reports the change. When attributes are present, the plain string is kept beside them with the
 * same characters, since lengths, ranges and deletion are worked out on it. First-responder status
 * and editing are separate here: a view that is selectable but not editable can hold the first
 * without starting the second.
 */
#include "platform/ui/TextView.h"

#include "platform/ui/Event.h"
#include "platform/ui/internal/TextEditing.h"
#include "platform/ui/internal/TextMerge.h"

#include <algorithm>

namespace ui {

TextView::TextView() : TextLook(12) {}
TextView::TextView(const Rect& frame) : View(frame), TextLook(12) {}
std::shared_ptr<TextView> TextView::make(const Rect& frame) { return std::make_shared<TextView>(frame); }

void TextView::setText(std::string text)
{
    text_ = std::move(text);
    // Dropped so that displayedText shows the new string plainly and later edits take the plain
    // branch of replaceRange.
    attributed_.reset();
    selection_ = {utf16Length(text_), 0};
    setNeedsDisplay();
}

void TextView::setAttributedText(std::optional<AttributedString> text)
{
    // Copies the characters out before the argument is moved from; nullopt leaves an empty string
    // and no attributes.
    text_ = text ? text->string() : std::string();
    attributed_ = std::move(text);
    selection_ = {utf16Length(text_), 0};
    setNeedsDisplay();
}

void TextView::setEditable(bool v)
{
    // Set before resigning, so the callbacks already see a view that is not editable.
    editable_ = v;
    if (!v && isFirstResponder())
        resignFirstResponder();
}

void TextView::setTextContainerInset(const EdgeInsets& e)
{
    inset_ = e;
    setNeedsDisplay();
}

void TextView::setSelectedRange(TextRange range)
{
    selection_ = detail::clampToText(text_, range);
    // Told for selections set through this method; replaceRange moves the caret directly and
    // reports a text change instead.
    if (auto d = delegate_.lock())
        d->textViewDidChangeSelection(*this);
}

AttributedString TextView::displayedText() const
{
    TextAttributes base;
    base.font = font_;
    base.foregroundColor = textColor_;
    return detail::overBaseAttributes(attributed_, text_, base);
}

Size TextView::sizeThatFits(Size size) const
{
    // A width of zero or less means "use the current width".
    double width = size.width > 0 ? size.width : bounds().width();
    // Side insets and the padding at both line ends are unavailable to the text: width 320 with no
    // side insets and padding 5 leaves 310.
    double textWidth = std::max(0.0, width - inset_.left - inset_.right - 2 * padding_);
    TextLayoutOptions o;
    o.maxSize = {textWidth, kUnboundedSize};
    o.wrap = TextWrap::Word;
    // An empty text still has the caret's line.
    double h = text_.empty() ? font_.lineHeight() : layoutText(displayedText(), font_, o).size.height;
    // A trailing newline opens an empty line for the caret, so one more line height is added.
    if (!text_.empty() && text_.back() == '\n')
        h += font_.lineHeight();
    return {width, h + inset_.top + inset_.bottom};
}

// The height passed in is a dummy, as sizeThatFits reads just the width.
Size TextView::contentSize() const { return {bounds().width(), sizeThatFits({bounds().width(), 0}).height}; }

Rect TextView::textRect() const
{
    Rect b = bounds();
    // The height comes from the content with the insets taken off again, so it can exceed the
    // visible bounds when the text is long.
    return {b.x() + inset_.left + padding_, b.y() + inset_.top,
            std::max(0.0, b.width() - inset_.left - inset_.right - 2 * padding_),
            std::max(0.0, contentSize().height - inset_.top - inset_.bottom)};
}

bool TextView::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    auto keep = weak_from_this().lock();
    // A view that is merely selectable takes first-responder status without asking the delegate.
    if (editable_)
        if (auto d = delegate_.lock(); d && !d->textViewShouldBeginEditing(*this))
            return false;
    if (!View::becomeFirstResponder())
        return false;
    // Without editing there is no caret to place and no begin-editing report to send.
    if (!editable_)
        return true;
    editing_ = true;
    selection_ = {utf16Length(text_), 0};
    if (auto d = delegate_.lock())
        d->textViewDidBeginEditing(*this);
    detail::postTextNotification(*this, kTextDidBeginEditingNotification);
    return true;
}

bool TextView::resignFirstResponder()
{
    if (!isFirstResponder())
        return View::resignFirstResponder();
    auto keep = weak_from_this().lock();
    // The delegate is asked just for a real editing session, and not when the resignation is
    // forced.
    if (editing_ && !Responder::isResignForced())
        if (auto d = delegate_.lock(); d && !d->textViewShouldEndEditing(*this))
            return false;
    if (!View::resignFirstResponder())
        return false;
    // Matches the early return in becomeFirstResponder: no begin was reported, so no end is
    // either.
    if (!editing_)
        return true;
    editing_ = false;
    if (auto d = delegate_.lock())
        d->textViewDidEndEditing(*this);
    detail::postTextNotification(*this, kTextDidEndEditingNotification);
    return true;
}

bool TextView::replaceRange(TextRange range, std::string_view text)
{
    if (!editable_)
        return false;
    range = detail::clampToText(text_, range);
    // Length of the old text, needed below to cut out the part after the range.
    std::size_t len = utf16Length(text_);
    auto keep = weak_from_this().lock();
    std::string replacement(text);
    if (auto d = delegate_.lock(); d && !d->textViewShouldChangeText(*this, range, replacement))
        return false;
    // Attributed text is rebuilt from the new string, and the runs are then laid over it again at
    // their new positions.
    if (attributed_) {
        // Typing into attributed text keeps the attributes of the text before the caret.
        TextAttributes at = range.location > 0 ? attributed_->attributesAt(range.location - 1) : TextAttributes{};
        std::string before = utf16Substring(text_, {0, range.location});
        std::string after = utf16Substring(text_, {range.end(), len - range.end()});
        std::string joined = before + replacement + after;
        AttributedString rebuilt(joined);
        for (const auto& run : attributed_->runs()) {
            // Runs ending at or before the edit keep their place. Runs starting at or after its
            // end shift by the change in length: replacing {1, 2} of "abcdef" with "xyz" moves a
            // run from 4 to 4 - 2 + 3 = 5.
            if (run.range.end() <= range.location)
                rebuilt.addAttributes(run.range, run.attributes);
            else if (run.range.location >= range.end())
                rebuilt.addAttributes({run.range.location - range.length + utf16Length(replacement), run.range.length},
                                      run.attributes);
        }
        // Inserted text takes the attributes found just before the range; at the very start there
        // is nothing before it, so it gets the empty set.
        rebuilt.addAttributes({range.location, utf16Length(replacement)}, at);
        attributed_ = std::move(rebuilt);
        // Both forms are updated together, so the next edit finds the same characters in each.
        text_ = std::move(joined);
    } else {
        text_ = replaceUtf16Range(text_, range, replacement);
    }
    // The old selection may no longer fit, so it becomes a caret right after the new text.
    selection_ = {range.location + utf16Length(replacement), 0};
    setNeedsDisplay();
    if (auto d = delegate_.lock())
        d->textViewDidChange(*this);
    detail::postTextNotification(*this, kTextDidChangeNotification);
    return true;
}

void TextView::insertText(std::string_view text) { replaceRange(selection_, text); }

void TextView::deleteBackward()
{
    // Replacing the range with an empty string sends the deletion through the same delegate check
    // as typing.
    if (auto range = detail::backwardDeletionRange(text_, selection_))
        replaceRange(*range, "");
}

bool TextView::canPerformAction(EditAction action) const
{
    // Copying needs no editable text, while cut and paste would change it and so follow the
    // editable flag.
    return detail::canPerformTextEditAction(action, text_, selection_,
                                            {.copy = true, .cut = editable_, .paste = editable_});
}

void TextView::performEditAction(EditAction action) { detail::performTextEditAction(*this, action); }

void TextView::touchesEnded(const TouchSet& touches, const Event& event)
{
    // A touch ending inside an unfocused view is used up by the attempt to focus it; other touches
    // go on to the base class.
    if (!touches.empty() && bounds().contains(touches.front()->locationInView(this)) && !isFirstResponder())
        becomeFirstResponder();
    else
        View::touchesEnded(touches, event);
}

} // namespace ui
