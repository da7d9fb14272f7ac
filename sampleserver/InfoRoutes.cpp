#include "sampleserver/InfoRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <memory>

#include "kit/base/Text.h"
#include "sampleserver/RouteKit.h"

namespace sampleserver {

namespace {

using nlohmann::json;

// The family's data files, read once at start-up.
struct InfoBook {
    json news;      // info/news.json: categories, contents, card notices
    json messages;  // info/messages.json: personal inboxes and outboxes by user ID
};

// Gives a copy of the member, or null when the key is absent or `object` isn't an object. Calls
// can therefore be nested without a check in between.
json member(const json& object, const std::string& key) {
    if (object.is_object() && object.contains(key))
        return object.at(key);
    return nullptr;
}

// A member's text: a text as it is, "" for null or missing, any other value as JSON.
std::string textOf(const json& object, const std::string& key) {
    json value = member(object, key);
    if (value.is_string())
        return value.get<std::string>();
    // A number such as 12 becomes "12", which lets findItem match a numeric ID with the text of a
    // request.
    return value.is_null() ? std::string() : value.dump();
}

void page(httplib::Response& res, int status, const std::string& title, const std::string& body) {
    res.status = status;
    res.set_content("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" +
                        kit::htmlEscaped(title) + "</title></head><body><h1>" +
                        kit::htmlEscaped(title) + "</h1>" + body + "</body></html>",
                    "text/html; charset=utf-8");
}

void notFoundPage(httplib::Response& res) {
    page(res, 404, "页面不存在", "<p>没有找到这条信息。</p>");
}

// The item of `list` whose `key` reads as `id`.
const json* findItem(const json& list, const char* key, const std::string& id) {
    // An empty ID is refused because an item without the key also reads as "" and would match it.
    if (!list.is_array() || id.empty())
        return nullptr;
    for (const auto& item : list) {
        // The pointer leads into `list`, so it holds only as long as the caller keeps that list
        // alive and unchanged.
        if (textOf(item, key) == id)
            return &item;
    }
    return nullptr;
}

// News and notices: categories, contents by `typeCode`, detail pages.
void installNews(httplib::Server& server, const std::shared_ptr<const InfoBook>& book) {
    auto newsCategories = [book](const httplib::Request&, httplib::Response& res) {
        route::answer(res, true, "", book->news.at("newsCategories"));
    };
    // The client asks with a doubled slash; the path is matched as sent.
    server.Post("/Api/News/GetCategory", newsCategories);
    server.Post("//Api/News/GetCategory", newsCategories);
    server.Post(
        "/Api/VelNotice/GetChildType", [book](const httplib::Request& req, httplib::Response& res) {
            json found = member(book->news.at("noticeCategories"), route::field(req, "typeCode"));
            if (found.is_null())
                route::answer(res, false, "没有栏目", json::array());
            else
                route::answer(res, true, "", found);
        });
    auto contents = [book](const httplib::Request& req, httplib::Response& res) {
        json list = member(book->news.at("contents"), route::field(req, "typeCode"));
        route::answer(res, true, "", route::pageOf(list, req));
    };
    server.Post("/Api/News/GetContents", contents);
    server.Post("/Api/VelNotice/GetContents", contents);
    server.Post("/Api/VelNotice/GetCardType",
                [book](const httplib::Request&, httplib::Response& res) {
                    route::answer(res, true, "", book->news.at("cardCategories"));
                });
    server.Post("/Api/VelNotice/GetCardNoticeList",
                [book](const httplib::Request& req, httplib::Response& res) {
                    json list = member(book->news.at("cardNotices"), route::field(req, "lmid"));
                    route::answer(res, true, "", route::pageOf(list, req));
                });

    // The card notices' pages: the notice's title and text (the news and notice pages are the
    // sample web pages of WebRoutes).
    server.Get("/infopub/cardnotice/detail",
               [book](const httplib::Request& req, httplib::Response& res) {
                   std::string id = req.get_param_value("fbxxid");
                   for (const auto& [code, list] : book->news.at("cardNotices").items()) {
                       if (const json* item = findItem(list, "FBXXID", id)) {
                           page(res, 200, textOf(*item, "BZ"),
                                "<p>" + kit::htmlEscaped(textOf(*item, "NR")) + "</p>");
                           return;
                       }
                   }
                   notFoundPage(res);
               });
}

// Personal messages: inbox and outbox pages by user ID, read marks kept per user. The client
// names the user by ID alone, without a session token; the ID is answered only while its user
// holds a live session (as the message poll), so that nobody reads or marks the messages of a
// user who has not signed in.
void installMessages(httplib::Server& server, const std::shared_ptr<const InfoBook>& book,
                     SchoolState& state) {
    // The user's list with their read marks applied.
    auto marked = [book, &state](const char* box, SchoolState::UserIndex user,
                                 const std::string& userId) {
        json list = member(book->messages.at(box), userId);
        if (!list.is_array())
            return json::array();
        json read = state.withLedger(
            user, [](json& ledger) { return member(member(ledger, "info"), "readMessages"); });
        if (!read.is_array())
            return list;
        for (auto& message : list)
            if (std::find(read.begin(), read.end(), member(message, "ID")) != read.end())
                message["ContentIsRead"] = 1;
        return list;
    };
    auto box = [marked, &state](const char* name, const char* idField) {
        return
            [marked, &state, name, idField](const httplib::Request& req, httplib::Response& res) {
                std::string userId = route::field(req, idField);
                auto user = state.signedInUserOfId(userId);
                if (!user)
                    return route::notSignedIn(res);
                route::answer(res, true, "", route::pageOf(marked(name, *user, userId), req));
            };
    };
    server.Post("/Api/Notice/GetReceiveList", box("inbox", "userId"));
    server.Post("/Api/Notice/GetSendList", box("outbox", "senderId"));
    server.Post("/Api/Notice/SetIsReaded", [book, &state](const httplib::Request& req,
                                                          httplib::Response& res) {
        std::string userId = route::field(req, "userId");
        auto user = state.signedInUserOfId(userId);
        if (!user)
            return route::notSignedIn(res);
        std::string contentId = route::field(req, "contentId");
        json id;
        for (const char* box : {"inbox", "outbox"}) {
            json list = member(book->messages.at(box), userId);
            if (const json* message = findItem(list, "ID", contentId); message && id.is_null())
                id = member(*message, "ID");
        }
        if (id.is_null()) {
            route::answer(res, false, "没有这条消息");
            return;
        }
        state.withLedger(*user, [&id](json& ledger) {
            json& read = ledger["info"]["readMessages"];
            if (!read.is_array())
                read = json::array();
            if (std::find(read.begin(), read.end(), id) == read.end())
                read.push_back(id);
            return 0;
        });
        route::answer(res, true, "");
    });
}

}  // namespace

void installInfoRoutes(httplib::Server& server, const SampleData& data, SchoolState& state) {
    auto book = std::make_shared<InfoBook>();
    book->news = route::dataFile(data, "info/news.json");
    book->messages = route::dataFile(data, "info/messages.json");
    // The members are checked before any endpoint is installed, so a damaged file stops start-up
    // rather than making at() throw during a request. Only their presence is tested, not their
    // contents.
    for (const char* key :
         {"newsCategories", "noticeCategories", "contents", "cardCategories", "cardNotices"})
        if (!book->news.is_object() || !book->news.contains(key))
            throw std::runtime_error(std::string("info/news.json: no ") + key);
    for (const char* key : {"inbox", "outbox"})
        if (!book->messages.is_object() || !book->messages.contains(key))
            throw std::runtime_error(std::string("info/messages.json: no ") + key);
    // The pointer becomes one to const in this call, so the handlers can read the book but not
    // change it.
    installNews(server, book);
    installMessages(server, book, state);
}

}  // namespace sampleserver
