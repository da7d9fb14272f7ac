// DisplayList: what a view's custom drawing recorded, in the order it was drawn.
//
// A view's draw() receives a DisplayList and builds paths and fills or strokes them, in the
// manner of a drawing context: the current path collects moveTo/lineTo/arcs/rectangles until
// fillPath(), strokePath() or fillAndStrokePath() records it with the current colours, line
// width, cap and join, and starts a new path. Coordinates are the view's own (bounds) points.
// Tests read ops(); the renderer replays them above the view's background colour and below its
// subviews.
#pragma once

#include <vector>

#include "kit/ui/Color.h"
#include "kit/ui/Path.h"

namespace kit {

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct DrawOp {
    enum class Kind { Fill, Stroke };
    Kind kind;
    Path path;
    Color color;
    double lineWidth = 1;  // strokes
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    bool operator==(const DrawOp&) const = default;
};

class DisplayList {
public:
    void setFillColor(Color c) { state_.fill = c; }
    void setStrokeColor(Color c) { state_.stroke = c; }
    void setLineWidth(double w) { state_.lineWidth = w; }
    void setLineCap(LineCap c) { state_.cap = c; }
    void setLineJoin(LineJoin j) { state_.join = j; }
    void saveState() { saved_.push_back(state_); }
    void restoreState();

    // The current path.
    void moveTo(double x, double y) { path_.moveTo({x, y}); }
    void lineTo(double x, double y) { path_.lineTo({x, y}); }
    void arcTo(double x1, double y1, double x2, double y2, double radius) {
        path_.arcTo({x1, y1}, {x2, y2}, radius);
    }
    void arc(double cx, double cy, double radius, double startAngle, double endAngle,
             bool clockwise) {
        path_.arc({cx, cy}, radius, startAngle, endAngle, clockwise);
    }
    void addRect(const Rect& r) { path_.addRect(r); }
    void addRoundedRect(const Rect& r, double radius) { path_.addRoundedRect(r, radius); }
    void closePath() { path_.close(); }
    void addPath(const Path& p);
    const Path& currentPath() const { return path_; }

    // Record the current path and start a new one. An empty path records nothing.
    void fillPath();
    void strokePath();
    void fillAndStrokePath();  // a fill, then a stroke of the same path
    void fillRect(const Rect& r);
    void strokeRect(const Rect& r);

    const std::vector<DrawOp>& ops() const { return ops_; }
    bool isEmpty() const { return ops_.empty(); }
    void clear();

private:
    struct State {
        Color fill = Color::black();
        Color stroke = Color::black();
        double lineWidth = 1;
        LineCap cap = LineCap::Butt;
        LineJoin join = LineJoin::Miter;
    };
    void record(DrawOp::Kind kind, const Path& path);
    State state_;
    std::vector<State> saved_;
    Path path_;
    std::vector<DrawOp> ops_;
};

}  // namespace kit
