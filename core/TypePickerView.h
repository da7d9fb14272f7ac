// TypePickerView: the base of the list pickers the forms push: the fee-type pickers JdfTypeView
// (electricity), JsfTypeView (water), JwfTypeView (network), the campus picker SchoolTypeView
// and the top-up's account picker card::PaymentTypeView. Each member is its Traits and its
// callback role.
//
// The build (after ViewController's) lays a hidden plain table over the view and sends
// the picker's request; the answer's records are kept under the picker's list key
// ("SchoolType_Data" unless its Traits name another) and listed, one row each with rowText()
// (the text form of the record's `Name`, `obj1`, by default), the row whose mark (markOf(), the
// row text by default) equals `checkmark` carrying the check mark. An answer the picker does not
// accept (acceptAnswer()) lists nothing. The pay-tool pickers CarNumberTypeView and
// AgentPayTypeView stand on it too. A failure stops the spinner and toasts the Traits' failure
// text ("连接失败..." unless they name another); the table stays hidden. A tap moves the check
// mark, reports the record (report()) and pops back, unless the picker stays open
// (Traits::staysOpen). The picker owns its table and, through `dataDict`, its request and list; its
// callback target is held weakly by the subclass.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/HttpDataItem.h"
#include "core/ViewController.h"
#include "kit/ui/TableView.h"

namespace core {

class TypePickerView : public ViewController,
                       public kit::TableViewDataSource,
                       public kit::TableViewDelegate {
public:
    static constexpr const char* kListKey = "SchoolType_Data";

    struct Traits {
        std::string title;
        std::string path;  // path format, "%@/Api/..."
        int number;        // request number and tag
        ItemList (*parse)(const std::string& body);
        bool staysOpen = false;
        std::string listKey = kListKey;           // where the records are kept in `dataDict`
        std::string failureText = "连接失败...";  // the toast of a failed request
    };

    explicit TypePickerView(Traits traits);

    const Traits& traits() const { return traits_; }
    const std::shared_ptr<kit::TableView>& tableView() const { return tableView_; }
    const std::optional<std::string>& checkmark() const { return checkmark_; }
    void setCheckmark(std::optional<std::string> checkmark) { checkmark_ = std::move(checkmark); }
    ItemList items() const { return dataDict().listOrEmpty(traits_.listKey); }

    void viewDidLoad() override;
    virtual void startDownLoad(int number);
    void downLoadComplete(HttpDownLoad& request) override;
    void downLoadFailed(HttpDownLoad& request) override;

    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

protected:
    // The request's form: none by default (an empty body).
    virtual std::optional<Form> requestForm() const { return std::nullopt; }
    // Whether an answer is listed at all (true by default); a picker that refuses one says why.
    virtual bool acceptAnswer(const std::string& body) {
        (void)body;
        return true;
    }
    // The list shown for a parsed answer (the parsed records by default).
    virtual ItemList listFor(ItemList parsed) const { return parsed; }
    // A record's row text, and the mark compared with `checkmark` (the row text by default).
    virtual std::string rowText(const HttpDataItem& item) const;
    virtual std::string markOf(const HttpDataItem& item) const { return rowText(item); }
    // Hands the chosen record to the picker's callback target.
    virtual void report(const std::shared_ptr<HttpDataItem>& item) = 0;

private:
    Traits traits_;
    std::shared_ptr<kit::TableView> tableView_;
    std::optional<std::string> checkmark_;
};

}  // namespace core
