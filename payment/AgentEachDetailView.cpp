#include "payment/AgentEachDetailView.h"

#include "core/AnswerValue.h"
#include "core/Schoolcard_jbxxCell.h"
#include "kit/ui/NavigationController.h"

namespace payment {

namespace {
constexpr const char* kValuesKey = "TransRecordDetailData";
const char* const kCaptions[5] = {"交易时间", "交易名称", "订单号", "收款方", "支付工具"};

std::shared_ptr<kit::Label> centredLabel(const kit::Rect& frame, double size) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(kit::Font::systemFont(size));
    label->setTextAlignment(kit::TextAlignment::Center);
    return label;
}

kit::Color barFill() {
    return kit::Color::rgba(0, 0.1, 0, 0.05);
}
}  // namespace

AgentEachDetailView::AgentEachDetailView() {
    setTitle("流水详情");
}

void AgentEachDetailView::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    if (aiv())
        aiv()->stopAnimating();
    auto& v = *view();
    const double W = v.bounds().width();
    const double H = v.bounds().height();
    const auto item = dataItem_ ? dataItem_ : core::HttpDataItem::make();

    myView_ = std::make_shared<kit::View>(kit::Rect(0, 0, W, H / 12));
    myView_->setBackgroundColor(barFill());
    label_ = centredLabel({0, 0, W / 2, H / 12}, 16);
    label_->setTextColor(kit::Color::black());
    label_->setText("交易金额");
    Mylabel_ = centredLabel({W / 2, 0, W / 2, H / 12}, 18);
    Mylabel_->setTextColor(kit::Color::rgba(0.8, 0, 0));
    Mylabel_->setText(core::textForm(item->obj4()) + "元");
    myView_->addSubview(label_);
    myView_->addSubview(Mylabel_);
    v.addSubview(myView_);

    auto& table = *tableView();
    table.setFrame({W / 20, H / 10, 0.9 * W, H / 2});
    table.setUserInteractionEnabled(false);
    table.setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    table.setBorderWidth(1);
    table.setBorderColor(kit::Color::white(0.87));
    table.setBackgroundColor(kit::Color::clear());
    table.setCornerRadius(5);

    StatusLabel_ = centredLabel({0, H / 2, W, H / 12}, 16);
    StatusLabel_->setTextColor(kit::Color::black());
    StatusLabel_->setBackgroundColor(barFill());
    StatusLabel_->setText(core::truthReading(item->obj5()) ? "交易失败" : "交易成功");
    v.addSubview(StatusLabel_);

    kit::Json values = kit::Json::array();
    for (const auto* slot :
         {&item->obj2(), &item->obj3(), &item->obj6(), &item->obj(), &item->obj1()})
        values.push_back(core::textForm(*slot));
    dataDict().setJson(kValuesKey, values);
    table.reloadData();
    table.setHidden(false);
}

void AgentEachDetailView::backAction() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int AgentEachDetailView::numberOfRowsInSection(kit::TableView&, int) {
    return 5;
}

std::shared_ptr<kit::TableViewCell> AgentEachDetailView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    static const std::string kReuse = "cell";
    auto cell = std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(
        table.dequeueReusableCellWithIdentifier(kReuse));
    if (!cell)
        cell = std::make_shared<core::Schoolcard_jbxxCell>(kit::CellStyle::Default, kReuse);
    if (path.row < 0 || path.row >= 5)
        return cell;
    auto values = dataDict().json(kValuesKey);
    cell->Mylabel()->setText(kCaptions[path.row]);
    auto& value = *cell->Youlabel();
    kit::Size content = cell->contentView()->bounds().size;
    value.setFrame({content.width / 2, 0, content.width / 2, content.height});
    value.setTextAlignment(kit::TextAlignment::Left);
    value.setFont(kit::Font::systemFont(12));
    // The right half stays the right half when the table gives the cell its width.
    value.setAutoresizingMask(kit::View::FlexibleLeftMargin | kit::View::FlexibleWidth |
                              kit::View::FlexibleRightMargin | kit::View::FlexibleHeight);
    value.setText(values && values->is_array() && path.row < static_cast<int>(values->size())
                      ? (*values)[static_cast<size_t>(path.row)].get<std::string>()
                      : std::string());
    return cell;
}

double AgentEachDetailView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return view()->bounds().height() * 43 / 560;
}

}  // namespace payment
