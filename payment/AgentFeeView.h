// AgentFeeView: the agency fees of the school's fee platform (function code "AgentFee") on
// AgentPamentView, on three tabs: "必缴项目" (mandatory, request 69
// "%@/Api/Tolvane/GetUncalledFee"), "选缴项目" (optional, 70 "GetSelectableFee") and "已缴费"
// (paid, 71 "GetPaidFee"), each paged from 0 with only the token and `pageIndex`.
//
// Each appearance asks the selected tab from page 0, its list emptied and its table reloaded
// at once (so no row of the old list is asked for). A tab tap hides the tables and asks the
// tab's next page. An accepted answer (truth reading of `success`) with records appends them
// and steps the tab's counter; one without records keeps it; on the mandatory tab the footer
// hides after a page of fewer than ten. A refusal toasts the text form of `msg`; a failure alerts
// "网络连接失败"
// ("取消"/"确认", tag 100). Rows show the name and "%.2f元" of the tab's amount as YuanText
// reads it (0.00元 for no number). A row opens AgentDetailView; the bar button (tag 1002)
// opens TransRecordsView.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "core/AnswerSlots.h"
#include "core/HttpDataItem.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Button.h"
#include "payment/AgentPamentView.h"
#include "payment/OptionTabs.h"

namespace payment {

class AgentFeeView : public AgentPamentView, public kit::AlertViewDelegate {
public:
    struct Tab {
        const char* title;
        int number;  // request number and tag
        const char* path;
        const char* listKey;
        core::UnCall::Slot amountSlot;  // the slot shown as the amount
        const char* mustOrChoose;       // handed to the detail
    };
    static const Tab kTabs[3];

    int Mcount() const { return Mcount_; }
    int pageIndex() const { return pages_[0]; }
    int pageIndex1() const { return pages_[1]; }
    int pageIndex2() const { return pages_[2]; }
    const std::shared_ptr<kit::ImageView>& optionsImageView() const { return tabs_.underline(); }
    const std::vector<std::shared_ptr<kit::Button>>& tabButtons() const { return tabs_.buttons(); }
    // The list of tab `index` (empty when none).
    core::ItemList list(int index) const;
    std::shared_ptr<kit::TableView> tableOf(int index) const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void optionsClicked(kit::Button& button);
    void btnClick(kit::Button& button);
    void startDownload(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void schoolCardStartDownLoadData() override;

    int numberOfSectionsInTableView(kit::TableView&) override { return 1; }
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    // The tab of a table or of a request number; -1 when none.
    int tabOf(const kit::TableView& table) const;
    int tabOfNumber(int number) const;

    int Mcount_ = 0;
    std::array<int, 3> pages_{0, 0, 0};
    OptionTabs tabs_;
};

}  // namespace payment
