#include "sampleserver/OARoutes.h"

#include <httplib.h>

#include <algorithm>
#include <memory>

#include "sampleserver/RouteKit.h"

namespace sampleserver {

using nlohmann::json;

namespace {

// A page number or size of the form: its decimal value, or `fallback` when it is none (or out
// of a sane range).
int number(const std::string& text, int fallback) {
    if (text.empty() || text.size() > 6 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return fallback;
    return std::stoi(text);
}

// Escapes a text for the item page's HTML.
std::string html(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

void installOARoutes(httplib::Server& server, const SampleData& data, SchoolState& state) {
    auto lists = std::make_shared<const json>(route::dataFile(data, "info/oa.json"));

    server.Post("/Api/OASystem/GetMyOAInfo",
                [lists, &data, &state](const httplib::Request& req, httplib::Response& res) {
                    if (!route::sessionUser(req, state))
                        return route::notSignedIn(res);
                    std::string type = route::field(req, "oaType");
                    auto found = lists->find(type);
                    if (found == lists->end() || !found->is_array())
                        return route::answer(res, true, "", json::array());
                    int page = std::max(1, number(route::field(req, "pageIndex"), 1));
                    int size = std::clamp(number(route::field(req, "pageSize"), 10), 1, 100);
                    std::string self = "http://" + req.get_header_value("Host");
                    json items = json::array();
                    size_t first = static_cast<size_t>(page - 1) * static_cast<size_t>(size);
                    for (size_t i = first; i < found->size() && i < first + size; ++i) {
                        const json& item = (*found)[i];
                        items.push_back(json{{"Url", self + item.value("Path", "")},
                                             {"Title", item.value("Title", "")},
                                             {"DateTime", item.value("DateTime", "")},
                                             {"SchCode", data.config("SchCode")}});
                    }
                    route::answer(res, true, "", items);
                });

    server.Get("/oa/item/[A-Za-z0-9]+", [&state](const httplib::Request& req,
                                                 httplib::Response& res) {
        std::string token =
            req.has_param("iPlanetDirectoryPro") ? req.get_param_value("iPlanetDirectoryPro") : "";
        auto user = state.userOfToken(token);
        std::string who = user ? "已识别用户: " + state.profileText(*user, "name") : "未识别用户";
        res.status = 200;
        res.set_content(
            "<html><head><meta charset=\"utf-8\"><title>办公事项</title>"
            "</head><body><h1>办公事项</h1><p id=\"user\">" +
                html(who) + "</p></body></html>",
            "text/html; charset=utf-8");
    });
}

}  // namespace sampleserver
