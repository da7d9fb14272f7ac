/*
 * Turns rectangles, ellipses, lines, recorded paths and images into cairo calls on one context.
 * The shape methods share a pattern: clear the current path, build a new one, set the colour, then
 * fill or stroke, which uses the path up. The current path is therefore scratch space, and a path
 * a caller has begun does not survive a draw. addRoundedRect and addPath only append to it, so
 * their callers start the path and finish it. Clip, transform and line style stay on the context
 * after a call, which is why the methods that change them restore or reset them, except clipTo,
 * whose caller does the saving.
 */
#include "kit/render/Canvas.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

constexpr double kPi = 3.14159265358979323846;

double length(Point v) {
    return std::hypot(v.x, v.y);
}

// A corner of radius `r` at p1 between the line from the current point and the line towards
// p2, joined to the current point by a straight line.
void tangentArc(cairo_t* cr, Point p1, Point p2, double r) {
    // An arc needs a line to come from. With no current point the corner itself becomes the start
    // of the path and no arc is drawn.
    if (!cairo_has_current_point(cr)) {
        cairo_move_to(cr, p1.x, p1.y);
        return;
    }
    double x0, y0;
    cairo_get_current_point(cr, &x0, &y0);
    Point v1{x0 - p1.x, y0 - p1.y}, v2{p2.x - p1.x, p2.y - p1.y};
    double l1 = length(v1), l2 = length(v2);
    // A zero radius, or a corner that coincides with either neighbour, gives no angle to round.
    // The plain corner is drawn instead, which also keeps the divisions by l1 and l2 below away
    // from zero.
    if (r <= 0 || l1 < 1e-9 || l2 < 1e-9) {
        cairo_line_to(cr, p1.x, p1.y);
        return;
    }
    v1 = {v1.x / l1, v1.y / l1};
    v2 = {v2.x / l2, v2.y / l2};
    double cross = v1.x * v2.y - v1.y * v2.x;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    double dot = std::clamp(v1.x * v2.x + v1.y * v2.y, -1.0, 1.0);
    double theta = std::acos(dot);
    // When the three points lie on one line there is no corner: theta is 0 or pi, so either the
    // tangent below is zero or the bisector has no length to divide by.
    if (std::fabs(cross) < 1e-9 || theta < 1e-9) {
        cairo_line_to(cr, p1.x, p1.y);
        return;
    }
    // The arc touches both lines at distance d from p1, and its centre lies on the bisector at
    // distance h. From (0,0) with p1 (10,0), p2 (10,10) and r 2, theta is a right angle, so d is
    // 2, the arc runs from (8,0) to (10,2) and the centre is (8,2).
    double d = r / std::tan(theta / 2);
    Point t1{p1.x + v1.x * d, p1.y + v1.y * d};
    Point t2{p1.x + v2.x * d, p1.y + v2.y * d};
    Point bis{v1.x + v2.x, v1.y + v2.y};
    double lb = length(bis);
    double h = r / std::sin(theta / 2);
    Point c{p1.x + bis.x / lb * h, p1.y + bis.y / lb * h};
    double a1 = std::atan2(t1.y - c.y, t1.x - c.x);
    double a2 = std::atan2(t2.y - c.y, t2.x - c.x);
    // Brought into the range above -pi up to pi, delta is the short way round, and its sign picks
    // the cairo call: cairo_arc turns only through increasing angles and cairo_arc_negative only
    // through decreasing ones. In the example above a1 is -pi/2 and a2 is 0, so cairo_arc draws a
    // quarter turn.
    double delta = a2 - a1;
    while (delta > kPi)
        delta -= 2 * kPi;
    while (delta <= -kPi)
        delta += 2 * kPi;
    cairo_line_to(cr, t1.x, t1.y);
    if (delta > 0)
        cairo_arc(cr, c.x, c.y, r, a1, a1 + delta);
    else
        cairo_arc_negative(cr, c.x, c.y, r, a1, a1 + delta);
}

cairo_line_cap_t capOf(LineCap c) {
    switch (c) {
        case LineCap::Round:
            return CAIRO_LINE_CAP_ROUND;
        case LineCap::Square:
            return CAIRO_LINE_CAP_SQUARE;
        default:
            return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t joinOf(LineJoin j) {
    switch (j) {
        case LineJoin::Round:
            return CAIRO_LINE_JOIN_ROUND;
        case LineJoin::Bevel:
            return CAIRO_LINE_JOIN_BEVEL;
        default:
            return CAIRO_LINE_JOIN_MITER;
    }
}

}  // namespace

Rect Canvas::clipExtents() const {
    double x1, y1, x2, y2;
    // Cairo answers in the coordinates of the current transform, as the smallest upright box
    // around the clip, so a rounded clip reports its corners too.
    cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
    return {x1, y1, x2 - x1, y2 - y1};
}

void Canvas::clipTo(const Rect& r, double radius) {
    // cairo_clip intersects with the clip already set, so clips only shrink until the caller
    // restores a saved state. A rectangle without area adds no path, and everything is clipped
    // away.
    cairo_new_path(cr_);
    addRoundedRect(r, radius);
    cairo_clip(cr_);
}

void Canvas::addRoundedRect(const Rect& r, double radius) {
    double w = r.width(), h = r.height();
    if (w <= 0 || h <= 0)
        return;
    // The early return above keeps the upper bound positive. A radius of 15 on a 40 by 20
    // rectangle becomes 10, which makes the short sides half circles.
    double rad = std::clamp(radius, 0.0, std::min(w, h) / 2);
    if (rad <= 0) {
        cairo_rectangle(cr_, r.x(), r.y(), w, h);
        return;
    }
    double x = r.x(), y = r.y();
    // Without a new sub-path, cairo would draw a line from the path's previous point to the first
    // arc. The straight sides need no calls, as cairo joins each arc to the one before it.
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - rad, y + rad, rad, -kPi / 2, 0);
    cairo_arc(cr_, x + w - rad, y + h - rad, rad, 0, kPi / 2);
    cairo_arc(cr_, x + rad, y + h - rad, rad, kPi / 2, kPi);
    cairo_arc(cr_, x + rad, y + rad, rad, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Canvas::fillRect(const Rect& r, const Color& c) {
    fillRoundedRect(r, 0, c);
}

void Canvas::fillRoundedRect(const Rect& r, double radius, const Color& c) {
    if (c.a <= 0 || r.isEmpty())
        return;
    cairo_new_path(cr_);
    addRoundedRect(r, radius);
    setColor(c);
    cairo_fill(cr_);
}

void Canvas::fillEllipse(const Rect& r, const Color& c) {
    if (c.a <= 0 || r.isEmpty())
        return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_translate(cr_, r.midX(), r.midY());
    cairo_scale(cr_, r.width() / 2, r.height() / 2);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    // The path keeps the shape it was built with under the scaled transform, and is not part of
    // the state that restore brings back. The colour is set after the restore, which would
    // otherwise undo it.
    cairo_restore(cr_);
    setColor(c);
    cairo_fill(cr_);
}

void Canvas::strokeRoundedRect(const Rect& r, double radius, double width, const Color& c) {
    if (c.a <= 0 || width <= 0 || r.isEmpty())
        return;
    // Cairo centres a stroke on its path, so the path moves in by half the width and its radius
    // shrinks as much. With width 2 and radius 8 the path has radius 7 and the border's outer edge
    // has 8.
    Rect inner = r.insetBy(width / 2, width / 2);
    cairo_new_path(cr_);
    addRoundedRect(inner, std::max(0.0, radius - width / 2));
    setColor(c);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::strokeLine(Point a, Point b, double width, const Color& c, bool roundCaps) {
    if (c.a <= 0 || width <= 0)
        return;
    cairo_new_path(cr_);
    cairo_move_to(cr_, a.x, a.y);
    cairo_line_to(cr_, b.x, b.y);
    setColor(c);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, roundCaps ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_BUTT);
    cairo_stroke(cr_);
    // The cap stays set on the context, so it is put back for later strokes that do not choose
    // one.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
}

void Canvas::addPath(const Path& path) {
    for (const Path::Element& e : path.elements()) {
        switch (e.kind) {
            case Path::Kind::MoveTo:
                cairo_move_to(cr_, e.p1.x, e.p1.y);
                break;
            case Path::Kind::LineTo:
                if (cairo_has_current_point(cr_))
                    cairo_line_to(cr_, e.p1.x, e.p1.y);
                else
                    cairo_move_to(cr_, e.p1.x, e.p1.y);
                break;
            case Path::Kind::ArcTo:
                // p1 is the corner and p2 only gives the direction of the outgoing line. The path
                // ends where the arc meets that line, not at p2.
                tangentArc(cr_, e.p1, e.p2, e.radius);
                break;
            case Path::Kind::Arc:
                // "Clockwise" turns from +x towards -y: decreasing angles with y pointing down.
                if (e.clockwise)
                    cairo_arc_negative(cr_, e.p1.x, e.p1.y, e.radius, e.startAngle, e.endAngle);
                else
                    cairo_arc(cr_, e.p1.x, e.p1.y, e.radius, e.startAngle, e.endAngle);
                break;
            case Path::Kind::Rect:
                cairo_rectangle(cr_, e.rect.x(), e.rect.y(), e.rect.width(), e.rect.height());
                break;
            case Path::Kind::RoundedRect:
                addRoundedRect(e.rect, e.radius);
                break;
            case Path::Kind::Close:
                cairo_close_path(cr_);
                break;
        }
    }
}

void Canvas::replay(const DisplayList& list) {
    for (const DrawOp& op : list.ops()) {
        cairo_new_path(cr_);
        addPath(op.path);
        setColor(op.color);
        if (op.kind == DrawOp::Kind::Fill) {
            cairo_fill(cr_);
        } else {
            cairo_set_line_width(cr_, op.lineWidth);
            cairo_set_line_cap(cr_, capOf(op.cap));
            cairo_set_line_join(cr_, joinOf(op.join));
            cairo_stroke(cr_);
        }
    }
    // Each stroke in the list sets its own cap and join, so the defaults need to come back only
    // once, after the last operation.
    cairo_new_path(cr_);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
}

void Canvas::drawImage(const std::shared_ptr<Image>& image, const Rect& dest, double alpha) {
    if (!image || dest.isEmpty() || alpha <= 0)
        return;
    cairo_surface_t* surface = images_.surfaceOf(image);
    if (!surface) {
        drawPlaceholder(image->name(), dest);
        return;
    }
    double pw = image->pixelWidth(), ph = image->pixelHeight();
    cairo_save(cr_);
    cairo_new_path(cr_);
    // The clip bounds the paint call below, which covers all it can reach; with the padded pattern
    // that would smear the image's edge pixels over the whole view.
    cairo_rectangle(cr_, dest.x(), dest.y(), dest.width(), dest.height());
    cairo_clip(cr_);
    // From here one unit is one image pixel, with the origin at dest's corner. An image 200 pixels
    // wide in a dest 50 points wide is scaled by 0.25. Translating after the scale would shrink
    // the offset as well.
    cairo_translate(cr_, dest.x(), dest.y());
    cairo_scale(cr_, dest.width() / pw, dest.height() / ph);
    cairo_set_source_surface(cr_, surface, 0, 0);
    // The pattern belongs to the context and was made by the call above, so its settings affect
    // this image alone. Padding keeps the filter from blending the image's border with transparent
    // pixels outside it.
    cairo_pattern_t* pattern = cairo_get_source(cr_);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    if (alpha < 1)
        cairo_paint_with_alpha(cr_, alpha);
    else
        cairo_paint(cr_);
    cairo_restore(cr_);
}

void Canvas::drawPlaceholder(const std::string& name, const Rect& dest) {
    if (dest.isEmpty())
        return;
    fillRect(dest, Color::white(0.92));
    strokeRoundedRect(dest, 0, hairline(), Color::white(0.78));
    if (name.empty() || dest.width() < 12 || dest.height() < 8)
        return;
    // Half the box height, kept between 5 and 10 points: a box 8 high gets 5, one 16 high gets 8,
    // and from 20 up it stays 10.
    double size = std::clamp(std::min(dest.height() * 0.5, 10.0), 5.0, 10.0);
    cairo_save(cr_);
    clipTo(dest);
    text_.drawLine(name, Font::systemFont(size), Color::white(0.5), dest.insetBy(2, 0),
                   TextAlignment::Center, LineBreakMode::TruncateMiddle);
    cairo_restore(cr_);
}

}  // namespace kit
