#include "payment/TransRecordsSearchView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"
#include "payment/AgentEachDetailView.h"
#include "payment/MerchantListPayCell.h"
#include "payment/YuanText.h"

namespace payment {

namespace {
constexpr const char* kRecordsKey = "transRecordData";
}

TransRecordsSearchView::TransRecordsSearchView() {
    setTitle("交易查询");
}

core::ItemList TransRecordsSearchView::records() const {
    return dataDict().listOrEmpty(kRecordsKey);
}

std::string TransRecordsSearchView::dashed(const std::string& date) {
    // The last piece starts at index 6, and substr throws when its start lies past the end, so
    // shorter text is returned unchanged: "2014" stays "2014", while "201409" gives "2014-09-".
    if (date.size() < 6)
        return date;
    return date.substr(0, 4) + "-" + date.substr(4, 2) + "-" + date.substr(6);
}

void TransRecordsSearchView::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    pageIndex_ = 1;
    // The dashed copies are made once, here. A call to setStartTime or setEndTime after this point
    // changes neither the header nor what the request sends.
    startTimeString_ = dashed(startTime_);
    endTimeString_ = dashed(endTime_);
    auto& table = *tableView();
    table.setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    table.setSeparatorColor(kit::Color::white(0.8));

    const double W = view()->bounds().width();
    const double H = view()->bounds().height();
    // Sizes scale from a 560-high layout: the header is 60 high there, and its children are placed
    // as fractions of the header itself.
    auto header = std::make_shared<kit::View>(kit::Rect(0, 0, W, H * 60 / 560));
    header->setBackgroundColor(kit::Color::white(0.91));
    header->setBorderWidth(1);
    header->setBorderColor(kit::Color::white(0.8));
    const double hw = header->bounds().width();
    const double hh = header->bounds().height();
    auto calendar =
        std::make_shared<kit::ImageView>(kit::Rect(hw / 8, 0.3 * hh, hw / 12, 0.4 * hh));
    calendar->setImage(kit::Image::named("dat.png"));
    header->addSubview(calendar);
    auto label =
        std::make_shared<kit::Label>(kit::Rect(8 * hw / 30, 0.4 * hh, 18 * hw / 30, hh / 5));
    label->setFont(kit::Font::systemFont(14));
    label->setTextColor(kit::Color::white(0.1));
    label->setTextAlignment(kit::TextAlignment::Left);
    label->setText(startTimeString_ + " - - " + endTimeString_);
    header->addSubview(label);
    table.setTableHeaderView(header);

    // Comes last because the form reads the page index and the dashed dates set above.
    startDownload(kRecordsRequest);
}

void TransRecordsSearchView::startDownload(int number) {
    core::Form form{core::Session::tokenField(),
                    {"startDate", startTimeString_},
                    {"endDate", endTimeString_},
                    {"PageIndex", pageIndex_},
                    {"PageSize", "10"}};
    startRequest(number, core::serverUrl("%@/Api/VelPay/GetMyOrderLists"), form, number);
}

void TransRecordsSearchView::downLoadComplete(core::HttpDownLoad& request) {
    if (aiv())
        aiv()->stopAnimating();
    auto body = request.dataText();
    auto parsed = kit::parseJson(body);
    if (!parsed) {
        kit::Toast::show(*view(), "查询失败");
        return;
    }
    // The checks go from the JSON form to the success flag to the list. Each failing one returns
    // early, so nothing is stored and the table is not reloaded.
    if (!core::truthReading(core::member(parsed, "success"))) {
        auto msg = core::member(parsed, "msg");
        kit::Toast::show(*view(), msg ? core::textForm(msg) : "查询失败");
        return;
    }
    // The list is read from the body text again; the parsed value above serves only the flag and
    // the message.
    core::ItemList list = core::GetsJSONValues::getsTransRecordData(body);
    if (list.empty()) {
        kit::Toast::show(*view(), "记录为空");
        return;
    }
    // Must precede the reload, since the row callbacks look the list up under this key.
    dataDict().setList(kRecordsKey, std::move(list));
    tableView()->reloadData();
    tableView()->setHidden(false);
}

void TransRecordsSearchView::downLoadFailed(core::HttpDownLoad&) {
    if (aiv())
        aiv()->stopAnimating();
    kit::Toast::show(*view(), "网络超时");
}

void TransRecordsSearchView::backAction() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int TransRecordsSearchView::numberOfRowsInSection(kit::TableView&, int) {
    // Before an answer has been stored there is no list, which counts as zero rows.
    const auto* list = dataDict().list(kRecordsKey);
    return list ? static_cast<int>(list->size()) : 0;
}

std::shared_ptr<kit::TableViewCell> TransRecordsSearchView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    auto cell = MerchantListPayCell::dequeue(table);
    const auto* list = dataDict().list(kRecordsKey);
    if (!list || path.row < 0 || path.row >= static_cast<int>(list->size()))
        return cell;
    const auto& record = *(*list)[static_cast<size_t>(path.row)];
    cell->Mylabel()->setText(core::textForm(record.slot(core::TransRecord::TradeName)));
    cell->Youlabel()->setText(core::textForm(record.slot(core::TransRecord::TradeTime)));
    cell->rightUpLabel()->setText(yuanTwoPlaces(record.slot(core::TransRecord::Amt)) + "元");
    cell->rightUpLabel()->setTextColor(kit::Color::green());
    bool failed = core::truthReading(record.slot(core::TransRecord::Status));
    cell->rightDownlabel()->setText(failed ? "支付失败" : "支付成功");
    cell->rightDownlabel()->setTextColor(failed ? kit::Color::red() : kit::Color::blue());
    return cell;
}

double TransRecordsSearchView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return view()->bounds().height() * 90 / 560;
}

void TransRecordsSearchView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    const auto* list = dataDict().list(kRecordsKey);
    if (!list || path.row < 0 || path.row >= static_cast<int>(list->size()))
        return;
    auto detail = std::make_shared<AgentEachDetailView>();
    // Set before the push, so that the detail view has its order by the time it appears.
    detail->setDataItem((*list)[static_cast<size_t>(path.row)]);
    if (auto nav = navigationController())
        nav->pushViewController(detail, true);
}

}  // namespace payment
