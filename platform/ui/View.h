#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Window;
class GestureRecognizer;
class GraphicsContext;

enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight
};

// Where content of `contentSize` goes inside `bounds` for a content mode.
Rect contentRect(ContentMode mode, Size contentSize, const Rect& bounds);

namespace Autoresizing {
inline constexpr unsigned None = 0;
inline constexpr unsigned FlexibleLeftMargin = 1 << 0;
inline constexpr unsigned FlexibleWidth = 1 << 1;
inline constexpr unsigned FlexibleRightMargin = 1 << 2;
inline constexpr unsigned FlexibleTopMargin = 1 << 3;
inline constexpr unsigned FlexibleHeight = 1 << 4;
inline constexpr unsigned FlexibleBottomMargin = 1 << 5;
} // namespace Autoresizing

// Layer properties read by the painter.
struct Layer {
    double cornerRadius = 0;
    double borderWidth = 0;
    Color borderColor = Color::black();
    Color shadowColor = Color::black();
    Size shadowOffset{0, -3};
    double shadowOpacity = 0;
    double shadowRadius = 3;
    bool masksToBounds = false;
};

namespace AnimationOptions {
inline constexpr unsigned None = 0;
inline constexpr unsigned LayoutSubviews = 1 << 0;
inline constexpr unsigned AllowUserInteraction = 1 << 1;
inline constexpr unsigned BeginFromCurrentState = 1 << 2;
inline constexpr unsigned Repeat = 1 << 3;
inline constexpr unsigned Autoreverse = 1 << 4;
inline constexpr unsigned CurveEaseInOut = 0 << 16;
inline constexpr unsigned CurveEaseIn = 1 << 16;
inline constexpr unsigned CurveEaseOut = 2 << 16;
inline constexpr unsigned CurveLinear = 3 << 16;
// The system's own curve: the keyboard's (curve 7) and the screen transitions'.
inline constexpr unsigned CurveSystem = 7 << 16;
inline constexpr unsigned CurveMask = 0xF << 16;
inline constexpr unsigned TransitionNone = 0 << 20;
inline constexpr unsigned TransitionFlipFromLeft = 1 << 20;
inline constexpr unsigned TransitionFlipFromRight = 2 << 20;
inline constexpr unsigned TransitionCrossDissolve = 5 << 20;
} // namespace AnimationOptions

// How far along its way an animation with these options (their curve) is
// after `fraction` of its duration; both run from 0 to 1.
double animationCurveValue(unsigned options, double fraction);

// A rectangle of the screen in a tree of views. Views are owned by
// shared_ptr: a superview owns its subviews; a subview knows its superview
// without owning it. Create with View::make() or std::make_shared.
class View : public Responder {
public:
    View();
    explicit View(const Rect& frame);
    ~View() override;
    static std::shared_ptr<View> make(const Rect& frame = {});

    template <class T = View>
    std::shared_ptr<T> sharedAs()
    {
        return std::static_pointer_cast<T>(shared_from_this());
    }
    template <class T = View>
    std::shared_ptr<const T> sharedAs() const
    {
        return std::static_pointer_cast<const T>(shared_from_this());
    }
    // The class name shown in view-tree dumps.
    virtual const char* className() const { return "View"; }

    // ---- geometry (frame is the transformed box in the superview)
    Rect frame() const;
    virtual void setFrame(const Rect& frame);
    Rect bounds() const { return bounds_; }
    virtual void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    virtual void setCenter(Point center);
    const Transform& transform() const { return transform_; }
    void setTransform(const Transform& t);

    // ---- appearance
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    Color backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(const Color& color);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool clipsToBounds() const { return layer_.masksToBounds; }
    void setClipsToBounds(bool clips) { layer_.masksToBounds = clips; }
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    // Inherited from the superview when not set; the system blue at the top.
    Color tintColor() const;
    void setTintColor(std::optional<Color> color);
    virtual void tintColorDidChange() {}

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // For automation: a stable name to find the view by.
    const std::string& identifier() const { return identifier_; }
    void setIdentifier(std::string id) { identifier_ = std::move(id); }

    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool v) { exclusiveTouch_ = v; }
    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool v) { autoresizesSubviews_ = v; }

    // ---- hierarchy (last subview on top)
    std::shared_ptr<View> superview() const;
    View* superviewPointer() const { return superview_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    std::shared_ptr<Window> window() const;
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void removeFromSuperview();
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviews(std::size_t a, std::size_t b);
    void removeAllSubviews();
    bool isDescendantOf(const View* view) const; // true for the view itself
    bool containsSubview(const View* view) const;
    // Depth first, the view itself first.
    std::shared_ptr<View> viewWithTag(int tag);
    std::shared_ptr<View> viewWithIdentifier(std::string_view identifier);
    template <class T>
    std::shared_ptr<T> viewWithTagAs(int tag)
    {
        return std::dynamic_pointer_cast<T>(viewWithTag(tag));
    }

    virtual void willMoveToSuperview(View* newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(Window* newWindow);
    virtual void didMoveToWindow();
    virtual void didAddSubview(View* subview);
    virtual void willRemoveSubview(View* subview);

    // ---- layout: a pass runs on the run loop after setNeedsLayout (for views
    // in a window), or at once with layoutIfNeeded.
    void setNeedsLayout();
    void layoutIfNeeded();
    bool needsLayout() const { return needsLayout_; }
    virtual void layoutSubviews();
    virtual Size sizeThatFits(Size size) const;
    void sizeToFit();

    // ---- drawing (done by the renderer)
    void setNeedsDisplay() { ++displayGeneration_; }
    unsigned displayGeneration() const { return displayGeneration_; }
    // Custom drawing in bounds coordinates; the default draws nothing.
    virtual void draw(GraphicsContext& context, const Rect& rect);
    virtual bool hasCustomDrawing() const { return false; }
    // Where draw() paints, in bounds coordinates: the bounds, unless the
    // view knows it paints less (a fading picture of it then covers less).
    virtual Rect drawnRect() const { return bounds(); }

    // ---- coordinates; a null view means the window (or the top of the tree).
    Point convertPoint(Point point, const View* to) const;
    Point convertPointFrom(Point point, const View* from) const;
    Rect convertRect(const Rect& rect, const View* to) const;
    Rect convertRectFrom(const Rect& rect, const View* from) const;
    Point pointToSuperview(Point p) const;
    Point pointFromSuperview(Point p) const;

    // ---- hit-testing: skips hidden, nearly transparent (alpha < 0.01) and
    // non-interactive views; later subviews first.
    virtual std::shared_ptr<View> hitTest(Point point, const Event* event);
    virtual bool pointInside(Point point, const Event* event) const;
    // Whether touches may land on this view (controls also need to be enabled).
    virtual bool acceptsTouches() const { return userInteractionEnabled_; }

    // ---- gestures
    void addGestureRecognizer(std::shared_ptr<GestureRecognizer> recognizer);
    void removeGestureRecognizer(const GestureRecognizer* recognizer);
    const std::vector<std::shared_ptr<GestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer);
    // Whether a touch on this view keeps a recognizer of an ancestor from
    // starting (a button's own tap wins over a tap recognizer behind it).
    virtual bool blocksGestureRecognizer(const GestureRecognizer&) const { return false; }

    // ---- editing: resigns the first responder in this subtree.
    virtual bool endEditing(bool force);

    // ---- responder chain: a screen's root view answers to its screen.
    std::shared_ptr<Responder> nextResponder() const override;
    void setViewControllerResponder(std::weak_ptr<Responder> controller) { controller_ = std::move(controller); }
    std::shared_ptr<Responder> viewControllerResponder() const { return controller_.lock(); }
    // Told when a screen's root view is about to enter or leave a window
    // (before) and after it did; set once by the screens' code.
    using ScreenWindowHook = void (*)(View& rootView, Window* newWindow, bool before);
    static void setScreenWindowHook(ScreenWindowHook hook);

    // Text shown by the view, for automation (labels, buttons, fields).
    virtual std::optional<std::string> visibleText() const { return std::nullopt; }

    // ---- animation: final values are set at once; the completion runs after
    // delay + duration on the run loop, in the order the animations started.
    using Completion = std::function<void(bool finished)>;
    static void animate(double duration, const std::function<void()>& animations, Completion completion = {});
    static void animate(double duration, double delay, unsigned options, const std::function<void()>& animations,
                        Completion completion = {});
    static void transition(const std::shared_ptr<View>& view, double duration, unsigned options,
                           const std::function<void()>& animations, Completion completion = {});
    static void performWithoutAnimation(const std::function<void()>& actions);
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    // Inside an animation block: its duration (0 outside).
    static double currentAnimationDuration();
    static bool isInsideAnimationBlock();

    // ---- presentation: what the screen shows. Model values (frame, alpha,
    // transform) take their final values at once; set inside an animation
    // block they are also shown moving from the value shown before, on the
    // run loop's clock, with the block's duration, delay and curve.
    Point presentationCenter() const;
    Rect presentationBounds() const;
    Transform presentationTransform() const;
    double presentationAlpha() const;
    // The shown box in the superview.
    Rect presentationFrame() const;
    bool isAnimating() const;
    // Touches landing on a view while it (or an ancestor) moves without
    // AllowUserInteraction are ignored, as on the phone.
    bool ignoresTouchesWhileAnimating() const;
    // Shows the view shifted by `from`, moving to `to` (screen transitions);
    // the model stays where it is. A duration of 0 ends the shift.
    void animateOffset(Point from, Point to, double duration, unsigned options);
    void removeAllAnimations();
    // When the last movement running on any view ends (none when none runs).
    static std::optional<double> runningAnimationsEnd();
    // Forgets every movement (between tests).
    static void resetAnimations();

private:
    friend class Window;
    void setSuperview(View* superview);
    void notifyWindowChange(Window* oldWindow, Window* newWindow, bool before);
    void markSubtreeNeedsLayout();
    void resizeSubviews(Size oldSize);
    std::size_t indexOf(const View* view) const;

    using Values = std::array<double, 6>;
    struct Motion {
        enum class Kind { Center, Bounds, Transform, Alpha, Offset };
        Kind kind;
        Values from{}, to{};
        double begin = 0, duration = 0;
        unsigned curve = 0;
        bool interactive = false;
    };
    // Records the change from `before` (the shown value) to `after` when an
    // animation block runs; a change outside one ends that movement.
    void recordMotion(Motion::Kind kind, const Values& before, const Values& after);
    void addMotion(Motion motion);
    Values shown(Motion::Kind kind, Values model) const;

    Rect bounds_;
    Point center_;
    Transform transform_;
    bool hidden_ = false;
    double alpha_ = 1;
    Color backgroundColor_ = Color::clear();
    bool opaque_ = true;
    Layer layer_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    std::optional<Color> tintColor_;
    int tag_ = 0;
    std::string identifier_;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    unsigned autoresizingMask_ = Autoresizing::None;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    bool subtreeNeedsLayout_ = true;
    unsigned displayGeneration_ = 0;

    View* superview_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    std::vector<std::shared_ptr<GestureRecognizer>> recognizers_;
    std::weak_ptr<Responder> controller_;
    std::vector<Motion> motions_;
};

} // namespace ui
