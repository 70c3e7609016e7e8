#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class AlertView;
class Button;
class Label;
class ScrollView;
class Window;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView&, int /*buttonIndex*/) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView&, int /*buttonIndex*/) {}
};

// The system alert: a title, a message and buttons. The cancel button is
// index 0 when there is one; the other buttons follow from 1 in order (from
// 0 without a cancel button). Any button closes the alert: clicked, then
// will-dismiss, then did-dismiss, with the pressed index. Shown alerts sit on
// a window above the key window (the newest on top); the alert keeps itself
// alive while shown.
class AlertView : public View {
public:
    using ClickHandler = std::function<void(AlertView&, int buttonIndex)>;

    AlertView(std::optional<std::string> title, std::optional<std::string> message,
              std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle,
              std::vector<std::string> otherButtonTitles = {});
    ~AlertView() override;
    static std::shared_ptr<AlertView> make(std::optional<std::string> title, std::optional<std::string> message,
                                           std::weak_ptr<AlertViewDelegate> delegate,
                                           std::optional<std::string> cancelButtonTitle,
                                           std::vector<std::string> otherButtonTitles = {});
    const char* className() const override { return "AlertView"; }

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message);
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    // Called after the delegate's clicked call.
    void setClickHandler(ClickHandler handler) { handler_ = std::move(handler); }

    // Returns the new button's index.
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return static_cast<int>(titles_.size()); }
    std::optional<std::string> buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return cancelIndex_; }
    int firstOtherButtonIndex() const;
    // The button view for an index (for taps in tests).
    std::shared_ptr<Button> buttonAtIndex(int index) const;

    void show();
    bool isVisible() const { return visible_; }
    // Closes as if the button were pressed (the delegate hears will/did-dismiss only).
    void dismissWithClickedButtonIndex(int index, bool animated);

    // ---- test driver
    // Presses the button: clicked, will-dismiss, did-dismiss. False when the
    // alert is not shown or there is no such button.
    bool pressButtonAtIndex(int index);
    bool pressButtonWithTitle(std::string_view title);
    // Shown alerts, oldest first; the top one is the newest.
    static std::vector<std::shared_ptr<AlertView>> visibleAlerts();
    static std::shared_ptr<AlertView> topAlert();
    static void dismissAllForTesting();

    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    bool hasCustomDrawing() const override { return true; }
    std::optional<std::string> visibleText() const override;

private:
    void rebuild();
    void buttonTapped(int index);
    void close(int index, bool clicked);

    std::optional<std::string> title_;
    std::optional<std::string> message_;
    std::weak_ptr<AlertViewDelegate> delegate_;
    ClickHandler handler_;
    std::vector<std::string> titles_;
    int cancelIndex_ = -1;
    bool visible_ = false;
    std::shared_ptr<View> box_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::shared_ptr<ScrollView> messageScroll_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

namespace detail {
// The window above the key window that holds alerts and sheets; hidden when empty.
std::shared_ptr<Window> alertWindow();
void showOnAlertWindow(const std::shared_ptr<View>& panel);
void removeFromAlertWindow(const std::shared_ptr<View>& panel);
} // namespace detail

} // namespace ui
