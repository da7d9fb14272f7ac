// ScreenRegistry: the client's table of screen classes by class name.
//
// Screens are found by name (a function code followed by "View", a tab's class): the application
// shell fills the registry with one explicit table of every screen class and its factory; tests
// register small screens of their own. A name that is not in the table is a missing class: make()
// names it in the debug log and returns null, and nothing is ever guessed in its place. A class
// registered under a name need not be a screen controller; make() builds it and drops it, returning
// null, as the dispatcher does with such an object. The registry also answers whether a screen is
// of a registered class or derives from it (isKindOf), which the back actions use to find the
// function menus in a navigation stack. One shared instance, main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "kit/ui/ViewController.h"

// Registers class `Class` under the name it is declared with, spelled once:
// CAMPUSCARD_REGISTER_CLASS(registry, TrjnQueryView) registers TrjnQueryView as "TrjnQueryView".
#define CAMPUSCARD_REGISTER_CLASS(registry, Class) (registry).registerClass<Class>(#Class)

namespace core {

class ScreenRegistry {
public:
    static ScreenRegistry& shared();

    // Registers `factory` (a callable returning std::shared_ptr<T>) under `name`, replacing an
    // earlier entry of that name. T may be any class; only a kit::ViewController is a screen.
    template <class Factory>
    void registerScreen(const std::string& name, Factory factory) {
        using Made = std::invoke_result_t<Factory&>;
        using T = typename Made::element_type;
        Entry entry;
        if constexpr (std::is_base_of_v<kit::ViewController, T>) {
            entry.make = [factory]() mutable -> std::shared_ptr<kit::ViewController> {
                return factory();
            };
            entry.isKind = [](const kit::ViewController& screen) {
                return dynamic_cast<const T*>(&screen) != nullptr;
            };
        } else {
            entry.make = [factory]() mutable -> std::shared_ptr<kit::ViewController> {
                factory();  // made, and dropped: not a screen controller
                return nullptr;
            };
            entry.isKind = [](const kit::ViewController&) { return false; };
        }
        entries_[name] = std::move(entry);
    }
    // Registers class T made by plain construction.
    template <class T>
    void registerClass(const std::string& name) {
        registerScreen(name, [] { return std::make_shared<T>(); });
    }

    bool contains(const std::string& name) const { return entries_.count(name) > 0; }
    // A new screen of the class named `name`; null when the name is missing (named in the debug
    // log, kit::Log) or when the class is not a screen controller.
    std::shared_ptr<kit::ViewController> make(const std::string& name) const;
    // Whether `screen` is of the class registered under `name` or of a class derived from it;
    // false when the name is missing.
    bool isKindOf(const kit::ViewController& screen, const std::string& name) const;

    void unregisterScreen(const std::string& name) { entries_.erase(name); }
    // Forgets every entry (tests, between cases).
    void clear() { entries_.clear(); }

private:
    struct Entry {
        std::function<std::shared_ptr<kit::ViewController>()> make;
        std::function<bool(const kit::ViewController&)> isKind;
    };
    std::map<std::string, Entry> entries_;
};

}  // namespace core
