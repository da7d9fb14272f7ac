#include "payment/DetailWaterMerchantPayView.h"

#include "core/AnswerValue.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/ServerUrl.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"

namespace payment {

namespace {
constexpr const char* kValuesKey = "payData";
const char* const kCaptions[4] = {"交易时间", "付款账号", "付款人", "流水号"};
// The answer's members in the order they are kept under "payData".
const char* const kMembers[7] = {"Date", "Acc", "Name", "SN", "Status", "Amt", "ID"};

std::shared_ptr<kit::Label> centredLabel(const kit::Rect& frame, double size) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(kit::Font::systemFont(size));
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setBackgroundColor(kit::Color::clear());
    return label;
}
}  // namespace

DetailWaterMerchantPayView::DetailWaterMerchantPayView() {
    setTitle("流水详情");
}

void DetailWaterMerchantPayView::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    auto& v = *view();
    const double W = v.bounds().width();
    const double H = v.bounds().height();
    myView_ = std::make_shared<kit::View>(kit::Rect(0, 0, W, H / 12));
    label_ = centredLabel({0, 0, W / 2, H / 12}, 16);
    label_->setTextColor(kit::Color::black());
    Mylabel_ = centredLabel({W / 2, 0, W / 2, H / 12}, 18);
    Mylabel_->setTextColor(kit::Color::rgba(0.8, 0, 0));
    myView_->addSubview(label_);
    myView_->addSubview(Mylabel_);
    v.addSubview(myView_);

    auto& table = *tableView();
    table.setFrame({W / 20, H / 10, 18 * W / 20, 1.19 * H / 3});
    table.setUserInteractionEnabled(false);
    table.setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    table.setBorderWidth(1);
    table.setBorderColor(kit::Color::rgba(0.87, 0.87, 0.87));
    table.setCornerRadius(5);
    table.setBackgroundColor(kit::Color::clear());
    table.setHidden(true);

    StatusLabel_ = centredLabel({0, table.frame().height(), W, H / 12}, 16);
    StatusLabel_->setTextColor(kit::Color::black());
    v.addSubview(StatusLabel_);

    startDownload(selfOrMerchants_ == "1" ? kOwnOrderRequest : kMerchantOrderRequest);
}

void DetailWaterMerchantPayView::startDownload(int number) {
    core::Form form{
        {"iPlanetDirectoryPro", kit::UserDefaults::standard().object("iPlanetDirectoryPro")},
        {"ID", dataItem_ ? core::FormValue(dataItem_->obj()) : core::FormValue()}};
    const char* path =
        number == kOwnOrderRequest ? "%@/Api/Order/GetCusOrder" : "%@/Api/Order/GetMercOrder";
    if (aiv())
        aiv()->startAnimating();
    startRequest(number, core::serverUrl(path), form, number);
}

void DetailWaterMerchantPayView::downLoadComplete(core::HttpDownLoad& request) {
    if (aiv())
        aiv()->stopAnimating();
    auto answer = core::parseEnvelope(request.dataText());
    if (!core::truthReading(core::member(answer, "success"))) {
        auto msg = core::member(answer, "msg");
        kit::Toast::show(*view(), msg ? core::textForm(msg) : "数据获取失败");
        return;
    }
    auto obj = core::member(answer, "obj");
    if (!obj)
        return;
    label_->setText("交易金额");
    Mylabel_->setText(core::textForm(core::member(obj, "Amt")) + "元");
    StatusLabel_->setText(core::truthReading(core::member(obj, "Status")) ? "交易失败"
                                                                          : "交易成功");
    kit::Json values = kit::Json::array();
    for (const char* key : kMembers)
        values.push_back(core::textForm(core::member(obj, key)));
    dataDict().setJson(kValuesKey, values);
    tableView()->reloadData();
    tableView()->setHidden(false);
    const auto fill = kit::Color::rgba(0, 0.1, 0, 0.05);
    myView_->setBackgroundColor(fill);
    StatusLabel_->setBackgroundColor(fill);
}

void DetailWaterMerchantPayView::downLoadFailed(core::HttpDownLoad&) {
    if (aiv())
        aiv()->stopAnimating();
    kit::Toast::show(*view(), "网络连接超时");
}

void DetailWaterMerchantPayView::backAction() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int DetailWaterMerchantPayView::numberOfRowsInSection(kit::TableView&, int) {
    return dataDict().json(kValuesKey) ? 4 : 0;
}

std::shared_ptr<kit::TableViewCell> DetailWaterMerchantPayView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    static const std::string kReuse = "cell";
    auto cell = std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(
        table.dequeueReusableCellWithIdentifier(kReuse));
    if (!cell)
        cell = std::make_shared<core::Schoolcard_jbxxCell>(kit::CellStyle::Default, kReuse);
    auto values = dataDict().json(kValuesKey);
    if (path.row < 0 || path.row >= 4 || !values || !values->is_array() || values->size() < 4)
        return cell;
    cell->Mylabel()->setText(kCaptions[path.row]);
    auto& value = *cell->Youlabel();
    kit::Size content = cell->contentView()->bounds().size;
    value.setFrame({0.4 * content.width, 0, content.width / 2, content.height});
    value.setTextAlignment(kit::TextAlignment::Right);
    value.setFont(kit::Font::systemFont(12));
    value.setAutoresizingMask(kit::View::FlexibleLeftMargin | kit::View::FlexibleWidth |
                              kit::View::FlexibleRightMargin | kit::View::FlexibleHeight);
    value.setText((*values)[static_cast<size_t>(path.row)].get<std::string>());
    return cell;
}

double DetailWaterMerchantPayView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return view()->bounds().height() * 43.5 / 560;
}

}  // namespace payment
