/*
 * Supplies the office-specific parts of a paged list: the request traits, the extra form fields,
 * the cell contents and what a tap opens. Paging itself is left to `PagedListView`, and subclasses
 * choose the category through `oaType`. A tapped row's address gets the session token added as a
 * query parameter and goes to the browser.
 */
#include "info/OATaskListView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/OpenSysAppUtil.h"
#include "core/Session.h"
#include "info/GetTaskCell.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"

namespace info {

namespace {

const core::PagedListView::Traits kTraits{
    .number = OATaskListView::kRequestNumber,
    .path = "%@/Api/OASystem/GetMyOAInfo",
    .listKey = OATaskListView::kRowsKey,
    .parse = core::GetsJSONValues::getTasksData,
    .sendsAccount = false,  // the token comes from addPageForm
    .rowHeight = 60,
    .emptyPageStepsBack = true,
};

}  // namespace

OATaskListView::OATaskListView() : core::PagedListView(kTraits) {}

// With token "abc", "page" becomes "page?iPlanetDirectoryPro=abc" and "page?id=5#top" becomes
// "page?id=5&iPlanetDirectoryPro=abc#top". An absent, null or empty token leaves the address
// unchanged.
std::string OATaskListView::itemAddress(const std::string& url, const kit::OptJson& token) {
    if (!token || token->is_null())
        return url;
    std::string text = core::textForm(token);
    if (text.empty())
        return url;
    // The fragment is cut off first and put back at the end, since a parameter placed after '#'
    // would belong to the fragment and not reach the server.
    size_t fragment = url.find('#');
    std::string address = url.substr(0, fragment);
    std::string tail = fragment == std::string::npos ? "" : url.substr(fragment);
    char joint = address.find('?') == std::string::npos ? '?' : '&';
    if (!address.empty() && (address.back() == '?' || address.back() == '&'))
        joint = 0;  // the address already ends where a parameter starts
    if (joint)
        address += joint;
    return address + "iPlanetDirectoryPro=" + kit::escapeQueryValue(text) + tail;
}

// The list keeps what it shows while it is on screen: nothing is asked again on appearing.
void OATaskListView::viewWillAppear(bool) {}

void OATaskListView::addPageForm(core::Form& form) const {
    // `oaType` is virtual and read each time a form is built, so a subclass must have its category
    // ready before the first page is asked for.
    form.emplace("oaType", oaType());
    core::Session::addSessionFields(form);
}

std::shared_ptr<kit::TableViewCell> OATaskListView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = table.dequeue<GetTaskCell>(GetTaskCell::kReuseIdentifier);
    cell->setBackgroundColor(kit::Color::clear());
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    if (auto item = recordAt(path.row)) {
        cell->title()->setText(core::textForm(item->slot(core::Task::Title)));
        cell->time()->setText(core::textForm(item->slot(core::Task::DateTime)));
    }
    return cell;
}

void OATaskListView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    auto item = recordAt(path.row);
    if (!item)
        return;
    // The token is read at the tap, not when the rows were loaded, so the address carries the
    // session's current one.
    core::OpenSysAppUtil::openBrowser(
        itemAddress(core::textForm(item->slot(core::Task::Url)), core::Session::token()));
}

}  // namespace info
