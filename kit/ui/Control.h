// Control: a view that sends actions for events (buttons, switches, page controls, fields).
//
// Actions are std::functions or target-style member functions (see Target.h), each for a mask
// of events; they run in the order they were added. A control keeps itself alive while its
// actions run, so an action may remove the control from the tree. A tap on an enabled control
// sends TouchUpInside (subclasses add their own effect first); a disabled control swallows taps.
#pragma once

#include <functional>
#include <vector>

#include "kit/ui/Target.h"
#include "kit/ui/View.h"

namespace kit {

class Control : public View {
public:
    enum Event : unsigned {
        TouchDown = 1 << 0,
        TouchUpInside = 1 << 6,
        ValueChanged = 1 << 12,
        EditingDidBegin = 1 << 16,
        EditingChanged = 1 << 17,
        EditingDidEnd = 1 << 18,
        EditingDidEndOnExit = 1 << 19,
        AllEvents = 0xFFFFFFFFu,
    };
    enum State : unsigned {
        Normal = 0,
        Highlighted = 1 << 0,
        Disabled = 1 << 1,
        Selected = 1 << 2
    };
    enum class HorizontalAlignment { Center, Left, Right, Fill };
    enum class VerticalAlignment { Center, Top, Bottom, Fill };
    using Action = std::function<void(Control&)>;

    using View::View;

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool on);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool on);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool on);
    // Normal, or the bits of Highlighted, Disabled and Selected that hold.
    unsigned state() const;

    HorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(HorizontalAlignment a);
    VerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(VerticalAlignment a);

    void addAction(Action action, unsigned events = TouchUpInside);
    template <class T, class M>
    void addTarget(T* target, M method, unsigned events = TouchUpInside) {
        addAction(bindTarget<Control>(target, method), events);
    }
    void removeAllActions(unsigned events = AllEvents);
    bool hasActions(unsigned events) const;
    void sendActionsForControlEvents(unsigned events);

    bool tapped(Point p) override;

protected:
    // The state changed (enabled, selected or highlighted).
    virtual void stateChanged() {}

private:
    struct Binding {
        unsigned events;
        Action action;
    };
    std::vector<Binding> bindings_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    HorizontalAlignment hAlign_ = HorizontalAlignment::Center;
    VerticalAlignment vAlign_ = VerticalAlignment::Center;
};

}  // namespace kit
