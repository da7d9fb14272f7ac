// Path: the outline a custom drawing fills or strokes, as the list of elements it was built
// from (in the drawing view's own coordinates).
//
// Elements keep their kind so that tests can read a shape back and the renderer can replay it:
// move, line, tangent arc (a corner of the given radius between the lines towards p1 and from
// p1 towards p2), centred arc (angles in radians from the +x axis, y pointing down), rectangle,
// rounded rectangle, close.
#pragma once

#include <string>
#include <vector>

#include "kit/ui/Geometry.h"

namespace kit {

class Path {
public:
    enum class Kind { MoveTo, LineTo, ArcTo, Arc, Rect, RoundedRect, Close };
    struct Element {
        Kind kind;
        Point p1;        // MoveTo/LineTo: the point; ArcTo: the corner; Arc: the centre
        Point p2;        // ArcTo: the point the corner turns towards
        kit::Rect rect;  // Rect, RoundedRect
        double radius = 0;
        double startAngle = 0, endAngle = 0;  // Arc
        bool clockwise = false;               // Arc: true turns from +x towards -y
        bool operator==(const Element&) const = default;
    };

    void moveTo(Point p);
    void lineTo(Point p);
    void arcTo(Point corner, Point towards, double radius);
    void arc(Point centre, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const kit::Rect& r);
    void addRoundedRect(const kit::Rect& r, double radius);
    void close();

    bool isEmpty() const { return elements_.empty(); }
    const std::vector<Element>& elements() const { return elements_; }
    // The smallest rectangle holding every point named by the elements (arcs by their ends and
    // corners, centred arcs by their whole circle).
    kit::Rect bounds() const;

    // A compact text of the elements, for tests: "M x y", "L x y", "T x1 y1 x2 y2 r",
    // "A cx cy r a0 a1 cw|ccw", "R x y w h", "RR x y w h r", "Z", separated by blanks; numbers
    // in their shortest form.
    std::string describe() const;

    bool operator==(const Path&) const = default;

private:
    std::vector<Element> elements_;
};

}  // namespace kit
