// WebRoutes: the sample school's web pages: the news and notice detail pages.
//
// Every item of info/news.json (news, notices, FAQ, guides) has a page of its own, made from
// the item (title, publisher, date) and what info/pages.json gives it under its ID
// (paragraphs, and perhaps a picture, a table and a link). GET
// "/infopub/news/detail?code=C&id=N" answers the page "news-N.html" of the data folder's
// "pages" folder when there is one, else the page of item N, else "news-detail.html";
// "/infopub/notice/detail?id=N" likewise with "notice-" (the news list of a top-level News
// function opens its items there). The pages are made when the routes are installed; the id
// only selects among them (digits only), it never becomes part of a path.
#pragma once

#include <map>
#include <string>

namespace httplib {
class Server;
}

namespace sampleserver {

struct SampleData;

// Installs the pages' endpoints. Throws std::runtime_error when the folder lacks
// "news-detail.html" or "notice-detail.html", a page cannot be read, or info/pages.json names
// an ID no item has or gives a page that cannot be made.
void installWebRoutes(httplib::Server& server, const SampleData& data);

// The page of that kind ("news", "notice") and id among `pages` (by file name); nullptr when
// there is none.
const std::string* webPage(const std::map<std::string, std::string>& pages, const std::string& kind,
                           const std::string& id);

}  // namespace sampleserver
