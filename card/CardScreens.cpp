#include "card/CardScreens.h"

#include "core/ScreenRegistry.h"

namespace card {

void registerCardScreens(core::ScreenRegistry& registry) {
    (void)registry;
}

}  // namespace card
