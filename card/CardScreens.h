// The screen table of the card account: holder and account information, loss reports, the query
// password, top-up, transactions, subsidies and found cards: every screen class of this folder that
// is made by name (a function code followed by "View", or a class a notification opens) has one row
// here. The shell calls it when it fills the client's screen registry.
#pragma once

namespace core {
class ScreenRegistry;
}

namespace card {

void registerCardScreens(core::ScreenRegistry& registry);

}  // namespace card
