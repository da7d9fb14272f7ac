// The screen table of payments, fees and finance: utility and network fees, merchant and agency
// payments, order records, fee orders and salaries: every screen class of this folder that is made
// by name (a function code followed by "View", or a class a notification opens) has one row here.
// The shell calls it when it fills the client's screen registry.
#pragma once

namespace core {
class ScreenRegistry;
}

namespace payment {

void registerPaymentScreens(core::ScreenRegistry& registry);

}  // namespace payment
