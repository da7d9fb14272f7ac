// TransRecordsView: the period chooser of the payment order records (title "交易查询").
//
// Three bordered buttons, "近三日查询" (tag 100: 4 days back), "近一周查询" (101: 8 days back)
// and "近一月查询" (102: one calendar month back), each with a ">" on its right. A tap computes
// the period from now on kit::Clock in the device's calendar (getTime) as two eight-digit dates
// "yyyyMMdd" and pushes a new TransRecordsSearchView for it.
#pragma once

#include <string>

#include "core/ViewController.h"
#include "kit/ui/Button.h"

namespace payment {

class TransRecordsView : public core::ViewController {
public:
    struct Period {
        int tag;
        const char* title;
        int years, months, days;
    };
    static const Period kPeriods[3];

    TransRecordsView();

    const std::string& startTime() const { return startTime_; }
    const std::string& endTime() const { return endTime_; }

    void viewDidLoad() override;
    void btncLICK(kit::Button& button);
    // Goes back `years`, `months` and `days` from now; opens the list of that period.
    void getTime(int years, int months, int days);

private:
    std::string startTime_;
    std::string endTime_;
};

}  // namespace payment
