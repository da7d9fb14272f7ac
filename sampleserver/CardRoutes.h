// CardRoutes: the sample school's endpoints of the card account (card operations, holder
// information, top-up, transactions, subsidies, found cards). Data files of this family lie in the
// data folder; per-user changes are kept in SchoolState.
#pragma once

namespace httplib {
class Server;
}

namespace sampleserver {

struct SampleData;
class SchoolState;

// Installs the family's endpoints; the data and the state must outlive the server. Throws
// std::runtime_error when a data file of the family is missing or damaged.
void installCardRoutes(httplib::Server& server, const SampleData& data, SchoolState& state);

}  // namespace sampleserver
