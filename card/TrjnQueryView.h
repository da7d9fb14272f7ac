// TrjnQueryView: the card's transactions ("卡记录查询"), in two modes chosen by the tabs
// "当日查询" (today) and "历史查询" (a range of days), each narrowed to one transaction type
// chosen in the side panel (SideslipViewController), in pages of ten appended on pull-up.
//
// At load: today mode, both page indexes 1, both types "全部类型" (code ""); requests 700 (the
// types, "%@/Api/Card/GetConsumeType", one empty field), 70 (today's count) and 6 (today's
// first page), in that order. Pages: 6 "%@/Api/Card/GetCurrentTrjn", 7 "%@/Api/Card/GetHistoryTrjn"
// (with `begindate` and `enddate`); counts: 70 and 7000 "%@/Api/Card/GetTrjnCount" (`type` "1"
// today with empty days, "2" history with the two days), shown as "共%@笔查询结果".
//
// Each mode keeps its own type, page index, records ("ToDayData", "HistoryDate") and count
// ("ToDayCount", "HistoryCount"). An answer is routed by its request number, not by the mode
// shown when it arrives: 6 and 70 always fill today's records and count, 7 and 7000 the
// history's, but each changes what the table shows ("TableViewData"), the table's visibility,
// the footer and the count line only while its own mode is shown (for the history: its
// results, not the form). A failed page steps back the index of the mode that asked; an empty
// page does not step back (the hidden footer stops further pages).
//
// The history mode starts on its form (TrjnHistoryForm, table `historyTableView`): the type, the
// first and last day (chosen on the modal picker schoolcard_lscxTimeView) and "确 定", which
// checks the days ("请选择要查询的时间段", "请选择正确的时间段"; the same day twice is a range)
// and runs the query from page 1. The form is reloaded whenever the screen appears.
//
// The screen owns its form, tables, controls and records (through its view and `dataDict`).
#pragma once

#include <memory>
#include <string>

#include "card/SideslipViewController.h"
#include "card/TrjnHistoryForm.h"
#include "core/HttpDataItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"

namespace card {

class TrjnQueryView : public SideslipViewController, public TrjnHistoryForm::Owner {
public:
    // Request numbers (each also the tag).
    static constexpr int kTypes = 700;
    static constexpr int kTodayPage = 6;
    static constexpr int kHistoryPage = 7;
    static constexpr int kTodayCount = 70;
    static constexpr int kHistoryCount = 7000;
    static constexpr int kPageSize = 10;

    bool isLscxType() const { return isLscxType_; }
    void setIsLscxType(bool history) { isLscxType_ = history; }
    int toDayPageIndex() const { return toDayPageIndex_; }
    void setToDayPageIndex(int index) { toDayPageIndex_ = index; }
    int historyPageIndex() const { return historyPageIndex_; }
    void setHistoryPageIndex(int index) { historyPageIndex_ = index; }
    const std::shared_ptr<kit::ImageView>& optionsImageView() const { return optionsImageView_; }
    // The history form's table; null before the build.
    std::shared_ptr<kit::TableView> historyTableView() const;
    // "TypeButton", "TimeButton", "LineButton" or "CountButton"; null before the build.
    std::shared_ptr<kit::Button> control(const std::string& key) const;
    // The records `tableView` shows ("TableViewData"); null when there are none.
    std::shared_ptr<core::ItemList> tableViewData() const;

    void viewWillAppear(bool animated) override;
    void viewDidLoad() override;

    int numberOfSectionsInTableView(kit::TableView& table) override;
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    double heightForFooterInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                         const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    // The tab action: tag 0 "当日查询", tag 1 "历史查询".
    void optionsClicked(kit::Button& sender);
    virtual void startDownLoad(int number);
    void schoolCardStartDownLoadData() override;
    // Hides or shows the four controls of the line under the tabs.
    void myButtonHidden(bool hidden);

    struct Mode;

private:
    const Mode& shownMode() const;
    bool isShown(const Mode& mode) const;
    int& pageIndexOf(const Mode& mode);
    std::shared_ptr<core::ItemList> records(const char* key) const;
    void setControlTitle(const char* key, const std::string& title);
    void stopIndicatorFor(const Mode& mode);

    void pageAnswered(const Mode& mode, core::HttpDownLoad& request);
    void countAnswered(const Mode& mode, core::HttpDownLoad& request);
    void typesAnswered(core::HttpDownLoad& request);
    void pageFailed(const Mode& mode);
    void countFailed(const Mode& mode);

    void chooseType(const std::shared_ptr<core::HttpDataItem>& type);
    void historyFormTypeTapped() override;
    void historyFormDayTapped(bool lastDay) override;
    void historyFormConfirmed() override;

    std::shared_ptr<kit::TableViewCell> resultCell(kit::TableView& table,
                                                   const kit::IndexPath& path);
    std::shared_ptr<kit::TableViewCell> typeCell(kit::TableView& table, const kit::IndexPath& path);

    bool isLscxType_ = false;
    int toDayPageIndex_ = 1;
    int historyPageIndex_ = 1;
    std::shared_ptr<kit::ImageView> optionsImageView_;
    std::shared_ptr<TrjnHistoryForm> historyForm_;
};

}  // namespace card
