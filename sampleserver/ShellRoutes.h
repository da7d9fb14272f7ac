// ShellRoutes: the sample school's endpoints of the client's own settings (updates, phone binding,
// about, feedback). Data files of this family lie in the data folder; per-user changes are kept in
// SchoolState.
#pragma once

namespace httplib {
class Server;
}

namespace sampleserver {

struct SampleData;
class SchoolState;

// Installs the family's endpoints; the data and the state must outlive the server. Throws
// std::runtime_error when a data file of the family is missing or damaged.
void installShellRoutes(httplib::Server& server, const SampleData& data, SchoolState& state);

}  // namespace sampleserver
