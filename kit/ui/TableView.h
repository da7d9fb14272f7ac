// TableView: a vertical list of rows in sections, asking its data source for the cells of the
// rows that are on screen only.
//
// Geometry: the table header view, then for each section its header, its rows and its footer,
// then the table footer view, each as wide as the table. Heights come from the delegate (row
// heights default to rowHeight()). A header or footer height of kAutomatic (the default) is:
// the height of the section's view when the delegate gives one (sectionHeaderHeight() when that
// view is 0 high), sectionHeaderHeight() for a title, and otherwise 0 in a plain table and
// sectionHeaderHeight() in a grouped one (footers alike). Headers scroll with the rows.
//
// Loading: the table asks its data source for counts and heights when it is first laid out and
// after reloadData() (at the next layout pass, or when asked for rows or cells before that). It
// then asks for a cell only for each row that comes into view (and for headers and footers in
// view), places it, tells the delegate willDisplayCell and keeps it while the row is visible; a
// cell that scrolls out goes to the reuse queue of its identifier (a row 0 points high gets no
// cell). reloadData() sends every
// shown cell to the queue and clears the selection. All user actions go through userSelectRow()
// and userCommitDelete() (tap routing and the Driver use them).
//
// The data source and delegate are held without owning them. A TableViewDelegate is also the
// table's scroll view delegate: a class that serves both roles derives from TableViewDelegate.
#pragma once

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "kit/ui/IndexPath.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableViewCell.h"

namespace kit {

class TableView;

enum class TableStyle { Plain, Grouped };
enum class SeparatorStyle { None, SingleLine, SingleLineEtched };
enum class RowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
enum class ScrollPosition { None, Top, Middle, Bottom };

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView& table, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRowAtIndexPath(TableView& table,
                                                                 const IndexPath& path) = 0;
    // "" for none.
    virtual std::string titleForHeaderInSection(TableView&, int) { return ""; }
    virtual std::string titleForFooterInSection(TableView&, int) { return ""; }
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    // Whether a sideways swipe on a row offers its deletion (a data source that commits
    // deletions says so; the others leave swipes to the views around the table).
    virtual bool supportsSwipeToDelete(TableView&) { return false; }
    virtual void commitEditingStyle(TableView&, CellEditingStyle, const IndexPath&) {}
};

class TableViewDelegate : public virtual ScrollViewDelegate {
public:
    virtual double heightForRowAtIndexPath(TableView& table, const IndexPath& path);
    virtual double heightForHeaderInSection(TableView& table, int section);
    virtual double heightForFooterInSection(TableView& table, int section);
    virtual std::shared_ptr<View> viewForHeaderInSection(TableView&, int) { return nullptr; }
    virtual std::shared_ptr<View> viewForFooterInSection(TableView&, int) { return nullptr; }
    virtual void willDisplayCell(TableView&, TableViewCell&, const IndexPath&) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell&, const IndexPath&) {}
    // The row to select instead, or nullopt to select none.
    virtual std::optional<IndexPath> willSelectRowAtIndexPath(TableView&, const IndexPath& path) {
        return path;
    }
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual CellEditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&) {
        return CellEditingStyle::Delete;
    }
    virtual std::string titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&,
                                                                          const IndexPath&) {
        return "Delete";
    }
};

class TableView : public ScrollView {
public:
    static constexpr double kAutomatic = -1;
    using CellFactory = std::function<std::shared_ptr<TableViewCell>(const std::string& reuseId)>;

    explicit TableView(const Rect& frame = {}, TableStyle style = TableStyle::Plain);
    ~TableView() override;

    TableStyle style() const { return style_; }
    std::shared_ptr<TableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(std::weak_ptr<TableViewDataSource> dataSource);
    std::shared_ptr<TableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TableViewDelegate> delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double h);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double h);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double h);
    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle s);
    const Color& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const Color& c);
    const EdgeInsets& separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& e);
    const std::shared_ptr<View>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<View> view);
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool on) { allowsSelection_ = on; }

    // Loading and updates.
    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation animation);
    void reloadSections(const std::vector<int>& sections, RowAnimation animation);
    // The data source already holds the change; the other shown cells stay.
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation animation);
    // The data source already holds new sections at `sections`. Sections added after the last
    // one are measured alone, with the section before them measured again (its footer may
    // depend on its being the last), so appending a page costs the page, not the table; sections
    // inserted elsewhere measure the whole table again. The other shown cells stay.
    void insertSections(const std::vector<int>& sections, RowAnimation animation);
    void beginUpdates() {}
    void endUpdates();  // heights asked again, shown cells kept

    // Geometry (loads the data first when needed).
    // Also right while the table asks for heights (the counts are taken first).
    int numberOfSections();
    int numberOfRowsInSection(int section);
    Rect rectForSection(int section);
    Rect rectForRowAtIndexPath(const IndexPath& path);
    Rect rectForHeaderInSection(int section);
    Rect rectForFooterInSection(int section);
    std::optional<IndexPath> indexPathForRowAtPoint(Point p);
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;

    // What is shown (after a layout of the table when one is due).
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::vector<std::shared_ptr<TableViewCell>> visibleCells();
    // The cell shown for the row, or null when it is not in view.
    std::shared_ptr<TableViewCell> cellForRowAtIndexPath(const IndexPath& path);
    std::shared_ptr<View> headerViewForSection(int section);
    std::shared_ptr<View> footerViewForSection(int section);
    void scrollToRowAtIndexPath(const IndexPath& path, ScrollPosition position, bool animated);

    // Reuse. The first form gives a queued cell or null; the second also makes one with the
    // class registered for the identifier (null when none is).
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& id);
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const std::string& id,
                                                                     const IndexPath& path);
    // A queued cell under `id` when it is a Cell, else a new Cell(style, id) (or Cell(id), for
    // a cell class made with its identifier alone).
    template <class Cell = TableViewCell>
    std::shared_ptr<Cell> dequeue(const std::string& id, CellStyle style = CellStyle::Default) {
        if (auto cell = std::dynamic_pointer_cast<Cell>(dequeueReusableCellWithIdentifier(id)))
            return cell;
        return makeCell<Cell>(id, style);
    }
    // The same, and `setUp(cell)` runs on a new cell only, before it is returned: for what a
    // cell of `id` keeps for life (views added to it, a target, a look no row changes).
    template <class Cell = TableViewCell, std::invocable<Cell&> SetUp>
    std::shared_ptr<Cell> dequeue(const std::string& id, CellStyle style, SetUp&& setUp) {
        if (auto cell = std::dynamic_pointer_cast<Cell>(dequeueReusableCellWithIdentifier(id)))
            return cell;
        auto cell = makeCell<Cell>(id, style);
        std::forward<SetUp>(setUp)(*cell);
        return cell;
    }
    template <class Cell = TableViewCell, std::invocable<Cell&> SetUp>
    std::shared_ptr<Cell> dequeue(const std::string& id, SetUp&& setUp) {
        return dequeue<Cell>(id, CellStyle::Default, std::forward<SetUp>(setUp));
    }
    void registerCellFactory(const std::string& id, CellFactory factory);
    template <class Cell>
    void registerCellClass(const std::string& id) {
        registerCellFactory(id, [](const std::string& reuseId) {
            return std::make_shared<Cell>(CellStyle::Default, reuseId);
        });
    }
    size_t reuseQueueSize() const;

    // Selection.
    std::optional<IndexPath> indexPathForSelectedRow() const;
    void selectRowAtIndexPath(const std::optional<IndexPath>& path, bool animated,
                              ScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& path, bool animated);

    // Editing. In edit mode each row that the data source may edit and whose editing style is
    // Delete shows its delete control. The delete confirmation (the button titled by the
    // delegate's titleForDeleteConfirmationButtonForRowAtIndexPath) shows on at most one row:
    // after a tap on its delete control, a swipe to the left on it (when the data source
    // supportsSwipeToDelete), or showDeleteConfirmationForRowAtIndexPath; a tap on the button
    // commits the deletion (userCommitDelete). A swipe to the right, a reload, an update of
    // rows, a change of edit mode or a commit takes it away.
    bool isEditing() const { return editing_; }
    void setEditing(bool editing, bool animated);
    // Returns false (and shows nothing) when the row may not be deleted.
    bool showDeleteConfirmationForRowAtIndexPath(const IndexPath& path);
    void hideDeleteConfirmation();
    const std::optional<IndexPath>& deleteConfirmationRow() const { return confirming_; }

    // User actions: a tap on the row (willSelect, the selection, didSelect); a confirmed delete
    // of the row (swipe or edit mode). Each returns false when the table refuses.
    bool userSelectRow(const IndexPath& path);
    bool userCommitDelete(const IndexPath& path);

    void layoutSubviews() override;
    void setContentSize(Size size) override;
    bool swiped(Point p, unsigned direction) override;

protected:
    void boundsSizeChanged(Size oldSize) override;

private:
    template <class Cell>
    static std::shared_ptr<Cell> makeCell(const std::string& id, CellStyle style) {
        if constexpr (std::is_constructible_v<Cell, CellStyle, const std::string&>)
            return std::make_shared<Cell>(style, id);
        else
            return std::make_shared<Cell>(id);
    }

    struct Section {
        double top = 0;
        double header = 0;
        double footer = 0;
        std::vector<double> rowTops;  // rows + 1 entries: the top of each row, then the end
        double bottom() const { return rowTops.back() + footer; }
    };
    void ensureLoaded();
    void rebuildGeometry();
    // Asks the counts and heights of the sections from `from` on, keeping those before it.
    void measureSections(int from);
    double headerHeight(TableViewDelegate* d, int section);
    double footerHeight(TableViewDelegate* d, int section);
    void tile();
    void enqueue(std::shared_ptr<TableViewCell> cell, const IndexPath& path);
    void clearShown();
    void placeSupplementary();
    std::shared_ptr<View> makeHeaderFooter(int section, bool header);
    void configureCell(TableViewCell& cell, const IndexPath& path);
    bool validPath(const IndexPath& path) const;
    bool mayDelete(const IndexPath& path);

    TableStyle style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    double rowHeight_ = 44;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
    Color separatorColor_ = Color::rgba(0.78, 0.78, 0.8);
    EdgeInsets separatorInset_{0, 15, 0, 0};
    std::shared_ptr<View> tableHeaderView_, tableFooterView_, backgroundView_;
    bool allowsSelection_ = true;
    bool editing_ = false;
    std::optional<IndexPath> confirming_;

    bool needsReload_ = true;
    bool loading_ = false;
    bool inTile_ = false;
    std::vector<Section> sections_;
    double sectionsEnd_ = 0;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> shown_;
    std::map<int, std::shared_ptr<View>> shownHeaders_, shownFooters_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<TableViewCell>>> queue_;
    std::unordered_map<std::string, CellFactory> factories_;
    std::set<IndexPath> selected_;
};

}  // namespace kit
