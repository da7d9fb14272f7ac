// The client's explicit table of screen classes: every screen that is made by class name (the
// home root, tabs, function screens, notification screens) is registered here, so that the
// ScreenRegistry finds it and nothing is ever looked up by symbol.
#pragma once

namespace core {
class ScreenRegistry;
}

namespace shell {

// Registers every screen class of the client under its class name.
void registerClientScreens(core::ScreenRegistry& registry);

}  // namespace shell
