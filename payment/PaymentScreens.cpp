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
    registry.registerClass<TeacherSalaryView>("TeacherSalaryView");
    registry.registerClass<FeeListView>("FeeListView");
    // Utility fees, merchant payment, order records and agency fees.
    registry.registerClass<PowerFareView>("PowerFareView");
    registry.registerClass<WaterView>("WaterView");
    registry.registerClass<NetFareView>("NetFareView");
    registry.registerClass<MobilePaymentView>("MobilePaymentView");
    registry.registerClass<TransRecordsView>("TransRecordsView");
    registry.registerClass<AgentFeeView>("AgentFeeView");
    registry.registerClass<AgentPamentView>("AgentPamentView");
}

}  // namespace payment
