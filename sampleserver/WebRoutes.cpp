/*
 * Serves the news and notice detail pages from a map of HTML files read into memory at
 * installation. Each request passes its kind and id to webPage, which picks the numbered page or
 * falls back to the kind's detail page. No disk access happens while serving, so changed pages
 * need a restart.
 */
#include "sampleserver/WebRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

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

}  // namespace

// The result points into `pages`, so it is valid only while that map lives unchanged.
const std::string* webPage(const std::map<std::string, std::string>& pages, const std::string& kind,
                           const std::string& id) {
    // At most nine digits count as an id. The cast is needed because isdigit is undefined for
    // negative char values.
    bool digits = !id.empty() && id.size() <= 9 && std::all_of(id.begin(), id.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
    // For "news" and "12" this looks up news-12.html; if that is absent, or the id is no number,
    // the lookup below takes news-detail.html.
    if (digits)
        if (auto it = pages.find(kind + "-" + id + ".html"); it != pages.end())
            return &it->second;
    auto it = pages.find(kind + "-detail.html");
    return it == pages.end() ? nullptr : &it->second;
}

void installWebRoutes(httplib::Server& server, const SampleData& data) {
    // Both handlers share this one map. It is const, so worker threads can read it without a lock.
    auto pages = std::make_shared<const std::map<std::string, std::string>>(
        readPages(data.folder / "pages"));
    for (std::string kind : {"news", "notice"}) {
        server.Get("/infopub/" + kind + "/detail",
                   [pages, kind](const httplib::Request& req, httplib::Response& res) {
                       std::string id = req.has_param("id") ? req.get_param_value("id") : "";
                       const std::string* html = webPage(*pages, kind, id);
                       // readPages has already insisted on both detail pages, so this branch is
                       // only a guard for a kind added without one.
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
