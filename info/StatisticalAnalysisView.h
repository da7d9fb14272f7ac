// StatisticalAnalysisView: the card system's usage figures in two tabs of plain lists:
// "历史统计" (six totals under fixed captions) and "功能访问量" (how often each function of the
// client was opened).
//
// At load (after the base build): a scroll view over the view with the panel "loginform_bj",
// the two tab buttons on it (the first chosen), two hidden tables below them, and two requests
// with the session token: "%@/Api/Statistics/GetHisTotal" (request number and tag 43) and
// "%@/Api/Statistics/GetClickApp" (44). The history shows the six values of the answer's last
// record in caption order (an empty answer: the toast "没有您要查询的记录", nothing stored); the
// visits show each record's name and count. After either answer only the chosen tab's table
// shows. A failure shows "连接失败" and leaves what had come. Values are shown as sent.
//
// The screen owns its views (through its view), its request objects and its lists (through
// `dataDict`: "Button", "TableView", "HisTotalName", "HisTotal_Data", "VisitQuantity_Data").
#pragma once

#include <memory>
#include <vector>

#include "core/InfoViewController.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"

namespace info {

class StatisticalAnalysisView : public core::InfoViewController,
                                public kit::TableViewDataSource,
                                public kit::TableViewDelegate {
public:
    static constexpr int kHistoryNumber = 43;
    static constexpr int kVisitsNumber = 44;

    int choiceTableView() const { return choiceTableView_; }

    void viewDidLoad() override;
    // 43 asks for the history totals, any other number for the visit counts.
    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    // A tab button: its tab chosen, the other plain, only its table shown.
    void buttonClicked(kit::Button& sender);

    // The two tab buttons and the two tables (index 0 history, 1 visits); empty before load.
    std::vector<std::shared_ptr<kit::Button>> buttons() const;
    std::vector<std::shared_ptr<kit::TableView>> tables() const;
    const std::shared_ptr<kit::ScrollView>& scrollView() const { return scrollView_; }

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;

private:
    using ButtonRow = std::vector<std::shared_ptr<kit::Button>>;
    using TableRow = std::vector<std::shared_ptr<kit::TableView>>;
    // Only the chosen tab's table is shown.
    void showChosenTable();
    int indexOf(const kit::TableView& table) const;

    int choiceTableView_ = 0;
    std::shared_ptr<kit::ScrollView> scrollView_;
};

}  // namespace info
