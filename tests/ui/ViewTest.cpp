/*
 * Checks view geometry, the view tree, layout passes and hit-testing against exact numbers worked
 * out from small frames. Bounds, centre and transform are treated as the base values, and the
 * frame as the box they produce in the superview. Layout requests wait for the run loop, which the
 * tests turn with pump, unless layoutIfNeeded runs them at once. Hit tests start at the fixture's
 * window, and a point that no subview accepts comes back as the window itself.
 */
#include "tests/ui/UiTestSupport.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

using namespace ui;

namespace {

class ViewGeometry : public uitest::Test {};

TEST_F(ViewGeometry, ScaleTransformShrinksAboutTheCentreAndFrameReportsTheBox)
{
    auto v = View::make({40, 60, 100, 50});
    v->setTransform(Transform::scale(0.8, 0.8));
    // The transform leaves centre and bounds alone: 40 + 50 = 90 and 60 + 25 = 85. The frame is
    // the scaled 80 by 40 box around that centre, so it starts at 90 - 40 = 50 and 85 - 20 = 65.
    EXPECT_EQ(v->center(), Point(90, 85));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
    Rect f = v->frame();
    EXPECT_DOUBLE_EQ(f.x(), 50);
    EXPECT_DOUBLE_EQ(f.y(), 65);
    EXPECT_DOUBLE_EQ(f.width(), 80);
    EXPECT_DOUBLE_EQ(f.height(), 40);

    // Moving the centre under the transform moves the shrunken box with it.
    v->setCenter({200, 300});
    // Half of the scaled size is taken off the new centre: 200 - 40 = 160 and 300 - 20 = 280.
    EXPECT_DOUBLE_EQ(v->frame().x(), 160);
    EXPECT_DOUBLE_EQ(v->frame().y(), 280);

    // Setting a frame while scaled keeps the transform: bounds grow to match.
    v->setFrame({0, 0, 160, 80});
    // The bounds are the requested size divided by the scale, 160 / 0.8 = 200 and 80 / 0.8 = 100,
    // and the centre is the middle of the requested frame.
    EXPECT_EQ(v->bounds().size, Size(200, 100));
    EXPECT_EQ(v->center(), Point(80, 40));

    v->setTransform(Transform::identity());
    // Without the scale the full 200 by 100 bounds spread around (80, 40), so the origin turns
    // negative: 80 - 100 and 40 - 50.
    EXPECT_EQ(v->frame(), Rect(-20, -10, 200, 100));
}

TEST_F(ViewGeometry, PointConversionFollowsTransformsAndBoundsOrigin)
{
    auto outer = View::make({10, 20, 200, 200});
    auto inner = View::make({50, 50, 100, 100});
    outer->addSubview(inner);
    window->addSubview(outer);
    // A null target means window coordinates, so both origins add up: 10 + 50 and 20 + 50.
    EXPECT_EQ(inner->convertPoint({0, 0}, nullptr), Point(60, 70));
    EXPECT_EQ(inner->convertPoint({0, 0}, outer.get()), Point(50, 50));

    inner->setTransform(Transform::scale(0.5, 0.5)); // about (100, 100) of outer
    // Half of inner's side is now 25, which puts its corner at 100 - 25 = 75 in outer. The next
    // check runs the same conversion backwards.
    EXPECT_EQ(inner->convertPoint({0, 0}, outer.get()), Point(75, 75));
    EXPECT_EQ(inner->convertPointFrom({75, 75}, outer.get()), Point(0, 0));

    outer->setBounds({0, 30, 200, 200}); // scrolled by 30
    // The bounds origin is subtracted before outer's own position is added: y is 75 - 30 + 20 =
    // 65, and x is 75 + 10 = 85.
    EXPECT_EQ(inner->convertPoint({0, 0}, nullptr), Point(85, 65));
    Rect r = inner->convertRect({0, 0, 100, 100}, nullptr);
    EXPECT_EQ(r, Rect(85, 65, 50, 50));
}

TEST_F(ViewGeometry, HierarchyOrderAndTags)
{
    auto root = View::make({0, 0, 100, 100});
    auto a = View::make(), b = View::make(), c = View::make();
    a->setTag(1);
    b->setTag(2);
    c->setTag(3);
    root->addSubview(a);
    root->addSubview(b);
    root->addSubview(c);
    root->bringSubviewToFront(a.get());
    // Subviews are listed from back to front, so the front view is last.
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{b, c, a}));
    root->sendSubviewToBack(a.get());
    EXPECT_EQ(root->subviews().front(), a);
    root->insertSubviewAbove(a, c.get());
    // Inserting a view that is already a child moves it: a leaves the first slot and is not listed
    // twice.
    EXPECT_EQ(root->subviews(), (std::vector<std::shared_ptr<View>>{b, c, a}));

    auto deep = View::make();
    deep->setTag(42);
    deep->setIdentifier("deep");
    b->addSubview(deep);
    // The search goes below direct children, as deep sits under b.
    EXPECT_EQ(root->viewWithTag(42), deep);
    EXPECT_EQ(root->viewWithIdentifier("deep"), deep);
    EXPECT_EQ(root->viewWithTag(7), nullptr);

    // Moving a view to another superview takes it out of the first.
    c->addSubview(deep);
    EXPECT_TRUE(b->subviews().empty());
    EXPECT_EQ(deep->superview(), c);
    // Having a superview is not enough; root is not in a window yet. Adding root then gives the
    // window to the whole branch, down to deep.
    EXPECT_EQ(deep->window(), nullptr);
    window->addSubview(root);
    EXPECT_EQ(deep->window(), window);
    deep->removeFromSuperview();
    EXPECT_EQ(deep->superview(), nullptr);
    EXPECT_EQ(deep->window(), nullptr);
}

TEST_F(ViewGeometry, SuperviewIsNotOwnedBySubviews)
{
    std::weak_ptr<View> weakParent;
    std::shared_ptr<View> child = View::make();
    {
        auto parent = View::make();
        parent->addSubview(child);
        weakParent = parent;
    }
    // The local variable was the parent's only strong reference. If the child held its superview
    // strongly, the two would keep each other alive and this would fail.
    EXPECT_TRUE(weakParent.expired());
    EXPECT_EQ(child->superview(), nullptr);
}

// Counts layout passes, and does nothing else in them.
struct CountingView : View {
    int layouts = 0;
    void layoutSubviews() override { ++layouts; }
};

TEST_F(ViewGeometry, LayoutPassRunsOnTheRunLoopOnlyWhenNeeded)
{
    auto v = std::make_shared<CountingView>();
    window->addSubview(v);
    pump();
    // Joining the window causes one pass; the second pump finds nothing to do.
    EXPECT_EQ(v->layouts, 1);
    pump();
    EXPECT_EQ(v->layouts, 1);
    v->setFrame({0, 0, 10, 10}); // size change
    v->setFrame({5, 5, 10, 10}); // a move alone needs no layout
    pump();
    // Both frame changes came before the pump, and together they cost one pass, for the new size.
    EXPECT_EQ(v->layouts, 2);
    v->setNeedsLayout();
    // Runs the pass at once and settles the request, so the pump that follows adds none.
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 3);
    pump();
    EXPECT_EQ(v->layouts, 3);
}

struct RestlessView : View {
    int layouts = 0;
    void layoutSubviews() override
    {
        ++layouts;
        // Raises the request again during the very pass that serves it, so a loop that ran until
        // no view asked would never end.
        setNeedsLayout(); // asks again every time
    }
};

TEST_F(ViewGeometry, AViewThatAlwaysAsksForLayoutCannotHangTheRunLoop)
{
    auto v = std::make_shared<RestlessView>();
    window->addSubview(v);
    pump();
    EXPECT_GE(v->layouts, 1);
    // The exact number of passes is left open; what matters is that one pump stops after a few.
    EXPECT_LE(v->layouts, 4);
}

TEST_F(ViewGeometry, AutoresizingFollowsTheSuperviewsSize)
{
    auto parent = View::make({0, 0, 100, 100});
    auto stretch = View::make({10, 10, 80, 20});
    stretch->setAutoresizingMask(Autoresizing::FlexibleWidth);
    auto pinnedBottom = View::make({0, 80, 100, 20});
    pinnedBottom->setAutoresizingMask(Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleWidth);
    parent->addSubview(stretch);
    parent->addSubview(pinnedBottom);
    parent->setFrame({0, 0, 200, 300});
    // The parent grows by 100 in width and 200 in height. Only the flexible width takes up growth
    // here, 80 + 100 = 180, while margins and height stay.
    EXPECT_EQ(stretch->frame(), Rect(10, 10, 180, 20));
    // The flexible top margin takes all the added height, 80 + 200 = 280, which keeps the view on
    // the bottom edge.
    EXPECT_EQ(pinnedBottom->frame(), Rect(0, 280, 200, 20));
}

// ---- hit-testing ----------------------------------------------------------------

class HitTesting : public uitest::Test {};

TEST_F(HitTesting, HiddenTransparentAndNonInteractiveViewsAreSkipped)
{
    auto back = View::make({0, 0, 200, 200});
    auto front = View::make({0, 0, 100, 100});
    window->addSubview(back);
    window->addSubview(front);

    struct Case {
        const char* name;
        std::function<void()> setup;
        bool frontHit;
    };
    // The two alpha cases bracket the limit: 0.009 is skipped and 0.01 is still hit.
    std::vector<Case> cases = {
        {"visible", [] {}, true},
        {"hidden", [&] { front->setHidden(true); }, false},
        {"alpha 0.009", [&] { front->setAlpha(0.009); }, false},
        {"alpha 0.01", [&] { front->setAlpha(0.01); }, true},
        {"no interaction", [&] { front->setUserInteractionEnabled(false); }, false},
        {"clear background still hit", [&] { front->setBackgroundColor(Color::clear()); }, true},
    };
    for (auto& c : cases) {
        // Undoes the previous case first. The background colour is not restored, so the case that
        // changes it comes last.
        front->setHidden(false);
        front->setAlpha(1);
        front->setUserInteractionEnabled(true);
        c.setup();
        auto hit = window->hitTest({50, 50}, nullptr);
        EXPECT_EQ(hit == front, c.frontHit) << c.name;
        if (!c.frontHit) {
            // A skipped front view must pass the touch on to the view behind it, not lose it.
            EXPECT_EQ(hit, back) << c.name;
        }
    }
}

TEST_F(HitTesting, LastSubviewIsOnTopAndSubviewsOutsideBoundsAreUnreachable)
{
    auto a = View::make({0, 0, 100, 100});
    auto b = View::make({50, 50, 100, 100});
    window->addSubview(a);
    window->addSubview(b);
    // The point lies where both views overlap, 50 to 100 on each axis, so only their order
    // decides.
    EXPECT_EQ(window->hitTest({75, 75}, nullptr), b);
    window->bringSubviewToFront(a.get());
    EXPECT_EQ(window->hitTest({75, 75}, nullptr), a);

    // A child sticking out of its parent cannot be touched outside the parent.
    auto child = View::make({80, 80, 50, 50});
    a->addSubview(child);
    EXPECT_EQ(window->hitTest({90, 90}, nullptr), child);
    // The point is inside child, which reaches 130, but outside a, which ends at 100. The search
    // never gets to child, and b, covering 50 to 150, takes the touch.
    EXPECT_EQ(window->hitTest({120, 120}, nullptr), b);

    // A disabled control lets the touch through to what is behind it.
    auto button = Button::make(Rect{0, 0, 40, 40});
    a->addSubview(button);
    EXPECT_EQ(window->hitTest({10, 10}, nullptr), button);
    button->setEnabled(false);
    EXPECT_EQ(window->hitTest({10, 10}, nullptr), a);

    // Labels take no touches until asked to.
    auto label = Label::make({0, 50, 40, 20});
    a->addSubview(label);
    EXPECT_EQ(window->hitTest({10, 60}, nullptr), a);
    label->setUserInteractionEnabled(true);
    EXPECT_EQ(window->hitTest({10, 60}, nullptr), label);
}

TEST_F(HitTesting, ScaledViewIsHitOnlyInsideItsShrunkenBox)
{
    auto v = View::make({0, 0, 100, 100});
    window->addSubview(v);
    v->setTransform(Transform::scale(0.8, 0.8)); // visible box 10...90
    // The point is inside the unscaled frame, so this fails if hit-testing ignores the transform.
    EXPECT_EQ(window->hitTest({5, 5}, nullptr), window);
    EXPECT_EQ(window->hitTest({11, 11}, nullptr), v);
    EXPECT_EQ(window->hitTest({89, 89}, nullptr), v);
    // Being outside on one axis is enough to miss, even with y in the middle.
    EXPECT_EQ(window->hitTest({91, 50}, nullptr), window);
}

} // namespace
