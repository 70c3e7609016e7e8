/*
 * Builds a search bar from a background image, a text field and a cancel button, and turns their
 * events into calls on one SearchBarDelegate. Editing callbacks arrive through FieldDelegate,
 * while typed text and cancel taps arrive as control targets. Each path looks the delegate up
 * afresh and copes with there being none. Showing or hiding the cancel button only marks the
 * layout as stale; layoutSubviews then shares out the width.
 */
#include "platform/ui/SearchBar.h"

namespace ui {

// Adapter between the field's delegate calls and the bar's. With no delegate set, each "should"
// question is answered yes, so the bar still works as a plain text field.
struct SearchBar::FieldDelegate : TextFieldDelegate {
    SearchBar* bar;
    explicit FieldDelegate(SearchBar* b) : bar(b) {}
    bool textFieldShouldBeginEditing(TextField&) override
    {
        auto d = bar->delegate();
        return !d || d->searchBarShouldBeginEditing(*bar);
    }
    void textFieldDidBeginEditing(TextField&) override
    {
        if (auto d = bar->delegate())
            d->searchBarTextDidBeginEditing(*bar);
    }
    bool textFieldShouldEndEditing(TextField&) override
    {
        auto d = bar->delegate();
        return !d || d->searchBarShouldEndEditing(*bar);
    }
    void textFieldDidEndEditing(TextField&) override
    {
        if (auto d = bar->delegate())
            d->searchBarTextDidEndEditing(*bar);
    }
    bool textFieldShouldChangeCharacters(TextField&, TextRange range, const std::string& s) override
    {
        auto d = bar->delegate();
        return !d || d->searchBarShouldChangeText(*bar, range, s);
    }
    bool textFieldShouldReturn(TextField&) override
    {
        if (auto d = bar->delegate())
            d->searchBarSearchButtonClicked(*bar);
        // The answer does not depend on the delegate, which is only told of the search.
        return true;
    }
};

SearchBar::SearchBar() : SearchBar(Rect{0, 0, 320, 44}) {}

SearchBar::SearchBar(const Rect& frame) : View(frame)
{
    // The background is added first, so the field and button lie above it.
    backgroundView_ = ImageView::make();
    addSubview(backgroundView_);
    textField_ = TextField::make();
    textField_->setFont(Font::systemFont(14));
    textField_->setReturnKeyType(ReturnKeyType::Search);
    textField_->setBorderStyle(TextBorderStyle::RoundedRect);
    textField_->setBackgroundColor(Color::white());
    textField_->layer().cornerRadius = 5;
    textField_->setClearButtonMode(TextFieldViewMode::WhileEditing);
    fieldDelegate_ = std::make_shared<FieldDelegate>(this);
    textField_->setDelegate(fieldDelegate_);
    textField_->addTarget(this, &SearchBar::textChanged, ControlEvent::EditingChanged);
    addSubview(textField_);
    cancelButton_ = Button::make(ButtonType::System);
    cancelButton_->setTitle("取消", ControlState::Normal);
    cancelButton_->titleLabel()->setFont(Font::systemFont(16));
    cancelButton_->addTarget(this, &SearchBar::cancelTapped, ControlEvent::TouchUpInside);
    cancelButton_->setHidden(true);
    addSubview(cancelButton_);
}

SearchBar::~SearchBar() = default;

std::shared_ptr<SearchBar> SearchBar::make(const Rect& frame)
{
    // A frame without a positive width keeps its origin but becomes 320 x 44, so make() with no
    // argument gives a usable bar.
    return std::make_shared<SearchBar>(frame.size.width > 0 ? frame : Rect(frame.origin, {320, 44}));
}

void SearchBar::setText(std::string text)
{
    // The delegate hears of text set by code as well as typed text, and gets the value read back
    // from the field. A delegate that calls setText from searchBarTextDidChange must therefore
    // have a condition that ends the cycle.
    textField_->setText(std::move(text));
    if (auto d = delegate())
        d->searchBarTextDidChange(*this, textField_->text());
}

void SearchBar::setShowsCancelButton(bool show, bool)
{
    showsCancel_ = show;
    cancelButton_->setHidden(!show);
    // The field's width depends on whether the button is shown, so a new layout is needed.
    setNeedsLayout();
}

void SearchBar::cancelTapped()
{
    if (auto d = delegate())
        d->searchBarCancelButtonClicked(*this);
}

void SearchBar::textChanged()
{
    if (auto d = delegate())
        d->searchBarTextDidChange(*this, textField_->text());
}

void SearchBar::layoutSubviews()
{
    Rect b = bounds();
    backgroundView_->setFrame(b);
    // `right` is the field's right limit. In a 320 x 44 bar without cancel it is 312, giving a
    // field at x 8, y 8, 304 wide. With a button whose fitted width is 32, w is 40, the button
    // starts at 276, `right` is 272 and the field is 264 wide.
    double right = b.maxX() - 8;
    if (showsCancel_) {
        Size s = cancelButton_->sizeThatFits({});
        double w = s.width + 8;
        cancelButton_->setFrame({b.maxX() - w - 4, b.y(), w, b.height()});
        right = cancelButton_->frame().x() - 4;
    }
    double h = 28;
    // A bar too narrow for its button gives the field width 0, not a negative one.
    textField_->setFrame({b.x() + 8, b.y() + (b.height() - h) / 2, std::max(0.0, right - b.x() - 8), h});
}

} // namespace ui
