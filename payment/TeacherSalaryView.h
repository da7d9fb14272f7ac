// TeacherSalaryView: the salary query of a member of staff (function code "TeacherSalary",
// title "工资查询"): a year and a month picked from two drop-down lists, and the salary items
// of that month with their amounts.
//
// At load the offered dates are worked out from today (kit::Clock, Gregorian, device time zone):
// `dateArray` the calendar years one to five years back, newest first (the first is `year`),
// `monthDateArray` the two-digit months of this month and the eleven before (the second is
// `month`); then the salary of that year and month is asked for: "%@/Api/Finance/GetSalaries"
// (request number and tag 64) with the session token, `year` and `month`. The answer's items
// (`getsFianacyListPayData`) replace `dataArray`; with none the toast "没有您要查询的记录了"
// shows and the salary table stays hidden; a failure shows the shared alert "连接失败了..."
// with "稍后再试".
//
// `BtnClick` opens and closes the lists (one at most is open): the year button `YearButton`
// (tag 101) and the month button `MoonButton` (tag 102). A year row only sets `year`; a month row
// sets `month` ("%d", no leading zero), hides the salary table and asks again. Rows carry the
// check mark where their text equals their button's title.
//
// Back returns to the finance menu (FinanceBack). The screen owns its views and lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/InfoViewController.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"

namespace payment {

class TeacherSalaryView : public core::InfoViewController,
                          public kit::TableViewDataSource,
                          public kit::TableViewDelegate,
                          public kit::AlertViewDelegate {
public:
    static constexpr int kSalaryRequest = 64;
    static constexpr int kYearButtonTag = 101;
    static constexpr int kMonthButtonTag = 102;

    TeacherSalaryView();

    const std::string& year() const { return year_; }
    const std::string& month() const { return month_; }
    const std::vector<std::string>& dateArray() const { return dateArray_; }
    const std::vector<std::string>& monthDateArray() const { return monthDateArray_; }
    bool isYearOrNo() const { return yearListOpen_; }
    bool isMoonOrNo() const { return monthListOpen_; }
    const std::shared_ptr<kit::Button>& YearButton() const { return yearButton_; }
    const std::shared_ptr<kit::Button>& MoonButton() const { return monthButton_; }
    const std::shared_ptr<kit::TableView>& YearTableVeiw() const { return yearTable_; }
    const std::shared_ptr<kit::TableView>& MoonTableVeiw() const { return monthTable_; }
    const std::shared_ptr<kit::TableView>& VageTableVeiw() const { return salaryTable_; }
    const std::shared_ptr<kit::ScrollView>& BasicView() const { return basicView_; }
    const core::ItemList& dataArray() const { return dataArray_; }

    void viewDidLoad() override;

    void BtnClick(kit::Button& sender);
    void startDownload(int number);
    void backAction() override;

    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    void getTime();
    std::shared_ptr<kit::TableView> makeList(const kit::Rect& frame);
    void setListOpen(kit::TableView& list, bool& flag, bool open);

    std::string year_;
    std::string month_;
    std::vector<std::string> dateArray_;
    std::vector<std::string> monthDateArray_;
    bool yearListOpen_ = false;
    bool monthListOpen_ = false;
    std::shared_ptr<kit::Button> yearButton_;
    std::shared_ptr<kit::Button> monthButton_;
    std::shared_ptr<kit::TableView> yearTable_;
    std::shared_ptr<kit::TableView> monthTable_;
    std::shared_ptr<kit::TableView> salaryTable_;
    std::shared_ptr<kit::ScrollView> basicView_;
    core::ItemList dataArray_;
};

}  // namespace payment
