/*
 * Keeps a stack of navigation items and shows the top one: its buttons on both sides, its title or
 * title view, and a back button named after the item below. A change to an item travels over its
 * weak link to the bar and ends in rebuild, which chooses the subviews and requests layout;
 * layoutSubviews then positions them. Button items create their button on first use and refresh it
 * in place, so their own changes only request a layout. Values set on a bar or an item are
 * combined with shared appearance defaults when read.
 */
#include "platform/ui/NavigationBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "platform/ui/internal/TextMerge.h"

#include <algorithm>

namespace ui {

namespace {

// One set of defaults for all items. Writing to it notifies nobody: a button already made picks up
// new values at its next refreshButton.
BarButtonItem::Appearance& itemAppearance()
{
    static BarButtonItem::Appearance a;
    return a;
}

using ItemList = std::vector<std::shared_ptr<BarButtonItem>>;

// One item as a list (empty for none).
ItemList itemListOf(std::shared_ptr<BarButtonItem> item)
{
    ItemList items;
    if (item)
        items.push_back(std::move(item));
    return items;
}

// Layout and rebuild use the entries without checking them, so nulls must be dropped before a list
// is stored. The order is kept.
ItemList withoutNulls(ItemList items)
{
    ItemList out;
    for (auto& i : items)
        if (i)
            out.push_back(std::move(i));
    return out;
}

const char* systemTitle(BarButtonSystemItem item)
{
    switch (item) {
    case BarButtonSystemItem::Done:
        return "完成";
    case BarButtonSystemItem::Cancel:
        return "取消";
    case BarButtonSystemItem::Edit:
        return "编辑";
    case BarButtonSystemItem::Save:
        return "存储";
    case BarButtonSystemItem::Add:
        return "+";
    // Spaces and the remaining kinds have no title; refreshButton treats the empty string as no
    // title at all.
    default:
        return "";
    }
}

} // namespace

void BarTextAttributes::mergeFrom(const BarTextAttributes& from)
{
    detail::mergeSetFields(*this, from, &BarTextAttributes::font, &BarTextAttributes::color,
                           &BarTextAttributes::shadowColor, &BarTextAttributes::shadowOffset);
}

// Merges up to four layers in a fixed order: shared normal, shared state, own normal, own state.
// Own values therefore come last even when they are less specific: a shared red for Disabled gives
// way to an own blue for Normal.
BarTextAttributes BarTextAttributes::resolve(const PerState& appearance, const PerState& own, ControlStates state)
{
    BarTextAttributes out;
    for (const PerState* layer : {&appearance, &own}) {
        // Skipped for Normal, whose entry the lookup below finds anyway.
        if (state != ControlState::Normal)
            if (auto it = layer->find(ControlState::Normal); it != layer->end())
                out.mergeFrom(it->second);
        if (auto it = layer->find(state); it != layer->end())
            out.mergeFrom(it->second);
    }
    return out;
}

// ---- BarButtonItem ---------------------------------------------------------------

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view)
{
    auto item = std::make_shared<BarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, BarButtonItemStyle style, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(Image image, BarButtonItemStyle style, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = std::move(image);
    item->style_ = style;
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withSystemItem(BarButtonSystemItem system, Action action)
{
    auto item = std::make_shared<BarButtonItem>();
    item->systemItem_ = system;
    item->title_ = systemTitle(system);
    item->action_ = std::move(action);
    // The Done style makes refreshButton choose a bold font when no attribute names one.
    if (system == BarButtonSystemItem::Done)
        item->style_ = BarButtonItemStyle::Done;
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width)
{
    auto item = withSystemItem(BarButtonSystemItem::FixedSpace);
    // layoutSubviews reads this as the gap to leave, since a space has no view to measure.
    item->width_ = width;
    return item;
}

bool BarButtonItem::isSpace() const
{
    return systemItem_ == BarButtonSystemItem::FixedSpace || systemItem_ == BarButtonSystemItem::FlexibleSpace;
}

void BarButtonItem::setTitle(std::string title)
{
    title_ = std::move(title);
    // Comes before changed() so that the button already has its new size when the bar is told.
    refreshButton();
    changed();
}

void BarButtonItem::setImage(Image image)
{
    image_ = std::move(image);
    refreshButton();
    changed();
}

void BarButtonItem::setCustomView(std::shared_ptr<View> view)
{
    customView_ = std::move(view);
    changed();
}

void BarButtonItem::setWidth(double width)
{
    width_ = width;
    changed();
}

void BarButtonItem::setEnabled(bool enabled)
{
    enabled_ = enabled;
    // Before the button exists the stored flag is enough, as refreshButton applies it on creation.
    // A custom view follows only if it is a Control.
    if (button_)
        button_->setEnabled(enabled);
    if (auto c = std::dynamic_pointer_cast<Control>(customView_))
        c->setEnabled(enabled);
}

// The item's own tint comes first, then the shared one. With neither the result is empty and
// refreshButton falls back to system blue.
std::optional<Color> BarButtonItem::tintColor() const { return tint_ ? tint_ : itemAppearance().tintColor; }

void BarButtonItem::setTintColor(std::optional<Color> color)
{
    tint_ = color;
    // A tint alters colour but not size, so the bar is not asked for a new layout.
    refreshButton();
}

void BarButtonItem::setTitleTextAttributes(const BarTextAttributes& attributes, ControlStates state)
{
    attributes_[state] = attributes;
    refreshButton();
    changed();
}

BarTextAttributes BarButtonItem::titleTextAttributes(ControlStates state) const
{
    return BarTextAttributes::resolve(itemAppearance().titleTextAttributes, attributes_, state);
}

// Supplies what the bar places: the custom view if there is one, nothing for a space, else a
// button that is made once and returned again on later calls, so rebuilds keep the same object.
std::shared_ptr<View> BarButtonItem::view()
{
    if (customView_)
        return customView_;
    if (isSpace())
        return nullptr;
    if (!button_) {
        button_ = Button::make(ButtonType::System);
        // The item holds the button and the button holds this action; a strong pointer here would
        // close the circle and neither would be freed.
        std::weak_ptr<BarButtonItem> weak = weak_from_this();
        button_->addAction([weak](Control&) {
            if (auto item = weak.lock())
                item->press();
        }, ControlEvent::TouchUpInside);
        refreshButton();
    }
    return button_;
}

void BarButtonItem::refreshButton()
{
    // Setters may run long before the item is shown. Their values wait in the fields until view()
    // makes the button and calls this.
    if (!button_)
        return;
    button_->setEnabled(enabled_);
    for (ControlStates state : {ControlState::Normal, ControlState::Highlighted, ControlState::Disabled}) {
        auto attrs = titleTextAttributes(state);
        if (!title_.empty()) {
            button_->setTitle(title_, state);
            // Colour falls from the attribute to the tint to system blue. Disabled turns grey even
            // when a tint is set, but only if no attribute gives a colour, and one set for Normal
            // counts since resolve carries it over.
            Color color = attrs.color ? *attrs.color : tintColor().value_or(Color::systemBlue());
            if (state == ControlState::Disabled && !attrs.color)
                color = Color::lightGray();
            button_->setTitleColor(color, state);
        } else {
            // Clears the title in each of the three states, so none is left behind when an item
            // goes over to an image alone.
            button_->setTitle(std::nullopt, state);
        }
    }
    // The title label has one font for all states, so only the Normal attributes decide it.
    auto normal = titleTextAttributes(ControlState::Normal);
    button_->titleLabel()->setFont(normal.font ? *normal.font
                                               : (style_ == BarButtonItemStyle::Done ? Font::boldSystemFont(17)
                                                                                       : Font::systemFont(17)));
    button_->setImage(image_, ControlState::Normal);
    // Must follow the title, font and image, which decide the fitted size. A positive width then
    // replaces the fitted one and keeps the height: 60 set on a 44 by 30 button gives 60 by 30.
    button_->sizeToFit();
    if (width_ > 0) {
        Rect f = button_->frame();
        button_->setFrame({f.x(), f.y(), width_, f.height()});
    }
}

void BarButtonItem::press()
{
    if (!enabled_)
        return;
    // The action may replace the bar's items and drop the last other reference to this one; this
    // keeps it alive until the action returns.
    auto keep = shared_from_this();
    if (action_)
        action_(*this);
}

void BarButtonItem::changed()
{
    if (onChange_)
        onChange_();
}

BarButtonItem::Appearance& BarButtonItem::appearance() { return itemAppearance(); }
void BarButtonItem::resetAppearance() { itemAppearance() = {}; }

// ---- NavigationItem --------------------------------------------------------------

void NavigationItem::changed()
{
    // Items below the top report changes too, which matters because the back button takes its
    // title from the one just below. Without a bar, nothing happens.
    if (auto bar = bar_.lock())
        bar->itemDidChange();
}

void NavigationItem::setTitle(std::string title)
{
    title_ = std::move(title);
    changed();
}

void NavigationItem::setTitleView(std::shared_ptr<View> view)
{
    titleView_ = std::move(view);
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::leftBarButtonItem() const { return left_.empty() ? nullptr : left_.front(); }

void NavigationItem::setLeftBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated)
{
    // Replaces the whole side, not just its first item. Passing null empties the left side, which
    // makes room for the back button again.
    setLeftBarButtonItems(itemListOf(std::move(item)), animated);
}

void NavigationItem::setLeftBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool)
{
    left_ = withoutNulls(std::move(items));
    changed();
}

std::shared_ptr<BarButtonItem> NavigationItem::rightBarButtonItem() const
{
    return right_.empty() ? nullptr : right_.front();
}

void NavigationItem::setRightBarButtonItem(std::shared_ptr<BarButtonItem> item, bool animated)
{
    setRightBarButtonItems(itemListOf(std::move(item)), animated);
}

void NavigationItem::setRightBarButtonItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool)
{
    right_ = withoutNulls(std::move(items));
    changed();
}

void NavigationItem::setBackBarButtonItem(std::shared_ptr<BarButtonItem> item)
{
    back_ = std::move(item);
    changed();
}

void NavigationItem::setHidesBackButton(bool hides, bool)
{
    hidesBackButton_ = hides;
    changed();
}

// ---- NavigationBar ---------------------------------------------------------------

NavigationBar::NavigationBar() : NavigationBar(Rect{}) {}

NavigationBar::NavigationBar(const Rect& frame) : BarChrome(frame)
{
    // The title label and back button are made once and reused; rebuild only refills them and adds
    // or removes them as subviews.
    titleLabel_ = Label::make();
    titleLabel_->setTextAlignment(TextAlignment::Center);
    backButton_ = Button::make(ButtonType::System);
    backButton_->addTarget(this, &NavigationBar::pressBack, ControlEvent::TouchUpInside);
}

NavigationBar::~NavigationBar() = default;

std::shared_ptr<NavigationBar> NavigationBar::make(const Rect& frame) { return std::make_shared<NavigationBar>(frame); }

std::shared_ptr<NavigationItem> NavigationBar::topItem() const { return items_.empty() ? nullptr : items_.back(); }

std::shared_ptr<NavigationItem> NavigationBar::backItem() const
{
    // With items A, B and C on the stack, C is on top and this is B.
    return items_.size() < 2 ? nullptr : items_[items_.size() - 2];
}

void NavigationBar::pushNavigationItem(std::shared_ptr<NavigationItem> item, bool)
{
    if (!item)
        return;
    // Without this link, later changes to the item would not reach the bar.
    item->setBar(sharedAs<NavigationBar>());
    items_.push_back(std::move(item));
    rebuild();
}

std::shared_ptr<NavigationItem> NavigationBar::popNavigationItem(bool)
{
    if (items_.empty())
        return nullptr;
    auto item = items_.back();
    items_.pop_back();
    rebuild();
    return item;
}

void NavigationBar::setItems(std::vector<std::shared_ptr<NavigationItem>> items, bool)
{
    items_.clear();
    auto self = sharedAs<NavigationBar>();
    for (auto& i : items)
        if (i) {
            i->setBar(self);
            items_.push_back(std::move(i));
        }
    // One rebuild for the whole list, where pushing the items singly would rebuild for each.
    rebuild();
}

void NavigationBar::pressBack()
{
    // The back action or the delegate may let go of the bar while this method is still using it.
    auto keep = sharedAs<NavigationBar>();
    // A back action takes over completely: the stack is left alone and the delegate is not asked.
    if (backAction_) {
        backAction_();
        return;
    }
    // Held in a local so the item is still there for the delegate call after it has been popped.
    // The last item is not popped by this button, as there is nothing to go back to.
    auto top = topItem();
    if (!top || items_.size() < 2)
        return;
    auto d = delegate_.lock();
    if (d && !d->navigationBarShouldPopItem(*this, *top))
        return;
    popNavigationItem(true);
    if (d)
        d->navigationBarDidPopItem(*this, *top);
}

void NavigationBar::itemDidChange() { rebuild(); }

BarTextAttributes NavigationBar::titleTextAttributes() const
{
    BarTextAttributes out = appearance().titleTextAttributes;
    if (titleAttributes_)
        out.mergeFrom(*titleAttributes_);
    return out;
}

void NavigationBar::setTitleTextAttributes(const BarTextAttributes& attributes)
{
    titleAttributes_ = attributes;
    rebuild();
}

std::optional<Image> NavigationBar::backgroundImage(BarMetrics metrics) const
{
    // An entry counts even when it holds no image, so setting an empty image for a metric hides
    // the shared background instead of bringing it back.
    if (auto it = backgrounds_.find(metrics); it != backgrounds_.end())
        return it->second;
    auto& app = appearance().backgroundImages;
    if (auto it = app.find(metrics); it != app.end())
        return it->second;
    return std::nullopt;
}

void NavigationBar::setBackgroundImage(std::optional<Image> image, BarMetrics metrics)
{
    backgrounds_[metrics] = std::move(image);
    // The background is only painted, by draw, so a repaint is enough and the subviews stay as
    // they are.
    setNeedsDisplay();
}

std::optional<Image> NavigationBar::backIndicatorImage() const
{
    return backIndicator_ ? *backIndicator_ : appearance().backIndicatorImage;
}

void NavigationBar::setBackIndicatorImage(std::optional<Image> image)
{
    backIndicator_ = std::move(image);
    rebuild();
}

std::optional<Image> NavigationBar::backIndicatorTransitionMaskImage() const
{
    return backIndicatorMask_ ? *backIndicatorMask_ : appearance().backIndicatorTransitionMaskImage;
}

void NavigationBar::setBackIndicatorTransitionMaskImage(std::optional<Image> image)
{
    // Needs no rebuild, because rebuild does not read the mask.
    backIndicatorMask_ = std::move(image);
}

// Takes down what the last call put up, then fills the bar from the top item. Each view added is
// also noted in shown_, which is how the next call knows what to remove.
void NavigationBar::rebuild()
{
    for (auto& v : shown_)
        if (v->superviewPointer() == this)
            v->removeFromSuperview();
    shown_.clear();
    auto top = topItem();
    if (!top) {
        setNeedsLayout();
        return;
    }
    for (auto& list : {&top->leftBarButtonItems(), &top->rightBarButtonItems()})
        for (auto& item : *list) {
            // Weak because the bar holds the item through its stack; a strong pointer would keep
            // the bar alive from within.
            std::weak_ptr<NavigationBar> weak = sharedAs<NavigationBar>();
            item->onChange_ = [weak] {
                if (auto bar = weak.lock())
                    bar->setNeedsLayout();
            };
            // Spaces have no view and add nothing here, but layoutSubviews still counts their
            // width.
            if (auto v = item->view()) {
                addSubview(v);
                shown_.push_back(v);
            }
        }
    // The back button needs all three: no left items, not hidden by the top item, and an item
    // below to return to.
    if (top->leftBarButtonItems().empty() && !top->hidesBackButton() && backItem()) {
        auto back = backItem();
        // A back item set on the item below wins, even with an empty title. Otherwise that item's
        // own title is used, or the default text when it is empty.
        std::string title = back->backBarButtonItem() ? back->backBarButtonItem()->title()
                            : back->title().empty() ? std::string(kDefaultBackTitle)
                                                    : back->title();
        backButton_->setTitle(title, ControlState::Normal);
        if (auto indicator = backIndicatorImage())
            backButton_->setImage(*indicator, ControlState::Normal);
        backButton_->setTitleColor(tintColor(), ControlState::Normal);
        backButton_->sizeToFit();
        addSubview(backButton_);
        shown_.push_back(backButton_);
    }
    if (top->titleView()) {
        addSubview(top->titleView());
        shown_.push_back(top->titleView());
    } else {
        auto attrs = titleTextAttributes();
        titleLabel_->setText(top->title());
        titleLabel_->setFont(attrs.font ? *attrs.font : Font::boldSystemFont(17));
        titleLabel_->setTextColor(attrs.color ? *attrs.color : Color::black());
        if (attrs.shadowColor)
            titleLabel_->setShadowColor(attrs.shadowColor);
        if (attrs.shadowOffset)
            titleLabel_->setShadowOffset(*attrs.shadowOffset);
        // Follows the text and font it depends on. layoutSubviews takes the resulting width as the
        // most the title may have.
        titleLabel_->sizeToFit();
        addSubview(titleLabel_);
        shown_.push_back(titleLabel_);
    }
    setNeedsLayout();
}

void NavigationBar::layoutSubviews()
{
    const Rect b = bounds();
    auto top = topItem();
    if (!top)
        return;
    // Moves a view to x, keeps its size and centres it vertically: 30 high in a bar of 44 lands at
    // y 7.
    auto place = [&](const std::shared_ptr<View>& v, double x) {
        Rect f = v->frame();
        v->setFrame({x, (b.height() - f.height()) / 2, f.width(), f.height()});
    };
    // The next free x from the left edge, moving inwards as views are placed.
    double left = kEdgeMargin;
    if (!top->leftBarButtonItems().empty()) {
        for (auto& item : top->leftBarButtonItems()) {
            if (item->isSpace()) {
                left += item->width();
                continue;
            }
            auto v = item->view();
            place(v, left);
            left += v->frame().width() + kItemSpacing;
        }
    } else if (backButton_->superviewPointer() == this) {
        // Sits half a margin closer to the edge than an item would, while the space after it is
        // still counted from the full margin.
        place(backButton_, left - kEdgeMargin / 2);
        left += backButton_->frame().width() + kItemSpacing;
    }
    // Runs inwards from the right edge, so the first item in the list ends up outermost.
    double right = b.width() - kEdgeMargin;
    for (auto& item : top->rightBarButtonItems()) {
        if (item->isSpace()) {
            right -= item->width();
            continue;
        }
        auto v = item->view();
        right -= v->frame().width();
        place(v, right);
        right -= kItemSpacing;
    }
    std::shared_ptr<View> title = top->titleView() ? top->titleView() : std::static_pointer_cast<View>(titleLabel_);
    Rect f = title->frame();
    // The title is centred on the whole bar, so the wider side is subtracted twice. In a bar of
    // 320 with left at 70 and right at 280, the sides take 70 and 40, leaving 180: a title of 220
    // is cut to 180 and one of 100 is unchanged. The inner maximum stops the width going negative
    // when the buttons leave no room.
    double width = std::min(f.width(), std::max(0.0, b.width() - 2 * std::max(left, b.width() - right)));
    // A custom title view keeps its own width, whatever room the buttons leave.
    if (top->titleView())
        width = f.width();
    title->setFrame({(b.width() - width) / 2, (b.height() - f.height()) / 2, width, f.height()});
}

void NavigationBar::draw(GraphicsContext& g, const Rect&)
{
    // The hairline sits just below the bar.
    drawChrome(g, backgroundImage(BarMetrics::Default), bounds().height());
}

} // namespace ui
