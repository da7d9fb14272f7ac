#include "payment/PaymentScreens.h"

#include "core/ScreenRegistry.h"
#include "payment/AgentFeeView.h"
#include "payment/AgentPamentView.h"
#include "payment/FeeListView.h"
#include "payment/MobilePaymentView.h"
#include "payment/NetFareView.h"
#include "payment/PowerFareView.h"
#include "payment/TeacherSalaryView.h"
#include "payment/TransRecordsView.h"
#include "payment/WaterView.h"

namespace payment {

void registerPaymentScreens(core::ScreenRegistry& registry) {
    // Finance: the staff salary query, the fee orders and fee lists.
    CAMPUSCARD_REGISTER_CLASS(registry, TeacherSalaryView);
    CAMPUSCARD_REGISTER_CLASS(registry, FeeListView);
    // Utility fees, merchant payment, order records and agency fees.
    CAMPUSCARD_REGISTER_CLASS(registry, PowerFareView);
    CAMPUSCARD_REGISTER_CLASS(registry, WaterView);
    CAMPUSCARD_REGISTER_CLASS(registry, NetFareView);
    CAMPUSCARD_REGISTER_CLASS(registry, MobilePaymentView);
    CAMPUSCARD_REGISTER_CLASS(registry, TransRecordsView);
    CAMPUSCARD_REGISTER_CLASS(registry, AgentFeeView);
    CAMPUSCARD_REGISTER_CLASS(registry, AgentPamentView);
}

}  // namespace payment
