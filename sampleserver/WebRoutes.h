// WebRoutes: the sample school's web pages: the news and notice detail pages.
//
// GET "/infopub/news/detail?code=C&id=N" answers the page "news-N.html" of the data folder's
// "pages" folder when there is one, else "news-detail.html"; "/infopub/notice/detail?id=N"
// likewise with "notice-". The pages are read when the routes are installed; the id only
// selects among them (digits only), it never becomes part of a path.
#pragma once

#include <map>
#include <string>

namespace httplib {
class Server;
}

namespace sampleserver {

struct SampleData;

// Installs the pages' endpoints. Throws std::runtime_error when the folder lacks
// "news-detail.html" or "notice-detail.html", or a page cannot be read.
void installWebRoutes(httplib::Server& server, const SampleData& data);

// The page of that kind ("news", "notice") and id among `pages` (by file name); nullptr when
// there is none.
const std::string* webPage(const std::map<std::string, std::string>& pages, const std::string& kind,
                           const std::string& id);

}  // namespace sampleserver
