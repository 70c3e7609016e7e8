/*
 * Shows a centred box with a title, a scrolling message and buttons, and runs the window on which
 * alerts and action sheets appear. That window is created on first use, shown with a panel and
 * hidden again when its last panel leaves. An alert turns its titles into buttons in rebuild();
 * show() registers it in two static lists, and close() makes the callbacks and takes it out of
 * them. The two lists are cleared at different moments, so did-dismiss finds the alert alive but
 * no longer listed as visible.
 */
#include "platform/ui/AlertView.h"

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace ui {

namespace detail {

namespace {
// Returns the slot itself, so that removal can look for a window without creating one and
// dismissAllForTesting() can empty it.
std::shared_ptr<Window>& alertWindowSlot()
{
    static std::shared_ptr<Window> window;
    return window;
}
} // namespace

std::shared_ptr<Window> alertWindow()
{
    auto& w = alertWindowSlot();
    if (!w) {
        w = Window::make();
        w->setWindowLevel(WindowLevel::Alert);
        w->setBackgroundColor(Color::clear());
        w->setIdentifier("alertWindow");
    }
    return w;
}

// Makes the panel cover the window and follow its size. Panels are added on top of those already
// there, so an alert shown by another alert's callback joins the same window.
void showOnAlertWindow(const std::shared_ptr<View>& panel)
{
    auto w = alertWindow();
    panel->setFrame(w->bounds());
    panel->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight);
    w->addSubview(panel);
    // A window missing from the application's list may still count as shown, so it is hidden first
    // to make the next call a real change from hidden to shown.
    auto& shown = Application::shared().windows();
    if (std::find(shown.begin(), shown.end(), w) == shown.end())
        w->setHidden(true); // the application forgot it (reset): show it again below
    w->setHidden(false);
}

// Removes the panel only if it still sits directly on the alert window; one that was moved to
// another parent stays there. The window is hidden once it is empty, so it does not stay over the
// application's own windows.
void removeFromAlertWindow(const std::shared_ptr<View>& panel)
{
    auto& w = alertWindowSlot();
    if (!w)
        return;
    if (panel->superviewPointer() == w.get())
        panel->removeFromSuperview();
    if (w->subviews().empty())
        w->setHidden(true);
}

} // namespace detail

namespace {
constexpr double kAlertWidth = 270;
constexpr double kAlertButtonHeight = 44;
constexpr double kPadding = 16;

// The alerts that visibleAlerts() and topAlert() report, the newest last. Weak references, as
// retainedAlerts() does the owning.
std::vector<std::weak_ptr<AlertView>>& shownAlerts()
{
    static std::vector<std::weak_ptr<AlertView>> list;
    return list;
}

// Shown alerts keep themselves alive, as the system's do.
std::vector<std::shared_ptr<AlertView>>& retainedAlerts()
{
    static std::vector<std::shared_ptr<AlertView>> list;
    return list;
}
} // namespace

AlertView::AlertView(std::optional<std::string> title, std::optional<std::string> message,
                     std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
                     std::vector<std::string> otherButtonTitles)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate))
{
    setBackgroundColor(Color::clear());
    setOpaque(false);
    // Cancel comes first in the titles, whereas an action sheet puts it last. With it the other
    // buttons start at index 1, without it at 0.
    if (cancelButtonTitle) {
        cancelIndex_ = 0;
        titles_.push_back(*cancelButtonTitle);
    }
    for (auto& t : otherButtonTitles)
        titles_.push_back(std::move(t));
    box_ = View::make();
    box_->setBackgroundColor(Color::white(0.97, 1));
    box_->layer().cornerRadius = 7;
    box_->setClipsToBounds(true);
    addSubview(box_);
    titleLabel_ = Label::make();
    titleLabel_->setFont(Font::boldSystemFont(17));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    box_->addSubview(titleLabel_);
    messageLabel_ = Label::make();
    messageLabel_->setFont(Font::systemFont(13));
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    // A long message scrolls inside the alert; the buttons stay in view.
    messageScroll_ = ScrollView::make();
    messageScroll_->setIdentifier("alertMessage");
    messageScroll_->addSubview(messageLabel_);
    box_->addSubview(messageScroll_);
    rebuild();
}

AlertView::~AlertView() = default;

std::shared_ptr<AlertView> AlertView::make(std::optional<std::string> title, std::optional<std::string> message,
                                           std::weak_ptr<AlertViewDelegate> delegate,
                                           std::optional<std::string> cancelButtonTitle,
                                           std::vector<std::string> otherButtonTitles)
{
    return std::make_shared<AlertView>(std::move(title), std::move(message), std::move(delegate),
                                       std::move(cancelButtonTitle), std::move(otherButtonTitles));
}

void AlertView::setTitle(std::optional<std::string> title)
{
    title_ = std::move(title);
    rebuild();
}

void AlertView::setMessage(std::optional<std::string> message)
{
    message_ = std::move(message);
    rebuild();
}

int AlertView::addButtonWithTitle(std::string title)
{
    // Appending leaves the indices of the earlier buttons, cancel included, as they were.
    titles_.push_back(std::move(title));
    rebuild();
    return static_cast<int>(titles_.size()) - 1;
}

std::optional<std::string> AlertView::buttonTitleAtIndex(int index) const
{
    if (index < 0 || index >= numberOfButtons())
        return std::nullopt;
    return titles_[static_cast<std::size_t>(index)];
}

int AlertView::firstOtherButtonIndex() const
{
    // With a cancel button alone, first is 1 and the count is 1, so the result is -1.
    int first = cancelIndex_ == 0 ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

std::shared_ptr<Button> AlertView::buttonAtIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(buttons_.size()))
        return nullptr;
    return buttons_[static_cast<std::size_t>(index)];
}

// Brings labels and buttons in line with the stored texts, and runs after each change to them,
// even when only the title or message changed. Buttons are made in the order of titles_, so a
// position in buttons_, a captured index and the index given to the delegate are the same number.
void AlertView::rebuild()
{
    titleLabel_->setText(title_.value_or(""));
    titleLabel_->setHidden(!title_ || title_->empty());
    messageLabel_->setText(message_.value_or(""));
    // Hiding the scroll view hides the label inside it, and layoutSubviews() reads this flag to
    // leave the message out of the height.
    messageScroll_->setHidden(!message_ || message_->empty());
    for (auto& b : buttons_)
        b->removeFromSuperview();
    buttons_.clear();
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        auto b = Button::make(ButtonType::System);
        b->setTitle(titles_[i], ControlState::Normal);
        b->setTitleColor(Color::systemBlue(), ControlState::Normal);
        b->titleLabel()->setFont(static_cast<int>(i) == cancelIndex_ ? Font::boldSystemFont(17) : Font::systemFont(17));
        int index = static_cast<int>(i);
        // The alert owns its buttons, so they never outlive it.
        b->addAction([this, index](Control&) { buttonTapped(index); }, ControlEvent::TouchUpInside);
        box_->addSubview(b);
        buttons_.push_back(std::move(b));
    }
    setNeedsLayout();
}

void AlertView::show()
{
    // A second show() of a visible alert does nothing, so it is listed once.
    if (visible_)
        return;
    visible_ = true;
    auto self = sharedAs<AlertView>();
    retainedAlerts().push_back(self);
    shownAlerts().push_back(self);
    detail::showOnAlertWindow(self);
}

void AlertView::buttonTapped(int index)
{
    if (!visible_)
        return;
    close(index, true);
}

bool AlertView::pressButtonAtIndex(int index)
{
    if (!visible_ || index < 0 || index >= numberOfButtons())
        return false;
    close(index, true);
    return true;
}

bool AlertView::pressButtonWithTitle(std::string_view title)
{
    // The first match wins, so of two buttons with equal titles the lower index is pressed.
    auto it = std::find(titles_.begin(), titles_.end(), title);
    if (it == titles_.end())
        return false;
    return pressButtonAtIndex(static_cast<int>(it - titles_.begin()));
}

// Skips the clicked callback and the click handler, but the delegate still gets will-dismiss and
// did-dismiss. The animated flag has no effect.
void AlertView::dismissWithClickedButtonIndex(int index, bool) { close(index, false); }

// Order matters here: clicked and will-dismiss come while the alert is on screen, did-dismiss
// after it has left the window and the list of visible alerts. A delegate that asks for topAlert()
// in did-dismiss therefore gets the alert below, or null.
void AlertView::close(int index, bool clicked)
{
    if (!visible_)
        return;
    // Holds the alert and its delegate until the end, since a callback may drop the last outside
    // reference to either.
    auto self = sharedAs<AlertView>();
    auto d = delegate_.lock();
    if (clicked) {
        if (d)
            d->alertViewClickedButtonAtIndex(*this, index);
        if (handler_) {
            // The copy stays valid if the handler sets a different click handler while it runs.
            auto handler = handler_;
            handler(*this, index);
        }
    }
    if (d)
        d->alertViewWillDismissWithButtonIndex(*this, index);
    visible_ = false;
    detail::removeFromAlertWindow(self);
    auto& shown = shownAlerts();
    shown.erase(std::remove_if(shown.begin(), shown.end(),
                               [&](const auto& w) { return w.expired() || w.lock() == self; }),
                shown.end());
    if (d)
        d->alertViewDidDismissWithButtonIndex(*this, index);
    // Ownership is given up last, after the final callback has used the alert.
    auto& retained = retainedAlerts();
    retained.erase(std::remove(retained.begin(), retained.end(), self), retained.end());
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts()
{
    std::vector<std::shared_ptr<AlertView>> out;
    for (auto& w : shownAlerts())
        if (auto a = w.lock())
            out.push_back(a);
    return out;
}

std::shared_ptr<AlertView> AlertView::topAlert()
{
    auto all = visibleAlerts();
    return all.empty() ? nullptr : all.back();
}

void AlertView::dismissAllForTesting()
{
    // A copy of the list, so the alerts live on while they are taken off the window and the static
    // lists are cleared. No delegate or handler is called.
    auto all = retainedAlerts();
    for (auto& a : all) {
        a->visible_ = false;
        a->removeFromSuperview();
    }
    retainedAlerts().clear();
    shownAlerts().clear();
    if (auto& w = detail::alertWindowSlot()) {
        w->removeAllSubviews();
        w->setHidden(true);
        // Empties the slot, so the next alert or sheet creates a new window.
        w.reset();
    }
}

// Adds up the heights first to see how much the message may take, then places the parts from top
// to bottom in the box's coordinates. On a screen 480 high, with a title of 20, a message of 600
// and two buttons, fixed is 20 + 24 + 20 + 44 = 108 and room is 480 - 40 - 108 = 332. The box
// comes out 440 high and starts at 20.
void AlertView::layoutSubviews()
{
    const Rect b = bounds();
    const double inner = kAlertWidth - 2 * kPadding;
    double titleHeight = 0;
    if (!titleLabel_->isHidden())
        titleHeight = titleLabel_->sizeThatFits({inner, 1e6}).height;
    const double messageHeight =
        messageScroll_->isHidden() ? 0 : messageLabel_->sizeThatFits({inner, 1e6}).height;
    const bool sideBySide = buttons_.size() == 2;
    const double buttonsHeight = kAlertButtonHeight * static_cast<double>(sideBySide ? 1 : buttons_.size());
    const double fixed = 20 + (titleHeight > 0 ? titleHeight + 4 : 0) + 20 + buttonsHeight;
    // The message gets what the screen leaves; beyond that it scrolls.
    const double room = std::max(0.0, b.height() - 40 - fixed);
    const double messageShown = std::min(messageHeight, room);

    double y = 20;
    if (titleHeight > 0) {
        titleLabel_->setFrame({kPadding, y, inner, titleHeight});
        y += titleHeight + 4;
    }
    if (!messageScroll_->isHidden()) {
        messageScroll_->setFrame({kPadding, y, inner, messageShown});
        // The label keeps its full height inside the shorter scroll view; the content size tells
        // the scroll view how far it can move.
        messageLabel_->setFrame({0, 0, inner, messageHeight});
        messageScroll_->setContentSize({inner, messageHeight});
        y += messageShown;
    }
    y += 20;
    // Two buttons side by side (cancel on the left), otherwise one per row.
    if (sideBySide) {
        double w = kAlertWidth / 2;
        for (std::size_t i = 0; i < 2; ++i)
            buttons_[i]->setFrame({w * static_cast<double>(i), y, w, kAlertButtonHeight});
        y += kAlertButtonHeight;
    } else {
        // Cancel has index 0 but belongs in the last row, so cancel and two others are placed in
        // the order 1, 2, 0. Just the frames change; the indices stay.
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < buttons_.size(); ++i)
            if (static_cast<int>(i) != cancelIndex_)
                order.push_back(i);
        if (cancelIndex_ >= 0)
            order.push_back(static_cast<std::size_t>(cancelIndex_)); // cancel at the bottom
        for (auto i : order) {
            buttons_[i]->setFrame({0, y, kAlertWidth, kAlertButtonHeight});
            y += kAlertButtonHeight;
        }
    }
    // Comes last because y has only now reached the full height of the box, which is centred with
    // it.
    box_->setFrame({(b.width() - kAlertWidth) / 2, (b.height() - y) / 2, kAlertWidth, y});
}

void AlertView::draw(GraphicsContext& g, const Rect&)
{
    // Dims the whole screen around the box with black at 40% opacity.
    g.setFillColor(Color::white(0, 0.4));
    g.fillRect(bounds());
}

std::optional<std::string> AlertView::visibleText() const
{
    // The message stands in only when no title was set.
    if (title_)
        return title_;
    return message_;
}

} // namespace ui
