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
    CAMPUSCARD_REGISTER_CLASS(registry, TrjnQueryView);
    CAMPUSCARD_REGISTER_CLASS(registry, AllSubsidyTrjnView);
    CAMPUSCARD_REGISTER_CLASS(registry, NfixCard_ContentView);

    // Card operations, holder information, top-up. The base SchoolCardView is opened by no
    // function itself; the top-up's account picker is pushed by the top-up directly.
    CAMPUSCARD_REGISTER_CLASS(registry, SetCardLostView);
    CAMPUSCARD_REGISTER_CLASS(registry, SetCardUnLostView);
    CAMPUSCARD_REGISTER_CLASS(registry, ModifyPwdView);
    CAMPUSCARD_REGISTER_CLASS(registry, BasicInfoView);
    CAMPUSCARD_REGISTER_CLASS(registry, SerchUserView);
    CAMPUSCARD_REGISTER_CLASS(registry, EaccInfoView);
    CAMPUSCARD_REGISTER_CLASS(registry, TransferRechargeView);
}

}  // namespace card
