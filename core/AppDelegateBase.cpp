/*
 * Looks the delegate up by a checked cast on each call and caches nothing, so both signed-in
 * accessors reach the currently installed one.
 */
#include "core/AppDelegateBase.h"

namespace core {

std::shared_ptr<AppDelegateBase> AppDelegateBase::current() {
    return std::dynamic_pointer_cast<AppDelegateBase>(kit::Application::shared().delegate());
}

bool AppDelegateBase::isSignedIn() {
    auto delegate = current();
    return delegate && delegate->mbool();
}

void AppDelegateBase::setSignedIn(bool on) {
    if (auto delegate = current())
        delegate->setMbool(on);
}

}  // namespace core
