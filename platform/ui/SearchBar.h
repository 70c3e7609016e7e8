/*
 * Declares a search bar that owns its three parts and hands them out for styling, and the delegate
 * through which it reports editing, searching and cancelling. Text, placeholder and
 * first-responder calls pass straight to the text field, so the bar keeps no second copy that
 * could fall out of step. The delegate is held weakly: its owner must keep it alive, and once it
 * is gone the bar carries on with default answers.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class SearchBar;

// Each method has a default, so a delegate overrides only what it needs: questions answer true and
// notifications do nothing.
class SearchBarDelegate {
public:
    virtual ~SearchBarDelegate() = default;
    virtual bool searchBarShouldBeginEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidBeginEditing(SearchBar&) {}
    virtual bool searchBarShouldEndEditing(SearchBar&) { return true; }
    virtual void searchBarTextDidEndEditing(SearchBar&) {}
    // Asked before an edit is applied; false refuses it. searchBarTextDidChange follows with the
    // resulting text.
    virtual bool searchBarShouldChangeText(SearchBar&, TextRange /*range*/, const std::string& /*text*/) { return true; }
    virtual void searchBarTextDidChange(SearchBar&, const std::string& /*text*/) {}
    virtual void searchBarSearchButtonClicked(SearchBar&) {}
    virtual void searchBarCancelButtonClicked(SearchBar&) {}
};

// A search field with its parts exposed: the background, the text field
// (return key Search) and the cancel button (shown on request).
class SearchBar : public View {
public:
    SearchBar();
    explicit SearchBar(const Rect& frame);
    ~SearchBar() override;
    static std::shared_ptr<SearchBar> make(const Rect& frame = {});
    const char* className() const override { return "SearchBar"; }

    std::string text() const { return textField_->text(); }
    void setText(std::string text);
    std::optional<std::string> placeholder() const { return textField_->placeholder(); }
    void setPlaceholder(std::optional<std::string> p) { textField_->setPlaceholder(std::move(p)); }
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool show, bool animated = false);
    std::optional<Color> barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> c) { barTint_ = c; }
    void setBackgroundImage(Image image) { backgroundView_->setImage(std::move(image)); }
    void setDelegate(std::weak_ptr<SearchBarDelegate> d) { delegate_ = std::move(d); }
    // Null when none was set or the delegate has been destroyed, so test the result at each use.
    // The returned pointer keeps the delegate alive during the call.
    std::shared_ptr<SearchBarDelegate> delegate() const { return delegate_.lock(); }

    std::shared_ptr<ImageView> backgroundView() const { return backgroundView_; }
    std::shared_ptr<TextField> textField() const { return textField_; }
    std::shared_ptr<Button> cancelButton() const { return cancelButton_; }

    // Focus belongs to the inner field, so focusing the bar focuses the field.
    bool becomeFirstResponder() override { return textField_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return textField_->resignFirstResponder(); }
    void layoutSubviews() override;
    // Takes the offered width and fixes the height at 44, the height the default frame also uses.
    Size sizeThatFits(Size size) const override { return {size.width, 44}; }

private:
    // Defined in the source file, which keeps the text field's callbacks out of the bar's public
    // interface.
    struct FieldDelegate;
    void cancelTapped();
    void textChanged();

    std::shared_ptr<ImageView> backgroundView_;
    std::shared_ptr<TextField> textField_;
    std::shared_ptr<Button> cancelButton_;
    std::shared_ptr<FieldDelegate> fieldDelegate_;
    std::weak_ptr<SearchBarDelegate> delegate_;
    std::optional<Color> barTint_;
    // Read by layoutSubviews to decide whether to reserve room for the button; change it through
    // setShowsCancelButton, which keeps the button's hidden state in step.
    bool showsCancel_ = false;
};

} // namespace ui
