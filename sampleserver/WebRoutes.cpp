#include "sampleserver/WebRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "kit/base/Text.h"
#include "sampleserver/RouteKit.h"
#include "sampleserver/SampleData.h"

namespace sampleserver {

namespace {

// The HTML files of the folder by file name.
std::map<std::string, std::string> readPages(const std::filesystem::path& folder) {
    std::map<std::string, std::string> pages;
    std::error_code ec;
    // With the error code overload a missing folder yields no entries instead of throwing; the
    // check for needed pages below then reports it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".html")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that fails to open has its fail bit set without the end-of-file bit, which this
        // test catches.
        if (!in && !in.eof())
            throw std::runtime_error("pages/" + entry.path().filename().string() +
                                     ": cannot be read");
        pages[entry.path().filename().string()] = text.str();
    }
    for (const char* needed : {"news-detail.html", "notice-detail.html"})
        if (!pages.count(needed))
            throw std::runtime_error(std::string("pages/") + needed + ": missing");
    return pages;
}

// The look every item page shares.
constexpr const char* kItemStyle =
    "body { font-size: 15px; color: #222; margin: 12px; }\n"
    "h1 { font-size: 20px; color: #1f5f99; margin: 4px 0 6px 0; }\n"
    ".meta { color: #888; font-size: 12px; margin: 0 0 10px 0; }\n"
    "p { margin: 6px 0; line-height: 1.5; }\n"
    "table { border-collapse: collapse; width: 100%; margin: 8px 0; }\n"
    "th, td { border: 1px solid #a9a9a9; padding: 4px 6px; font-size: 13px; }\n"
    "th { background-color: #e8f0f8; }\n"
    ".picture { text-align: center; margin: 10px 0; }\n";

std::string text(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : "";
}

[[noreturn]] void badPage(const std::string& id, const std::string& what) {
    throw std::runtime_error("info/pages.json: " + id + ": " + what);
}

// The page of one news, notice or FAQ item: its title, who published it and when, then the
// paragraphs, picture, table and link that info/pages.json gives it.
std::string itemPage(const std::string& id, const nlohmann::json& item,
                     const nlohmann::json& page) {
    using kit::htmlEscaped;
    std::string title = htmlEscaped(text(item, "Title"));
    std::string who = text(item, "Writer");
    if (who.empty())
        who = text(item, "DepartmentName");
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>" +
        title + "</title>\n<style>\n" + kItemStyle + "</style>\n</head>\n<body>\n";
    html += "<h1>" + title + "</h1>\n";
    html += "<p class=\"meta\">发布人: " + htmlEscaped(who) + " " +
            htmlEscaped(text(item, "StrCreateTime")) + "</p>\n";
    const auto& paragraphs = page.value("paragraphs", nlohmann::json());
    if (!paragraphs.is_array() || paragraphs.empty())
        badPage(id, "needs a list of paragraphs");
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (!paragraphs[i].is_string())
            badPage(id, "a paragraph is a text");
        html += "<p>" + htmlEscaped(paragraphs[i].get<std::string>()) + "</p>\n";
        // The picture follows the first paragraph.
        if (i == 0 && page.contains("picture")) {
            std::string picture = text(page, "picture");
            if (picture.rfind("/pictures/", 0) != 0)
                badPage(id, "a picture is a path under /pictures/");
            html += "<div class=\"picture\"><img src=\"" + htmlEscaped(picture) +
                    "\" width=\"280\" height=\"140\" alt=\"" + title + "\"></div>\n";
        }
    }
    if (page.contains("table")) {
        const auto& rows = page["table"];
        if (!rows.is_array() || rows.size() < 2)
            badPage(id, "a table is a header row and at least one row");
        html += "<table>\n";
        for (size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r].is_array())
                badPage(id, "a table row is a list of texts");
            const char* cell = r == 0 ? "th" : "td";
            html += "<tr>";
            for (const auto& value : rows[r])
                html += std::string("<") + cell + ">" +
                        htmlEscaped(value.is_string() ? value.get<std::string>() : value.dump()) +
                        "</" + cell + ">";
            html += "</tr>\n";
        }
        html += "</table>\n";
    }
    if (page.contains("link")) {
        const auto& link = page["link"];
        std::string href = link.is_object() ? text(link, "href") : "";
        if (href.rfind("/infopub/", 0) != 0 && href.rfind("https://", 0) != 0)
            badPage(id, "a link goes to /infopub/ or https://");
        html += "<p>相关链接: <a href=\"" + htmlEscaped(href) + "\">" +
                htmlEscaped(text(link, "text")) + "</a></p>\n";
    }
    return html + "</body>\n</html>\n";
}

// The pages of the items of info/news.json (news, notices, FAQ and guides), by "ID.html".
std::map<std::string, std::string> itemPages(const SampleData& data) {
    nlohmann::json news = route::dataFile(data, "info/news.json");
    nlohmann::json pages = route::dataFile(data, "info/pages.json");
    if (!pages.is_object())
        throw std::runtime_error("info/pages.json: must be an object by item ID");
    std::map<std::string, nlohmann::json> items;
    if (!news.is_object() || !news.contains("contents") || !news["contents"].is_object())
        throw std::runtime_error("info/news.json: no contents");
    const nlohmann::json& contents = news["contents"];
    for (const auto& [kind, list] : contents.items())
        if (list.is_array())
            for (const auto& item : list)
                if (item.is_object() && item.value("ID", nlohmann::json()).is_number_integer())
                    items[std::to_string(item["ID"].get<int64_t>())] = item;
    std::map<std::string, std::string> out;
    for (const auto& [id, page] : pages.items()) {
        auto item = items.find(id);
        if (item == items.end())
            badPage(id, "no item of info/news.json has that ID");
        if (!page.is_object())
            badPage(id, "must be an object");
        out[id + ".html"] = itemPage(id, item->second, page);
    }
    return out;
}

}  // namespace

const std::string* webPage(const std::map<std::string, std::string>& pages, const std::string& kind,
                           const std::string& id) {
    bool digits = !id.empty() && id.size() <= 9 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    if (digits)
        for (const std::string& name : {kind + "-" + id + ".html", id + ".html"})
            if (auto it = pages.find(name); it != pages.end())
                return &it->second;
    auto it = pages.find(kind + "-detail.html");
    return it == pages.end() ? nullptr : &it->second;
}

void installWebRoutes(httplib::Server& server, const SampleData& data) {
    std::map<std::string, std::string> all = readPages(data.folder / "pages");
    all.merge(itemPages(data));
    auto pages = std::make_shared<const std::map<std::string, std::string>>(std::move(all));
    for (std::string kind : {"news", "notice"}) {
        server.Get("/infopub/" + kind + "/detail",
                   [pages, kind](const httplib::Request& req, httplib::Response& res) {
                       std::string id = req.has_param("id") ? req.get_param_value("id") : "";
                       const std::string* html = webPage(*pages, kind, id);
                       if (!html) {
                           res.status = 404;
                           return;
                       }
                       res.status = 200;
                       res.set_content(*html, "text/html; charset=utf-8");
                   });
    }
}

}  // namespace sampleserver
