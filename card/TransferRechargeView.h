// TransferRechargeView: tops up the campus card, or one of the card's electronic accounts, by a
// transfer from the user's bank card. On the list base schoolcardViewController without paging.
//
// The screen first asks for the transfer settings ("%@/Api/System/GetTransferInfo", request and
// tag 55, no form at all): whether the bank card number and the bank password must be typed,
// and the largest single transfer ("Limit", yuan). It then shows four sections: a notice with
// the limit, the account to top up ("CardType", chosen on PaymentTypeView; the campus card at
// first), the form rows (amount, query password, then bank card number and bank password when
// asked for) and the confirm row "确认转账".
//
// The typed values are kept by row (core::FormRows), never in the reused cells' fields, and
// every row is checked: an empty one gives "输入不能为空"; the amount must be a plain decimal
// from 0.01 to the limit, both compared in whole fen (a limit that is no such decimal counts as
// 0), else "转账金额只能在 0.01-%@ 元之间!". Then "%@/Api/Card/BankTransfer" (request and tag 5)
// sends the checked values by row. While it runs the view takes no touches and the back
// button is held, so the outcome always reaches the user: a `msg` in the alert "好的" (tag 1,
// whose closing pops to the root), else "服务端错误!" (tag 0); a failure "连接失败".
//
// The keyboard, the lock while the transfer runs and the confirm row are core::PaymentForm's:
// editing moves the view up to y −100; viewControllerRestore (also the cells' restore role and
// a drag flung downwards) puts it back at y 64 and dismisses the keyboard. The screen owns its
// rows and, through `dataDict`, its request objects, records and texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/PaymentForm.h"
#include "core/schoolcardViewController.h"
#include "kit/ui/AlertView.h"

namespace card {

class TransferRechargeView : public core::schoolcardViewController,
                             public kit::AlertViewDelegate,
                             public core::PaymentForm {
public:
    static constexpr int kSettingsRequestNumber = 55;
    static constexpr int kTransferRequestNumber = 5;
    static constexpr const char* kCardTypeKey = "CardType";
    static constexpr const char* kLimitKey = "Limit";
    static constexpr const char* kPlaceholderKey = "TextField_Placeholder";
    // The view's place at rest (below the bars) and while a field is edited.
    static constexpr double kRestY = kFormY;
    static constexpr double kEditingY = -100;

    // What each form row holds.
    enum class Row { Amount, QueryPassword, BankNumber, BankPassword };

    TransferRechargeView() = default;

    // The form's values (formRows()) are by row of section 2.
    // What the form rows hold, top to bottom (two to four rows).
    const std::vector<Row>& rowKinds() const { return rowKinds_; }

    void viewDidLoad() override;
    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

    int numberOfSectionsInTableView(kit::TableView& table) override;
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    double heightForFooterInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

    void clickedButtonAtIndex(kit::AlertView& alert, int index) override;

    // The notice text with the limit (empty when the server gave none).
    std::string noticeText() const;

protected:
    core::InfoViewController& formScreen() override { return *this; }
    double keyboardLiftY() const override { return kEditingY; }
    kit::TableView* formTable() const override { return tableView().get(); }

private:
    void confirm();
    void afterAnswer();
    // The row's text, "" when the form has no such row.
    std::string valueOf(Row kind) const;

    std::vector<Row> rowKinds_;
};

}  // namespace card
