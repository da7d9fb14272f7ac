/*
 * Serves a payment form and a list of past orders from one set of table callbacks, each asking
 * isOrders(table) to choose its source. Requests leave through startDownLoad and come back to
 * downLoadComplete, where the request number picks the orders or the payment handling. Orders pile
 * up page by page in dataDict under kOrdersKey, and pageIndex_ and selectedTab_ tie the paging and
 * the tabs to the answers. The tables must be made before the footer and the tabs, which act on
 * them.
 */
#include "payment/PaymentTypeViewController.h"

#include <algorithm>

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/FunctionOfClass.h"
#include "core/GetsJSONValues.h"
#include "core/GroupCellBackground.h"
#include "core/Schoolcard_jbxxCell.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Device.h"
#include "kit/ui/Image.h"
#include "kit/ui/Toast.h"

namespace payment {

namespace {

constexpr const char* kOrdersKey = "JLData";
constexpr const char* kCaptionsKey = "TextLabel";
// The order matches the switch in cellForRowAtIndexPath, and the count 5 is repeated in
// numberOfRowsInSection and in the row check there, so a new caption means changing all of them.
const char* const kCaptions[5] = {"缴费时间", "缴费金额", "缴费结果", "支付结果", "备注"};

// An empty view for a section header or footer; only the orders table's take touches.
std::shared_ptr<kit::View> emptySupplementary(bool takesTouches) {
    auto view = std::make_shared<kit::View>();
    view->setUserInteractionEnabled(takesTouches);
    return view;
}

std::shared_ptr<kit::View> emptyBlackFooter() {
    auto end = std::make_shared<kit::View>();
    end->setBackgroundColor(kit::Color::black());
    return end;
}

// Only the exact text "0" reads as "失败"; "1", "2" or any other text reads as "成功".
std::string successOrFailure(const kit::OptJson& state) {
    return core::textForm(state) == "0" ? "失败" : "成功";
}

}  // namespace

// The footer holds this screen as its delegate and is attached to the orders table, so it comes
// off before the members are released.
PaymentTypeViewController::~PaymentTypeViewController() {
    if (footer_)
        footer_->detach();
}

core::ItemList PaymentTypeViewController::orders() const {
    return dataDict().listOrEmpty(kOrdersKey);
}

// A list that is not there yet counts as zero, so callers need no check of their own before the
// first page arrives.
size_t PaymentTypeViewController::orderCount() const {
    const auto* list = dataDict().list(kOrdersKey);
    return list ? list->size() : 0;
}

void PaymentTypeViewController::viewDidLoad() {
    core::PaymentFormController::viewDidLoad();
    auto& v = *view();
    const double W = v.bounds().width();
    const double H = v.bounds().height();
    pageIndex_ = 1;
    dataDict().setJson(kCaptionsKey, kit::Json(kCaptions));

    auto makeTable = [this](const kit::Rect& frame) {
        auto table = std::make_shared<kit::TableView>(frame, kit::TableStyle::Plain);
        table->setDataSource(sharedAs<kit::TableViewDataSource>());
        table->setDelegate(sharedAs<kit::TableViewDelegate>());
        table->setShowsVerticalScrollIndicator(false);
        table->setSeparatorStyle(kit::SeparatorStyle::None);
        table->setBackgroundColor(kit::Color::clear());
        table->setTableFooterView(emptyBlackFooter());
        return table;
    };
    tableView_ = makeTable({10, 40, W - 20, H - 40});
    tableView_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    // In a view 320 by 568 the form takes x 10 to 310 and runs down to 568, while the orders take
    // the full width and stop at 508, leaving 60 free below.
    jlTableView_ = makeTable({0, 40, W, H - 100});
    jlTableView_->setHidden(true);
    // Below the indicator, which stays on top.
    for (auto& table : {tableView_, jlTableView_}) {
        addBelowIndicator(v, table);
    }
    addFooter();

    tabs_ =
        OptionTabs(v, {"缴费项目", "缴费记录"},
                   kit::bindTarget<kit::Control>(this, &PaymentTypeViewController::optionsClicked));
    if (aiv())
        aiv()->stopAnimating();
}

// ---- Tables ----

int PaymentTypeViewController::numberOfSectionsInTableView(kit::TableView& table) {
    // Each order is a section and its five fields are the rows, so three orders give three
    // sections and fifteen rows.
    if (isOrders(table))
        return static_cast<int>(orderCount());
    return formNumberOfSections();
}

int PaymentTypeViewController::numberOfRowsInSection(kit::TableView& table, int section) {
    if (isOrders(table))
        return 5;
    return formNumberOfRows(section);
}

std::shared_ptr<kit::TableViewCell> PaymentTypeViewController::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    if (!isOrders(table))
        return formCell(table, path);
    static const std::string kReuse = "cell";
    auto cell = table.dequeue<core::Schoolcard_jbxxCell>(kReuse);
    // The section indexes the list and the row indexes kCaptions, so both are checked before use.
    // A path outside either gets the dequeued cell unfilled.
    const auto* list = dataDict().list(kOrdersKey);
    if (!list || path.section < 0 || path.section >= static_cast<int>(list->size()) ||
        path.row < 0 || path.row >= 5)
        return cell;
    // The entry is dereferenced directly, so the list must hold no null items.
    const auto& order = *(*list)[static_cast<size_t>(path.section)];
    cell->textLabel()->setText(kCaptions[path.row]);
    std::string value;
    kit::Color color = kit::Color::black();
    switch (path.row) {
        case 0:
            value = core::textForm(order.slot(core::Order::StrCreateTime));
            break;
        case 1:
            value = "￥" + core::textForm(order.slot(core::Order::Amount));
            color = core::FunctionOfClass::colorWithHexColor("#0000ff");
            break;
        case 2:
            // This row and the next read different slots, so one order can show "成功" for the fee
            // and "失败" for the payment.
            value = successOrFailure(order.slot(core::Order::FeeState));
            color = core::FunctionOfClass::colorWithHexColor("#ff0000");
            break;
        case 3:
            value = successOrFailure(order.slot(core::Order::PayState));
            color = core::FunctionOfClass::colorWithHexColor("#ff0000");
            break;
        default:
            value = core::textForm(order.slot(core::Order::NameMemo));
            break;
    }
    // Text and colour are set for every row, black included, because a reused cell would otherwise
    // keep the blue or red of the row it last showed.
    cell->cardData()->setText(value);
    cell->cardData()->setTextColor(color);
    return cell;
}

double PaymentTypeViewController::heightForRowAtIndexPath(kit::TableView& table,
                                                          const kit::IndexPath& path) {
    if (isOrders(table))
        return 44;
    return formRowHeight(path);
}

double PaymentTypeViewController::heightForHeaderInSection(kit::TableView& table, int section) {
    if (isOrders(table))
        return orderHeaderHeight(section);
    return formHeaderHeight(section);
}

double PaymentTypeViewController::heightForFooterInSection(kit::TableView& table, int section) {
    if (isOrders(table))
        return orderFooterHeight(section);
    return formFooterHeight(section);
}

// Together with orderFooterHeight this spaces the sections: three orders get headers of 10, 20 and
// 20 and footers of 0, 0 and 20.
double PaymentTypeViewController::orderHeaderHeight(int section) {
    return section == 0 ? 10 : 20;
}

double PaymentTypeViewController::orderFooterHeight(int section) {
    // The count is cast to int before the subtraction. With no orders this gives -1, which matches
    // no section; unsigned arithmetic would wrap to a huge number.
    return section == static_cast<int>(orderCount()) - 1 ? 20 : 0;
}

std::shared_ptr<kit::View> PaymentTypeViewController::viewForHeaderInSection(kit::TableView& table,
                                                                             int) {
    return emptySupplementary(&table != tableView_.get());
}

std::shared_ptr<kit::View> PaymentTypeViewController::viewForFooterInSection(kit::TableView& table,
                                                                             int) {
    return emptySupplementary(&table != tableView_.get());
}

void PaymentTypeViewController::willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                                                const kit::IndexPath& path) {
    // Only the order rows, and only on systems whose cells have a tint colour.
    if (!isOrders(table) || kit::Device::systemMajorVersion() < 7)
        return;
    using Background = core::GroupCellBackground;
    cell.setSelectionStyle(kit::CellSelectionStyle::None);
    // A tapped row shows no highlight: the outline over a clear fill.
    Background::dress(cell, table, path,
                      {.selected = Background::lineColor(),
                       .selectedLook = Background::SelectedLook::Outlined,
                       .style = Background::Style::tinted()});
}

void PaymentTypeViewController::didSelectRowAtIndexPath(kit::TableView& table,
                                                        const kit::IndexPath& path) {
    // Rows of both tables lose their selection, but only a form row leads to an action.
    table.deselectRowAtIndexPath(path, true);
    if (!isOrders(table))
        formDidSelect(path);
}

// ---- Requests ----

core::Form PaymentTypeViewController::ordersForm() const {
    auto& defaults = kit::UserDefaults::standard();
    // pageIndex_ is sent as it stands, so paging code has to change it before starting the
    // request: the first visit sends 1 and the first pull-up sends 2.
    core::Form form{{"sno", defaults.object(core::keys::Sno)},
                    {"feeType", feeType()},
                    {"startDate", ""},
                    {"endDate", ""},
                    {"pageIndex", pageIndex_},
                    {"pageSize", std::to_string(kPageSize)},
                    core::Session::tokenField()};
    if (ordersSendClientType())
        form["clientType"] = "IOS";
    return form;
}

void PaymentTypeViewController::startDownLoad(int number) {
    // The orders number is tested first, so paymentNumber() must differ from kOrdersRequest or no
    // payment would be sent. Any other number is ignored without a message.
    if (number == kOrdersRequest)
        startRequest(number, core::serverUrl("%@/Api/Order/GetOrderList"), ordersForm(), number);
    else if (number == paymentNumber())
        startPayment(number, paymentPath(), paymentForm());
}

void PaymentTypeViewController::downLoadComplete(core::HttpDownLoad& request) {
    // Whatever is not the orders request is handled as a payment answer, so a third kind of
    // request would need its own branch here.
    if (request.number() == kOrdersRequest)
        ordersAnswer(request);
    else
        paymentAnswer(request);
}

void PaymentTypeViewController::ordersAnswer(core::HttpDownLoad& request) {
    core::ItemList page = core::GetsJSONValues::getsOrderListData(request.dataText());
    if (!page.empty()) {
        // Pages are added to the end of the list, so earlier orders keep their section numbers.
        // This has to come before schoolCardEndRefreshing below, whose reload makes the new rows
        // appear.
        dataDict().appendList(kOrdersKey, page);
        // Shown under its own tab only: the user may have gone back to the form meanwhile.
        jlTableView_->setHidden(selectedTab_ != 1);
    } else {
        showToast("没有您要查询的记录了");
        // An empty page is not counted: if page 3 comes back empty the index returns to 2, the
        // last page held. An empty first page leaves it at 1.
        pageIndex_ = std::max(1, pageIndex_ - 1);
    }
    // A page shorter than kPageSize, an empty one included, is taken as the last and ends the
    // paging. A full page keeps the footer even when no order follows; the next pull-up then finds
    // an empty page.
    if (footer_)
        footer_->setHidden(page.size() < static_cast<size_t>(kPageSize));
    schoolCardEndRefreshing();
    if (aiv())
        aiv()->stopAnimating();
}

void PaymentTypeViewController::paymentAnswer(core::HttpDownLoad& request) {
    auto target = sharedAs<kit::AlertViewDelegate>();
    // An answer from which no message can be read gets the server error alert, so the user sees an
    // alert for every payment answer.
    if (auto message = answerMessage(core::parseEnvelope(request.dataText())))
        core::FunctionOfClass::alertViewWithTitle(*message, "好的", std::nullopt, target, 0);
    else
        core::FunctionOfClass::alertViewWithTitle("服务端错误!", "晕", std::nullopt, target, 0);
    tableView_->setHidden(false);
    tableView_->reloadData();
    // Runs after either alert, and downLoadFailed does the same, so the form is released whether
    // the request was answered or failed.
    unlockForm();
    if (aiv())
        aiv()->stopAnimating();
}

void PaymentTypeViewController::downLoadFailed(core::HttpDownLoad& request) {
    // Takes back the step made by schoolCardStartDownLoadData: if page 4 fails the index returns
    // to 3, and the next pull-up asks for 4 again. Without this the orders of page 4 would be
    // skipped. A failed first page stays at 1.
    if (request.number() == kOrdersRequest)
        pageIndex_ = std::max(1, pageIndex_ - 1);
    if (aiv())
        aiv()->stopAnimating();
    // Ends the footer's refreshing after a failure too; it is harmless for a failed payment, where
    // it merely reloads the orders.
    schoolCardEndRefreshing();
    unlockForm();
    showToast("数据获取失败");
}

void PaymentTypeViewController::showToast(const std::string& text) {
    kit::Toast::show(*view(), text);
}

// ---- Paging and tabs ----

void PaymentTypeViewController::addFooter() {
    if (!jlTableView_)
        return;
    // A repeated call swaps the footer for a new one; the old one is detached first so that the
    // table does not carry two.
    if (footer_)
        footer_->detach();
    footer_ = std::make_shared<kit::PullUpFooter>();
    footer_->attach(*jlTableView_);
    footer_->setDelegate(sharedAs<kit::PullUpFooterDelegate>());
}

void PaymentTypeViewController::schoolCardEndRefreshing() {
    if (jlTableView_)
        jlTableView_->reloadData();
    if (footer_)
        footer_->endRefreshing();
}

void PaymentTypeViewController::refreshViewBeginRefreshing(kit::PullUpFooter&) {
    schoolCardStartDownLoadData();
}

void PaymentTypeViewController::schoolCardStartDownLoadData() {
    // Raised before the request because ordersForm reads it. ordersAnswer takes the step back on
    // an empty page and downLoadFailed on a failure.
    ++pageIndex_;
    startDownLoad(kOrdersRequest);
}

void PaymentTypeViewController::optionsClicked(kit::Button& button) {
    tabs_.moveUnderline(button);
    // Set before any request goes out, since ordersAnswer uses it to decide whether the orders
    // table may be shown.
    selectedTab_ = button.tag();
    if (button.tag() == 0) {
        tableView_->setHidden(false);
        jlTableView_->setHidden(true);
        if (aiv())
            aiv()->stopAnimating();
        return;
    }
    tableView_->setHidden(true);
    // Orders already held are shown as they stand, with no new request; further pages come from
    // the pull-up.
    if (orderCount() > 0) {
        jlTableView_->setHidden(false);
        if (aiv())
            aiv()->stopAnimating();
        return;
    }
    jlTableView_->setHidden(true);
    // The spinner runs until ordersAnswer or downLoadFailed stops it, or until the user goes back
    // to tab 0.
    if (aiv())
        aiv()->startAnimating();
    // The orders are asked for on the first visit, and again only while none has come.
    if (button.tag() == 1)
        startDownLoad(kOrdersRequest);
}

// ---- Form pieces ----

std::shared_ptr<core::TextFieldCell> PaymentTypeViewController::textFieldRow(
    kit::TableView& table, int row, const std::string& placeholder, const std::string& icon) {
    // A cell of its own per row, so that what one row sets on its field stays there.
    const std::string reuse = "TextFieldCell" + std::to_string(row);
    auto cell = table.dequeue<core::TextFieldCell>(reuse);
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    auto& field = *cell->textField();
    field.setDelegate(sharedAs<kit::TextFieldDelegate>());
    field.setPlaceholder(placeholder);
    field.setLeftView(std::make_shared<kit::ImageView>(kit::Image::named(icon)));
    field.setLeftViewMode(kit::TextFieldViewMode::Always);
    // Ties the field to its row number again on every call, since the cell may be new or reused;
    // the row passed in must therefore be the one the form uses for this field.
    mutableFormRows().bind(field, row);
    cell->setRestoreDelegate(sharedAs<core::RestoreDelegate>());
    keepFormField(cell->textField());
    return cell;
}

std::shared_ptr<kit::TableViewCell> PaymentTypeViewController::chooserRow(kit::TableView& table,
                                                                          const std::string& text) {
    // All chooser rows share one reuse name, so everything that may differ, the text above all, is
    // set again on each call.
    static const std::string kReuse = "cell";
    auto cell = table.dequeue(kReuse);
    cell->setBackgroundColor(kit::Color::clear());
    cell->setBackgroundView(std::make_shared<kit::ImageView>(kit::Image::named("cellImage3")));
    cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
    cell->textLabel()->setTextAlignment(kit::TextAlignment::Left);
    cell->textLabel()->setTextColor(kit::Color::black());
    cell->textLabel()->setFont(kit::Font::systemFont(17));
    cell->textLabel()->setText(text);
    return cell;
}

std::shared_ptr<kit::TableViewCell> PaymentTypeViewController::confirmRow(kit::TableView& table) {
    return confirmButtonRow(table, "确   定", "button_click");
}

void PaymentTypeViewController::confirmPayment() {
    // The first callback returns the message to show when no fee type is chosen, and nullopt when
    // the payment may go ahead. The second sends it, and startDownLoad reads paymentPath and
    // paymentForm only then, so the request carries the form as it is at that moment. Both capture
    // this without owning it, so they must not outlive the screen.
    confirmForm(
        [this] {
            return feeTypeMissing() ? std::optional<std::string>("请选择缴费类型") : std::nullopt;
        },
        [this] { startDownLoad(paymentNumber()); });
}

}  // namespace payment
