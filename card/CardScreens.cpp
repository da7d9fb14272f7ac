#include "card/CardScreens.h"

#include "core/ScreenRegistry.h"

// Transactions, subsidies and found cards.
#include "card/AllSubsidyTrjnView.h"
#include "card/NfixCard_ContentView.h"
#include "card/TrjnQueryView.h"

namespace card {

void registerCardScreens(core::ScreenRegistry& registry) {
    (void)registry;

    // Transactions, subsidies and found cards.
    registry.registerClass<TrjnQueryView>("TrjnQueryView");
    registry.registerClass<AllSubsidyTrjnView>("AllSubsidyTrjnView");
    registry.registerClass<NfixCard_ContentView>("NfixCard_ContentView");
}

}  // namespace card
