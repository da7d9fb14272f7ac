#include "sampleserver/CardRoutes.h"

#include <httplib.h>

#include <memory>

#include "sampleserver/CardAccountRoutes.h"
#include "sampleserver/CardRecordRoutes.h"

namespace sampleserver {

void installCardRoutes(httplib::Server& server, const SampleData& data, SchoolState& state) {
    // Transactions, subsidies and found cards.
    installCardRecordRoutes(server, data, state);

    // Card operations, electronic accounts and the bank-transfer top-up.
    std::make_shared<CardAccountRoutes>(data, state)->install(server);
}

}  // namespace sampleserver
