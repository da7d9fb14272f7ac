// ListQueryViewController: the base of the categorised news and notice lists.
//
// At load it asks for the categories (request 14, the screen as the request's list-query
// target), builds a horizontally scrolling bar of one button per category above the table, and
// asks for the first page of the first category. Each category keeps its own row list in
// `dataDict` under "%d" of 244 plus its position in the bar, and its own page counter, kept by
// FunctionOfClass::pageIndex in a dictionary of counters of its own keyed by the category's
// `Code` (a `Code` such as "1", "14" or "244" therefore never meets the request objects or
// the row lists in `dataDict`). Row requests of category i use the request number 144 + i; an
// answer is filed by that number, for rows and counter alike, so an answer that arrives after a
// switch still lands with the category that asked. The footer, the table's visibility and the
// spinner follow an answer only while its category is current.
//
// The first page, a switch's page and the next page start on the main thread, as every
// request does; the answer arrives on the main run loop.
//
// The function's parameter text is the user default `ParAsKey`, read afresh whenever needed
// and split at every "=", blank and "&" (each a separator of its own): the list kind is the
// last part, the system code the second. A list kind "XWW" or "NewsNotice" selects the news
// endpoints, any other the notice endpoints.
//
// Subclasses supply startDownLoad() (the row request), and may change the row parser, the
// cell texts and the detail address. The screen owns the bar, its buttons (in `dataDict` under
// "ListButton", with the category records under "ListCode") and the indicator.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/DataDict.h"
#include "core/HttpDataItem.h"
#include "core/HttpDownLoad.h"
#include "core/schoolcardViewController.h"
#include "info/ListQueryCell.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/ScrollView.h"

namespace info {

// The function's parameter text split into its parts.
struct ListParameters {
    std::vector<std::string> parts;  // none when `ParAsKey` is absent

    // Splits `text` at every "=", blank and "&".
    static ListParameters split(const std::string& text);
    // The parts of the user default `ParAsKey` as it stands now.
    static ListParameters current();

    std::optional<std::string> listKind() const;    // the last part
    std::optional<std::string> systemCode() const;  // the second part
    // The list kind is "XWW" or "NewsNotice".
    bool isNews() const;
};

class ListQueryViewController : public core::schoolcardViewController,
                                public core::HttpListQueryDelegate {
public:
    static constexpr int kCategoryRequest = 14;
    static constexpr int kRowRequestBase = 144;
    static constexpr int kRowListBase = 244;
    static constexpr double kBarHeight = 40;
    static constexpr double kRowHeight = 80;

    using ButtonList = std::vector<std::shared_ptr<kit::Button>>;

    ListQueryViewController();

    // The `Code` of the current category; "" when the category answer held none; absent until
    // it arrives.
    const std::optional<std::string>& typeCode() const { return typeCode_; }
    void setTypeCode(std::optional<std::string> code) { typeCode_ = std::move(code); }
    // The key of the current category's rows: "244" from creation on.
    const std::string& listDataKey() const { return listDataKey_; }
    void setListDataKey(std::string key) { listDataKey_ = std::move(key); }
    const std::shared_ptr<kit::ImageView>& optionsImageView() const { return optionsImageView_; }
    void setOptionsImageView(std::shared_ptr<kit::ImageView> view) {
        optionsImageView_ = std::move(view);
    }
    // The category bar; null until generateList().
    const std::shared_ptr<kit::ScrollView>& listBar() const { return listBar_; }
    // The page counters, keyed by category `Code`.
    core::DataDict& pageCounters() { return pageCounters_; }

    void viewDidLoad() override;

    // The category request on request object `number`.
    virtual void startListQueryLoad(int number);
    // The row request of the current category on request object `number`: nothing here.
    virtual void startDownLoad(int number);

    void HttpListQueryComplete(core::HttpDownLoad& request) override;
    // Toasts "栏目获取失败"; nothing follows.
    void HttpListQueryFailed(core::HttpDownLoad& request) override;

    void generateList(const core::ItemList& categories);
    void listButtonClicked(kit::Button& button);

    // Row answers of every category.
    void downLoadComplete(core::HttpDownLoad& request) override;
    void downLoadFailed(core::HttpDownLoad& request) override;
    void schoolCardStartDownLoadData() override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    double heightForRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

    // The position in the bar of the current category.
    int currentCategory() const;
    // The counter key of the category at `position`: its `Code`, or `typeCode` when there is
    // no such category record.
    std::string counterKey(int position) const;
    // The current category's page counter ("1" when none is kept yet).
    std::string currentPageIndex();

protected:
    // The rows of a row answer: getsContentsData here.
    virtual core::ItemList rowsOfAnswer(const std::string& body) const;
    // The texts of a row's cell: title `obj10`, "发布人: " with publisherOf(), time `obj14`.
    virtual void fillCell(ListQueryCell& cell, const core::HttpDataItem& row) const;
    // The publisher of a row: `obj15` here.
    virtual kit::OptJson publisherOf(const core::HttpDataItem& row) const;
    // The page below the server's "infopub" folder that a tap on `row` opens:
    // "notice/detail?id=%@" here.
    virtual std::string detailsUrlFor(const core::HttpDataItem& row) const;

private:
    void placeIndicator(const kit::Button& under);
    ButtonList buttons() const;

    std::optional<std::string> typeCode_;
    std::string listDataKey_;
    std::shared_ptr<kit::ImageView> optionsImageView_;
    std::shared_ptr<kit::ScrollView> listBar_;
    core::DataDict pageCounters_;
};

}  // namespace info
