/*
 * Serves salaries and two fee lists from one data file that is read at start-up and shared by the
 * handlers. Each handler finds the session user first, then looks up that user's `sno` in its
 * section of the file. A person or month without data is answered as a success with an empty list.
 */
#include "sampleserver/FinanceRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "sampleserver/RouteKit.h"

namespace sampleserver {

using nlohmann::json;

namespace {

// How many months `year`/`month` lie before the server's current month (negative: later).
int64_t monthsBack(int64_t year, int64_t month) {
    // tm_year counts from 1900 and tm_mon from 0. In March 2024, November 2023 gives (2024 - 2023)
    // * 12 + (3 - 11) = 4.
    std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    return (today.tm_year + 1900 - year) * 12 + (today.tm_mon + 1 - month);
}

}  // namespace

void installFinanceRoutes(httplib::Server& server, const SampleData& data, SchoolState& state) {
    auto finance = std::make_shared<const json>(route::dataFile(data, "payment/finance.json"));

    server.Post("/Api/Finance/GetSalaries", [finance, &state](const httplib::Request& req,
                                                              httplib::Response& res) {
        auto user = route::sessionUser(req, state);
        if (!user)
            return route::notSignedIn(res);
        const json& salaries = (*finance)["salaries"];
        auto mine = salaries.find(state.profileText(*user, "sno"));
        int64_t year = route::number(route::field(req, "year"), 0);
        int64_t month = route::number(route::field(req, "month"), 0);
        // The month needs its own check: monthsBack would take month 13 for January of the
        // following year.
        if (mine == salaries.end() || month < 1 || month > 12)
            return route::answer(res, true, "", json::array());
        int64_t back = monthsBack(year, month);
        // The left-out months are stored as distances from now, so the gaps move with the clock.
        json without = mine->value("monthsBackWithout", json::array());
        bool left = std::find(without.begin(), without.end(), json(back)) != without.end();
        // The current month has distance 0 and isn't served; 1 is last month.
        if (back < 1 || back > 24 || left)
            return route::answer(res, true, "", json::array());
        route::answer(res, true, "", mine->value("items", json::array()));
    });

    // Makes one handler per list name. Only the pointer to the name is kept, so pass a string
    // literal.
    auto paged = [finance, &state](const char* list) {
        return [finance, &state, list](const httplib::Request& req, httplib::Response& res) {
            auto user = route::sessionUser(req, state);
            if (!user)
                return route::notSignedIn(res);
            const json& lists = (*finance)[list];
            auto mine = lists.find(state.profileText(*user, "sno"));
            route::answer(res, true, "",
                          mine == lists.end() ? json::array() : route::pageOf(*mine, req));
        };
    };
    server.Post("/Api/Finance/GetFeeList", paged("feeList"));
    server.Post("/Api/Finance/GetFeeOrders", paged("feeOrders"));
}

}  // namespace sampleserver
