/*
 * Keeps a button's titles, colours and images per state and shows those of the present state
 * through a label and an image view made when first needed. The setters for title, colour and
 * image change a map and call refresh(), as does a change of state; refresh() resolves the values
 * through lookup(), fills the subviews and asks for layout. layoutSubviews() then narrows the
 * bounds to the content rectangle and places image and title side by side as one group.
 */
#include "platform/ui/Button.h"

#include <algorithm>

namespace ui {

Button::Button() = default;
Button::Button(const Rect& frame) : Control(frame) {}
Button::Button(ButtonType type) : type_(type) {}

std::shared_ptr<Button> Button::make(ButtonType type) { return std::make_shared<Button>(type); }
std::shared_ptr<Button> Button::make(const Rect& frame) { return std::make_shared<Button>(frame); }

template <class T>
std::optional<T> Button::lookup(const std::map<ControlStates, T>& m, ControlStates state)
{
    // An exact match wins. Selected combined with another flag tries Selected next and then
    // Normal, while any other state without a value goes straight to Normal.
    if (auto it = m.find(state); it != m.end())
        return it->second;
    // A combined state falls back to selected, then to normal.
    if ((state & ControlState::Selected) && state != ControlState::Selected)
        if (auto it = m.find(ControlState::Selected); it != m.end())
            return it->second;
    if (auto it = m.find(ControlState::Normal); it != m.end())
        return it->second;
    return std::nullopt;
}

std::optional<std::string> Button::title(ControlStates state) const
{
    // Looks at the exact state without falling back, so it tells whether the state has a title of
    // its own; currentTitle() gives what is shown.
    if (auto it = titles_.find(state); it != titles_.end())
        return it->second;
    return std::nullopt;
}

void Button::setTitle(std::optional<std::string> title, ControlStates state)
{
    // No title removes the entry, so the state falls back again. An empty string is stored and
    // hides the fallback.
    if (title)
        titles_[state] = std::move(*title);
    else
        titles_.erase(state);
    refresh();
}

std::optional<AttributedString> Button::attributedTitle(ControlStates state) const
{
    if (auto it = attributedTitles_.find(state); it != attributedTitles_.end())
        return it->second;
    return std::nullopt;
}

void Button::setAttributedTitle(std::optional<AttributedString> title, ControlStates state)
{
    if (title)
        attributedTitles_[state] = std::move(*title);
    else
        attributedTitles_.erase(state);
    refresh();
}

std::optional<Color> Button::titleColor(ControlStates state) const
{
    if (auto it = titleColors_.find(state); it != titleColors_.end())
        return it->second;
    return std::nullopt;
}

void Button::setTitleColor(std::optional<Color> color, ControlStates state)
{
    if (color)
        titleColors_[state] = *color;
    else
        titleColors_.erase(state);
    refresh();
}

Image Button::image(ControlStates state) const
{
    if (auto it = images_.find(state); it != images_.end())
        return it->second;
    return {};
}

void Button::setImage(Image image, ControlStates state)
{
    // An empty image removes the entry instead of being stored, so the state shows its fallback
    // image, not a blank.
    if (image)
        images_[state] = std::move(image);
    else
        images_.erase(state);
    refresh();
}

Image Button::backgroundImage(ControlStates state) const
{
    if (auto it = backgroundImages_.find(state); it != backgroundImages_.end())
        return it->second;
    return {};
}

void Button::setBackgroundImage(Image image, ControlStates state)
{
    if (image)
        backgroundImages_[state] = std::move(image);
    else
        backgroundImages_.erase(state);
    // The background has no subview to fill and layoutSubviews() does not use it, so a redraw is
    // enough here.
    setNeedsDisplay();
}

std::optional<std::string> Button::currentTitle() const
{
    // An attributed title wins even when it comes from a fallback: with one for Normal and a plain
    // title for Selected, a selected button still gives the attributed text.
    if (auto a = lookup(attributedTitles_, state()))
        return a->string();
    return lookup(titles_, state());
}

std::optional<AttributedString> Button::currentAttributedTitle() const { return lookup(attributedTitles_, state()); }

Color Button::currentTitleColor() const
{
    if (auto c = lookup(titleColors_, state()))
        return *c;
    return type_ == ButtonType::Custom ? Color::white() : tintColor();
}

Image Button::currentImage() const { return lookup(images_, state()).value_or(Image{}); }
Image Button::currentBackgroundImage() const { return lookup(backgroundImages_, state()).value_or(Image{}); }

std::shared_ptr<Label> Button::titleLabel()
{
    if (!titleLabel_) {
        titleLabel_ = Label::make();
        titleLabel_->setFont(Font::systemFont(15));
        addSubview(titleLabel_);
        // titleLabel_ is already set here, so this refresh() fills the label and does not come
        // back to create another.
        refresh();
    }
    return titleLabel_;
}

std::shared_ptr<ImageView> Button::imageView()
{
    if (!imageView_) {
        imageView_ = ImageView::make();
        // The title stays above the image, whichever was asked for first.
        if (titleLabel_)
            insertSubviewBelow(imageView_, titleLabel_.get());
        else
            addSubview(imageView_);
        refresh();
    }
    return imageView_;
}

void Button::refresh()
{
    auto title = currentAttributedTitle();
    auto plain = currentTitle();
    // Creating a subview runs refresh() again from its accessor, so this call stops and leaves the
    // work to the inner one. With both missing, the label is made first, then the image view, and
    // the innermost call fills both.
    if ((title || plain) && !titleLabel_) {
        titleLabel();
        return; // titleLabel() refreshes
    }
    Image img = currentImage();
    if (img && !imageView_) {
        imageView();
        return;
    }
    if (titleLabel_) {
        if (title)
            titleLabel_->setAttributedText(title);
        else
            titleLabel_->setText(plain.value_or(""));
        titleLabel_->setTextColor(currentTitleColor());
        // A subview once made is kept and hidden when the state has nothing for it, so it can
        // return on the next change.
        titleLabel_->setHidden(!plain && !title);
    }
    if (imageView_) {
        imageView_->setImage(img);
        imageView_->setHidden(!img);
    }
    setNeedsLayout();
    setNeedsDisplay();
}

void Button::stateDidChange() { refresh(); }

void Button::setContentEdgeInsets(const EdgeInsets& e)
{
    contentInsets_ = e;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& e)
{
    titleInsets_ = e;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& e)
{
    imageInsets_ = e;
    setNeedsLayout();
}

Size Button::titleSize() const
{
    if (!titleLabel_ || titleLabel_->text().empty())
        return {0, 0};
    // Measured without the button's width; titleRectForContentRect() cuts the result to the room
    // there is.
    return titleLabel_->sizeThatFits({0, 0});
}

Size Button::imageSize() const
{
    Image img = currentImage();
    return img ? img.size() : Size{0, 0};
}

Rect Button::contentRectForBounds(const Rect& bounds) const { return bounds.inset(contentInsets_); }

namespace {
// Places a group of `groupWidth` x `height` in `area`; returns the group's origin.
Point placeGroup(const Rect& area, double groupWidth, double height, ContentHorizontalAlignment h,
                 ContentVerticalAlignment v)
{
    double x = area.x(), y = area.y();
    switch (h) {
    // Fill is placed like Center; titleRectForContentRect() does the filling by widening the title
    // beforehand. A centred group wider than the area sticks out equally on both sides: 70 in 50
    // starts 10 before the area.
    case ContentHorizontalAlignment::Center:
    case ContentHorizontalAlignment::Fill:
        x = area.x() + (area.width() - groupWidth) / 2;
        break;
    case ContentHorizontalAlignment::Left:
        x = area.x();
        break;
    case ContentHorizontalAlignment::Right:
        x = area.maxX() - groupWidth;
        break;
    }
    switch (v) {
    case ContentVerticalAlignment::Center:
    case ContentVerticalAlignment::Fill:
        y = area.y() + (area.height() - height) / 2;
        break;
    case ContentVerticalAlignment::Top:
        y = area.y();
        break;
    case ContentVerticalAlignment::Bottom:
        y = area.maxY() - height;
        break;
    }
    return {x, y};
}
} // namespace

Rect Button::imageRectForContentRect(const Rect& content) const
{
    Size img = imageSize();
    if (img.width <= 0)
        return {content.midX(), content.midY(), 0, 0};
    Rect area = content.inset(imageInsets_);
    Size title = titleSize();
    // The title's width is needed to place the pair. In a 100 x 40 content with a 20 x 20 image
    // and a 30 x 18 title, centred without insets, the group is 50 wide and the image sits at (25,
    // 10). A left image inset of 10 leaves an area of 90, so the image moves by 5, to x = 30.
    double titleW = std::min(title.width, std::max(0.0, content.width() - img.width));
    Point o = placeGroup(area, img.width + titleW, img.height, contentHorizontalAlignment(), contentVerticalAlignment());
    return {o.x, o.y, img.width, img.height};
}

Rect Button::titleRectForContentRect(const Rect& content) const
{
    Size title = titleSize();
    if (title.width <= 0)
        return {content.midX(), content.midY(), 0, 0};
    Size img = imageSize();
    Rect area = content.inset(titleInsets_);
    // The image keeps its size and the title gives way: with an area 40 wide and an image of 20, a
    // title of 30 is cut to 20. The lower bound of 0 covers an image wider than the area.
    double titleW = std::min(title.width, std::max(0.0, area.width() - img.width));
    double titleH = std::min(title.height, std::max(0.0, area.height()));
    // The title takes all the width the image leaves, so the group spans the area.
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Fill)
        titleW = std::max(0.0, area.width() - img.width);
    Point o = placeGroup(area, img.width + titleW, titleH, contentHorizontalAlignment(), contentVerticalAlignment());
    // The title starts where the image's width ends: in the example of the 100 x 40 content, at x
    // = 25 + 20 = 45 and y = (40 - 18) / 2 = 11.
    return {o.x + img.width, o.y, titleW, titleH};
}

void Button::layoutSubviews()
{
    // The rectangles come from virtual methods, so a subclass can move the parts without replacing
    // this method.
    Rect content = contentRectForBounds(bounds());
    if (imageView_)
        imageView_->setFrame(imageRectForContentRect(content));
    if (titleLabel_)
        titleLabel_->setFrame(titleRectForContentRect(content));
}

Size Button::sizeThatFits(Size) const
{
    Size title = titleSize();
    Size img = imageSize();
    Size bg = currentBackgroundImage() ? currentBackgroundImage().size() : Size{0, 0};
    // The offered size is ignored, and the title and image insets do not count. A 30 x 18 title, a
    // 20 x 20 image and content insets of 5 need 60 x 30; an 80 x 25 background raises that to 80
    // x 30.
    double w = title.width + img.width + contentInsets_.left + contentInsets_.right;
    double h = std::max(title.height, img.height) + contentInsets_.top + contentInsets_.bottom;
    return {std::max(w, bg.width), std::max(h, bg.height)};
}

} // namespace ui
