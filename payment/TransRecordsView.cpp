/*
 * Offers three fixed periods as buttons and opens the order list for the one tapped. The table
 * kPeriods drives both halves: viewDidLoad builds a button from each entry and gives it the
 * entry's tag, and btncLICK finds the entry by that tag and passes its offsets to getTime. getTime
 * turns them into two dates and pushes a new list view.
 */
#include "payment/TransRecordsView.h"

#include "kit/base/Clock.h"
#include "kit/base/DateMath.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "payment/TransRecordsSearchView.h"

namespace payment {

// The starts of the three periods lie 4 and 8 days back (not 3 and 7) and a calendar month back.
const TransRecordsView::Period TransRecordsView::kPeriods[3] = {
    {100, "近三日查询", 0, 0, 4},
    {101, "近一周查询", 0, 0, 8},
    {102, "近一月查询", 0, 1, 0},
};

TransRecordsView::TransRecordsView() {
    setTitle("交易查询");
}

void TransRecordsView::viewDidLoad() {
    core::ViewController::viewDidLoad();
    if (aiv())
        aiv()->stopAnimating();
    auto& v = *view();
    const double W = v.bounds().width();
    const double H = v.bounds().height();
    const kit::Color grey = kit::Color::white(0.7);
    for (int i = 0; i < 3; ++i) {
        // Each button is 40 high in a slot of 60: at a view height of 560 the tops lie at 30, 90
        // and 150, with gaps of 20 between them.
        auto button = std::make_shared<kit::Button>(
            kit::ButtonType::Custom,
            kit::Rect(20 * W / 320, (i + 0.5) * 60 * H / 560, 280 * W / 320, 40 * H / 560));
        button->setCornerRadius(5);
        button->setBorderWidth(1);
        button->setBorderColor(grey);
        button->setBackgroundColor(kit::Color::white());
        button->setTag(kPeriods[i].tag);
        button->addTarget(this, &TransRecordsView::btncLICK);
        const double bw = button->bounds().width();
        const double bh = button->bounds().height();
        auto title =
            std::make_shared<kit::Label>(kit::Rect(bw / 20, bh / 8, 9 * bw / 20, 0.75 * bh));
        auto arrow = std::make_shared<kit::Label>(kit::Rect(17 * bw / 20, 0, 2 * bw / 20, bh));
        title->setText(kPeriods[i].title);
        arrow->setText(">");
        arrow->setTextAlignment(kit::TextAlignment::Right);
        for (auto* label : {title.get(), arrow.get()}) {
            label->setFont(kit::Font::systemFont(16));
            label->setTextColor(kit::Color::gray());
        }
        button->addSubview(title);
        button->addSubview(arrow);
        v.addSubview(button);
    }
}

void TransRecordsView::btncLICK(kit::Button& button) {
    // The tags are distinct, so one tap opens at most one list; an unknown tag opens none.
    for (const auto& period : kPeriods)
        if (period.tag == button.tag())
            getTime(period.years, period.months, period.days);
}

void TransRecordsView::getTime(int years, int months, int days) {
    // One clock reading serves both ends of the period. With 4 days back on 5 September 2014, the
    // dates become "20140901" and "20140905".
    const double now = kit::Clock::now();
    double start = kit::DateMath::addYears(now, -years);
    start = kit::DateMath::addMonths(start, -months);
    start = kit::DateMath::addDays(start, -days);
    startTime_ = kit::DateMath::format(start, "yyyyMMdd");
    endTime_ = kit::DateMath::format(now, "yyyyMMdd");
    auto list = std::make_shared<TransRecordsSearchView>();
    // The dates must be in place before the push, because the list view reads them in its
    // viewDidLoad.
    list->setStartTime(startTime_);
    list->setEndTime(endTime_);
    if (auto nav = navigationController())
        nav->pushViewController(list, true);
}

}  // namespace payment
