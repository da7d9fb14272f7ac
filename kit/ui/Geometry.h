// Points, sizes, rectangles and edge insets, in points (the screen's scale turns them into
// pixels only when drawn).
#pragma once

#include <algorithm>

namespace kit {

// Small value types compared field by field with exact equality. Rect stores an origin and a size
// that may be negative; its min and max edges put the sides in order, and the tests and the
// overlap work from those edges, while insetting and offsetting work on the stored values.
struct Point {
    double x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0, height = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    Rect() = default;
    Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    Rect(Point o, Size s) : origin(o), size(s) {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // With a negative width the origin is the right edge: x 10 and width -4 span 6 to 10.
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    bool contains(Point p) const {
        // The left and top edges belong to the rectangle, the right and bottom ones do not, so a
        // point on the border of two adjoining rectangles lies in just one.
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
    bool intersects(const Rect& o) const {
        // Strict comparisons: rectangles that merely touch do not intersect, nor does an empty
        // one.
        return !isEmpty() && !o.isEmpty() && minX() < o.maxX() && o.minX() < maxX() &&
               minY() < o.maxY() && o.minY() < maxY();
    }
    // The overlap of two rectangles; empty (all zero) when they do not overlap.
    Rect intersection(const Rect& o) const {
        double x0 = std::max(minX(), o.minX()), y0 = std::max(minY(), o.minY());
        double x1 = std::min(maxX(), o.maxX()), y1 = std::min(maxY(), o.maxY());
        if (x1 <= x0 || y1 <= y0)
            return {};
        return Rect(x0, y0, x1 - x0, y1 - y0);
    }
    Rect insetBy(double dx, double dy) const {
        // Both sides move, hence twice the inset; negative values grow the rectangle. Too large an
        // inset turns the size negative: width 10 inset by 6 gives -2, which isEmpty reports as
        // empty.
        return Rect(origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy);
    }
    Rect offsetBy(double dx, double dy) const {
        return Rect(origin.x + dx, origin.y + dy, size.width, size.height);
    }
    bool operator==(const Rect&) const = default;
};

struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

}  // namespace kit
