/*
 * Value types for layout arithmetic: points, sizes, insets, rectangles and affine transforms. A
 * rectangle stores its size with its sign and leaves normalizing to the accessors and to
 * standardized(). Transforms combine through concat, on which the scaled, translated and rotated
 * helpers are built, and are then applied to points, sizes or rectangles. The operations return
 * new values and leave their operands unchanged.
 */
#pragma once

#include <cmath>
#include <string>

namespace ui {

// Points (not pixels) throughout; all values are doubles and never rounded.
struct Point {
    double x = 0;
    double y = 0;
    constexpr Point() = default;
    constexpr Point(double x_, double y_) : x(x_), y(y_) {}
    // Exact comparison without tolerance, so values reached by different arithmetic may differ in
    // the last bits.
    friend constexpr bool operator==(const Point&, const Point&) = default;
    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    double distanceTo(const Point& o) const { return std::hypot(x - o.x, y - o.y); }
};

struct Size {
    double width = 0;
    double height = 0;
    constexpr Size() = default;
    constexpr Size(double w, double h) : width(w), height(h) {}
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

// The constructor takes top, left, bottom, right; positive values move an edge inward.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    constexpr EdgeInsets() = default;
    constexpr EdgeInsets(double t, double l, double b, double r) : top(t), left(l), bottom(b), right(r) {}
    static constexpr EdgeInsets all(double v) { return {v, v, v, v}; }
    friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
    constexpr bool isZero() const { return top == 0 && left == 0 && bottom == 0 && right == 0; }
};

// The size may be negative. Equality compares the stored fields, so {10, 10, -10, -10} differs
// from {0, 0, 10, 10} although both cover the same area; standardize both sides to compare areas.
struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin(x, y), size(w, h) {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}
    friend constexpr bool operator==(const Rect&, const Rect&) = default;

    constexpr double x() const { return origin.x; }
    constexpr double y() const { return origin.y; }
    constexpr double width() const { return size.width; }
    constexpr double height() const { return size.height; }
    // The min/max/mid accessors work on the standardized rectangle, as on the phone.
    double minX() const { return std::fmin(origin.x, origin.x + size.width); }
    double maxX() const { return std::fmax(origin.x, origin.x + size.width); }
    // Needs no standardizing: origin 10 with width -10 gives 5, the same centre as origin 0 with
    // width 10.
    double midX() const { return origin.x + size.width / 2; }
    double minY() const { return std::fmin(origin.y, origin.y + size.height); }
    double maxY() const { return std::fmax(origin.y, origin.y + size.height); }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }

    Rect standardized() const;
    // Only an exact zero counts as empty; a negative size is a real area.
    bool isEmpty() const { return size.width == 0 || size.height == 0; }
    // Half-open containment: the far edges are outside.
    bool contains(const Point& p) const;
    bool contains(const Rect& r) const;
    bool intersects(const Rect& r) const;
    Rect intersection(const Rect& r) const; // empty rect at origin when disjoint
    Rect unionWith(const Rect& r) const;
    Rect insetBy(double dx, double dy) const;
    Rect inset(const EdgeInsets& e) const;
    Rect offsetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width, size.height}; }
    Rect integral() const;
};

inline Rect insetRect(const Rect& r, const EdgeInsets& e) { return r.inset(e); }

// Affine transform [a b 0; c d 0; tx ty 1], points as row vectors: p' = p * T.
struct Transform {
    // The defaults form the identity, so Transform{} changes nothing. Braced initializers in this
    // code rely on the order a, b, c, d, tx, ty.
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Transform identity() { return {}; }
    static Transform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Transform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Transform rotation(double radians);

    // Exact as well: a rotation by a full turn usually misses identity by a rounding error.
    bool isIdentity() const { return *this == Transform{}; }
    // this, then `t` (CGAffineTransformConcat order).
    Transform concat(const Transform& t) const;
    // The new step acts before the existing transform, as in the two helpers below:
    // translation(10, 0).scaled(2, 2) sends x = 3 to 16, not 26.
    Transform scaled(double sx, double sy) const { return scale(sx, sy).concat(*this); }
    Transform translated(double x, double y) const { return translation(x, y).concat(*this); }
    Transform rotated(double radians) const { return rotation(radians).concat(*this); }
    Transform inverted() const; // itself when not invertible
    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // A size has no position, so the translation is left out; rotation or mirroring can make the
    // components negative.
    Size apply(const Size& s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    Rect apply(const Rect& r) const; // bounding box of the transformed rectangle
    friend constexpr bool operator==(const Transform&, const Transform&) = default;
};

std::string toString(const Point& p);
std::string toString(const Size& s);
std::string toString(const Rect& r);

} // namespace ui
