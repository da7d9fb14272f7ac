/*
 * Lays out an amount bar, a table and a status line once in viewDidLoad, then fills all three from
 * a single showOrder call. The row values travel through dataDict: showOrder stores them under
 * traits_.valuesKey, and the table callbacks read them back from there. showOrder uses the labels
 * that viewDidLoad creates, so it must run after the view has loaded.
 */
#include "payment/OrderDetailView.h"

#include "core/AnswerValue.h"
#include "core/Schoolcard_jbxxCell.h"
#include "kit/ui/NavigationController.h"

namespace payment {

namespace {

std::shared_ptr<kit::Label> centredLabel(const kit::Rect& frame, double size,
                                         const kit::Color& colour) {
    auto label = std::make_shared<kit::Label>(frame);
    label->setFont(kit::Font::systemFont(size));
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setTextColor(colour);
    label->setBackgroundColor(kit::Color::clear());
    return label;
}

}  // namespace

// The captions and valuesKey are held as bare character pointers, so the strings behind them must
// outlive the screen, as literals do.
OrderDetailView::OrderDetailView(Traits traits) : traits_(std::move(traits)) {
    setTitle("流水详情");
}

void OrderDetailView::viewDidLoad() {
    core::schoolcardViewController::viewDidLoad();
    auto& v = *view();
    const double W = v.bounds().width();
    const double H = v.bounds().height();
    myView_ = std::make_shared<kit::View>(kit::Rect(0, 0, W, H / 12));
    label_ = centredLabel({0, 0, W / 2, H / 12}, 16, kit::Color::black());
    Mylabel_ = centredLabel({W / 2, 0, W / 2, H / 12}, 18, kit::Color::rgba(0.8, 0, 0));
    myView_->addSubview(label_);
    myView_->addSubview(Mylabel_);
    v.addSubview(myView_);

    auto& table = *tableView();
    table.setFrame({W / 20, H / 10, 0.9 * W, traits_.tableHeight * H});
    // With touches off the user cannot scroll, so the rows have to fit: captions × rowHeight / 560
    // must not exceed tableHeight. Six rows of 40 need 240 / 560, about 0.43 of the view's height.
    table.setUserInteractionEnabled(false);
    table.setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    table.setBorderWidth(1);
    table.setBorderColor(kit::Color::white(0.87));
    table.setCornerRadius(5);
    table.setBackgroundColor(kit::Color::clear());
    table.setHidden(true);

    StatusLabel_ = centredLabel({0, table.frame().height(), W, H / 12}, 16, kit::Color::black());
    v.addSubview(StatusLabel_);
}

void OrderDetailView::showOrder(const kit::OptJson& amount, bool failed,
                                const std::vector<std::string>& values) {
    label_->setText("交易金额");
    Mylabel_->setText(core::textForm(amount) + "元");
    StatusLabel_->setText(failed ? "交易失败" : "交易成功");
    // Stored before reloadData, because numberOfRowsInSection gives no rows until this key exists.
    dataDict().setJson(traits_.valuesKey, kit::Json(values));
    tableView()->reloadData();
    tableView()->setHidden(false);
    const auto fill = kit::Color::rgba(0, 0.1, 0, 0.05);
    myView_->setBackgroundColor(fill);
    StatusLabel_->setBackgroundColor(fill);
}

void OrderDetailView::backAction() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int OrderDetailView::numberOfRowsInSection(kit::TableView&, int) {
    // The count follows the captions, not the values: with six captions and four stored values
    // there are six rows, the last two with an empty value.
    return dataDict().json(traits_.valuesKey) ? static_cast<int>(traits_.captions.size()) : 0;
}

std::shared_ptr<kit::TableViewCell> OrderDetailView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    static const std::string kReuse = "cell";
    auto cell = table.dequeue<core::Schoolcard_jbxxCell>(kReuse);
    if (path.row < 0 || path.row >= static_cast<int>(traits_.captions.size()))
        return cell;
    auto values = dataDict().json(traits_.valuesKey);
    cell->Mylabel()->setText(traits_.captions[static_cast<size_t>(path.row)]);
    auto& value = *cell->Youlabel();
    kit::Size content = cell->contentView()->bounds().size;
    // With a content width of 300 and valueX 0.4 the label starts at 120 and ends at 270. A valueX
    // above 0.5 would push it past the right edge.
    value.setFrame({traits_.valueX * content.width, 0, content.width / 2, content.height});
    value.setTextAlignment(traits_.valueAlignment);
    value.setFont(kit::Font::systemFont(12));
    // The value keeps its place when the table gives the cell its width.
    value.setAutoresizingMask(kit::View::FlexibleLeftMargin | kit::View::FlexibleWidth |
                              kit::View::FlexibleRightMargin | kit::View::FlexibleHeight);
    const bool held = values && values->is_array() && path.row < static_cast<int>(values->size());
    const kit::Json* text = held ? &(*values)[static_cast<size_t>(path.row)] : nullptr;
    // A missing or non-string entry gives empty text, which also clears whatever a reused cell
    // showed before.
    value.setText(text && text->is_string() ? text->get<std::string>() : std::string());
    return cell;
}

double OrderDetailView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    // For rowHeight 40, a view 560 high gives rows of 40 and a view 700 high gives rows of 50.
    return view()->bounds().height() * traits_.rowHeight / 560;
}

}  // namespace payment
