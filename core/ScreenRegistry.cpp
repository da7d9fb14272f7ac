#include "core/ScreenRegistry.h"

#include "kit/base/Log.h"

namespace core {

ScreenRegistry& ScreenRegistry::shared() {
    static ScreenRegistry registry;
    return registry;
}

std::shared_ptr<kit::ViewController> ScreenRegistry::make(const std::string& name) const {
    auto found = entries_.find(name);
    // A missing class is reported as nothing; no other class is tried. The callers show the
    // user their own message ("暂未启用 , 敬请期待"); the debug log names the class.
    if (found == entries_.end()) {
        kit::Log::debug("ScreenRegistry", "no screen class named " + name);
        return nullptr;
    }
    return found->second.make();
}

bool ScreenRegistry::isKindOf(const kit::ViewController& screen, const std::string& name) const {
    auto found = entries_.find(name);
    return found != entries_.end() && found->second.isKind(screen);
}

}  // namespace core
