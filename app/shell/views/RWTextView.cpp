/*
 * Keeps a placeholder and a count of remaining characters in step with an editable text. Each
 * setter runs makeLabelsIfNeeded before it touches a label, so the setters may come in any order.
 * Edits then reach textViewShouldChangeText, which builds the text as it would become, accepts or
 * refuses it, and updates the labels. That method does not create the labels itself, so a setter
 * has to run first.
 */
#include "app/shell/views/RWTextView.h"

#include "platform/foundation/Strings.h"
#include "platform/ui/Label.h"

#include <string>

RWTextView::RWTextView() = default;

RWTextView::RWTextView(const ui::Rect& frame) : ui::TextView(frame) {}

std::shared_ptr<RWTextView> RWTextView::make(const ui::Rect& frame)
{
    auto view = std::make_shared<RWTextView>(frame);
    // The labels are made here and not in the constructor, because makeLabelsIfNeeded calls
    // sharedAs, which needs a shared_ptr to own the view already.
    view->setFrame(frame);
    return view;
}

ui::Font RWTextView::labelFont() const { return fontSet_ ? font() : ui::Font::systemFont(kDefaultFontSize); }

void RWTextView::makeLabelsIfNeeded()
{
    // The two labels are created together, so testing one is enough.
    if (placeholderLabel_)
        return;
    placeholderLabel_ = ui::Label::make();
    placeholderLabel_->setTextColor(labelColor());
    placeholderLabel_->setIdentifier("placeholderLabel");
    addSubview(placeholderLabel_);
    counterLabel_ = ui::Label::make();
    counterLabel_->setTextColor(labelColor());
    counterLabel_->setIdentifier("counterLabel");
    addSubview(counterLabel_);
    // A delegate set earlier is kept; the limit then applies only if that delegate calls
    // textViewShouldChangeText.
    if (!delegate())
        setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(sharedAs<RWTextView>()));
}

void RWTextView::setFrame(const ui::Rect& frame)
{
    ui::TextView::setFrame(frame);
    makeLabelsIfNeeded();
    auto p = placeholderLabel_->frame();
    placeholderLabel_->setFrame({5, 5, p.width(), p.height()});
    auto c = counterLabel_->frame();
    // A 20 x 15 counter in a 300 x 100 view goes to (280, 85).
    counterLabel_->setFrame({frame.width() - c.width(), frame.height() - c.height(), c.width(), c.height()});
}

void RWTextView::setFont(const ui::Font& font)
{
    ui::TextView::setFont(font);
    fontSet_ = true;
    makeLabelsIfNeeded();
    placeholderLabel_->setFont(font);
    counterLabel_->setFont(font);
}

void RWTextView::setPlaceHolder(std::string placeHolder)
{
    placeHolder_ = std::move(placeHolder);
    makeLabelsIfNeeded();
    placeholderLabel_->setFont(labelFont());
    placeholderLabel_->setText(placeHolder_);
    const auto origin = placeholderLabel_->frame().origin;
    placeholderLabel_->sizeToFit();
    placeholderLabel_->setFrame({origin, placeholderLabel_->frame().size});
}

void RWTextView::setNumberLimit(std::int32_t limit)
{
    numberLimit_ = limit;
    makeLabelsIfNeeded();
    // Sized to the limit's text with its bottom-right corner kept in place.
    const auto old = counterLabel_->frame();
    counterLabel_->setFont(labelFont());
    counterLabel_->setText(std::to_string(limit));
    counterLabel_->sizeToFit();
    const auto size = counterLabel_->frame().size;
    // With the old corner at (300, 100), a new size of 30 x 17 gives the origin (270, 83).
    counterLabel_->setFrame({old.maxX() - size.width, old.maxY() - size.height, size.width, size.height});
}

void RWTextView::setLimitNumberHidden(bool hidden)
{
    limitNumberHidden_ = hidden;
    makeLabelsIfNeeded();
    counterLabel_->setHidden(hidden);
}

bool RWTextView::textViewShouldChangeText(ui::TextView& textView, ui::TextRange range, const std::string& text)
{
    const std::string newText = fnd::replacingUtf16Range(textView.text(), {range.location, range.length}, text);
    const auto length = static_cast<std::int64_t>(fnd::utf16Length(newText));
    // With a limit of 10, an edit leading to 10 units passes and the counter shows 0; one leading
    // to 11 is refused. A character outside the basic plane, such as most emoji, counts as two.
    if (numberLimit_ == 0 || length <= numberLimit_) {
        // The view still holds the old text here, so the placeholder has to follow newText.
        placeholderLabel_->setHidden(!newText.empty());
        counterLabel_->setText(std::to_string(numberLimit_ - length));
        return true;
    }
    // Refused: the placeholder follows the text that stays.
    placeholderLabel_->setHidden(!textView.text().empty());
    return false;
}
