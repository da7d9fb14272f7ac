#include "info/InfoScreens.h"

#include "core/ScreenRegistry.h"
#include "info/OAChildrenView.h"
#include "info/OADetailView.h"
#include "info/OASystemView.h"

namespace info {

void registerInfoScreens(core::ScreenRegistry& registry) {
    // The office system: the to-do list, a category's items, an office page.
    registry.registerClass<OASystemView>("OASystemView");
    registry.registerClass<OAChildrenView>("OAChildrenView");
    registry.registerClass<OADetailView>("OADetailView");
}

}  // namespace info
