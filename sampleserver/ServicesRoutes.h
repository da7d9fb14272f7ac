// ServicesRoutes: the sample school's campus services: places near the campus
// ("%@/Api/CampRound/GetCampRounds": shops, food and hotels by `typeCode`, paged), the bus
// stations with their lines ("%@/Api/CampRound/GetBusStationList", paged by `pindex`) and a
// line's detail ("%@/Api/CampRound/GetBusLineByID"), none of them needing a session; and, for a
// signed-in user, the grades one term per page ("%@/Api/Score/Query") and the usage figures
// ("%@/Api/Statistics/GetHisTotal", "%@/Api/Statistics/GetClickApp"). Everything is read-only,
// from data/info/camprounds.json, bus.json, scores.json and statistics.json.
#pragma once

namespace httplib {
class Server;
}

namespace sampleserver {

struct SampleData;
class SchoolState;

void installServicesRoutes(httplib::Server& server, const SampleData& data, SchoolState& state);

}  // namespace sampleserver
