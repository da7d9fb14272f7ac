#include "info/InfoScreens.h"

#include "core/ScreenRegistry.h"

namespace info {

void registerInfoScreens(core::ScreenRegistry& registry) {
    (void)registry;
}

}  // namespace info
