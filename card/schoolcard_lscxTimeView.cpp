/*
 * Builds a month calendar when the view loads and acts as its delegate: month switches come back
 * to place marks, and a tap on a day stores its text and ends the screen.
 */
#include "card/schoolcard_lscxTimeView.h"

#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/NavigationController.h"

namespace card {

void schoolcard_lscxTimeView::viewDidLoad() {
    core::ViewController::viewDidLoad();
    // Without a navigation controller only the bar styling is skipped; the calendar is still
    // built.
    if (auto nav = navigationController()) {
        auto& bar = *nav->navigationBar();
        bar.setBarStyle(kit::BarStyle::Default);
        bar.setBarTintColor(kit::Color::black());
        bar.setBackgroundImage(kit::Image::named("topbar"));
    }
    auto& v = *view();
    calendar_ = std::make_shared<kit::CalendarView>(v.bounds());
    calendar_->setDelegate(sharedAs<kit::CalendarViewDelegate>());
    addBelowIndicator(v, calendar_);
    if (aiv())
        aiv()->stopAnimating();
}

void schoolcard_lscxTimeView::backAction() {
    dismissViewControllerAnimated(true);
}

void schoolcard_lscxTimeView::switchedToMonth(kit::CalendarView& view, int month, double, bool) {
    // Today is read at each switch, so a picker left open past the end of a month marks by the new
    // one.
    if (month == kit::CalendarDate::today().month)
        view.markDates({1, 5});
}

void schoolcard_lscxTimeView::dateSelected(kit::CalendarView&, const kit::CalendarDate& date) {
    auto& defaults = kit::UserDefaults::standard();
    // The flag is read at the tap, so setIsTime counts until then.
    defaults.set(isTime_ ? core::keys::EndDate : core::keys::BeginDate, date.text());
    dismissViewControllerAnimated(true);
    defaults.synchronize();
}

}  // namespace card
