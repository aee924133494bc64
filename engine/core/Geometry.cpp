/*
 * Implements the rectangle tests and the affine transform arithmetic; a zero vector or a transform
 * that cannot be inverted gets a fixed fallback instead of a division by zero.
 */
#include "engine/core/Geometry.h"

#include <algorithm>

namespace engine {

Point Point::normalized() const {
    float len = length();
    if (len == 0) return {1, 0};
    return {x / len, y / len};
}

bool Rect::contains(Point p) const {
    if (size.width <= 0 || size.height <= 0) return false;
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

bool Rect::intersects(const Rect& o) const {
    // Only a strict gap on one of the axes separates the two, so rectangles that merely touch do
    // intersect.
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
}

Rect Rect::unionWith(const Rect& o) const {
    float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Transform Transform::operator*(const Transform& i) const {
    Transform r;
    r.a = a * i.a + c * i.b;
    r.b = b * i.a + d * i.b;
    r.c = a * i.c + c * i.d;
    r.d = b * i.c + d * i.d;
    // The inner offset passes through this matrix first: a scale of 2 with tx 5 over an inner tx
    // of 3 gives 2 * 3 + 5 = 11.
    r.tx = a * i.tx + c * i.ty + tx;
    r.ty = b * i.tx + d * i.ty + ty;
    return r;
}

Transform Transform::inverse() const {
    float det = a * d - b * c;
    // No inverse exists here, and the result maps every point to (0, 0).
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float k = 1.0f / det;
    Transform r;
    r.a = d * k;
    r.b = -b * k;
    r.c = -c * k;
    r.d = a * k;
    r.tx = (c * ty - d * tx) * k;
    r.ty = (b * tx - a * ty) * k;
    return r;
}

Rect Transform::applyToRect(const Rect& r) const {
    Point p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                  apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
