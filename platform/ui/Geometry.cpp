/*
 * Implements the rectangle arithmetic, the affine transforms and the text forms of the geometry
 * types. Most rectangle operations read their edges through the min/max accessors, so a negative
 * width or height describes the same area measured from the opposite corner. The inset by
 * EdgeInsets instead works on the stored origin and size.
 */
#include "platform/ui/Geometry.h"

#include <algorithm>
#include <cstdio>

namespace ui {

Rect Rect::standardized() const
{
    return {minX(), minY(), std::fabs(size.width), std::fabs(size.height)};
}

bool Rect::contains(const Point& p) const
{
    return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
}

bool Rect::contains(const Rect& r) const
{
    // Shared far edges are allowed here, unlike for a point, so a rectangle contains itself; an
    // empty one is never contained.
    return !r.isEmpty() && r.minX() >= minX() && r.maxX() <= maxX() && r.minY() >= minY() && r.maxY() <= maxY();
}

bool Rect::intersects(const Rect& r) const
{
    return !intersection(r).isEmpty();
}

Rect Rect::intersection(const Rect& r) const
{
    double x0 = std::max(minX(), r.minX());
    double y0 = std::max(minY(), r.minY());
    double x1 = std::min(maxX(), r.maxX());
    double y1 = std::min(maxY(), r.maxY());
    // Touching edges count as disjoint: 0..10 and 10..20 give x0 = x1 = 10.
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::unionWith(const Rect& r) const
{
    // An empty rectangle adds nothing, not even its origin, so a union can be accumulated from
    // Rect{}.
    if (isEmpty())
        return r.standardized();
    if (r.isEmpty())
        return standardized();
    double x0 = std::min(minX(), r.minX());
    double y0 = std::min(minY(), r.minY());
    double x1 = std::max(maxX(), r.maxX());
    double y1 = std::max(maxY(), r.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::insetBy(double dx, double dy) const
{
    Rect s = standardized();
    // Negative amounts grow the rectangle: {0, 0, 10, 10} inset by -2, -2 becomes {-2, -2, 14,
    // 14}.
    return {s.origin.x + dx, s.origin.y + dy, s.size.width - 2 * dx, s.size.height - 2 * dy};
}

Rect Rect::inset(const EdgeInsets& e) const
{
    return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right, size.height - e.top - e.bottom};
}

Rect Rect::integral() const
{
    Rect s = standardized();
    // Rounds outward so the result covers the source: 0.4..10.2 becomes 0..11.
    double x0 = std::floor(s.minX()), y0 = std::floor(s.minY());
    double x1 = std::ceil(s.maxX()), y1 = std::ceil(s.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Transform Transform::rotation(double radians)
{
    double cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

Transform Transform::concat(const Transform& t) const
{
    // With row vectors this is the product this * t. Scaling by 2 and then translating by 5 sends
    // x = 1 to 7; the other order gives 12.
    return {a * t.a + b * t.c,      a * t.b + b * t.d,      c * t.a + d * t.c,
            c * t.b + d * t.d,      tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

Transform Transform::inverted() const
{
    double det = a * d - b * c;
    if (det == 0)
        return *this;
    Transform r;
    r.a = d / det;
    r.b = -b / det;
    r.c = -c / det;
    r.d = a / det;
    // The old translation, negated and carried through the inverted linear part.
    r.tx = (c * ty - d * tx) / det;
    r.ty = (b * tx - a * ty) / det;
    return r;
}

Rect Transform::apply(const Rect& r) const
{
    // All four corners are needed, since a rotation can make any of them the extreme one.
    Point p[4] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                  apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string toString(const Point& p)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "{%g, %g}", p.x, p.y);
    return buf;
}

std::string toString(const Size& s)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "{%g, %g}", s.width, s.height);
    return buf;
}

std::string toString(const Rect& r)
{
    return "{" + toString(r.origin) + ", " + toString(r.size) + "}";
}

} // namespace ui
