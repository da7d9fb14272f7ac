/*
 * Building a path only appends tagged elements; nothing is computed or checked until it is read.
 * Each element fills just the fields its kind uses and leaves the rest at their defaults, which
 * keeps the defaulted comparison meaningful. The two readers, bounds and text, walk the list in
 * order and switch on the kind, so a new kind needs a case in both.
 */
#include "kit/ui/Path.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace kit {

void Path::moveTo(Point p) {
    elements_.push_back({.kind = Kind::MoveTo, .p1 = p});
}

void Path::lineTo(Point p) {
    elements_.push_back({.kind = Kind::LineTo, .p1 = p});
}

void Path::arcTo(Point corner, Point towards, double radius) {
    elements_.push_back({.kind = Kind::ArcTo, .p1 = corner, .p2 = towards, .radius = radius});
}

void Path::arc(Point centre, double radius, double startAngle, double endAngle, bool clockwise) {
    elements_.push_back({.kind = Kind::Arc,
                         .p1 = centre,
                         .radius = radius,
                         .startAngle = startAngle,
                         .endAngle = endAngle,
                         .clockwise = clockwise});
}

void Path::addRect(const kit::Rect& r) {
    elements_.push_back({.kind = Kind::Rect, .rect = r});
}

void Path::addRoundedRect(const kit::Rect& r, double radius) {
    elements_.push_back({.kind = Kind::RoundedRect, .rect = r, .radius = radius});
}

void Path::close() {
    elements_.push_back({.kind = Kind::Close});
}

kit::Rect Path::bounds() const {
    // The box starts inside out, so the first point added sets all four edges without a special
    // case.
    double inf = std::numeric_limits<double>::infinity();
    double x0 = inf, y0 = inf, x1 = -inf, y1 = -inf;
    auto add = [&](Point p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    };
    for (const auto& e : elements_) {
        switch (e.kind) {
            case Kind::MoveTo:
            case Kind::LineTo:
                add(e.p1);
                break;
            case Kind::ArcTo:
                add(e.p1);
                add(e.p2);
                break;
            case Kind::Arc:
                // The angles are ignored: centre (10, 10) with radius 5 adds (5, 5) and (15, 15)
                // even for a short arc.
                add({e.p1.x - e.radius, e.p1.y - e.radius});
                add({e.p1.x + e.radius, e.p1.y + e.radius});
                break;
            case Kind::Rect:
            case Kind::RoundedRect:
                add(e.rect.origin);
                add({e.rect.maxX(), e.rect.maxY()});
                break;
            case Kind::Close:
                break;
        }
    }
    // Still inside out means no point was added: the path is empty or holds only Close elements. A
    // single point passes this test and gives a rectangle of zero size at that point.
    if (x0 > x1)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::string Path::describe() const {
    std::string out;
    auto num = [&](double v) {
        char buf[32];
        // The test against 0 also catches negative zero, which would otherwise print as "-0" and
        // make equal shapes read differently. Ten digits hide rounding noise, so 0.1 + 0.2 prints
        // as 0.3.
        std::snprintf(buf, sizeof buf, " %.10g", v == 0 ? 0.0 : v);
        out += buf;
    };
    for (const auto& e : elements_) {
        if (!out.empty())
            out += ' ';
        switch (e.kind) {
            case Kind::MoveTo:
                // The comma operator runs these left to right, letter first; num puts a blank
                // before each number, giving "M 1 2".
                out += 'M', num(e.p1.x), num(e.p1.y);
                break;
            case Kind::LineTo:
                out += 'L', num(e.p1.x), num(e.p1.y);
                break;
            case Kind::ArcTo:
                out += 'T', num(e.p1.x), num(e.p1.y), num(e.p2.x), num(e.p2.y), num(e.radius);
                break;
            case Kind::Arc:
                out += 'A', num(e.p1.x), num(e.p1.y), num(e.radius), num(e.startAngle),
                    num(e.endAngle);
                out += e.clockwise ? " cw" : " ccw";
                break;
            case Kind::Rect:
                out += 'R', num(e.rect.x()), num(e.rect.y()), num(e.rect.width()),
                    num(e.rect.height());
                break;
            case Kind::RoundedRect:
                out += "RR", num(e.rect.x()), num(e.rect.y()), num(e.rect.width()),
                    num(e.rect.height()), num(e.radius);
                break;
            case Kind::Close:
                out += 'Z';
                break;
        }
    }
    return out;
}

}  // namespace kit
