#include "info/OATaskListView.h"

#include <algorithm>

#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/OpenSysAppUtil.h"
#include "core/ServerUrl.h"
#include "info/GetTaskCell.h"
#include "kit/base/UserDefaults.h"
#include "kit/net/HttpClient.h"
#include "kit/ui/Toast.h"

namespace info {

namespace {

constexpr int kPageSize = 10;

}  // namespace

std::string OATaskListView::itemAddress(const std::string& url, const kit::OptJson& token) {
    if (!token || token->is_null())
        return url;
    std::string text = core::textForm(token);
    if (text.empty())
        return url;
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

void OATaskListView::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    pageIndex_ = 1;
    auto& table = *tableView();
    table.setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    kit::Rect frame = table.frame();
    table.setFrame({0, frame.minY(), view()->bounds().width(), frame.height()});
    addFooter();
    startDownLoad(kRequestNumber);
}

// The list keeps what it shows while it is on screen: nothing is asked again on appearing.
void OATaskListView::viewWillAppear(bool) {}

void OATaskListView::startDownLoad(int number) {
    core::Form form{
        {"pageIndex", std::to_string(pageIndex_)},
        {"pageSize", std::to_string(kPageSize)},
        {"oaType", oaType()},
        {"iPlanetDirectoryPro", kit::UserDefaults::standard().object("iPlanetDirectoryPro")},
    };
    startRequest(number, core::serverUrl("%@/Api/OASystem/GetMyOAInfo"), form, number);
}

void OATaskListView::stepBack() {
    pageIndex_ = std::max(1, pageIndex_ - 1);
}

void OATaskListView::downLoadComplete(core::HttpDownLoad& request) {
    if (request.number() != kRequestNumber)
        return core::schoolcardViewController::downLoadComplete(request);
    core::ItemList page = core::GetsJSONValues::getTasksData(request.dataText());
    if (page.empty()) {
        kit::Toast::show(*view(), "没有您要查询的记录了");
        stepBack();
    } else {
        dataDict().appendList(kRowsKey, page);
        tableView()->setHidden(false);
    }
    if (footer())
        footer()->setHidden(page.size() < kPageSize);
    aiv()->stopAnimating();
    schoolCardEndRefreshing();
}

void OATaskListView::downLoadFailed(core::HttpDownLoad& request) {
    if (request.number() != kRequestNumber)
        return core::schoolcardViewController::downLoadFailed(request);
    kit::Toast::show(*view(), "数据获取失败");
    stepBack();
    aiv()->stopAnimating();
    schoolCardEndRefreshing();
}

void OATaskListView::schoolCardStartDownLoadData() {
    ++pageIndex_;
    startDownLoad(kRequestNumber);
}

int OATaskListView::numberOfRowsInSection(kit::TableView&, int) {
    const core::ItemList* rows = dataDict().list(kRowsKey);
    return rows ? static_cast<int>(rows->size()) : 0;
}

double OATaskListView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return 60;
}

std::shared_ptr<kit::TableViewCell> OATaskListView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<GetTaskCell>(
        table.dequeueReusableCellWithIdentifier(GetTaskCell::kReuseIdentifier));
    if (!cell)
        cell = std::make_shared<GetTaskCell>();
    cell->setBackgroundColor(kit::Color::clear());
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    const core::ItemList* rows = dataDict().list(kRowsKey);
    if (rows && path.row >= 0 && static_cast<size_t>(path.row) < rows->size()) {
        const auto& item = (*rows)[static_cast<size_t>(path.row)];
        cell->title()->setText(core::textForm(item->obj1()));
        cell->time()->setText(core::textForm(item->obj2()));
    }
    return cell;
}

void OATaskListView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    const core::ItemList* rows = dataDict().list(kRowsKey);
    if (!rows || path.row < 0 || static_cast<size_t>(path.row) >= rows->size())
        return;
    const auto& item = (*rows)[static_cast<size_t>(path.row)];
    core::OpenSysAppUtil::openBrowser(itemAddress(
        core::textForm(item->obj()), kit::UserDefaults::standard().object("iPlanetDirectoryPro")));
}

}  // namespace info
