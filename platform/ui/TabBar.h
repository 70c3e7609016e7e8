#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/View.h"
#include "platform/ui/internal/BarChrome.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TabBar;

// One tab: title, image and selected image, title attributes per state.
class TabBarItem : public std::enable_shared_from_this<TabBarItem> {
public:
    TabBarItem() = default;
    static std::shared_ptr<TabBarItem> make(std::string title, Image image = {}, Image selectedImage = {});

    const std::string& title() const { return title_; }
    void setTitle(std::string title);
    const Image& image() const { return image_; }
    void setImage(Image image);
    // The image when selected (the image when none).
    const Image& selectedImage() const { return selectedImage_.isNull() ? image_ : selectedImage_; }
    void setSelectedImage(Image image);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const std::optional<std::string>& badgeValue() const { return badge_; }
    void setBadgeValue(std::optional<std::string> badge);
    EdgeInsets imageInsets() const { return imageInsets_; }
    void setImageInsets(const EdgeInsets& insets);
    Point titlePositionAdjustment() const { return titleAdjustment_; }
    void setTitlePositionAdjustment(Point offset);

    // Normal and Selected states; unset values fall back to the appearance.
    void setTitleTextAttributes(const BarTextAttributes& attributes, ControlStates state);
    BarTextAttributes titleTextAttributes(ControlStates state) const;

    struct Appearance {
        std::map<ControlStates, BarTextAttributes> titleTextAttributes;
    };
    static Appearance& appearance();
    static void resetAppearance();

    void setBar(const std::shared_ptr<TabBar>& bar) { bar_ = bar; }

private:
    void changed();
    std::string title_;
    Image image_;
    Image selectedImage_;
    int tag_ = 0;
    bool enabled_ = true;
    std::optional<std::string> badge_;
    EdgeInsets imageInsets_;
    Point titleAdjustment_;
    std::map<ControlStates, BarTextAttributes> attributes_;
    std::weak_ptr<TabBar> bar_;
};

class TabBarDelegate {
public:
    virtual ~TabBarDelegate() = default;
    virtual void tabBarDidSelectItem(TabBar&, TabBarItem&) {}
};

// The bar of tabs, 49 points high. Item buttons share its width equally and
// sit below views added to the bar.
namespace detail {
// Also barTintColor, tintColor, translucent and shadowImage.
struct TabBarAppearance : BarAppearance {
    std::optional<Image> backgroundImage;
};
} // namespace detail

class TabBar : public detail::BarChrome<TabBar, detail::TabBarAppearance> {
public:
    TabBar();
    explicit TabBar(const Rect& frame);
    static std::shared_ptr<TabBar> make(const Rect& frame = {});
    const char* className() const override { return "TabBar"; }
    static constexpr double kHeight = 49;

    const std::vector<std::shared_ptr<TabBarItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool animated = false);
    std::shared_ptr<TabBarItem> selectedItem() const { return selected_.lock(); }
    void setSelectedItem(const std::shared_ptr<TabBarItem>& item);
    // The button showing the item at `index` (null when out of range).
    std::shared_ptr<Control> buttonForItem(std::size_t index) const;
    // As a tap on the item's button: selects it and tells the delegate.
    void tapItem(std::size_t index);

    void setDelegate(std::weak_ptr<TabBarDelegate> delegate) { delegate_ = std::move(delegate); }

    // appearance(), bar tint, translucency and shadow image come from BarChrome.
    // Colour of the selected item's image and title when no attributes say otherwise.
    std::optional<Color> selectedImageTintColor() const { return selectedTint_; }
    void setSelectedImageTintColor(std::optional<Color> color);
    std::optional<Image> backgroundImage() const;
    void setBackgroundImage(std::optional<Image> image);

    void itemDidChange();
    void layoutSubviews() override;
    void draw(GraphicsContext& context, const Rect& rect) override;

private:
    class ItemButton;
    void rebuild();
    void tapItemFromButton(Control& sender);
    std::vector<std::shared_ptr<TabBarItem>> items_;
    std::vector<std::shared_ptr<ItemButton>> buttons_;
    std::weak_ptr<TabBarItem> selected_;
    std::weak_ptr<TabBarDelegate> delegate_;
    std::optional<Color> selectedTint_;
    std::optional<std::optional<Image>> background_;
};

} // namespace ui
