// InfoRoutes: the sample school's endpoints of campus information (news, notices, messages, the
// office system, the library, grades, statistics, surroundings, bus lines). Data files of this
// family lie in the data folder; per-user changes are kept in SchoolState.
#pragma once

namespace httplib {
class Server;
}

namespace sampleserver {

struct SampleData;
class SchoolState;

// Installs the family's endpoints; the data and the state must outlive the server. Throws
// std::runtime_error when a data file of the family is missing or damaged.
void installInfoRoutes(httplib::Server& server, const SampleData& data, SchoolState& state);

}  // namespace sampleserver
