#include "payment/PaymentScreens.h"

#include "core/ScreenRegistry.h"
#include "payment/FeeListView.h"
#include "payment/TeacherSalaryView.h"

namespace payment {

void registerPaymentScreens(core::ScreenRegistry& registry) {
    // Finance: the staff salary query, the fee orders and fee lists.
    registry.registerClass<TeacherSalaryView>("TeacherSalaryView");
    registry.registerClass<FeeListView>("FeeListView");
}

}  // namespace payment
