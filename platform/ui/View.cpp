/*
 * Implements the view tree: geometry, parent and child links, deferred layout, coordinate
 * conversion, hit-testing, responder links and animation. A parent owns its children through
 * shared pointers, while each child points back with a raw pointer that the parent clears when it
 * goes. Layout requests mark a view and its ancestors and ask the application for a pass, which
 * layoutIfNeeded carries out from the top down. Setters store the final value at once; inside an
 * animation block they also record a movement, and the presentation functions compute the value
 * shown at the current time from it. Animation blocks form one stack shared by the views, whose
 * innermost entry applies.
 */
#include "platform/ui/View.h"

#include "platform/ui/Application.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/ViewLifetime.h"

#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <cmath>

namespace ui {

// Gives the rectangle in which content of a given size is drawn inside b. Apart from the scaling
// modes, the content keeps its size and may reach outside b.
Rect contentRect(ContentMode mode, Size content, const Rect& b)
{
    double w = content.width, h = content.height;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return b;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // Content without an area has no aspect ratio, and dividing by it below would fail.
        if (w <= 0 || h <= 0)
            return b;
        // Fit takes the smaller scale and fill the larger. Content 100 by 50 in a 200 by 200 box
        // has scales 2 and 4: fit gives 200 by 100 at y 50, fill gives 400 by 200 at x -100.
        double sx = b.width() / w, sy = b.height() / h;
        double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        double rw = w * s, rh = h * s;
        return {b.x() + (b.width() - rw) / 2, b.y() + (b.height() - rh) / 2, rw, rh};
    }
    case ContentMode::Center:
        return {b.x() + (b.width() - w) / 2, b.y() + (b.height() - h) / 2, w, h};
    case ContentMode::Top:
        return {b.x() + (b.width() - w) / 2, b.y(), w, h};
    case ContentMode::Bottom:
        return {b.x() + (b.width() - w) / 2, b.maxY() - h, w, h};
    case ContentMode::Left:
        return {b.x(), b.y() + (b.height() - h) / 2, w, h};
    case ContentMode::Right:
        return {b.maxX() - w, b.y() + (b.height() - h) / 2, w, h};
    case ContentMode::TopLeft:
        return {b.x(), b.y(), w, h};
    case ContentMode::TopRight:
        return {b.maxX() - w, b.y(), w, h};
    case ContentMode::BottomLeft:
        return {b.x(), b.maxY() - h, w, h};
    case ContentMode::BottomRight:
        return {b.maxX() - w, b.maxY() - h, w, h};
    }
    // Fallback for a value outside the enumeration.
    return b;
}

namespace {
// One hook for the whole program; setting another replaces it and null turns it off.
detail::ViewGoneHook viewGoneHook = nullptr;
} // namespace

void detail::setViewGoneHook(ViewGoneHook hook) { viewGoneHook = hook; }

View::View() = default;

View::View(const Rect& frame)
{
    // Position is stored as a centre and size as bounds; the frame is derived from them. Frame
    // {10, 20, 100, 40} becomes bounds {0, 0, 100, 40} and centre (60, 40).
    bounds_ = {0, 0, frame.width(), frame.height()};
    center_ = {frame.x() + frame.width() / 2, frame.y() + frame.height() / 2};
}

View::~View()
{
    // Runs first, while the view's own members still exist. The parts belonging to derived classes
    // are already gone by now.
    if (viewGoneHook)
        viewGoneHook(this);
    // Children and recognizers may live on through other owners, so their raw pointers to this
    // view have to be cleared.
    for (auto& sub : subviews_)
        sub->superview_ = nullptr;
    for (auto& r : recognizers_)
        r->setView(nullptr);
}

std::shared_ptr<View> View::make(const Rect& frame) { return std::make_shared<View>(frame); }

namespace {
using Values = std::array<double, 6>;
// These overloads put each animatable property into the same six-number array, so one movement
// type serves them all. Unused places are zero and therefore compare equal.
Values pack(Point p) { return {p.x, p.y}; }
Values pack(const Rect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
Values pack(const Transform& t) { return {t.a, t.b, t.c, t.d, t.tx, t.ty}; }
Values pack(double v) { return {v}; }

// Whether a property set now is shown moving (inside an animation block
// with a duration, animations on).
bool insideAnimatedBlock();
} // namespace

// ---- geometry ------------------------------------------------------------------

Rect View::frame() const
{
    // The frame is the bounds size centred on the origin, transformed, then moved to the centre.
    // The bounds origin plays no part, so scrolling does not move the frame.
    Rect local{-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height()};
    if (transform_.isIdentity())
        return local.offsetBy(center_.x, center_.y);
    return transform_.apply(local).offsetBy(center_.x, center_.y);
}

void View::setFrame(const Rect& frame)
{
    // What is on screen now is captured before the model changes, so a new movement starts from
    // there and not from the old final value.
    const bool animated = insideAnimatedBlock();
    const Values centerBefore = animated ? shown(Motion::Kind::Center, pack(center_)) : Values{};
    const Values boundsBefore = animated ? pack(presentationBounds()) : Values{};
    const Values oldCenter = pack(center_), oldBounds = pack(bounds_);
    Size oldSize = bounds_.size;
    Size size = frame.size;
    // With pure scaling the frame size is divided by the scale: frame width 100 at scale 2 gives
    // bounds width 50. fabs allows for mirrored views. With rotation, skew or a zero scale the
    // bounds keep their size and just the centre moves.
    if (!transform_.isIdentity() && transform_.b == 0 && transform_.c == 0 && transform_.a != 0 && transform_.d != 0)
        size = {frame.width() / std::fabs(transform_.a), frame.height() / std::fabs(transform_.d)};
    else if (!transform_.isIdentity())
        size = bounds_.size;
    center_ = {frame.x() + frame.width() / 2, frame.y() + frame.height() / 2};
    bounds_.size = size;
    // A movement is recorded just for a value that really changed, so setting the same frame again
    // leaves running movements alone.
    if (pack(center_) != oldCenter)
        recordMotion(Motion::Kind::Center, centerBefore, pack(center_));
    if (pack(bounds_) != oldBounds)
        recordMotion(Motion::Kind::Bounds, boundsBefore, pack(bounds_));
    // Moving without resizing does not disturb the subviews.
    if (oldSize != size) {
        setNeedsLayout();
        resizeSubviews(oldSize);
    }
}

void View::setBounds(const Rect& bounds)
{
    Size oldSize = bounds_.size;
    // Must come before the assignment, because presentationBounds falls back to the stored bounds
    // when nothing is moving.
    if (bounds != bounds_)
        recordMotion(Motion::Kind::Bounds, insideAnimatedBlock() ? pack(presentationBounds()) : Values{}, pack(bounds));
    bounds_ = bounds;
    // A change of origin alone shifts what is seen, as in scrolling, and needs neither layout nor
    // resizing.
    if (oldSize != bounds.size) {
        setNeedsLayout();
        resizeSubviews(oldSize);
    }
}

void View::setCenter(Point center)
{
    // The centre shown now is read before the new one is stored, and becomes the start of the
    // movement.
    if (center != center_)
        recordMotion(Motion::Kind::Center, insideAnimatedBlock() ? shown(Motion::Kind::Center, pack(center_)) : Values{},
                     pack(center));
    center_ = center;
}

void View::setTransform(const Transform& t)
{
    if (t != transform_)
        recordMotion(Motion::Kind::Transform, insideAnimatedBlock() ? pack(presentationTransform()) : Values{}, pack(t));
    transform_ = t;
}

void View::resizeSubviews(Size oldSize)
{
    if (!autoresizesSubviews_)
        return;
    // Growth is positive, shrinkage negative; the formula below handles both.
    double dw = bounds_.width() - oldSize.width;
    double dh = bounds_.height() - oldSize.height;
    for (auto& sub : subviews_) {
        unsigned m = sub->autoresizingMask_;
        if (m == Autoresizing::None)
            continue;
        Rect f = sub->frame();
        // Splits the change along one axis among the flexible parts in proportion to their old
        // lengths. Going from 100 to 140 with left 20, width 60 and right 20, where width and
        // right are flexible, the width gains 40 * 60 / 80 = 30, giving x 20 and width 90.
        auto distribute = [](double delta, bool flexLead, bool flexSize, bool flexTrail, double lead, double size,
                             double trail, double& outLead, double& outSize) {
            double flexTotal = (flexLead ? lead : 0) + (flexSize ? size : 0) + (flexTrail ? trail : 0);
            int flexCount = int(flexLead) + int(flexSize) + int(flexTrail);
            outLead = lead;
            outSize = size;
            // With nothing flexible on this axis, position and size stay as they were.
            if (flexCount == 0)
                return;
            auto share = [&](bool flex, double part) {
                if (!flex)
                    return 0.0;
                // When the flexible parts add up to zero there are no proportions to use, so the
                // change is split evenly.
                return flexTotal > 0 ? delta * part / flexTotal : delta / flexCount;
            };
            outLead = lead + share(flexLead, lead);
            outSize = size + share(flexSize, size);
        };
        double x, w, y, h;
        distribute(dw, m & Autoresizing::FlexibleLeftMargin, m & Autoresizing::FlexibleWidth,
                   m & Autoresizing::FlexibleRightMargin, f.x(), f.width(), oldSize.width - f.maxX(), x, w);
        distribute(dh, m & Autoresizing::FlexibleTopMargin, m & Autoresizing::FlexibleHeight,
                   m & Autoresizing::FlexibleBottomMargin, f.y(), f.height(), oldSize.height - f.maxY(), y, h);
        // Going through setFrame lets the child resize its own subviews and join a running
        // animation block.
        sub->setFrame({x, y, w, h});
    }
}

// ---- appearance ----------------------------------------------------------------

void View::setHidden(bool hidden) { hidden_ = hidden; }
void View::setAlpha(double alpha)
{
    // Clamped before the comparison, so setting 1.5 on an opaque view counts as no change.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha != alpha_)
        recordMotion(Motion::Kind::Alpha, insideAnimatedBlock() ? pack(presentationAlpha()) : Values{}, pack(alpha));
    alpha_ = alpha;
}
void View::setBackgroundColor(const Color& color) { backgroundColor_ = color; }
void View::setContentMode(ContentMode mode) { contentMode_ = mode; }

Color View::tintColor() const
{
    // The nearest colour set on the view or an ancestor wins; a view without its own colour
    // inherits.
    for (const View* v = this; v; v = v->superview_)
        if (v->tintColor_)
            return *v->tintColor_;
    return Color::systemBlue();
}

void View::setTintColor(std::optional<Color> color)
{
    tintColor_ = color;
    tintColorDidChange();
}

// ---- hierarchy -----------------------------------------------------------------

std::shared_ptr<View> View::superview() const
{
    if (!superview_)
        return nullptr;
    // The raw link is turned into an owning pointer; the result is null if no shared pointer owns
    // the parent.
    return std::static_pointer_cast<View>(superview_->weak_from_this().lock());
}

std::shared_ptr<Window> View::window() const
{
    const View* v = this;
    while (v->superview_)
        v = v->superview_;
    // A view belongs to a window exactly when the root of its chain is one; a detached tree gives
    // null.
    auto* w = dynamic_cast<const Window*>(v);
    if (!w)
        return nullptr;
    return std::static_pointer_cast<Window>(std::const_pointer_cast<Responder>(w->weak_from_this().lock()));
}

namespace {
View::ScreenWindowHook screenWindowHook = nullptr;

// Raw-pointer counterpart of window(), which also works when the window cannot be locked as a
// shared pointer.
Window* windowOf(const View* v)
{
    while (v->superviewPointer())
        v = v->superviewPointer();
    return const_cast<Window*>(dynamic_cast<const Window*>(v));
}
} // namespace

// Returns the child count when the view is not found, so callers must compare the result with the
// size before using it.
std::size_t View::indexOf(const View* view) const
{
    for (std::size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == view)
            return i;
    return subviews_.size();
}

void View::notifyWindowChange(Window* oldWindow, Window* newWindow, bool before)
{
    // Moving inside one window, or between two detached trees, is no window change and the subtree
    // hears nothing.
    if (oldWindow == newWindow)
        return;
    if (before)
        willMoveToWindow(newWindow);
    else {
        didMoveToWindow();
        // A view outside a window cannot keep keyboard focus. The question comes after
        // didMoveToWindow, when the move is complete.
        if (!newWindow && isFirstResponder())
            resignFirstResponder();
    }
    // Limited to views whose controller is still alive.
    if (screenWindowHook && !controller_.expired())
        screenWindowHook(*this, newWindow, before);
    // Iterates over a copy because the hooks may add or remove children.
    auto subs = subviews_;
    for (auto& s : subs)
        s->notifyWindowChange(oldWindow, newWindow, before);
}

void View::setScreenWindowHook(ScreenWindowHook hook) { screenWindowHook = hook; }

void View::insertSubview(std::shared_ptr<View> view, std::size_t index)
{
    if (!view || view.get() == this)
        return;
    if (view->superview_ == this) {
        // Moving within the same superview: only the order changes.
        std::size_t at = indexOf(view.get());
        subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(at));
        // The index counts positions in the list after the view was taken out, and is clamped to
        // that shorter list. No move hooks run for mere reordering.
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), std::move(view));
        return;
    }
    // Both windows are found before the links change; afterwards the old one could not be reached
    // from the view.
    Window* oldWindow = windowOf(view.get());
    Window* newWindow = windowOf(this);
    view->willMoveToSuperview(this);
    view->notifyWindowChange(oldWindow, newWindow, true);
    if (view->superview_) {
        View* old = view->superview_;
        old->willRemoveSubview(view.get());
        // Looked up after the hooks have run, since they may have changed the old parent's list.
        std::size_t at = old->indexOf(view.get());
        if (at < old->subviews_.size())
            old->subviews_.erase(old->subviews_.begin() + static_cast<std::ptrdiff_t>(at));
    }
    index = std::min(index, subviews_.size());
    // The shared pointer is moved into the list just below, so the later calls go through this raw
    // one.
    View* raw = view.get();
    raw->superview_ = this;
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), std::move(view));
    // Layout requests made while the view was detached did not reach these ancestors, so the marks
    // are carried up now and a pass is scheduled.
    raw->markSubtreeNeedsLayout();
    raw->didMoveToSuperview();
    raw->notifyWindowChange(oldWindow, newWindow, false);
    didAddSubview(raw);
    setNeedsLayout();
}

// The cast gives the largest index, which insertSubview clamps to the end, so the view becomes
// frontmost.
void View::addSubview(std::shared_ptr<View> view) { insertSubview(std::move(view), static_cast<std::size_t>(-1)); }

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling)
{
    std::size_t at = indexOf(sibling);
    // A view that already sits before its sibling will leave a gap when taken out. In [A, B, C],
    // putting A above C lowers the sibling index from 2 to 1, and inserting at 2 gives [B, C, A].
    if (view && view->superview_ == this && indexOf(view.get()) < at)
        --at;
    insertSubview(std::move(view), at < subviews_.size() ? at + 1 : subviews_.size());
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling)
{
    std::size_t at = indexOf(sibling);
    // The same correction as above: in [A, B, C], putting A below C inserts at index 1 and gives
    // [B, A, C].
    if (view && view->superview_ == this && indexOf(view.get()) < at)
        --at;
    insertSubview(std::move(view), at < subviews_.size() ? at : 0);
}

void View::removeFromSuperview()
{
    View* parent = superview_;
    if (!parent)
        return;
    auto keep = sharedAs<View>(); // stays alive through the hooks
    // Read while the chain is still whole.
    Window* oldWindow = windowOf(this);
    // The will-hooks run with the view still in place and the did-hooks after it has gone, so each
    // sees the state its name promises.
    parent->willRemoveSubview(this);
    willMoveToSuperview(nullptr);
    notifyWindowChange(oldWindow, nullptr, true);
    std::size_t at = parent->indexOf(this);
    if (at < parent->subviews_.size())
        parent->subviews_.erase(parent->subviews_.begin() + static_cast<std::ptrdiff_t>(at));
    superview_ = nullptr;
    didMoveToSuperview();
    notifyWindowChange(oldWindow, nullptr, false);
    parent->setNeedsLayout();
}

void View::bringSubviewToFront(const View* view)
{
    std::size_t at = indexOf(view);
    if (at >= subviews_.size())
        return;
    // This copy keeps the view alive between the erase and the insertion at the end, which is the
    // front.
    auto v = subviews_[at];
    subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(at));
    subviews_.push_back(std::move(v));
}

void View::sendSubviewToBack(const View* view)
{
    std::size_t at = indexOf(view);
    if (at >= subviews_.size())
        return;
    auto v = subviews_[at];
    subviews_.erase(subviews_.begin() + static_cast<std::ptrdiff_t>(at));
    subviews_.insert(subviews_.begin(), std::move(v));
}

void View::exchangeSubviews(std::size_t a, std::size_t b)
{
    // An index out of range makes the call do nothing.
    if (a < subviews_.size() && b < subviews_.size())
        std::swap(subviews_[a], subviews_[b]);
}

void View::removeAllSubviews()
{
    // Works on a copy because each removal erases from the original list.
    auto subs = subviews_;
    for (auto& s : subs)
        s->removeFromSuperview();
}

bool View::isDescendantOf(const View* view) const
{
    // A view counts as its own descendant, and null matches nothing.
    for (const View* v = this; v; v = v->superview_)
        if (v == view)
            return true;
    return false;
}

bool View::containsSubview(const View* view) const { return indexOf(view) < subviews_.size(); }

std::shared_ptr<View> View::viewWithTag(int tag)
{
    if (tag_ == tag)
        return sharedAs<View>();
    // Depth first in child order, after the view itself, so with duplicate tags the first one met
    // is returned.
    for (auto& s : subviews_)
        if (auto found = s->viewWithTag(tag))
            return found;
    return nullptr;
}

std::shared_ptr<View> View::viewWithIdentifier(std::string_view identifier)
{
    if (identifier_ == identifier)
        return sharedAs<View>();
    for (auto& s : subviews_)
        if (auto found = s->viewWithIdentifier(identifier))
            return found;
    return nullptr;
}

// Empty points for subclasses. On insertion under a new parent the order is willMoveToSuperview,
// willMoveToWindow, willRemoveSubview on the old parent, didMoveToSuperview, didMoveToWindow, then
// didAddSubview on the new one; the window pair runs just when the window changes.
void View::willMoveToSuperview(View*) {}
void View::didMoveToSuperview() {}
void View::willMoveToWindow(Window*) {}
void View::didMoveToWindow() {}
void View::didAddSubview(View*) {}
void View::willRemoveSubview(View*) {}

// ---- layout --------------------------------------------------------------------

void View::markSubtreeNeedsLayout()
{
    // Stops at the first ancestor already marked, taking those above it to be marked too. This
    // keeps repeated requests cheap.
    for (View* v = superview_; v && !v->subtreeNeedsLayout_; v = v->superview_)
        v->subtreeNeedsLayout_ = true;
    // A tree outside a window keeps its marks but schedules nothing; insertSubview passes them on
    // once it is attached.
    if (superview_ || dynamic_cast<Window*>(this))
        if (windowOf(this))
            Application::shared().scheduleLayout();
}

void View::setNeedsLayout()
{
    // The first flag asks for this view's own layoutSubviews, the second says something at or
    // below it is due.
    needsLayout_ = true;
    subtreeNeedsLayout_ = true;
    markSubtreeNeedsLayout();
}

void View::layoutIfNeeded()
{
    // Unmarked branches end here, so a pass visits little more than what changed.
    if (!needsLayout_ && !subtreeNeedsLayout_)
        return;
    auto keep = weak_from_this().lock();
    if (needsLayout_) {
        // Cleared before the call, so a request made inside layoutSubviews survives for the next
        // pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    // Cleared before the children are visited, so a request raised during their layout marks this
    // view again.
    subtreeNeedsLayout_ = false;
    auto subs = subviews_;
    for (auto& s : subs)
        s->layoutIfNeeded();
}

void View::layoutSubviews() {}

Size View::sizeThatFits(Size) const { return bounds_.size; }

void View::sizeToFit()
{
    // The origin of the frame stays put, so the view grows or shrinks to the right and downwards.
    Size s = sizeThatFits(bounds_.size);
    Rect f = frame();
    setFrame({f.x(), f.y(), s.width, s.height});
}

void View::draw(GraphicsContext&, const Rect&) {}

// ---- coordinates ---------------------------------------------------------------

Point View::pointToSuperview(Point p) const
{
    // Measures from the middle of the bounds, applies the transform there, then adds the centre.
    // With bounds {0, 0, 100, 40} and centre (60, 40), point (0, 0) becomes (-50, -20) and then
    // (10, 20).
    Point local{p.x - bounds_.x() - bounds_.width() / 2, p.y - bounds_.y() - bounds_.height() / 2};
    Point t = transform_.isIdentity() ? local : transform_.apply(local);
    return {t.x + center_.x, t.y + center_.y};
}

Point View::pointFromSuperview(Point p) const
{
    // Undoes pointToSuperview step by step in reverse order; the two have to change together.
    Point local{p.x - center_.x, p.y - center_.y};
    Point t = transform_.isIdentity() ? local : transform_.inverted().apply(local);
    return {t.x + bounds_.x() + bounds_.width() / 2, t.y + bounds_.y() + bounds_.height() / 2};
}

namespace {
const View* topOf(const View* v)
{
    while (v->superviewPointer())
        v = v->superviewPointer();
    return v;
}

// Up to the top view's coordinates (the top view's own transform excluded).
Point toTop(const View* v, Point p)
{
    while (v->superviewPointer()) {
        p = v->pointToSuperview(p);
        v = v->superviewPointer();
    }
    return p;
}

Point fromTop(const View* v, Point p)
{
    // Collected from the view upwards and walked backwards, since a point coming down must pass
    // the outermost view first.
    std::vector<const View*> chain;
    for (const View* x = v; x->superviewPointer(); x = x->superviewPointer())
        chain.push_back(x);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = (*it)->pointFromSuperview(p);
    return p;
}
} // namespace

Point View::convertPoint(Point point, const View* to) const
{
    const View* top = topOf(this);
    Point p = toTop(this, point);
    // A null target means the coordinates of the topmost view, normally the window.
    if (!to)
        return p;
    const View* otherTop = topOf(to);
    // Separate trees share no ancestor, so each top view's superview space is treated as the
    // common one.
    if (otherTop != top) {
        // Different windows: through the screen.
        p = top->pointToSuperview(p);
        p = otherTop->pointFromSuperview(p);
    }
    return fromTop(to, p);
}

Point View::convertPointFrom(Point point, const View* from) const
{
    if (!from)
        return fromTop(this, point);
    // Handed to the other view so that the case of separate trees is handled in one place.
    return from->convertPoint(point, this);
}

Rect View::convertRect(const Rect& r, const View* to) const
{
    // All four corners are converted because rotation can make any of them the extreme one. The
    // result is the upright box around them, so a 10 by 10 square turned by 45 degrees gives about
    // 14.1 by 14.1.
    Point p[4] = {convertPoint({r.minX(), r.minY()}, to), convertPoint({r.maxX(), r.minY()}, to),
                  convertPoint({r.minX(), r.maxY()}, to), convertPoint({r.maxX(), r.maxY()}, to)};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect View::convertRectFrom(const Rect& r, const View* from) const
{
    if (from)
        return from->convertRect(r, this);
    // With no source view there is nothing to call convertRect on, so the corners come down from
    // the top view here.
    Point p[4] = {convertPointFrom({r.minX(), r.minY()}, nullptr), convertPointFrom({r.maxX(), r.minY()}, nullptr),
                  convertPointFrom({r.minX(), r.maxY()}, nullptr), convertPointFrom({r.maxX(), r.maxY()}, nullptr)};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// ---- hit-testing ---------------------------------------------------------------

bool View::pointInside(Point point, const Event*) const { return bounds_.contains(point); }

std::shared_ptr<View> View::hitTest(Point point, const Event* event)
{
    // Shuts out the whole subtree, not just this view. The stored alpha is tested, so a view
    // fading to 0 stops taking touches as soon as the value is set.
    if (hidden_ || alpha_ < 0.01 || !acceptsTouches())
        return nullptr;
    // Children reaching outside the bounds cannot be hit there, unless pointInside is overridden.
    if (!pointInside(point, event))
        return nullptr;
    auto subs = subviews_;
    // Later subviews lie in front, so the search runs from the end and the first hit wins.
    for (auto it = subs.rbegin(); it != subs.rend(); ++it) {
        Point q = (*it)->pointFromSuperview(point);
        if (auto hit = (*it)->hitTest(q, event))
            return hit;
    }
    // No child took the point, so it belongs to this view.
    return sharedAs<View>();
}

// ---- gestures ------------------------------------------------------------------

void View::addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer)
{
    if (!recognizer)
        return;
    // Adding the same recognizer twice has no effect.
    for (auto& r : recognizers_)
        if (r == recognizer)
            return;
    // A recognizer has one view at a time, so it leaves its previous one first.
    if (auto old = recognizer->view(); old && old.get() != this)
        old->removeGestureRecognizer(recognizer.get());
    recognizer->setView(this);
    recognizers_.push_back(std::move(recognizer));
}

void View::removeGestureRecognizer(const GestureRecognizer* recognizer)
{
    auto it = std::find_if(recognizers_.begin(), recognizers_.end(),
                           [&](const auto& r) { return r.get() == recognizer; });
    if (it == recognizers_.end())
        return;
    (*it)->setView(nullptr);
    // Erased after its view link is cleared, because the list may hold the last reference.
    recognizers_.erase(it);
}

bool View::gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }

// ---- responder -----------------------------------------------------------------

bool View::endEditing(bool force)
{
    auto first = Responder::firstResponder();
    auto* view = dynamic_cast<View*>(first.get());
    // Nothing inside this view has focus, so editing counts as ended.
    if (!view || !view->isDescendantOf(this))
        return true;
    // Forcing ignores the delegates' refusals; the plain path below returns false when one
    // refuses.
    if (force) {
        Responder::forceResignFirstResponder();
        return true;
    }
    return view->resignFirstResponder();
}

std::shared_ptr<Responder> View::nextResponder() const
{
    // A view with a live controller passes events to it first; otherwise they go straight to the
    // superview.
    if (auto c = controller_.lock())
        return c;
    if (superview_)
        return superview_->weak_from_this().lock();
    return nullptr;
}

// ---- animation -----------------------------------------------------------------

namespace {
// One open animate call, in seconds of run-loop time, with its option bits.
struct Block {
    double duration;
    double delay;
    unsigned options;
};
// Shared by the views. The last block is the innermost one and supplies the settings for changes
// made now.
struct AnimationState {
    std::vector<Block> blocks;
    bool enabled = true;
    // Views with movements recorded (some may have ended since).
    std::vector<std::weak_ptr<View>> moving;
};
AnimationState& animationState()
{
    static AnimationState s;
    return s;
}

bool insideAnimatedBlock()
{
    auto& st = animationState();
    // Just the innermost block counts, so a nested block of zero duration makes its changes
    // immediate even inside a longer one.
    return st.enabled && !st.blocks.empty() && st.blocks.back().duration > 0;
}

// A cubic Bézier timing curve from (0, 0) to (1, 1): the x of the curve is
// time, the y progress. Solves x(t) = fraction by bisection (monotone in t).
double bezier(double x1, double y1, double x2, double y2, double fraction)
{
    // One coordinate of the curve. The end points are fixed at 0 and 1, so the first term drops
    // out and the last has no factor.
    auto at = [](double p1, double p2, double t) {
        double u = 1 - t;
        return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
    };
    double lo = 0, hi = 1, t = fraction;
    // Forty halvings narrow t to about one part in 10^12, far finer than a visible step.
    for (int i = 0; i < 40; ++i) {
        t = (lo + hi) / 2;
        if (at(x1, x2, t) < fraction)
            lo = t;
        else
            hi = t;
    }
    return at(y1, y2, t);
}
} // namespace

double animationCurveValue(unsigned options, double fraction)
{
    // Written as a negation so that NaN also gives 0. A movement still waiting for its delay has a
    // negative fraction and stays at its start.
    if (!(fraction > 0))
        return 0;
    if (fraction >= 1)
        return 1;
    switch (options & AnimationOptions::CurveMask) {
    case AnimationOptions::CurveEaseIn:
        return bezier(0.42, 0, 1, 1, fraction);
    case AnimationOptions::CurveEaseOut:
        return bezier(0, 0, 0.58, 1, fraction);
    case AnimationOptions::CurveLinear:
        return fraction;
    case AnimationOptions::CurveSystem:
        return bezier(0.25, 0.1, 0.25, 1, fraction);
    // Option bits that name none of the curves above get ease-in and ease-out.
    default:
        return bezier(0.42, 0, 0.58, 1, fraction);
    }
}

void View::animate(double duration, const std::function<void()>& animations, Completion completion)
{
    animate(duration, 0, AnimationOptions::None, animations, std::move(completion));
}

void View::animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
                   Completion completion)
{
    auto& st = animationState();
    // With animations off the length becomes zero: the changes apply at once, but the block and
    // completion still run.
    double effective = st.enabled ? std::max(0.0, duration) : 0;
    st.blocks.push_back({effective, std::max(0.0, delay), options});
    // Runs right away; setters called inside read the block just pushed, which therefore has to
    // stay on the stack until they return.
    if (animations)
        animations();
    st.blocks.pop_back();
    if (completion) {
        // The completion is timed by the run loop and not tied to the movements, so it runs even
        // if they are replaced. Delay 0.2 with duration 0.3 makes it due after 0.5.
        double wait = std::max(0.0, delay) + effective;
        fnd::RunLoop::main().after(wait, [completion = std::move(completion)] { completion(true); });
    }
}

void View::transition(const std::shared_ptr<View>&, double duration, unsigned options,
                      const std::function<void()>& animations, Completion completion)
{
    animate(duration, 0, options, animations, std::move(completion));
}

void View::performWithoutAnimation(const std::function<void()>& actions)
{
    auto& st = animationState();
    bool was = st.enabled;
    // The flag stops recording, while the zero-length block makes currentAnimationDuration report
    // 0 to code called inside.
    st.enabled = false;
    st.blocks.push_back({0, 0, 0});
    if (actions)
        actions();
    st.blocks.pop_back();
    // Restores the earlier setting instead of turning animations on, so calls can be nested.
    st.enabled = was;
}

void View::setAnimationsEnabled(bool enabled) { animationState().enabled = enabled; }
bool View::areAnimationsEnabled() { return animationState().enabled; }

double View::currentAnimationDuration()
{
    auto& st = animationState();
    return st.blocks.empty() ? 0 : st.blocks.back().duration;
}

// True also for blocks of zero duration, including those opened by performWithoutAnimation.
bool View::isInsideAnimationBlock() { return !animationState().blocks.empty(); }

// ---- presentation --------------------------------------------------------------

void View::recordMotion(Motion::Kind kind, const Values& before, const Values& after)
{
    // A movement in flight is replaced: the new one starts where the view is shown.
    std::erase_if(motions_, [kind](const Motion& m) { return m.kind == kind; });
    // Outside an animated block the old movement is already gone, so the property jumps to its new
    // value.
    if (!insideAnimatedBlock())
        return;
    const Block& block = animationState().blocks.back();
    Motion m{kind, before, after};
    // The delay moves the start time; until then the view is shown at the starting value.
    m.begin = fnd::RunLoop::main().now() + block.delay;
    m.duration = block.duration;
    m.curve = block.options & AnimationOptions::CurveMask;
    m.interactive = block.options & AnimationOptions::AllowUserInteraction;
    addMotion(m);
}

void View::addMotion(Motion motion)
{
    const double now = fnd::RunLoop::main().now();
    std::erase_if(motions_, [now](const Motion& m) { return now >= m.begin + m.duration; });
    // A view with movements left was listed when its first one was added, so it needs listing just
    // when it had none. A view not owned by a shared pointer is not listed.
    if (motions_.empty())
        if (auto self = weak_from_this().lock())
            animationState().moving.push_back(std::static_pointer_cast<View>(self));
    motions_.push_back(motion);
}

View::Values View::shown(Motion::Kind kind, Values model) const
{
    // With nothing moving, the stored value is what shows.
    if (motions_.empty())
        return model;
    const double now = fnd::RunLoop::main().now();
    for (const auto& m : motions_) {
        if (m.kind != kind || now >= m.begin + m.duration)
            continue;
        // The duration is positive here, because recordMotion and animateOffset add no others.
        double f = animationCurveValue(m.curve, (now - m.begin) / m.duration);
        // An offset is added to the stored value, while other kinds replace it and so start from
        // zero. From 0 to 100 at progress 0.25 gives 25, or the centre plus 25 for an offset.
        Values out = kind == Motion::Kind::Offset ? model : Values{};
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] += m.from[i] + (m.to[i] - m.from[i]) * f;
        return out;
    }
    return model;
}

Point View::presentationCenter() const
{
    // The centre's own movement is worked out first and the offset is laid on top, so both can run
    // together.
    Values c = shown(Motion::Kind::Offset, shown(Motion::Kind::Center, pack(center_)));
    return {c[0], c[1]};
}

Rect View::presentationBounds() const
{
    Values b = shown(Motion::Kind::Bounds, pack(bounds_));
    return {b[0], b[1], b[2], b[3]};
}

Transform View::presentationTransform() const
{
    Values t = shown(Motion::Kind::Transform, pack(transform_));
    return {t[0], t[1], t[2], t[3], t[4], t[5]};
}

double View::presentationAlpha() const { return std::clamp(shown(Motion::Kind::Alpha, pack(alpha_))[0], 0.0, 1.0); }

Rect View::presentationFrame() const
{
    const Rect b = presentationBounds();
    const Point c = presentationCenter();
    // The same construction as frame(), but from the values shown now instead of the stored ones.
    Rect local{-b.width() / 2, -b.height() / 2, b.width(), b.height()};
    return presentationTransform().apply(local).offsetBy(c.x, c.y);
}

bool View::isAnimating() const
{
    const double now = fnd::RunLoop::main().now();
    return std::any_of(motions_.begin(), motions_.end(), [now](const Motion& m) { return now < m.begin + m.duration; });
}

bool View::ignoresTouchesWhileAnimating() const
{
    const double now = fnd::RunLoop::main().now();
    // A movement on an ancestor carries this view along, so it blocks touches too. The delay
    // before a movement starts counts as part of it.
    for (const View* v = this; v; v = v->superview_)
        for (const auto& m : v->motions_)
            if (!m.interactive && now < m.begin + m.duration)
                return true;
    return false;
}

void View::animateOffset(Point from, Point to, double duration, unsigned options)
{
    // A new offset replaces the running one and leaves the other kinds of movement alone.
    std::erase_if(motions_, [](const Motion& m) { return m.kind == Motion::Kind::Offset; });
    if (!areAnimationsEnabled() || !(duration > 0))
        return;
    // The stored centre is not changed. When the time is up the offset drops out, so the view is
    // shown at its centre whatever the final offset was.
    Motion m{Motion::Kind::Offset, pack(from), pack(to)};
    m.begin = fnd::RunLoop::main().now();
    m.duration = duration;
    m.curve = options & AnimationOptions::CurveMask;
    m.interactive = options & AnimationOptions::AllowUserInteraction;
    addMotion(m);
}

// The view shows its stored values at once; completions already scheduled still run.
void View::removeAllAnimations() { motions_.clear(); }

std::optional<double> View::runningAnimationsEnd()
{
    auto& moving = animationState().moving;
    const double now = fnd::RunLoop::main().now();
    std::optional<double> end;
    // Tidies while it searches: destroyed views and those whose movements have ended leave the
    // list.
    std::erase_if(moving, [&](const std::weak_ptr<View>& weak) {
        auto v = weak.lock();
        if (!v)
            return true;
        std::erase_if(v->motions_, [now](const Motion& m) { return now >= m.begin + m.duration; });
        // Keeps the latest end time; the result stays empty when nothing is moving.
        for (const auto& m : v->motions_)
            end = std::max(end.value_or(m.begin + m.duration), m.begin + m.duration);
        return v->motions_.empty();
    });
    return end;
}

void View::resetAnimations()
{
    // Movements are cleared along with the list, since addMotion relists a view just when it has
    // none left.
    for (auto& weak : animationState().moving)
        if (auto v = weak.lock())
            v->motions_.clear();
    animationState().moving.clear();
}

} // namespace ui
