// The screen table of campus information: news and notices, messages, the office system, the
// library, grades, statistics, surroundings and bus lines: every screen class of this folder that
// is made by name (a function code followed by "View", or a class a notification opens) has one row
// here. The shell calls it when it fills the client's screen registry.
#pragma once

namespace core {
class ScreenRegistry;
}

namespace info {

void registerInfoScreens(core::ScreenRegistry& registry);

}  // namespace info
