/*
 * Builds the row request, publisher choice and details path from the function's stored parameter
 * text. The text is read anew through ListParameters::current for each request and each details
 * path, and its last part decides between the news and notice addresses. Paging and the current
 * category come from the base class.
 */
#include "info/ListQueryView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/ServerUrl.h"

namespace info {

namespace {

core::FormValue textOrAbsent(const std::optional<std::string>& text) {
    return text ? core::FormValue(*text) : core::FormValue();
}

}  // namespace

void ListQueryView::startDownLoad(int number) {
    std::string page = currentPageIndex();
    ListParameters parameters = ListParameters::current();
    core::Form form;
    // The number of parts decides whether the category counts. "a=b&c" has three parts and sends
    // sysCode "b" and typeCode "c". "a=b&c=d" has four and sends the current category's code, or
    // "d" if that is empty.
    if (parameters.parts.size() < 4) {
        form["sysCode"] = textOrAbsent(parameters.systemCode());
        form["typeCode"] = textOrAbsent(parameters.listKind());
    } else {
        std::string code = typeCode().value_or("");
        form["typeCode"] = code.empty() ? textOrAbsent(parameters.listKind()) : code;
        form["sysCode"] = textOrAbsent(parameters.systemCode());
    }
    form["pageIndex"] = page;
    form["pageSize"] = "10";
    std::string url = core::serverUrl(parameters.isNews() ? "%@/Api/News/GetContents"
                                                          : "%@/Api/VelNotice/GetContents");
    startRequest(number, url, form, number);
}

// The test is for presence, not content: a Name that is present but an empty string still wins
// over SenderName.
kit::OptJson ListQueryView::publisherOf(const core::HttpDataItem& row) const {
    if (row.slot(core::Content::Name))
        return row.slot(core::Content::Name);
    if (row.slot(core::Content::SenderName))
        return row.slot(core::Content::SenderName);
    return row.slot(core::Content::Writer);
}

std::string ListQueryView::detailsUrlFor(const core::HttpDataItem& row) const {
    // The news path carries the current category code as well as the ID; without a category the
    // code is left empty.
    if (ListParameters::current().isNews())
        return "news/detail?code=" + typeCode().value_or("") +
               "&id=" + core::textForm(row.slot(core::Content::ID));
    return "notice/detail?id=" + core::textForm(row.slot(core::Content::ID));
}

}  // namespace info
