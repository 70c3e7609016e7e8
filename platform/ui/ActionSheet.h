#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class ActionSheet;
class Button;
class Label;

class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void actionSheetClickedButtonAtIndex(ActionSheet&, int /*buttonIndex*/) {}
    virtual void actionSheetWillDismissWithButtonIndex(ActionSheet&, int /*buttonIndex*/) {}
    virtual void actionSheetDidDismissWithButtonIndex(ActionSheet&, int /*buttonIndex*/) {}
};

// The platform's action sheet: buttons stacked at the bottom of the screen.
// Indices: the destructive button first (0) when there is one, then the
// other buttons in order, the cancel button last. Shown on the window above
// the key window; any button closes it (clicked, will-dismiss, did-dismiss).
class ActionSheet : public View {
public:
    using ClickHandler = std::function<void(ActionSheet&, int buttonIndex)>;

    ActionSheet(std::optional<std::string> title, std::weak_ptr<ActionSheetDelegate> delegate,
                std::optional<std::string> cancelButtonTitle, std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles = {});
    ~ActionSheet() override;
    static std::shared_ptr<ActionSheet> make(std::optional<std::string> title,
                                             std::weak_ptr<ActionSheetDelegate> delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::optional<std::string> destructiveButtonTitle,
                                             std::vector<std::string> otherButtonTitles = {});
    const char* className() const override { return "ActionSheet"; }

    const std::optional<std::string>& title() const { return title_; }
    void setDelegate(std::weak_ptr<ActionSheetDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ActionSheetDelegate> delegate() const { return delegate_.lock(); }
    void setClickHandler(ClickHandler handler) { handler_ = std::move(handler); }

    // Adds an other button (before cancel); returns its index.
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const;
    std::optional<std::string> buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const;
    int destructiveButtonIndex() const { return destructive_ ? 0 : -1; }
    int firstOtherButtonIndex() const;
    std::shared_ptr<Button> buttonAtIndex(int index) const;

    // The view only tells where it was asked from; the sheet always covers the screen.
    void showInView(const std::shared_ptr<View>& view);
    void show();
    bool isVisible() const { return visible_; }
    void dismissWithClickedButtonIndex(int index, bool animated);

    // ---- test driver
    bool pressButtonAtIndex(int index);
    bool pressButtonWithTitle(std::string_view title);
    static std::vector<std::shared_ptr<ActionSheet>> visibleSheets();
    static std::shared_ptr<ActionSheet> topSheet();
    static void dismissAllForTesting();

    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    bool hasCustomDrawing() const override { return true; }
    std::optional<std::string> visibleText() const override { return title_; }

private:
    std::vector<std::string> allTitles() const;
    void rebuild();
    void close(int index, bool clicked);

    std::optional<std::string> title_;
    std::weak_ptr<ActionSheetDelegate> delegate_;
    ClickHandler handler_;
    std::optional<std::string> cancel_;
    std::optional<std::string> destructive_;
    std::vector<std::string> others_;
    bool visible_ = false;
    std::shared_ptr<Label> titleLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

} // namespace ui
