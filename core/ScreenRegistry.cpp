#include "core/ScreenRegistry.h"

#include <iostream>

namespace core {

ScreenRegistry& ScreenRegistry::shared() {
    static ScreenRegistry registry;
    return registry;
}

std::shared_ptr<kit::ViewController> ScreenRegistry::make(const std::string& name) const {
    auto found = entries_.find(name);
    if (found == entries_.end()) {
        // A developer's aid: a code whose screen is not in the table. Users see the screen's own
        // message ("暂未启用 , 敬请期待"); no other class is tried.
        std::cerr << "ScreenRegistry: no screen class named \"" << name << "\"\n";
        return nullptr;
    }
    return found->second.make();
}

bool ScreenRegistry::isKindOf(const kit::ViewController& screen, const std::string& name) const {
    auto found = entries_.find(name);
    return found != entries_.end() && found->second.isKind(screen);
}

}  // namespace core
