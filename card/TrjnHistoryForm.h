// TrjnHistoryForm: the history form of the transaction query (TrjnQueryView), a plain table of
// three sections: the transaction type ("查询类型:"), the first and last day ("起始时间:",
// "结束时间:", the user defaults `beginDate` and `endDate`) and "确 定". It is the table's data
// source and delegate: it shows the type it is given and the stored days, dresses its rows as
// rounded panels, and reports each tap to its owner, which chooses the type, opens the day picker
// and runs the query.
//
// The owner (the screen) holds the form; the form holds its table, which the owner places in its
// view; the table and the form hold their owner weakly.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/Schoolcard_jbxxCell.h"
#include "kit/ui/TableView.h"

namespace card {

class TrjnHistoryForm : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    class Owner {
    public:
        virtual ~Owner() = default;
        virtual void historyFormTypeTapped() = 0;
        virtual void historyFormDayTapped(bool lastDay) = 0;
        virtual void historyFormConfirmed() = 0;
    };

    // A form whose table fills `frame` and starts hidden.
    static std::shared_ptr<TrjnHistoryForm> make(const kit::Rect& frame,
                                                 std::weak_ptr<Owner> owner);

    const std::shared_ptr<kit::TableView>& tableView() const { return table_; }
    // The type's name in the first row; takes effect with the next reload.
    void setTypeName(std::string name) { typeName_ = std::move(name); }

    // The first (or last) day chosen, as stored; nullopt when none is.
    static std::optional<std::string> storedDay(bool lastDay);
    // The cell of the query's tables (the form, the results, the types), reused under
    // "Schoolcard_jbxxCell": clear, with no selection look.
    static std::shared_ptr<core::Schoolcard_jbxxCell> dequeueCell(kit::TableView& table);

    int numberOfSectionsInTableView(kit::TableView& table) override;
    int numberOfRowsInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& path) override;
    double heightForHeaderInSection(kit::TableView& table, int section) override;
    double heightForFooterInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForHeaderInSection(kit::TableView& table, int section) override;
    std::shared_ptr<kit::View> viewForFooterInSection(kit::TableView& table, int section) override;
    void willDisplayCell(kit::TableView& table, kit::TableViewCell& cell,
                         const kit::IndexPath& path) override;
    void didSelectRowAtIndexPath(kit::TableView& table, const kit::IndexPath& path) override;

private:
    std::shared_ptr<kit::TableView> table_;
    std::weak_ptr<Owner> owner_;
    std::string typeName_;
};

}  // namespace card
