// OARoutes: the sample school's office system: the item lists of "%@/Api/OASystem/GetMyOAInfo"
// (the to-do items, `oaType` "Tasks", and the items of each office category) and the item pages
// the rows open, served by this server itself. The lists come from data/info/oa.json; an
// item's `Url` is this server's own address (as the request named it) with the item's path,
// some with a query, some without, one with a fragment. An item page says whether the
// `iPlanetDirectoryPro` of its query is a live sign-in token, and whose, so that a run can see
// that the address the client opened is recognised.
#pragma once

namespace httplib {
class Server;
}

namespace sampleserver {

struct SampleData;
class SchoolState;

void installOARoutes(httplib::Server& server, const SampleData& data, SchoolState& state);

}  // namespace sampleserver
