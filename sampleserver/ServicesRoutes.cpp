/*
 * Loads the campus services' JSON once, while the routes are being installed, and registers POST
 * handlers that answer out of it. A data file of the wrong shape therefore stops installation with
 * an exception instead of spoiling a later request. Each handler captures its own copy of the list
 * or object it serves, so the local variables may go when the function returns, and an edited file
 * shows only after a restart. The school state is captured by reference and must outlive the
 * server.
 */
#include "sampleserver/ServicesRoutes.h"

#include <httplib.h>

#include <algorithm>

#include "sampleserver/RouteKit.h"

namespace sampleserver {

namespace {

using nlohmann::json;
using route::answer;
using route::field;

// Returns a copy of the array under `key`. A missing key and a value of another type end in the
// same exception, and so does an `object` that is not a JSON object, because find() then gives
// end().
json listOf(const json& object, const char* key, const char* file) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_array())
        throw std::runtime_error(std::string(file) + ": `" + key + "` is not a list");
    return *it;
}

}  // namespace

void installServicesRoutes(httplib::Server& server, const SampleData& data, SchoolState& state) {
    const json places = route::dataFile(data, "info/camprounds.json");
    const json bus = route::dataFile(data, "info/bus.json");
    const json scores = route::dataFile(data, "info/scores.json");
    const json statistics = route::dataFile(data, "info/statistics.json");
    // The bus file needs no test here, since listOf below refuses anything but an object with both
    // lists.
    if (!places.is_object() || !scores.is_object() || !statistics.is_object())
        throw std::runtime_error("info/: the services data files must hold objects");
    const json stations = listOf(bus, "stations", "info/bus.json");
    const json lines = listOf(bus, "lines", "info/bus.json");
    const json visits = listOf(statistics, "visits", "info/statistics.json");

    server.Post("/Api/CampRound/GetCampRounds",
                [places](const httplib::Request& req, httplib::Response& res) {
                    // The type code is itself the key of the top-level object, so a new kind of
                    // place needs only a new key in the data file.
                    auto kind = places.find(field(req, "typeCode"));
                    if (kind == places.end())
                        return answer(res, false, "类型代码有误");
                    answer(res, true, "", route::pageOf(*kind, req));
                });
    server.Post("/Api/CampRound/GetBusStationList", [stations](const httplib::Request& req,
                                                               httplib::Response& res) {
        // This endpoint's paging fields have their own names, which are handed to pageOf here.
        answer(res, true, "", route::pageOf(stations, req, {.index = "pindex", .size = "psize"}));
    });
    server.Post("/Api/CampRound/GetBusLineByID",
                [lines](const httplib::Request& req, httplib::Response& res) {
                    std::string id = field(req, "id");
                    // IDs are compared by their JSON text: a number 12 dumps as 12 and matches the
                    // field "12", while a string ID would dump with its quotes. With duplicate IDs
                    // the first line in the file wins.
                    for (const auto& line : lines)
                        if (line.contains("ID") && line["ID"].dump() == id)
                            return answer(res, true, "", line);
                    answer(res, false, "没有该线路", nullptr);
                });

    // The grades of the session's user: term `pageIndex` (from 1) as one page; `pageSize` is
    // always 1 term.
    server.Post("/Api/Score/Query",
                [scores, &state](const httplib::Request& req, httplib::Response& res) {
                    auto user = route::sessionUser(req, state);
                    if (!user)
                        return route::notSignedIn(res);
                    auto terms = scores.find(state.profileText(*user, "sno"));
                    int64_t index = route::number(field(req, "pageIndex"), 0);
                    // The order of the tests matters: `terms` may be dereferenced only once it is
                    // known not to be end(), and index 0 must be refused before 1 is subtracted.
                    // With 3 terms, index 3 answers element 2 and index 4 answers success with an
                    // empty list.
                    if (terms == scores.end() || !terms->is_array() || index < 1 ||
                        static_cast<size_t>(index) > terms->size())
                        return answer(res, true, "", json::array());
                    answer(res, true, "", (*terms)[static_cast<size_t>(index - 1)]);
                });
    server.Post("/Api/Statistics/GetHisTotal",
                [statistics, &state](const httplib::Request& req, httplib::Response& res) {
                    // The session only opens the door here; the figures are the same for every
                    // signed-in user.
                    if (!route::sessionUser(req, state))
                        return route::notSignedIn(res);
                    // A data file without "history" still answers success, with null as the data.
                    answer(res, true, "", statistics.value("history", json(nullptr)));
                });
    server.Post("/Api/Statistics/GetClickApp",
                [visits, &state](const httplib::Request& req, httplib::Response& res) {
                    if (!route::sessionUser(req, state))
                        return route::notSignedIn(res);
                    answer(res, true, "", visits);
                });
}

}  // namespace sampleserver
