#include "sampleserver/PaymentRoutes.h"

#include <httplib.h>

#include "sampleserver/RouteKit.h"

namespace sampleserver {

void installPaymentRoutes(httplib::Server& server, const SampleData& data, SchoolState& state) {
    (void)server;
    (void)data;
    (void)state;
}

}  // namespace sampleserver
