// QuerySubscribeView: the library's catalogue search form (function code "QuerySubscribe").
//
// Six captioned fields (书名, 作者, 分类, 主题, 出版社, ISBN; tags 0 to 5) whose texts are kept in
// `paramValue` under "key0" to "key5" when their editing ends; a publication year and month
// chosen from two pop-up lists (the year list holds this year and the four before it, newest
// first, from `returnDateDay()`); and the query button, which pushes a MyBorrowView with
// `showOrder` 82 and the form "%@/Api/Library/QueryBook" takes: `title`, `author`, `barcode`
// (the "分类：" field), `pubdate` (the year followed by the month number, "0" when neither was
// chosen), `publisher`, `isbn` and the session token. A field never edited is sent as "" (the
// "主题：" field is never sent). The form keeps what was typed and chosen while the screen is on
// the navigation stack. Nothing is requested by the screen itself.
//
// The screen owns its fields, buttons and lists.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/FormData.h"
#include "core/schoolcardViewController.h"
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"

namespace info {

class QuerySubscribeView : public core::schoolcardViewController, public kit::TextFieldDelegate {
public:
    const std::map<std::string, std::string>& paramValue() const { return paramValue_; }
    const std::string& yearText() const { return yearText_; }
    int monthText() const { return monthText_; }
    const std::vector<std::string>& dateArray() const { return dateArray_; }
    const std::shared_ptr<kit::TableView>& YearTableView() const { return yearTable_; }
    const std::shared_ptr<kit::TableView>& MonthTableView() const { return monthTable_; }
    const std::shared_ptr<kit::Button>& yearButton() const { return yearButton_; }
    const std::shared_ptr<kit::Button>& monthButton() const { return monthButton_; }
    const std::shared_ptr<kit::Button>& queryButton() const { return queryButton_; }
    // The field of row `tag` (0 to 5).
    std::shared_ptr<kit::TextField> field(int tag) const;

    void viewDidLoad() override;
    void initView();
    void addLabelAndTextField();
    void creatYearTableview();
    void creatMoonTableview();

    void getParams(kit::TextField& field);
    void getYear(kit::Button& sender);
    void getMonth(kit::Button& sender);
    // The search form as the query sends it.
    core::Form queryForm() const;
    void queryClick();

    void textFieldDidEndEditing(kit::TextField& field) override;
    bool textFieldShouldReturn(kit::TextField& field) override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    std::shared_ptr<kit::TableView> makeList(double height, bool greyBackground);
    std::string param(int tag) const;

    std::map<std::string, std::string> paramValue_;
    std::string yearText_;
    int monthText_ = 0;
    std::vector<std::string> dateArray_;
    std::vector<std::shared_ptr<kit::TextField>> fields_;
    std::shared_ptr<kit::TableView> yearTable_;
    std::shared_ptr<kit::TableView> monthTable_;
    std::shared_ptr<kit::Button> yearButton_;
    std::shared_ptr<kit::Button> monthButton_;
    std::shared_ptr<kit::Button> queryButton_;
};

}  // namespace info
