// MyBorrowView: the library lists, one screen for three kinds chosen by `showOrder`, which is
// also the tag and request number of the list's pages: 80 my borrowings (the default, function
// code "MyBorrow"), 86 my reservations (MyHoldeBookView), 82 the results of a catalogue search
// (pushed by QuerySubscribeView with its form in `dict`). Title "预约查询" at creation (the
// dispatcher replaces it with the function's name).
//
// At load: `pageIndex` 1, the pull-up footer, and the first page: "%@/Api/Library/GetMyBorrow" (80)
// or
// "%@/Api/Library/GetMyHoldBook" (86) with `pageIndex`, `pageSize` "10" and the session token,
// or "%@/Api/Library/QueryBook" (82) with `dict` unchanged. Rows are appended under
// "GetMyBorrow_DATA"; an empty page toasts "没有您要查询的记录了" and a failure "数据获取失败",
// each stepping the counter back (never below 1); a short page hides the footer. The search
// results do not page (their form has no page number): the footer hides after their answer.
//
// The row button (`borrowOrOrder`): a borrowing's renewal, "%@/Api/Library/ReBorrowBook" (81),
// enabled exactly when its renewal count reads "0" and today is not after its due date; a search
// result's reservation, "%@/Api/Library/HoldBook" (85, `keepDays` "30"), enabled for a book with
// an `ID`; a reservation's button stays disabled (a reservation record carries no book ID for
// either request). A tapped button is disabled while its request runs. A renewal
// answer that holds (truth reading) marks the row renewed (its count "1"), one that does not
// enables the button again; its `msg` shows either way. A failed renewal enables the button
// again. A reservation's answer is not read; its button stays disabled. Each button's state is
// worked out from its row's data whenever the row is shown, never kept in a reused cell.
//
// A row tap pushes MyBorrowDetailsView with the list's kind and the row's record. The screen's
// appearing does nothing. The screen owns its rows and request objects.
#pragma once

#include <memory>
#include <optional>
#include <set>

#include "core/FormData.h"
#include "core/schoolcardViewController.h"
#include "info/GetMyBorrowCell.h"

namespace info {

class MyBorrowView : public core::schoolcardViewController {
public:
    static constexpr int kBorrowings = 80;
    static constexpr int kRenewal = 81;
    static constexpr int kSearchResults = 82;
    static constexpr int kHold = 85;
    static constexpr int kReservations = 86;
    static constexpr const char* kRowsKey = "GetMyBorrow_DATA";

    MyBorrowView();

    int showOrder() const { return showOrder_; }
    void setShowOrder(int order) { showOrder_ = order; }
    const core::Form& dict() const { return dict_; }
    void setDict(core::Form form) { dict_ = std::move(form); }
    int pageIndex() const { return pageIndex_; }
    void setPageIndex(int index) { pageIndex_ = index; }
    std::shared_ptr<GetMyBorrowCell> clickCell() const { return clickCell_.lock(); }
    int clickPathRow() const { return clickPathRow_; }

    // Whether the row's button may be tapped now.
    bool isButtonEnabled(int row) const;
    // A borrowing's renewal test: renewal count "0" and today not after the due date.
    static bool mayRenew(const core::HttpDataItem& borrowing);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void startDownLoad(int number);
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void schoolCardStartDownLoadData() override;
    void borrowOrOrder(kit::Button& sender);

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    std::shared_ptr<core::HttpDataItem> row(int index) const;
    void stepBack();
    void finish();

    int showOrder_ = kBorrowings;
    core::Form dict_;
    int pageIndex_ = 1;
    std::weak_ptr<GetMyBorrowCell> clickCell_;
    int clickPathRow_ = -1;
    std::optional<int> pendingRenewal_;  // the row whose renewal runs
    std::set<int> holdsAsked_;           // rows whose reservation was sent
};

}  // namespace info
