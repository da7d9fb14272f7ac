// Target-style actions: an action bound to a member function of an object that a shared_ptr
// owns, without owning it. When the object has gone, the action does nothing.
//
//   button->addTarget(this, &MyScreen::backAction);           // void backAction()
//   swipe->addTarget(this, &MyTabs::handleSwipeFrom);         // void handleSwipeFrom(Swipe&)
//
// The target must already be owned by a shared_ptr (it derives from enable_shared_from_this,
// as views, controllers and the application delegate do); binding inside the target's own
// constructor throws std::logic_error. A method taking a sender runs only when the sender is of
// the method's parameter type.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>

namespace kit {

template <class T>
auto weakTarget(T* target) {
    auto weak = target->weak_from_this();
    if (weak.expired())
        throw std::logic_error("kit: a target must be owned by a shared_ptr when it is bound");
    return weak;
}

template <class Sender, class T, class S>
std::function<void(Sender&)> bindTarget(T* target, void (T::*method)(S&)) {
    auto weak = weakTarget(target);
    return [weak, target, method](Sender& sender) {
        auto keep = weak.lock();
        if (!keep)
            return;
        if (auto* s = dynamic_cast<S*>(&sender))
            (target->*method)(*s);
    };
}

template <class Sender, class T>
std::function<void(Sender&)> bindTarget(T* target, void (T::*method)()) {
    auto weak = weakTarget(target);
    return [weak, target, method](Sender&) {
        auto keep = weak.lock();
        if (keep)
            (target->*method)();
    };
}

}  // namespace kit
