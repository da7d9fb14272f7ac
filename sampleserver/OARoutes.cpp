/*
 * Answers the paged item lists of the office system to signed-in users and serves the HTML pages
 * under /oa/item/. The lists are read once, at installation, and the list handler shares that
 * read-only copy. Both handlers hold `state` by reference, and the list handler `data` too, so
 * these must outlive the server's routes. The page route asks for no session: it looks up the user
 * by the token in its query alone.
 */
#include "sampleserver/OARoutes.h"

#include <httplib.h>

#include <memory>

#include "kit/base/Text.h"
#include "sampleserver/RouteKit.h"

namespace sampleserver {

using nlohmann::json;

void installOARoutes(httplib::Server& server, const SampleData& data, SchoolState& state) {
    auto lists = std::make_shared<const json>(route::dataFile(data, "info/oa.json"));

    server.Post("/Api/OASystem/GetMyOAInfo",
                [lists, &data, &state](const httplib::Request& req, httplib::Response& res) {
                    if (!route::sessionUser(req, state))
                        return route::notSignedIn(res);
                    std::string type = route::field(req, "oaType");
                    auto found = lists->find(type);
                    // An unknown category is not an error: the client gets success with an empty
                    // array.
                    if (found == lists->end() || !found->is_array())
                        return route::answer(res, true, "", json::array());
                    std::string self = "http://" + req.get_header_value("Host");
                    json items = json::array();
                    for (const json& item : route::pageOf(*found, req)) {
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
        // A missing or unknown token also gets status 200, with another text. The name is escaped
        // because it is placed inside markup.
        res.set_content(
            "<html><head><meta charset=\"utf-8\"><title>办公事项</title>"
            "</head><body><h1>办公事项</h1><p id=\"user\">" +
                kit::htmlEscaped(who) + "</p></body></html>",
            "text/html; charset=utf-8");
    });
}

}  // namespace sampleserver
