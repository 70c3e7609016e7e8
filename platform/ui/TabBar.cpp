/*
 * Shows a row of tab items as equal-width buttons and reports taps to the bar's delegate. Each
 * item points back weakly to its bar, and most setters call itemDidChange, which copies every
 * item's state into its button. items_ and buttons_ run in parallel: index i in one matches index
 * i in the other, and rebuild restores this when the counts differ. A tap goes from the button to
 * tapItemFromButton and tapItem, which updates the selection before the delegate hears of it.
 */
#include "platform/ui/TabBar.h"

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace ui {

namespace {

// One set of title attributes shared by all items. It is read when a button is configured, so set
// it before the items go into a bar.
TabBarItem::Appearance& itemAppearance()
{
    static TabBarItem::Appearance a;
    return a;
}

constexpr Color kUnselectedColor = Color::rgb(146, 146, 146);

} // namespace

// ---- TabBarItem ------------------------------------------------------------------

std::shared_ptr<TabBarItem> TabBarItem::make(std::string title, Image image, Image selectedImage)
{
    auto item = std::make_shared<TabBarItem>();
    item->title_ = std::move(title);
    item->image_ = std::move(image);
    item->selectedImage_ = std::move(selectedImage);
    return item;
}

void TabBarItem::changed()
{
    // An item in no bar, or whose bar is gone, just stores the new value; it is shown once a bar
    // configures a button from it.
    if (auto bar = bar_.lock())
        bar->itemDidChange();
}

void TabBarItem::setTitle(std::string title)
{
    title_ = std::move(title);
    changed();
}

void TabBarItem::setImage(Image image)
{
    image_ = std::move(image);
    changed();
}

void TabBarItem::setSelectedImage(Image image)
{
    selectedImage_ = std::move(image);
    changed();
}

void TabBarItem::setBadgeValue(std::optional<std::string> badge)
{
    badge_ = std::move(badge);
    changed();
}

void TabBarItem::setImageInsets(const EdgeInsets& insets)
{
    imageInsets_ = insets;
    changed();
}

void TabBarItem::setTitlePositionAdjustment(Point offset)
{
    titleAdjustment_ = offset;
    changed();
}

void TabBarItem::setTitleTextAttributes(const BarTextAttributes& attributes, ControlStates state)
{
    attributes_[state] = attributes;
    changed();
}

BarTextAttributes TabBarItem::titleTextAttributes(ControlStates state) const
{
    // Combines the shared attributes with the item's own for the state, with the shared ones as
    // the fallback for what the item leaves unset.
    return BarTextAttributes::resolve(itemAppearance().titleTextAttributes, attributes_, state);
}

TabBarItem::Appearance& TabBarItem::appearance() { return itemAppearance(); }
void TabBarItem::resetAppearance() { itemAppearance() = {}; }

// ---- item button -----------------------------------------------------------------

class TabBar::ItemButton : public Control {
public:
    ItemButton()
    {
        imageView_ = ImageView::make();
        imageView_->setContentMode(ContentMode::Center);
        // The image and labels take no touches, so that a tap anywhere on the tab reaches the
        // button itself.
        imageView_->setUserInteractionEnabled(false);
        addSubview(imageView_);
        label_ = Label::make();
        label_->setTextAlignment(TextAlignment::Center);
        label_->setUserInteractionEnabled(false);
        addSubview(label_);
        badge_ = Label::make();
        badge_->setTextAlignment(TextAlignment::Center);
        badge_->setBackgroundColor(Color::red());
        badge_->setTextColor(Color::white());
        badge_->setFont(Font::systemFont(13));
        badge_->layer().cornerRadius = 9;
        badge_->setClipsToBounds(true);
        badge_->setUserInteractionEnabled(false);
        addSubview(badge_);
    }
    const char* className() const override { return "TabBarButton"; }

    // Copies all that the button shows from the item, which it does not keep; a later change to
    // the item needs another call.
    void configure(const TabBarItem& item, bool selected, Color selectedTint)
    {
        setSelected(selected);
        setEnabled(item.isEnabled());
        imageView_->setImage(selected ? item.selectedImage() : item.image());
        auto attrs = item.titleTextAttributes(selected ? ControlState::Selected : ControlState::Normal);
        label_->setText(item.title());
        label_->setFont(attrs.font ? *attrs.font : Font::systemFont(10));
        // Colour comes from the title attributes first, then the selected tint or the unselected
        // grey.
        label_->setTextColor(attrs.color ? *attrs.color : (selected ? selectedTint : kUnselectedColor));
        // An item without a badge hides the label, while an empty string still shows an empty
        // badge.
        badge_->setHidden(!item.badgeValue());
        badge_->setText(item.badgeValue().value_or(""));
        imageInsets_ = item.imageInsets();
        titleAdjustment_ = item.titlePositionAdjustment();
        setNeedsLayout();
    }

    void layoutSubviews() override
    {
        const Rect b = bounds();
        Size image = imageView_->image().isNull() ? Size{} : imageView_->image().size();
        bool hasTitle = !label_->text().empty();
        // With a title the image sits 7 from the top; without one it is centred, so a 24-high
        // image in a 49-high bar starts at 12.5.
        double imageTop = hasTitle ? 7 : (b.height() - image.height) / 2;
        Rect imageFrame{(b.width() - image.width) / 2, imageTop, image.width, image.height};
        imageView_->setFrame(imageFrame.inset(imageInsets_));
        Size title = label_->sizeThatFits({b.width(), b.height()});
        // The title is centred and ends 2 above the bottom edge before the adjustment moves it: a
        // 12-high title in a 49-high bar starts at 35.
        label_->setFrame({(b.width() - title.width) / 2 + titleAdjustment_.x,
                          b.height() - title.height - 2 + titleAdjustment_.y, title.width, title.height});
        Size badge = badge_->sizeThatFits({b.width(), 18});
        // At least 18 wide, which with the corner radius of 9 makes a circle for short text; text
        // 20 wide gives a 30-wide pill.
        double w = std::max(18.0, badge.width + 10);
        // Centred on the image's right edge. In an 80-wide button with a 24-wide image that edge
        // is at 52, so an 18-wide badge starts at 43.
        badge_->setFrame({b.width() / 2 + image.width / 2 - w / 2, 2, w, 18});
    }

    std::optional<std::string> visibleText() const override { return label_->text(); }

private:
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> label_;
    std::shared_ptr<Label> badge_;
    EdgeInsets imageInsets_;
    Point titleAdjustment_;
};

// ---- TabBar ----------------------------------------------------------------------

TabBar::TabBar() : TabBar(Rect{}) {}

TabBar::TabBar(const Rect& frame) : BarChrome(frame) {}

std::shared_ptr<TabBar> TabBar::make(const Rect& frame) { return std::make_shared<TabBar>(frame); }

void TabBar::setItems(std::vector<std::shared_ptr<TabBarItem>> items, bool)
{
    items_.clear();
    auto self = sharedAs<TabBar>();
    for (auto& i : items)
        if (i) {
            i->setBar(self);
            items_.push_back(std::move(i));
        }
    // The selection survives if its item is still in the new list; otherwise nothing is selected,
    // and the delegate is not told.
    auto sel = selected_.lock();
    if (sel && std::find(items_.begin(), items_.end(), sel) == items_.end())
        selected_.reset();
    rebuild();
}

void TabBar::setSelectedItem(const std::shared_ptr<TabBarItem>& item)
{
    // Selection by code does not call the delegate, unlike tapItem.
    selected_ = item;
    itemDidChange();
}

std::shared_ptr<Control> TabBar::buttonForItem(std::size_t index) const
{
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

void TabBar::tapItem(std::size_t index)
{
    if (index >= items_.size() || !items_[index]->isEnabled())
        return;
    // The delegate may release the bar or replace its items during the callback, so both the bar
    // and the tapped item are held until it returns. Tapping the selected item again also reports
    // it.
    auto keep = sharedAs<TabBar>();
    auto item = items_[index];
    selected_ = item;
    itemDidChange();
    if (auto d = delegate_.lock())
        d->tabBarDidSelectItem(*this, *item);
}

void TabBar::setSelectedImageTintColor(std::optional<Color> color)
{
    selectedTint_ = color;
    itemDidChange();
}

std::optional<Image> TabBar::backgroundImage() const
{
    // The outer optional tells whether this bar has its own setting. Setting an empty image
    // therefore means no image at all and hides the shared one.
    return background_ ? *background_ : appearance().backgroundImage;
}

void TabBar::setBackgroundImage(std::optional<Image> image)
{
    background_ = std::move(image);
    setNeedsDisplay();
}

void TabBar::rebuild()
{
    // Old buttons must leave the view before the new ones go in, or the insert positions would
    // count them too.
    for (auto& b : buttons_)
        b->removeFromSuperview();
    buttons_.clear();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = std::make_shared<ItemButton>();
        button->addTarget(this, &TabBar::tapItemFromButton, ControlEvent::TouchUpInside);
        button->setTag(static_cast<int>(i));
        insertSubview(button, i); // below anything added to the bar
        buttons_.push_back(button);
    }
    // The counts now match, so this call fills in the buttons and does not come back to rebuild.
    itemDidChange();
}

void TabBar::tapItemFromButton(Control& sender)
{
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].get() == &sender) {
            tapItem(i);
            // Stop at once: the delegate may have replaced buttons_ during tapItem, so the loop
            // must not go on.
            return;
        }
}

void TabBar::itemDidChange()
{
    // Guards the parallel indexing below; rebuild calls back here once the counts agree.
    if (buttons_.size() != items_.size()) {
        rebuild();
        return;
    }
    auto sel = selected_.lock();
    // The bar's own selected tint wins, then the shared appearance tint, then the view's tint
    // colour.
    Color tint = selectedTint_ ? *selectedTint_
                 : appearance().tintColor ? *appearance().tintColor
                                             : tintColor();
    for (std::size_t i = 0; i < items_.size(); ++i)
        buttons_[i]->configure(*items_[i], items_[i] == sel, tint);
    setNeedsLayout();
}

void TabBar::layoutSubviews()
{
    const Rect b = bounds();
    // Also avoids dividing by zero below.
    if (buttons_.empty())
        return;
    // Four tabs in a 320-wide bar are 80 wide each, starting at 0, 80, 160 and 240.
    double w = b.width() / static_cast<double>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame({w * static_cast<double>(i), 0, w, b.height()});
}

// The background is looked up at each draw, so the bar's own image or the shared one is chosen at
// that moment.
void TabBar::draw(GraphicsContext& g, const Rect&)
{
    // The hairline sits along the top edge.
    drawChrome(g, backgroundImage(), 0);
}

} // namespace ui
