/*
 * Loads the values of one fee item and shows them as caption and value rows, with a confirm row
 * when the item is not yet paid. The caller sets the fee ID and the kind before the view loads,
 * since viewDidLoad picks the request from them. The answer is stored in dataDict(), and the table
 * stays hidden until it arrives. The rows read the stored values back by position, so the order of
 * the captions must match the order of the values. Selecting the confirm row passes the same
 * values and kind on to the payment form.
 */
#include "payment/AgentDetailView.h"

#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"
#include "payment/AgentPayView.h"
#include "payment/YuanText.h"

namespace payment {

// The positions matter: rowText pairs caption n with value n and treats rows 5 and 6 as amounts.
// The sizes, 6 here and 7 below, are repeated as plain numbers in numberOfRowsInSection, so a new
// caption needs a change there too.
const std::vector<std::string> AgentDetailView::kNameArray = {"缴费项目", "起始时间", "结束时间",
                                                              "商户名称", "缴费名称", "应缴金额"};
const std::vector<std::string> AgentDetailView::kHadArray = {
    "缴费项目", "起始时间", "结束时间", "商户名称", "缴费名称", "应缴金额", "实缴金额"};

namespace {
const std::string kGap(18, ' ');
}

AgentDetailView::AgentDetailView() {
    setTitle("缴费详情");
}

// Builds a new vector from the stored array at each call, so callers may keep or change it freely.
// Nothing stored, or something that is not an array, gives an empty vector.
std::vector<kit::Json> AgentDetailView::values() const {
    std::vector<kit::Json> out;
    auto stored = dataDict().json(valuesKey());
    if (stored && stored->is_array())
        for (const auto& value : *stored)
            out.push_back(value);
    return out;
}

// A row without a caption gives an empty text: row 6 has one for a paid item, but is past the end
// of the six captions of an unpaid one. A row whose value is missing keeps its caption and hands
// an empty value to the formatter.
std::string AgentDetailView::rowText(int row) const {
    const auto& captions = isPaid() ? kHadArray : kNameArray;
    if (row < 0 || row >= static_cast<int>(captions.size()))
        return "";
    auto list = values();
    kit::OptJson value;
    if (row < static_cast<int>(list.size()))
        value = list[static_cast<size_t>(row)];
    const std::string& caption = captions[static_cast<size_t>(row)];
    if (row == 5 || row == 6)
        return caption + kGap + yuanTwoPlaces(value) + "元";
    return caption + kGap + core::textForm(value);
}

void AgentDetailView::viewDidLoad() {
    core::InfoViewController::viewDidLoad();
    auto& v = *view();
    // Inset by 10 on both sides and starting 40 down, so the bottom edges meet: in a view of 320
    // by 560 the table is 300 by 520.
    table_ = std::make_shared<kit::TableView>(
        kit::Rect(10, 40, v.bounds().width() - 20, v.bounds().height() - 40),
        kit::TableStyle::Plain);
    table_->setDataSource(sharedAs<kit::TableViewDataSource>());
    table_->setDelegate(sharedAs<kit::TableViewDelegate>());
    table_->setHidden(true);
    table_->setCornerRadius(5);
    table_->setBackgroundColor(kit::Color::clear());
    table_->setSeparatorStyle(kit::SeparatorStyle::SingleLine);
    table_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table_->setTableFooterView(std::make_shared<kit::View>());
    addBelowIndicator(v, table_);

    if (!feeID_) {
        kit::Toast::show(v, "登陆状态已过期");
        if (aiv())
            aiv()->stopAnimating();
        return;
    }
    // Any other kind, including an unset one, sends no request and leaves the table hidden.
    if (mustOrChoose_ == "1" || mustOrChoose_ == "2")
        startDownload(kMustDetailRequest);
    else if (mustOrChoose_ == "0")
        startDownload(kChooseDetailRequest);
}

void AgentDetailView::startDownload(int number) {
    if (aiv())
        aiv()->startAnimating();
    core::Form form{core::Session::tokenField(),
                    {"ID", feeID_ ? core::FormValue(*feeID_) : core::FormValue()}};
    // Only the number for mandatory and paid items selects the first path; every other number
    // falls to the optional one.
    const char* path = number == kMustDetailRequest ? "%@/Api/Tolvane/GetFeeTermDetail"
                                                    : "%@/Api/Tolvane/GetSelectFeeDetail";
    startRequest(number, core::serverUrl(path), form, kDetailTag);
}

void AgentDetailView::downLoadComplete(core::HttpDownLoad& request) {
    auto list = core::GetsJSONValues::getsUnCallDetailData(request.dataText());
    if (aiv())
        aiv()->stopAnimating();
    // An empty answer stores nothing and leaves the table as it was, which is hidden if no earlier
    // answer filled it.
    if (list.empty())
        return;
    // Stored before the reload, because the rows take their texts from dataDict() and not from
    // this list.
    dataDict().setJson(valuesKey(), kit::Json(list));
    table_->reloadData();
    table_->setHidden(false);
}

void AgentDetailView::downLoadFailed(core::HttpDownLoad&) {
    kit::Toast::show(*view(), "网络连接超时");
    if (aiv())
        aiv()->stopAnimating();
}

void AgentDetailView::backAction() {
    if (auto nav = navigationController())
        nav->popViewControllerAnimated(true);
}

int AgentDetailView::numberOfSectionsInTableView(kit::TableView&) {
    return isPaid() ? 1 : 2;
}

int AgentDetailView::numberOfRowsInSection(kit::TableView&, int section) {
    if (isPaid())
        return 7;
    return section == 0 ? 6 : 1;
}

std::shared_ptr<kit::TableViewCell> AgentDetailView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    if (!isPaid() && path.section == 1) {
        static const std::string kConfirm = "ConfirmCell";
        // The confirm row has its own reuse identifier, so its button picture and label never turn
        // up in a recycled value row. The label is added after the picture so that it lies above
        // it.
        auto cell = table.dequeue(kConfirm, [](kit::TableViewCell& fresh) {
            auto image = std::make_shared<kit::ImageView>(fresh.bounds());
            image->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
            image->setTag(1);
            fresh.contentView()->addSubview(image);
            auto label = std::make_shared<kit::Label>(fresh.bounds());
            label->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
            label->setText("确认");
            label->setTextAlignment(kit::TextAlignment::Center);
            label->setTextColor(kit::Color::white());
            label->setAdjustsFontSizeToFitWidth(true);
            fresh.contentView()->addSubview(label);
        });
        // Read for each request of the cell rather than once at creation, so a reused cell follows
        // a changed setting.
        bool singlePage = kit::UserDefaults::standard().text(core::keys::FirstPage) == "0";
        if (auto image =
                std::dynamic_pointer_cast<kit::ImageView>(cell->contentView()->viewWithTag(1)))
            image->setImage(kit::Image::named(singlePage ? "SingleButton.png" : "Button"));
        cell->setSelectionStyle(kit::CellSelectionStyle::None);
        return cell;
    }
    static const std::string kReuse = "cell";
    auto cell = table.dequeue(kReuse, kit::CellStyle::Subtitle);
    auto& label = *cell->textLabel();
    label.setText(rowText(path.row));
    label.setFont(kit::Font::systemFont(13.5));
    label.setTextAlignment(isPaid() ? kit::TextAlignment::Center : kit::TextAlignment::Right);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    return cell;
}

// Paid rows have a fixed height of 60, seven making 420. The others scale with the view: at a
// height of 560, six rows of 55, the header of 72 and the confirm row of 48 make 450, which fits
// the table's 520.
double AgentDetailView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    if (isPaid())
        return 60;
    const double H = view()->bounds().height();
    return path.section == 0 ? H * 55 / 560 : H * 48 / 560;
}

double AgentDetailView::heightForHeaderInSection(kit::TableView&, int section) {
    if (isPaid() || section == 0)
        return 0;
    return view()->bounds().height() * 72 / 560;
}

std::shared_ptr<kit::View> AgentDetailView::viewForHeaderInSection(kit::TableView&, int section) {
    if (isPaid() || section == 0)
        return nullptr;
    auto header = std::make_shared<kit::View>();
    header->setBackgroundColor(kit::Color::white(0.96));
    return header;
}

void AgentDetailView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& path) {
    if (isPaid() || path.section != 1)
        return;
    // The form gets its values and kind before it is pushed, so they are in place by the time it
    // is shown.
    auto form = std::make_shared<AgentPayView>();
    form->setDetailArray(values());
    form->setMustOrChoose(mustOrChoose_);
    if (auto nav = navigationController())
        nav->pushViewController(form, true);
}

}  // namespace payment
