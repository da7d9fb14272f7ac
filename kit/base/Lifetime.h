// Lifetime: the client's idiom for an object that must outlive the call it runs.
//
// A member function that hands control to outside code (a delegate, an action, an observer, a
// subclass's hook, a change of a container that owns the object) may see that code drop the last
// owner of the very object the function runs on: a screen popped from its own button's action, a
// request object released by the delegate it reports to. Such a function starts with
//
//     auto alive = kit::keepAlive(*this);
//
// which holds the object to the end of the function, so the rest of it (and its caller) still
// finds the object whole. Write it only where outside code runs and the object is touched after
// that; an object not held by a shared_ptr gets an empty hold, which is harmless.
//
// To release an object whose own call is still running, hand it to RunLoop::releaseLater.
#pragma once

namespace kit {

template <class T>
[[nodiscard]] auto keepAlive(T& object) {
    return object.weak_from_this().lock();
}

}  // namespace kit
