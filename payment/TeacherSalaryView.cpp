#include "payment/TeacherSalaryView.h"

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/FunctionOfClass.h"
#include "core/GetsJSONValues.h"
#include "core/PickerList.h"
#include "core/ServerUrl.h"
#include "core/Session.h"
#include "kit/base/Clock.h"
#include "kit/base/DateMath.h"
#include "kit/base/UserDefaults.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationBar.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Toast.h"
#include "payment/FinanceBack.h"
#include "payment/TeachersSalaryCell.h"

namespace payment {

namespace {

constexpr double kRowHeight = 38;
// Serves both as the button title that blocks the month list and as the toast shown in that case.
constexpr const char* kNoYear = "请选择年份";

}  // namespace

TeacherSalaryView::TeacherSalaryView() {
    setTitle("工资查询");
}

void TeacherSalaryView::viewDidLoad() {
    core::InfoViewController::viewDidLoad();
    auto& v = *view();
    basicView_ = std::make_shared<kit::ScrollView>(v.bounds());
    addBelowIndicator(v, basicView_);
    if (aiv())
        aiv()->startAnimating();
    setAutomaticallyAdjustsScrollViewInsets(true);
    v.setBackgroundColor(kit::Color::white(0.96));

    getTime();

    const double w = basicView_->bounds().width(), h = basicView_->bounds().height();
    double bar = 44;
    if (auto nav = navigationController())
        bar = nav->navigationBar()->frame().height();

    salaryTable_ = std::make_shared<kit::TableView>(
        kit::Rect{w / 24, h / 42 + 8, 11 * w / 12, 20.5 * h / 21 - bar - 28},
        kit::TableStyle::Plain);
    salaryTable_->setHidden(true);
    salaryTable_->setShowsVerticalScrollIndicator(false);
    salaryTable_->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    salaryTable_->setDataSource(sharedAs<kit::TableViewDataSource>());
    salaryTable_->setDelegate(sharedAs<kit::TableViewDelegate>());
    basicView_->addSubview(salaryTable_);

    auto dropDown = [&](const kit::Rect& frame, const std::string& title, int tag, double grey) {
        auto button = std::make_shared<kit::Button>(kit::ButtonType::Custom, frame);
        button->setTitle(title);
        button->setTitleColor(kit::Color::black());
        button->setTag(tag);
        button->setBackgroundImage(kit::Image::named("triclick.jpg"));
        button->setBackgroundColor(kit::Color::white(grey));
        button->setBorderWidth(1);
        button->setBorderColor(kit::Color::white(0.97));
        button->addTarget(this, &TeacherSalaryView::BtnClick);
        basicView_->addSubview(button);
        return button;
    };
    yearButton_ = dropDown({0, 0, w / 2, h / 42 + 40}, year_ + "年", kYearButtonTag, 0.81);
    monthButton_ = dropDown({w / 2, 0, w / 2, h / 42 + 40}, month_ + "月", kMonthButtonTag, 0.91);

    yearTable_ = makeList({w / 12, h / 42 + 70, 5 * w / 6, 240});
    monthTable_ = makeList({w / 12, h / 42 + 70, 5 * w / 6, 240});
}

std::shared_ptr<kit::TableView> TeacherSalaryView::makeList(const kit::Rect& frame) {
    auto list = core::PickerList::make(frame, /*greyBackground=*/true);
    list->setDataSource(sharedAs<kit::TableViewDataSource>());
    list->setDelegate(sharedAs<kit::TableViewDelegate>());
    basicView_->addSubview(list);
    return list;
}

// The offered years and months, from today in the Gregorian calendar ("yyyyMMdd": characters
// 1 to 4 the calendar year, 5 and 6 the month).
void TeacherSalaryView::getTime() {
    // On 15 March 2024 the years are 2023 down to 2019 and the months run 03, 02, 01, 12 and so on
    // back to 04, so the first query asks for year 2023 and month 02.
    double today = kit::Clock::now();
    dateArray_.clear();
    monthDateArray_.clear();
    for (int i = 1; i <= 5; ++i)
        dateArray_.push_back(
            kit::DateMath::format(kit::DateMath::addYears(today, -i), "yyyyMMdd").substr(0, 4));
    year_ = dateArray_.front();
    for (int j = 0; j < 12; ++j)
        monthDateArray_.push_back(
            kit::DateMath::format(kit::DateMath::addMonths(today, -j), "yyyyMMdd").substr(4, 2));
    month_ = monthDateArray_[1];
    startDownload(kSalaryRequest);
}

// The flag is passed by reference and must be the one belonging to the list, so that flag and
// visibility change together. Raising an opened list keeps its siblings in basicView_ from
// covering it.
void TeacherSalaryView::setListOpen(kit::TableView& list, bool& flag, bool open) {
    flag = open;
    list.setHidden(!open);
    if (open)
        basicView_->bringSubviewToFront(list);
}

void TeacherSalaryView::BtnClick(kit::Button& sender) {
    yearTable_->reloadData();
    monthTable_->reloadData();
    if (sender.tag() == kYearButtonTag) {
        if (monthListOpen_)
            setListOpen(*monthTable_, monthListOpen_, false);
        setListOpen(*yearTable_, yearListOpen_, !yearListOpen_);
    } else if (sender.tag() == kMonthButtonTag) {
        if (yearListOpen_)
            setListOpen(*yearTable_, yearListOpen_, false);
        if (yearButton_->title() == kNoYear) {
            kit::Toast::show(*view(), kNoYear);
            return;
        }
        setListOpen(*monthTable_, monthListOpen_, !monthListOpen_);
    }
}

void TeacherSalaryView::startDownload(int number) {
    if (number != kSalaryRequest)
        return;
    if (aiv())
        aiv()->startAnimating();
    core::Form form{
        core::Session::tokenField(),
        {"year", year_},
        {"month", month_},
    };
    startRequest(number, core::serverUrl("%@/Api/Finance/GetSalaries"), form, number);
}

void TeacherSalaryView::backAction() {
    FinanceBack::backAction(*this);
}

void TeacherSalaryView::downLoadComplete(core::HttpDownLoad& request) {
    if (aiv())
        aiv()->stopAnimating();
    if (request.number() != kSalaryRequest)
        return;
    dataArray_ = core::GetsJSONValues::getsFianacyListPayData(request.dataText());
    if (dataArray_.empty()) {
        kit::Toast::show(*view(), "没有您要查询的记录了");
        return;
    }
    salaryTable_->reloadData();
    salaryTable_->setHidden(false);
}

// dataArray_ and the table's visibility stay as they were when the request started.
void TeacherSalaryView::downLoadFailed(core::HttpDownLoad&) {
    if (aiv())
        aiv()->stopAnimating();
    core::FunctionOfClass::alertViewWithTitle("连接失败了...", "稍后再试", std::nullopt,
                                              sharedAs<kit::AlertViewDelegate>(), -1);
}

int TeacherSalaryView::numberOfRowsInSection(kit::TableView& table, int) {
    if (&table == yearTable_.get())
        return static_cast<int>(dateArray_.size());
    if (&table == monthTable_.get())
        return 12;
    return static_cast<int>(dataArray_.size());
}

std::shared_ptr<kit::TableViewCell> TeacherSalaryView::cellForRowAtIndexPath(
    kit::TableView& table, const kit::IndexPath& path) {
    const size_t row = static_cast<size_t>(path.row);
    if (&table == salaryTable_.get()) {
        auto cell = table.dequeue<TeachersSalaryCell>("cell");
        cell->contentView()->setBackgroundColor(kit::Color::white());
        cell->setSelectionStyle(kit::CellSelectionStyle::None);
        if (row < dataArray_.size()) {
            cell->leftlabel()->setText(
                core::textForm(dataArray_[row]->slot(core::FianacyPay::Code)));
            cell->rightLabel()->setText(
                "￥" + core::textForm(dataArray_[row]->slot(core::FianacyPay::Value)));
        }
        return cell;
    }
    auto cell = table.dequeue("cell");
    cell->setSelectionStyle(kit::CellSelectionStyle::None);
    std::string text;
    std::string buttonTitle;
    if (&table == yearTable_.get()) {
        text = row < dateArray_.size() ? dateArray_[row] + "年" : "";
        buttonTitle = yearButton_->title();
    } else {
        text = std::to_string(path.row + 1) + "月";
        buttonTitle = monthButton_->title();
    }
    cell->textLabel()->setText(text);
    cell->setAccessoryType(text == buttonTitle ? kit::CellAccessory::Checkmark
                                               : kit::CellAccessory::None);
    return cell;
}

double TeacherSalaryView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&) {
    return kRowHeight;
}

// The salary table gets this height too, although its header view is null, which moves its first
// row down from the strip behind the buttons.
double TeacherSalaryView::heightForHeaderInSection(kit::TableView&, int) {
    return core::PickerList::kHeaderHeight;
}

std::shared_ptr<kit::View> TeacherSalaryView::viewForHeaderInSection(kit::TableView& table, int) {
    if (&table == yearTable_.get())
        return core::PickerList::header(table.bounds().width(), "请选择年份");
    if (&table == monthTable_.get())
        return core::PickerList::header(table.bounds().width(), "请选择月份");
    return nullptr;  // the salary table's header lies under the two buttons
}

void TeacherSalaryView::didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) {
    if (&table == yearTable_.get()) {
        if (static_cast<size_t>(path.row) >= dateArray_.size())
            return;
        year_ = dateArray_[static_cast<size_t>(path.row)];
        yearButton_->setTitle(year_ + "年");
        setListOpen(*yearTable_, yearListOpen_, false);
    } else if (&table == monthTable_.get()) {
        monthButton_->setTitle(std::to_string(path.row + 1) + "月");
        month_ = std::to_string(path.row + 1);
        setListOpen(*monthTable_, monthListOpen_, false);
        salaryTable_->setHidden(true);
        startDownload(kSalaryRequest);
    }
}

}  // namespace payment
