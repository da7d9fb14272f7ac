/*
 * Turns path building into a list of self-contained operations. The drawing state and the current
 * path are separate: saving and restoring touch only the state, while filling or stroking copies
 * both into an operation and then empties the path. Later changes of colour or width therefore
 * leave recorded operations as they were.
 */
#include "kit/ui/DisplayList.h"

namespace kit {

void DisplayList::restoreState() {
    // A restore without a matching save leaves the state alone.
    if (saved_.empty())
        return;
    state_ = saved_.back();
    saved_.pop_back();
}

void DisplayList::addPath(const Path& p) {
    // Replays the elements one by one, so they extend the current path instead of replacing it.
    for (const auto& e : p.elements()) {
        switch (e.kind) {
            case Path::Kind::MoveTo:
                path_.moveTo(e.p1);
                break;
            case Path::Kind::LineTo:
                path_.lineTo(e.p1);
                break;
            case Path::Kind::ArcTo:
                path_.arcTo(e.p1, e.p2, e.radius);
                break;
            case Path::Kind::Arc:
                path_.arc(e.p1, e.radius, e.startAngle, e.endAngle, e.clockwise);
                break;
            case Path::Kind::Rect:
                path_.addRect(e.rect);
                break;
            case Path::Kind::RoundedRect:
                path_.addRoundedRect(e.rect, e.radius);
                break;
            case Path::Kind::Close:
                path_.close();
                break;
        }
    }
}

void DisplayList::record(DrawOp::Kind kind, const Path& path) {
    if (path.isEmpty())
        return;
    DrawOp op{.kind = kind, .path = path};
    // An operation carries one colour, picked by its kind; the line settings are copied for fills
    // too.
    op.color = kind == DrawOp::Kind::Fill ? state_.fill : state_.stroke;
    op.lineWidth = state_.lineWidth;
    op.cap = state_.cap;
    op.join = state_.join;
    ops_.push_back(std::move(op));
}

void DisplayList::fillPath() {
    record(DrawOp::Kind::Fill, path_);
    path_ = Path();
}

void DisplayList::strokePath() {
    record(DrawOp::Kind::Stroke, path_);
    path_ = Path();
}

void DisplayList::fillAndStrokePath() {
    record(DrawOp::Kind::Fill, path_);
    // The first record copied the path, so it is still whole for the stroke, which lands above the
    // fill.
    record(DrawOp::Kind::Stroke, path_);
    path_ = Path();
}

void DisplayList::fillRect(const Rect& r) {
    // A path of its own keeps the one being built untouched.
    Path p;
    p.addRect(r);
    record(DrawOp::Kind::Fill, p);
}

void DisplayList::strokeRect(const Rect& r) {
    Path p;
    p.addRect(r);
    record(DrawOp::Kind::Stroke, p);
}

void DisplayList::clear() {
    ops_.clear();
    path_ = Path();
    saved_.clear();
    state_ = State();
}

}  // namespace kit
