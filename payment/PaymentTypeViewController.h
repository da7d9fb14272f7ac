// PaymentTypeViewController: the base of the utility-fee screens (electricity, water, network).
//
// It shows two tabs, "缴费项目" (the payment form, `tableView`) and "缴费记录" (the user's earlier
// orders of the fee, `jlTableView` with its pull-up `footer`), and carries what the three
// screens share:
//   - the orders: request number 27 "%@/Api/Order/GetOrderList" with the screen's `feeType`,
//     asked on the first visit of the records tab while no order is held and by pull-up after;
//     each non-empty page is appended to "JLData"; an empty or failed page steps `pageIndex`
//     back, never below 1; the footer hides after a page of fewer than 10 orders. Orders are
//     never reloaded while the screen lives;
//   - the order rows: one section per order, five caption-and-value rows;
//   - the confirm tap (confirmPayment): "输入不能为空" while a form row is empty, else
//     "请选择缴费类型" while the screen's fee type is still to be chosen, else the screen's
//     payment (paymentNumber(), paymentPath(), paymentForm()); every tap ends the form's edit;
//   - the payment answer (any other request number the subclass does not take itself): the
//     answer's text `msg` in an alert with "好的", else "服务端错误!" with "晕"; `success` is not
//     read; the form keeps its input;
//   - failures: toast "数据获取失败", the view takes touches again;
//   - from core::PaymentFormController: the keyboard's raise (to keyboardLiftY()) and restore,
//     the lock and back hold while a payment runs, and the typed texts in `formRows` by row.
//     The form table is `tableView`.
//
// The form rows belong to the subclasses (the form* hooks). The screen owns both tables, the
// footer, the tabs and (through `dataDict`) its request objects and orders.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/HttpDataItem.h"
#include "core/PaymentFormController.h"
#include "core/TextFieldCell.h"
#include "kit/ui/PullUpFooter.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "payment/OptionTabs.h"

namespace payment {

class PaymentTypeViewController : public core::PaymentFormController,
                                  public kit::PullUpFooterDelegate {
public:
    static constexpr int kOrdersRequest = 27;
    static constexpr int kPageSize = 10;

    ~PaymentTypeViewController() override;

    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    void setTableView(std::shared_ptr<kit::TableView> t) { tableView_ = std::move(t); }
    const std::shared_ptr<kit::TableView>& jlTableView() const { return jlTableView_; }
    void setJlTableView(std::shared_ptr<kit::TableView> t) { jlTableView_ = std::move(t); }
    const std::shared_ptr<kit::PullUpFooter>& footer() const { return footer_; }
    void setFooter(std::shared_ptr<kit::PullUpFooter> f) { footer_ = std::move(f); }
    int pageIndex() const { return pageIndex_; }
    void setPageIndex(int index) { pageIndex_ = index; }
    const std::shared_ptr<kit::ImageView>& optionsImageView() const { return tabs_.underline(); }
    const std::vector<std::shared_ptr<kit::Button>>& tabButtons() const { return tabs_.buttons(); }
    // The orders held ("JLData"), empty before the first non-empty page.
    core::ItemList orders() const;
    // How many orders are held (without copying them).
    size_t orderCount() const;
    // The fields of the form rows laid out since the last confirm, in layout order.
    const std::vector<std::shared_ptr<kit::TextField>>& textFieldArray() const {
        return formFields();
    }

    void viewDidLoad() override;

    // Tables: the orders table is answered here, the form through the form* hooks.
    int numberOfSectionsInTableView(kit::TableView& table) override;
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    double heightForFooterInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int section) override;
    void willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                         const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

    // Requests: 27 is the orders page, paymentNumber() the payment; a screen sends its own
    // others.
    virtual void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

    // Paging.
    void addFooter();
    void schoolCardEndRefreshing();
    void refreshViewBeginRefreshing(kit::PullUpFooter& footer) override;
    // The next orders page.
    virtual void schoolCardStartDownLoadData();
    // The tab action; on the records tab while no order is held, asks for the orders.
    virtual void optionsClicked(kit::Button& button);

protected:
    kit::TableView* formTable() const override { return tableView_.get(); }

    // What a screen says about itself.
    virtual std::string feeType() const = 0;  // the orders' `feeType`
    virtual bool ordersSendClientType() const { return false; }
    // The payment a confirm sends: its request number (and tag), path format and form.
    virtual int paymentNumber() const = 0;
    virtual std::string paymentPath() const = 0;
    virtual core::Form paymentForm() const = 0;
    // Whether the fee type the payment needs is still to be chosen.
    virtual bool feeTypeMissing() const = 0;
    // Heights around the order sections.
    virtual double orderHeaderHeight(int section);
    virtual double orderFooterHeight(int section);

    // The form.
    virtual int formNumberOfSections() = 0;
    virtual int formNumberOfRows(int section) = 0;
    virtual std::shared_ptr<kit::TableViewCell> formCell(kit::TableView& table,
                                                         const kit::IndexPath& path) = 0;
    virtual double formRowHeight(const kit::IndexPath& path) = 0;
    virtual double formHeaderHeight(int section) = 0;
    virtual double formFooterHeight(int section) = 0;
    virtual void formDidSelect(const kit::IndexPath& path) = 0;

    // Form pieces the screens share.
    // A text-field row: a TextFieldCell of its own per row (reuse identifier by row), its field
    // bound to `row` of formRows, with the placeholder and the icon; appended to
    // textFieldArray. The screen is the field's delegate and the cell's restore delegate.
    std::shared_ptr<core::TextFieldCell> textFieldRow(kit::TableView& table, int row,
                                                      const std::string& placeholder,
                                                      const std::string& icon);
    // A chooser row showing `text`: a tap on it opens a picker.
    std::shared_ptr<kit::TableViewCell> chooserRow(kit::TableView& table, const std::string& text);
    // The confirm row "确   定".
    std::shared_ptr<kit::TableViewCell> confirmRow(kit::TableView& table);
    // What a tap on the confirm row does (see above).
    void confirmPayment();
    // The form fields of the orders request.
    core::Form ordersForm() const;
    void showToast(const std::string& text);

    // The payment answer (any number the screen does not take itself).
    void paymentAnswer(core::HttpDownLoad& request);

private:
    void ordersAnswer(core::HttpDownLoad& request);
    bool isOrders(const kit::TableView& table) const { return &table == jlTableView_.get(); }

    std::shared_ptr<kit::TableView> tableView_;
    std::shared_ptr<kit::TableView> jlTableView_;
    std::shared_ptr<kit::PullUpFooter> footer_;
    int pageIndex_ = 1;
    int selectedTab_ = 0;
    OptionTabs tabs_;
};

}  // namespace payment
