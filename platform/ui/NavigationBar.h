#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/BarChrome.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Button;
class Label;
class NavigationBar;

// Title attributes of bars and bar items (as their appearance settings take
// them); unset ones fall back.
struct BarTextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
    std::optional<Color> shadowColor;
    std::optional<Size> shadowOffset;

    // Takes every attribute `from` sets.
    void mergeFrom(const BarTextAttributes& from);

    using PerState = std::map<ControlStates, BarTextAttributes>;
    // An item's attributes for `state`: the appearance's, then the item's
    // own, each with the normal state's under the asked one.
    static BarTextAttributes resolve(const PerState& appearance, const PerState& own, ControlStates state);
};

enum class BarStyle { Default, Black };
enum class BarMetrics { Default, Compact };
enum class BarButtonItemStyle { Plain, Bordered, Done };
enum class BarButtonSystemItem { FixedSpace, FlexibleSpace, Done, Cancel, Edit, Save, Add };

// An item of a navigation bar (or toolbar): a custom view, a title or an
// image with an action, or a space. A fixed space with a negative width pulls
// the next item towards the edge.
class BarButtonItem : public std::enable_shared_from_this<BarButtonItem> {
public:
    using Action = std::function<void(BarButtonItem&)>;

    BarButtonItem() = default;
    virtual ~BarButtonItem() = default;
    static std::shared_ptr<BarButtonItem> withCustomView(std::shared_ptr<View> view);
    static std::shared_ptr<BarButtonItem> withTitle(std::string title, BarButtonItemStyle style, Action action);
    static std::shared_ptr<BarButtonItem> withImage(Image image, BarButtonItemStyle style, Action action);
    static std::shared_ptr<BarButtonItem> withSystemItem(BarButtonSystemItem item, Action action = {});
    static std::shared_ptr<BarButtonItem> fixedSpace(double width);
    // The target is held weakly.
    template <class T>
    static std::shared_ptr<BarButtonItem> withTitle(std::string title, BarButtonItemStyle style,
                                                    const std::shared_ptr<T>& target, void (T::*method)())
    {
        std::weak_ptr<T> weak = target;
        return withTitle(std::move(title), style, [weak, method](BarButtonItem&) {
            if (auto t = weak.lock())
                ((*t).*method)();
        });
    }

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const Image& image() const { return image_; }
    void setImage(Image image);
    const std::shared_ptr<View>& customView() const { return customView_; }
    void setCustomView(std::shared_ptr<View> view);
    std::optional<BarButtonSystemItem> systemItem() const { return systemItem_; }
    bool isSpace() const;
    double width() const { return width_; }
    void setWidth(double width);
    BarButtonItemStyle style() const { return style_; }
    void setStyle(BarButtonItemStyle style) { style_ = style; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    std::optional<Color> tintColor() const;
    void setTintColor(std::optional<Color> color);
    void setAction(Action action) { action_ = std::move(action); }
    const Action& action() const { return action_; }

    void setTitleTextAttributes(const BarTextAttributes& attributes, ControlStates state);
    // This item's attributes for the state, over the appearance settings.
    BarTextAttributes titleTextAttributes(ControlStates state) const;

    // What the bar shows: the custom view, or a button made from the title or
    // image (null for spaces).
    std::shared_ptr<View> view();
    // Runs the action, as a tap on the item's button does.
    void press();

    // Settings shared by every bar button item not set on its own.
    struct Appearance {
        std::optional<Color> tintColor;
        std::map<ControlStates, BarTextAttributes> titleTextAttributes;
    };
    static Appearance& appearance();
    static void resetAppearance();

private:
    void changed();
    void refreshButton();
    friend class NavigationItem;
    friend class NavigationBar;
    std::string title_;
    Image image_;
    std::shared_ptr<View> customView_;
    std::shared_ptr<Button> button_;
    std::optional<BarButtonSystemItem> systemItem_;
    double width_ = 0;
    BarButtonItemStyle style_ = BarButtonItemStyle::Plain;
    bool enabled_ = true;
    int tag_ = 0;
    std::optional<Color> tint_;
    std::map<ControlStates, BarTextAttributes> attributes_;
    Action action_;
    std::function<void()> onChange_;
};

// What a navigation bar shows for one screen.
class NavigationItem : public std::enable_shared_from_this<NavigationItem> {
public:
    explicit NavigationItem(std::string title = {}) : title_(std::move(title)) {}

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const std::shared_ptr<View>& titleView() const { return titleView_; }
    void setTitleView(std::shared_ptr<View> view);

    std::shared_ptr<BarButtonItem> leftBarButtonItem() const;
    void setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    const std::vector<std::shared_ptr<BarButtonItem>>& leftBarButtonItems() const { return left_; }
    void setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    std::shared_ptr<BarButtonItem> rightBarButtonItem() const;
    void setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated = false);
    // First item at the right edge, the next to its left.
    const std::vector<std::shared_ptr<BarButtonItem>>& rightBarButtonItems() const { return right_; }
    void setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    // Shown on the bar for the next screen's back button.
    const std::shared_ptr<BarButtonItem>& backBarButtonItem() const { return back_; }
    void setBackBarButtonItem(std::shared_ptr<BarButtonItem> item);
    bool hidesBackButton() const { return hidesBackButton_; }
    void setHidesBackButton(bool hides, bool animated = false);

    // The bar showing the item, told of changes.
    void setBar(const std::shared_ptr<NavigationBar>& bar) { bar_ = bar; }
    std::shared_ptr<NavigationBar> bar() const { return bar_.lock(); }

private:
    void changed();
    std::string title_;
    std::shared_ptr<View> titleView_;
    std::vector<std::shared_ptr<BarButtonItem>> left_;
    std::vector<std::shared_ptr<BarButtonItem>> right_;
    std::shared_ptr<BarButtonItem> back_;
    bool hidesBackButton_ = false;
    std::weak_ptr<NavigationBar> bar_;
};

class NavigationBarDelegate {
public:
    virtual ~NavigationBarDelegate() = default;
    virtual bool navigationBarShouldPopItem(NavigationBar&, NavigationItem&) { return true; }
    virtual void navigationBarDidPopItem(NavigationBar&, NavigationItem&) {}
};

// A bar with a stack of items: the top item's title (or title view) in the
// middle, its left items (or a back button to the item below) and its right
// items at the sides. 44 points high.
namespace detail {
// Also barTintColor, tintColor, translucent and shadowImage.
struct NavigationBarAppearance : BarAppearance {
    BarTextAttributes titleTextAttributes;
    std::map<BarMetrics, Image> backgroundImages;
    std::optional<Image> backIndicatorImage;
    std::optional<Image> backIndicatorTransitionMaskImage;
};
} // namespace detail

class NavigationBar : public detail::BarChrome<NavigationBar, detail::NavigationBarAppearance> {
public:
    NavigationBar();
    explicit NavigationBar(const Rect& frame);
    ~NavigationBar() override;
    static std::shared_ptr<NavigationBar> make(const Rect& frame = {});
    const char* className() const override { return "NavigationBar"; }
    static constexpr double kHeight = 44;
    static constexpr double kEdgeMargin = 16;
    static constexpr double kItemSpacing = 8;
    static constexpr std::string_view kDefaultBackTitle = "返回";

    const std::vector<std::shared_ptr<NavigationItem>>& items() const { return items_; }
    std::shared_ptr<NavigationItem> topItem() const;
    std::shared_ptr<NavigationItem> backItem() const;
    void pushNavigationItem(std::shared_ptr<NavigationItem> item, bool animated = false);
    std::shared_ptr<NavigationItem> popNavigationItem(bool animated = false);
    void setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool animated = false);

    void setDelegate(std::weak_ptr<NavigationBarDelegate> delegate) { delegate_ = std::move(delegate); }
    // What the back button does; without one it pops the top item.
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    // The back button as a tap would press it.
    void pressBack();
    std::shared_ptr<Button> backButton() const { return backButton_; }
    std::shared_ptr<Label> titleLabel() const { return titleLabel_; }

    // ---- appearance (unset values fall back to NavigationBar::appearance());
    // appearance(), bar tint, translucency and shadow image come from BarChrome.
    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style) { barStyle_ = style; }
    BarTextAttributes titleTextAttributes() const;
    void setTitleTextAttributes(const BarTextAttributes& attributes);
    std::optional<Image> backgroundImage(BarMetrics metrics = BarMetrics::Default) const;
    void setBackgroundImage(std::optional<Image> image, BarMetrics metrics = BarMetrics::Default);
    std::optional<Image> backIndicatorImage() const;
    void setBackIndicatorImage(std::optional<Image> image);
    std::optional<Image> backIndicatorTransitionMaskImage() const;
    void setBackIndicatorTransitionMaskImage(std::optional<Image> image);

    // Re-reads the top item (items call it when they change).
    void itemDidChange();
    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    void rebuild();
    std::vector<std::shared_ptr<NavigationItem>> items_;
    std::weak_ptr<NavigationBarDelegate> delegate_;
    std::function<void()> backAction_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<View>> shown_; // item views currently placed
    BarStyle barStyle_ = BarStyle::Default;
    std::optional<BarTextAttributes> titleAttributes_;
    std::map<BarMetrics, std::optional<Image>> backgrounds_;
    std::optional<std::optional<Image>> backIndicator_;
    std::optional<std::optional<Image>> backIndicatorMask_;
};

} // namespace ui
