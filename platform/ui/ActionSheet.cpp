/*
 * Shows a stack of buttons over a dimmed screen and reports which one was chosen. The titles are
 * the source of truth: rebuild() turns them into buttons whose position in buttons_ is also the
 * index told to the delegate. show() puts the sheet in a static list and on the alert window,
 * which it shares with AlertView. Taps, the test driver and dismissWithClickedButtonIndex() all
 * end in close(), which makes the callbacks and undoes both steps of show().
 */
#include "platform/ui/ActionSheet.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace {
constexpr double kButtonHeight = 57;
constexpr double kMargin = 8;
constexpr double kCancelGap = 8;

// Shown sheets in order of showing, the newest last. The strong references keep a sheet alive
// after its caller has let go of it; close() drops them.
std::vector<std::shared_ptr<ActionSheet>>& shownSheets()
{
    static std::vector<std::shared_ptr<ActionSheet>> list;
    return list;
}
} // namespace

ActionSheet::ActionSheet(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate,
                         std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                         std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), delegate_(std::move(delegate)), cancel_(std::move(cancelButtonTitle)),
      destructive_(std::move(destructiveButtonTitle)), others_(std::move(otherButtonTitles))
{
    setBackgroundColor(Color::clear());
    setOpaque(false);
    titleLabel_ = Label::make();
    titleLabel_->setFont(Font::systemFont(13));
    titleLabel_->setTextColor(Color::gray());
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setBackgroundColor(Color::white(0.97, 1));
    addSubview(titleLabel_);
    rebuild();
}

ActionSheet::~ActionSheet() = default;

std::shared_ptr<ActionSheet> ActionSheet::make(std::optional<std::string> title,
                                               std::weak_ptr<ActionSheetDelegate> delegate,
                                               std::optional<std::string> cancelButtonTitle,
                                               std::optional<std::string> destructiveButtonTitle,
                                               std::vector<std::string> otherButtonTitles)
{
    return std::make_shared<ActionSheet>(std::move(title), std::move(delegate), std::move(cancelButtonTitle),
                                         std::move(destructiveButtonTitle), std::move(otherButtonTitles));
}

// Fixes the index order that the other index methods compute by hand: with a destructive button,
// two others and cancel, the indices are 0, 1 and 2, and 3. Change them together.
std::vector<std::string> ActionSheet::allTitles() const
{
    std::vector<std::string> all;
    if (destructive_)
        all.push_back(*destructive_);
    all.insert(all.end(), others_.begin(), others_.end());
    if (cancel_)
        all.push_back(*cancel_);
    return all;
}

int ActionSheet::addButtonWithTitle(std::string title)
{
    others_.push_back(std::move(title));
    rebuild();
    // With a destructive button and one other already there, the new button gets 1 + 2 - 1 = 2,
    // and cancel moves from 2 to 3.
    return (destructive_ ? 1 : 0) + static_cast<int>(others_.size()) - 1;
}

int ActionSheet::numberOfButtons() const
{
    return static_cast<int>(others_.size()) + (destructive_ ? 1 : 0) + (cancel_ ? 1 : 0);
}

std::optional<std::string> ActionSheet::buttonTitleAtIndex(int index) const
{
    auto all = allTitles();
    if (index < 0 || index >= static_cast<int>(all.size()))
        return std::nullopt;
    return all[static_cast<std::size_t>(index)];
}

int ActionSheet::cancelButtonIndex() const { return cancel_ ? numberOfButtons() - 1 : -1; }

int ActionSheet::firstOtherButtonIndex() const { return others_.empty() ? -1 : (destructive_ ? 1 : 0); }

std::shared_ptr<Button> ActionSheet::buttonAtIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(buttons_.size()))
        return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

// Recreates all buttons rather than adding one, because each action captures its index and a new
// button shifts cancel by one. It has to run after each change to the titles.
void ActionSheet::rebuild()
{
    titleLabel_->setText(title_.value_or(""));
    titleLabel_->setHidden(!title_ || title_->empty());
    for (auto& b : buttons_)
        b->removeFromSuperview();
    buttons_.clear();
    auto all = allTitles();
    for (std::size_t i = 0; i < all.size(); ++i) {
        int index = static_cast<int>(i);
        auto b = Button::make(ButtonType::System);
        b->setTitle(all[i], ControlState::Normal);
        // A missing destructive or cancel button has index -1, which matches no button here.
        bool destructive = index == destructiveButtonIndex();
        b->setTitleColor(destructive ? Color::rgb(255, 59, 48) : Color::systemBlue(), ControlState::Normal);
        b->titleLabel()->setFont(index == cancelButtonIndex() ? Font::boldSystemFont(20) : Font::systemFont(20));
        b->setBackgroundColor(Color::white(0.97, 1));
        // The sheet owns its buttons, so they never outlive it.
        b->addAction([this, index](Control&) { close(index, true); }, ControlEvent::TouchUpInside);
        addSubview(b);
        buttons_.push_back(std::move(b));
    }
    setNeedsLayout();
}

void ActionSheet::showInView(const std::shared_ptr<View>&) { show(); }

void ActionSheet::show()
{
    if (visible_)
        return;
    visible_ = true;
    // The list needs shared ownership of the sheet, so it has to be held by a shared_ptr, as
    // make() returns it.
    auto self = sharedAs<ActionSheet>();
    shownSheets().push_back(self);
    detail::showOnAlertWindow(self);
}

bool ActionSheet::pressButtonAtIndex(int index)
{
    if (!visible_ || index < 0 || index >= numberOfButtons())
        return false;
    close(index, true);
    return true;
}

bool ActionSheet::pressButtonWithTitle(std::string_view title)
{
    auto all = allTitles();
    // Finds the first match, so of two buttons with equal titles the one with the lower index is
    // pressed.
    auto it = std::find(all.begin(), all.end(), title);
    if (it == all.end())
        return false;
    return pressButtonAtIndex(static_cast<int>(it - all.begin()));
}

// Closes without the clicked callback or the click handler; the delegate still gets will-dismiss
// and did-dismiss, with the index as given. The animated flag has no effect.
void ActionSheet::dismissWithClickedButtonIndex(int index, bool) { close(index, false); }

// The delegate hears clicked and will-dismiss while the sheet is still visible, and did-dismiss
// once it is off the window. The sheet leaves the static list last.
void ActionSheet::close(int index, bool clicked)
{
    if (!visible_)
        return;
    // These two references keep the sheet and its delegate alive through the callbacks, even if
    // one of them releases its own reference or sets another delegate.
    auto self = sharedAs<ActionSheet>();
    auto d = delegate_.lock();
    if (clicked) {
        if (d)
            d->actionSheetClickedButtonAtIndex(*this, index);
        if (handler_) {
            // Calls a copy, so that a handler may replace handler_ through setClickHandler()
            // without destroying the function being run.
            auto handler = handler_;
            handler(*this, index);
        }
    }
    if (d)
        d->actionSheetWillDismissWithButtonIndex(*this, index);
    visible_ = false;
    detail::removeFromAlertWindow(self);
    if (d)
        d->actionSheetDidDismissWithButtonIndex(*this, index);
    auto& shown = shownSheets();
    shown.erase(std::remove(shown.begin(), shown.end(), self), shown.end());
}

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() { return shownSheets(); }

std::shared_ptr<ActionSheet> ActionSheet::topSheet()
{
    auto& all = shownSheets();
    return all.empty() ? nullptr : all.back();
}

// Drops the sheets without telling a delegate or handler. visible_ is cleared here because close()
// is not used; a sheet that a test still holds can then be shown again.
void ActionSheet::dismissAllForTesting()
{
    for (auto& s : shownSheets()) {
        s->visible_ = false;
        s->removeFromSuperview();
    }
    shownSheets().clear();
}

// Places everything from the bottom edge up, moving y to the top of each item. At a height of 568
// cancel starts at 568 - 8 - 57 = 503, and after the gap of 8 the next button starts at 438.
void ActionSheet::layoutSubviews()
{
    const Rect b = bounds();
    double width = b.width() - 2 * kMargin;
    double y = b.height() - kMargin;
    int cancel = cancelButtonIndex();
    if (cancel >= 0) {
        y -= kButtonHeight;
        buttons_[static_cast<std::size_t>(cancel)]->setFrame({kMargin, y, width, kButtonHeight});
        y -= kCancelGap;
    }
    // Runs backwards so that the lowest index, the destructive button if there is one, ends up on
    // top.
    for (int i = static_cast<int>(buttons_.size()) - 1; i >= 0; --i) {
        if (i == cancel)
            continue;
        y -= kButtonHeight;
        // The half point left free below each button lets the dimmed background show as a dividing
        // line.
        buttons_[static_cast<std::size_t>(i)]->setFrame({kMargin, y, width, kButtonHeight - 0.5});
    }
    if (!titleLabel_->isHidden()) {
        // The text is measured 32 points narrower than the label's frame, with a height too large
        // to limit it; the 28 extra points give it space above and below.
        Size s = titleLabel_->sizeThatFits({width - 32, 1e6});
        y -= s.height + 28;
        titleLabel_->setFrame({kMargin, y, width, s.height + 28});
    }
}

void ActionSheet::draw(GraphicsContext& g, const Rect&)
{
    // Black at 40% opacity; the view is not opaque, so the content behind the sheet shows through.
    g.setFillColor(Color::white(0, 0.4));
    g.fillRect(bounds());
}

} // namespace ui
