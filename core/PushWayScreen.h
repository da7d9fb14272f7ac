// PushWayScreen: the role of the screens a local notification opens (the card-message and
// personal-message screens). The application delegate makes such a screen by class name and
// sets `isFromPushWay` before its view loads; the screen then shows itself as the window's
// root (no back button, its fixed title). A screen takes the role by deriving from this class.
#pragma once

namespace core {

class PushWayScreen {
public:
    virtual ~PushWayScreen() = default;

    bool isFromPushWay() const { return isFromPushWay_; }
    virtual void setIsFromPushWay(bool on) { isFromPushWay_ = on; }

private:
    bool isFromPushWay_ = false;
};

}  // namespace core
