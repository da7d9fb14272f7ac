// PaymentRoutes: the sample school's endpoints of payments, fees and finance (utility and network
// fees, merchants, agency fees, orders, salaries). Data files of this family lie in the data
// folder; per-user changes are kept in SchoolState.
#pragma once

namespace httplib {
class Server;
}

namespace sampleserver {

struct SampleData;
class SchoolState;

// Installs the family's endpoints; the data and the state must outlive the server. Throws
// std::runtime_error when a data file of the family is missing or damaged.
void installPaymentRoutes(httplib::Server& server, const SampleData& data, SchoolState& state);

}  // namespace sampleserver
