// AppDelegateBase: the part of the application delegate that the core reads and sets.
//
// The delegate itself (window, start-up, message polling) lives in the application shell and
// derives from this class. It holds the signed-in flag `mbool` (false at launch, set true by a
// successful sign-in and by the dispatcher's continuation, never set back during a run) and the
// message-push switch `isMessage` (true at launch). The application object owns the delegate;
// current() finds it there. The static accessors read false when no such delegate is installed
// and ignore sets then. Main thread only.
#pragma once

#include <memory>

#include "kit/ui/Application.h"

namespace core {

class AppDelegateBase : public kit::ApplicationDelegate {
public:
    // The application's delegate when it is one of these, else null.
    static std::shared_ptr<AppDelegateBase> current();

    bool mbool() const { return mbool_; }
    void setMbool(bool on) { mbool_ = on; }
    bool isMessage() const { return isMessage_; }
    void setIsMessage(bool on) { isMessage_ = on; }

    // The current delegate's signed-in flag (false without one), and its setter (ignored
    // without one).
    static bool isSignedIn();
    static void setSignedIn(bool on);

private:
    bool mbool_ = false;
    bool isMessage_ = true;
};

}  // namespace core
