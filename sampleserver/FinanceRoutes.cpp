#include "sampleserver/FinanceRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "sampleserver/RouteKit.h"

namespace sampleserver {

using nlohmann::json;

namespace {

// A whole number of the form (at most six digits), or `fallback`.
int number(const std::string& text, int fallback) {
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return fallback;
    return std::stoi(text);
}

// How many months `year`/`month` lie before the server's current month (negative: later).
int monthsBack(int year, int month) {
    std::time_t now = std::time(nullptr);
    std::tm today{};
    localtime_r(&now, &today);
    return (today.tm_year + 1900 - year) * 12 + (today.tm_mon + 1 - month);
}

// One page of `list`: pageIndex from 1, pageSize 1 to 100.
json pageOf(const json& list, const httplib::Request& req) {
    int page = std::max(1, number(route::field(req, "pageIndex"), 1));
    int size = std::clamp(number(route::field(req, "pageSize"), 10), 1, 100);
    json out = json::array();
    if (!list.is_array())
        return out;
    size_t first = static_cast<size_t>(page - 1) * static_cast<size_t>(size);
    for (size_t i = first; i < list.size() && i < first + static_cast<size_t>(size); ++i)
        out.push_back(list[i]);
    return out;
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
        int year = number(route::field(req, "year"), 0);
        int month = number(route::field(req, "month"), 0);
        if (mine == salaries.end() || month < 1 || month > 12)
            return route::answer(res, true, "", json::array());
        int back = monthsBack(year, month);
        json without = mine->value("monthsBackWithout", json::array());
        bool left = std::find(without.begin(), without.end(), json(back)) != without.end();
        if (back < 1 || back > 24 || left)
            return route::answer(res, true, "", json::array());
        route::answer(res, true, "", mine->value("items", json::array()));
    });

    auto paged = [finance, &state](const char* list) {
        return [finance, &state, list](const httplib::Request& req, httplib::Response& res) {
            auto user = route::sessionUser(req, state);
            if (!user)
                return route::notSignedIn(res);
            const json& lists = (*finance)[list];
            auto mine = lists.find(state.profileText(*user, "sno"));
            route::answer(res, true, "", mine == lists.end() ? json::array() : pageOf(*mine, req));
        };
    };
    server.Post("/Api/Finance/GetFeeList", paged("feeList"));
    server.Post("/Api/Finance/GetFeeOrders", paged("feeOrders"));
}

}  // namespace sampleserver
