#include "payment/PaymentScreens.h"

#include "core/ScreenRegistry.h"

namespace payment {

void registerPaymentScreens(core::ScreenRegistry& registry) {
    (void)registry;
}

}  // namespace payment
