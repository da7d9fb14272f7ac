#include "card/CardScreens.h"

#include "core/ScreenRegistry.h"

// Transactions, subsidies and found cards.
#include "card/AllSubsidyTrjnView.h"
#include "card/NfixCard_ContentView.h"
#include "card/TrjnQueryView.h"

// Card operations, holder information, top-up.
#include "card/BasicInfoView.h"
#include "card/EaccInfoView.h"
#include "card/ModifyPwdView.h"
#include "card/SerchUserView.h"
#include "card/SetCardLostView.h"
#include "card/SetCardUnLostView.h"
#include "card/TransferRechargeView.h"

namespace card {

void registerCardScreens(core::ScreenRegistry& registry) {
    (void)registry;

    // Transactions, subsidies and found cards.
    registry.registerClass<TrjnQueryView>("TrjnQueryView");
    registry.registerClass<AllSubsidyTrjnView>("AllSubsidyTrjnView");
    registry.registerClass<NfixCard_ContentView>("NfixCard_ContentView");

    // Card operations, holder information, top-up. The base SchoolCardView is opened by no
    // function itself; the top-up's account picker is pushed by the top-up directly.
    registry.registerClass<SetCardLostView>("SetCardLostView");
    registry.registerClass<SetCardUnLostView>("SetCardUnLostView");
    registry.registerClass<ModifyPwdView>("ModifyPwdView");
    registry.registerClass<BasicInfoView>("BasicInfoView");
    registry.registerClass<SerchUserView>("SerchUserView");
    registry.registerClass<EaccInfoView>("EaccInfoView");
    registry.registerClass<TransferRechargeView>("TransferRechargeView");
}

}  // namespace card
