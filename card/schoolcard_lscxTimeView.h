// schoolcard_lscxTimeView: the day picker of the history transaction query: a month calendar
// over the whole view, shown modally as the root of its own navigation controller.
//
// A chosen day, as "yyyy/MM/dd", replaces the user default `endDate` when `isTime` is true and
// `beginDate` otherwise; the defaults are saved and the picker closes. The back button closes
// it without a change. Whenever the calendar shows a month whose number is this month's (in
// any year) its days 1 and 5 are marked. The bar: default style, black, the image "topbar".
// The screen owns its calendar (through its view).
#pragma once

#include <memory>

#include "core/ViewController.h"
#include "kit/ui/CalendarView.h"

namespace card {

class schoolcard_lscxTimeView : public core::ViewController, public kit::CalendarViewDelegate {
public:
    bool isTime() const { return isTime_; }
    void setIsTime(bool isTime) { isTime_ = isTime; }
    const std::shared_ptr<kit::CalendarView>& calendarView() const { return calendar_; }

    void viewDidLoad() override;
    // Closes the picker (modal dismissal, animated) without a change.
    void backAction() override;

    void switchedToMonth(kit::CalendarView& view, int month, double targetHeight,
                         bool animated) override;
    void dateSelected(kit::CalendarView& view, const kit::CalendarDate& date) override;

private:
    bool isTime_ = false;
    std::shared_ptr<kit::CalendarView> calendar_;
};

}  // namespace card
