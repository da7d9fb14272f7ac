/*
 * Lays rows out as a stack of measured heights and keeps cells for the rows that meet the visible
 * span. A data change either marks a full reload, which ensureLoaded() carries out on the next
 * query or layout, or measures again at once and moves the shown cells to their new paths.
 * measureSections() asks the data source and delegate for counts and heights and fills sections_;
 * tile() searches those offsets, queues cells that left and asks for new ones. configureCell()
 * brings a cell in line with the table's selection, editing and delete confirmation.
 */
#include "kit/ui/TableView.h"
#include "kit/base/Lifetime.h"

#include <algorithm>

#include "kit/ui/SwipeGestureRecognizer.h"

namespace kit {

namespace {
// Once this many cells wait under one identifier, enqueue() lets further ones go.
constexpr size_t kMaxQueued = 64;  // cells kept per reuse identifier
}  // namespace

double TableViewDelegate::heightForRowAtIndexPath(TableView& table, const IndexPath&) {
    return table.rowHeight();
}

// This answer makes headerHeight() work the height out from the delegate's view, the title or the
// style.
double TableViewDelegate::heightForHeaderInSection(TableView&, int) {
    return TableView::kAutomatic;
}

double TableViewDelegate::heightForFooterInSection(TableView&, int) {
    return TableView::kAutomatic;
}

TableView::TableView(const Rect& frame, TableStyle style)
    : ScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == TableStyle::Plain ? 22 : 10),
      sectionFooterHeight_(style == TableStyle::Plain ? 22 : 10) {
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == TableStyle::Plain ? Color::white()
                                                  : Color::groupTableViewBackground());
    setContentSize({frame.width(), 0});
}

TableView::~TableView() = default;

// Held weakly, so each use has to cope with a data source that is gone.
void TableView::setDataSource(std::weak_ptr<TableViewDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    reloadData();
}

void TableView::setDelegate(std::weak_ptr<TableViewDelegate> delegate) {
    delegate_ = std::move(delegate);
    // The same object also serves as the scroll view's delegate; if it has expired, null is passed
    // on.
    std::shared_ptr<ScrollViewDelegate> asScroll = delegate_.lock();
    ScrollView::setDelegate(asScroll);
    reloadData();
}

void TableView::setRowHeight(double h) {
    rowHeight_ = h;
    reloadData();
}

void TableView::setSectionHeaderHeight(double h) {
    sectionHeaderHeight_ = h;
    reloadData();
}

void TableView::setSectionFooterHeight(double h) {
    sectionFooterHeight_ = h;
    reloadData();
}

// Separators don't affect row heights, so the shown cells are redrawn without a reload.
void TableView::setSeparatorStyle(SeparatorStyle s) {
    separatorStyle_ = s;
    for (auto& [p, c] : shown_)
        c->setNeedsDisplay();
}

void TableView::setSeparatorColor(const Color& c) {
    separatorColor_ = c;
    for (auto& [p, cell] : shown_)
        cell->setNeedsDisplay();
}

void TableView::setSeparatorInset(const EdgeInsets& e) {
    separatorInset_ = e;
    for (auto& [p, cell] : shown_)
        cell->setNeedsDisplay();
}

// The header view's height pushes every section down, so a new one calls for measuring the whole
// table again.
void TableView::setTableHeaderView(std::shared_ptr<View> view) {
    if (tableHeaderView_)
        tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_)
        addSubview(tableHeaderView_);
    reloadData();
}

void TableView::setTableFooterView(std::shared_ptr<View> view) {
    if (tableFooterView_)
        tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_)
        addSubview(tableFooterView_);
    reloadData();
}

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_)
        backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // Index 0 puts it behind the cells; tile() relies on this and inserts cells at index 1
        // while it is there.
        insertSubview(backgroundView_, 0);
    }
}

void TableView::setContentSize(Size size) {
    ScrollView::setContentSize(size);
}

// Only marks the table, so several setters in a row cost one measurement. The confirmation is
// dropped because its path may name a different row afterwards.
void TableView::reloadData() {
    needsReload_ = true;
    confirming_.reset();
    setNeedsLayout();
}

// Callbacks that run during the load may query the table and land here again; loading_ turns them
// away. needsReload_ is cleared before the callbacks run, so a reloadData() made by one of them
// stays pending for the next call.
void TableView::ensureLoaded() {
    if (!needsReload_ || loading_)
        return;
    loading_ = true;
    needsReload_ = false;
    clearShown();
    selected_.clear();
    rebuildGeometry();
    loading_ = false;
}

void TableView::clearShown() {
    // The cells move to a local map first, because enqueue() calls the delegate, which may come
    // back and read shown_.
    auto cells = std::move(shown_);
    shown_.clear();
    for (auto& [path, cell] : cells)
        enqueue(cell, path);
    for (auto* map : {&shownHeaders_, &shownFooters_}) {
        for (auto& [s, v] : *map)
            if (v)
                v->removeFromSuperview();
        map->clear();
    }
}

// The first answer wins: a height of 0 or more from the delegate, the delegate's own view, a
// title, then the style. So an explicit 0 removes the header even if there is a title, while an
// untitled section gets the default height in a grouped table and 0 in a plain one.
double TableView::headerHeight(TableViewDelegate* d, int section) {
    double h = d ? d->heightForHeaderInSection(*this, section) : kAutomatic;
    if (h >= 0)
        return h;
    if (d)
        if (auto v = d->viewForHeaderInSection(*this, section))
            return v->frame().height() > 0 ? v->frame().height() : sectionHeaderHeight_;
    if (auto ds = dataSource(); ds && !ds->titleForHeaderInSection(*this, section).empty())
        return sectionHeaderHeight_;
    return style_ == TableStyle::Grouped ? sectionHeaderHeight_ : 0;
}

// Settles the height in the same order as headerHeight().
double TableView::footerHeight(TableViewDelegate* d, int section) {
    double h = d ? d->heightForFooterInSection(*this, section) : kAutomatic;
    if (h >= 0)
        return h;
    if (d)
        if (auto v = d->viewForFooterInSection(*this, section))
            return v->frame().height() > 0 ? v->frame().height() : sectionFooterHeight_;
    if (auto ds = dataSource(); ds && !ds->titleForFooterInSection(*this, section).empty())
        return sectionFooterHeight_;
    return style_ == TableStyle::Grouped ? sectionFooterHeight_ : 0;
}

void TableView::rebuildGeometry() {
    measureSections(0);
}

// Measures the sections from the given one on and keeps the offsets of those before it. rowTops
// holds one entry more than there are rows, the last being the bottom of the last row. A first
// section with a header of 22 and three rows of 44 gets 22, 66, 110, 154. The data source must
// already report the new counts when this runs.
void TableView::measureSections(int from) {
    auto alive = keepAlive(*this);
    auto ds = dataSource();
    auto d = delegate();
    // Counts first, so that the height callbacks can ask the table for sections and rows.
    int n = ds ? std::max(0, ds->numberOfSectionsInTableView(*this)) : 0;
    // The start can't lie past the old or the new count, since the section before it must hold
    // measured offsets to continue from.
    from = std::clamp(from, 0, std::min(n, static_cast<int>(sections_.size())));
    sections_.resize(static_cast<size_t>(n));
    for (int s = from; s < n; ++s)
        sections_[s].rowTops.assign(std::max(0, ds->numberOfRowsInSection(*this, s)) + 1, 0.0);
    double y = from > 0           ? sections_[from - 1].bottom()
               : tableHeaderView_ ? tableHeaderView_->frame().height()
                                  : 0;
    // The size is read again each round, as a callback may have changed sections_.
    for (int s = from; s < n && s < static_cast<int>(sections_.size()); ++s) {
        sections_[s].top = y;
        double header = std::max(0.0, headerHeight(d.get(), s));
        sections_[s].header = header;
        y += header;
        int rows = static_cast<int>(sections_[s].rowTops.size()) - 1;
        for (int r = 0; r < rows; ++r) {
            sections_[s].rowTops[r] = y;
            double h = d ? d->heightForRowAtIndexPath(*this, {s, r}) : rowHeight_;
            // A negative height counts as 0, so the offsets never decrease; the binary searches in
            // tile() and indexPathForRowAtPoint() depend on that order.
            y += std::max(0.0, h);
        }
        sections_[s].rowTops[rows] = y;
        double footer = std::max(0.0, footerHeight(d.get(), s));
        sections_[s].footer = footer;
        y += footer;
    }
    // Must be set before placeSupplementary(), which puts the table's footer view here.
    sectionsEnd_ = y;
    double total = y + (tableFooterView_ ? tableFooterView_->frame().height() : 0);
    ScrollView::setContentSize({bounds().width(), total});
    placeSupplementary();
}

// The header and footer views keep their own height and are stretched to the table's width.
void TableView::placeSupplementary() {
    double w = bounds().width();
    if (tableHeaderView_) {
        Rect f = tableHeaderView_->frame();
        tableHeaderView_->setFrame({0, 0, w, f.height()});
    }
    if (tableFooterView_) {
        Rect f = tableFooterView_->frame();
        tableFooterView_->setFrame({0, sectionsEnd_, w, f.height()});
    }
    if (backgroundView_)
        backgroundView_->setFrame(bounds());
}

// Checks against the last measurement and loads nothing itself. Three rows give four entries, so
// row 2 passes (3 < 4) and row 3 fails.
bool TableView::validPath(const IndexPath& p) const {
    return p.section >= 0 && p.section < static_cast<int>(sections_.size()) && p.row >= 0 &&
           p.row + 1 < static_cast<int>(sections_[p.section].rowTops.size());
}

// The path must be valid, as it is used unchecked to index the offsets. tile() calls this for rows
// already on show too, so repeating it must do no harm.
void TableView::configureCell(TableViewCell& cell, const IndexPath& p) {
    const Section& sec = sections_[p.section];
    cell.setFrame(
        {0, sec.rowTops[p.row], bounds().width(), sec.rowTops[p.row + 1] - sec.rowTops[p.row]});
    cell.setSelected(selected_.count(p) > 0, false);
    // setEditing() is called on a difference only, so a repeated layout doesn't restart the cell's
    // change of mode.
    if (cell.isEditing() != editing_)
        cell.setEditing(editing_, false);
    cell.setShowsDeleteControl(editing_ && mayDelete(p));
    // An empty confirming_ equals no path, so at most one row shows the button.
    if (confirming_ == p) {
        auto d = delegate();
        cell.showDeleteConfirmation(
            d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, p) : "Delete");
    } else {
        cell.hideDeleteConfirmation();
    }
    cell.setNeedsDisplay();
}

// The delegate's view takes precedence over a title. Null means there is nothing to show, though
// the section may still reserve the space, as an untitled grouped section does.
std::shared_ptr<View> TableView::makeHeaderFooter(int section, bool header) {
    auto d = delegate();
    if (d) {
        auto v = header ? d->viewForHeaderInSection(*this, section)
                        : d->viewForFooterInSection(*this, section);
        if (v)
            return v;
    }
    auto ds = dataSource();
    std::string title = !ds      ? std::string()
                        : header ? ds->titleForHeaderInSection(*this, section)
                                 : ds->titleForFooterInSection(*this, section);
    if (title.empty())
        return nullptr;
    auto v = std::make_shared<View>();
    if (style_ == TableStyle::Plain)
        v->setBackgroundColor(Color::white(0.97));
    auto label = std::make_shared<Label>(Rect(15, 0, bounds().width() - 30, 0));
    label->setText(title);
    label->setFont(style_ == TableStyle::Plain ? Font::boldSystemFont(17) : Font::systemFont(14));
    if (style_ == TableStyle::Grouped)
        label->setTextColor(Color::rgba(0.43, 0.43, 0.45));
    label->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    v->addSubview(label);
    return v;
}

// Takes a cell off the table, tells the delegate under the path it was shown at, and stores it for
// reuse.
void TableView::enqueue(std::shared_ptr<TableViewCell> cell, const IndexPath& path) {
    if (!cell)
        return;
    if (cell->superview() == this)
        cell->removeFromSuperview();
    cell->hideDeleteConfirmation();
    if (auto d = delegate())
        d->didEndDisplayingCell(*this, *cell, path);
    // Reuse looks cells up by identifier, so one without an identifier is let go.
    if (cell->reuseIdentifier().empty())
        return;
    auto& queue = queue_[cell->reuseIdentifier()];
    // A cell queued twice could be handed out for two rows at once, hence the search.
    if (queue.size() < kMaxQueued && std::find(queue.begin(), queue.end(), cell) == queue.end())
        queue.push_back(cell);
}

// Matches the cells, headers and footers on show to the span from y0 to y1. It first lists what is
// wanted, then drops what is not, then adds what is missing. inTile_ stops a callback that
// triggers layout from starting a second pass inside this one.
void TableView::tile() {
    if (inTile_ || loading_)
        return;
    inTile_ = true;
    auto alive = keepAlive(*this);
    double w = bounds().width();
    double y0 = contentOffset().y, y1 = y0 + bounds().height();

    std::vector<IndexPath> want;
    std::vector<int> wantHeaders, wantFooters;
    // Finds the first section that ends below the top edge. A section ending at 154 is skipped
    // when y0 is 154, as none of it shows.
    auto first = std::lower_bound(sections_.begin(), sections_.end(), y0,
                                  [](const Section& s, double y) { return s.bottom() <= y; });
    for (auto it = first; it != sections_.end() && it->top < y1; ++it) {
        int s = static_cast<int>(it - sections_.begin());
        if (it->header > 0 && it->top + it->header > y0)
            wantHeaders.push_back(s);
        const auto& tops = it->rowTops;
        int rows = static_cast<int>(tops.size()) - 1;
        // Starting at the second entry makes this a search over row bottoms. With tops 22, 66,
        // 110, 154 and y0 = 66 the first bottom beyond 66 is 110, at index 1, so row 1 comes
        // first.
        int r = static_cast<int>(std::upper_bound(tops.begin() + 1, tops.end(), y0) -
                                 (tops.begin() + 1));
        // Rows of zero height take no space and get no cell.
        for (; r < rows && tops[r] < y1; ++r)
            if (tops[r + 1] > tops[r])
                want.push_back({s, r});
        if (it->footer > 0 && tops.back() < y1 && it->bottom() > y0)
            wantFooters.push_back(s);
    }

    // Cells that left the view go to the queue first, so that the new rows can reuse them.
    for (auto it = shown_.begin(); it != shown_.end();) {
        // The binary search works because want was filled in ascending section and row order.
        if (!std::binary_search(want.begin(), want.end(), it->first)) {
            // The cell and path are copied out first, since erase() destroys the entry they sit
            // in.
            auto cell = it->second;
            auto path = it->first;
            it = shown_.erase(it);
            enqueue(cell, path);
        } else {
            ++it;
        }
    }
    auto ds = dataSource();
    auto d = delegate();
    size_t below = backgroundView_ && backgroundView_->superview() == this ? 1 : 0;
    for (const auto& p : want) {
        auto found = shown_.find(p);
        // A row already on show keeps its cell, but its offset, width or state may have changed,
        // so it is configured again.
        if (found != shown_.end()) {
            configureCell(*found->second, p);
            continue;
        }
        std::shared_ptr<TableViewCell> cell = ds ? ds->cellForRowAtIndexPath(*this, p) : nullptr;
        // A missing data source or a null answer still yields an empty cell, so the row isn't left
        // without one.
        if (!cell)
            cell = std::make_shared<TableViewCell>();
        if (!validPath(p))
            break;  // the data source reloaded the table meanwhile
        // A data source may hand out a cell of its own keeping: take it off the queue, and off
        // another row it was shown for.
        if (auto q = queue_.find(cell->reuseIdentifier()); q != queue_.end())
            std::erase(q->second, cell);
        for (auto it = shown_.begin(); it != shown_.end(); ++it) {
            if (it->second == cell) {
                shown_.erase(it);
                break;
            }
        }
        configureCell(*cell, p);
        // Entered in the map before the delegate hears of it, so that indexPathForCell() already
        // finds the cell inside willDisplayCell().
        shown_[p] = cell;
        insertSubview(cell, below);
        if (d)
            d->willDisplayCell(*this, *cell, p);
    }

    // One routine serves headers and footers. Views still wanted are kept and moved, and
    // makeHeaderFooter() is asked for those that are missing.
    auto sync = [&](std::map<int, std::shared_ptr<View>>& shown, const std::vector<int>& wanted,
                    bool header) {
        for (auto it = shown.begin(); it != shown.end();) {
            if (!std::binary_search(wanted.begin(), wanted.end(), it->first)) {
                if (it->second)
                    it->second->removeFromSuperview();
                it = shown.erase(it);
            } else {
                ++it;
            }
        }
        for (int s : wanted) {
            // The cell callbacks above may have left fewer sections than when the list was made.
            if (s >= static_cast<int>(sections_.size()))
                break;
            // The lookup adds an entry even if no view comes of it, which is why code walking
            // these maps checks for null.
            auto& slot = shown[s];
            if (!slot)
                slot = makeHeaderFooter(s, header);
            if (!slot)
                continue;
            const Section& sec = sections_[s];
            slot->setFrame(header ? Rect(0, sec.top, w, sec.header)
                                  : Rect(0, sec.rowTops.back(), w, sec.footer));
            // Added in front, so headers and footers lie over the cells, which go in at the back.
            if (slot->superview() != this)
                addSubview(slot);
        }
    };
    sync(shownHeaders_, wantHeaders, true);
    sync(shownFooters_, wantFooters, false);
    inTile_ = false;
}

// The order matters: tile() needs the offsets that ensureLoaded() measures.
void TableView::layoutSubviews() {
    ensureLoaded();
    placeSupplementary();
    tile();
}

// Only the content width follows the new bounds; the measured heights stand until the next
// measurement.
void TableView::boundsSizeChanged(Size oldSize) {
    if (oldSize.width != bounds().width())
        ScrollView::setContentSize({bounds().width(), contentSize().height});
}

// Loads first, like the other geometry queries, so the answer is current straight after
// reloadData().
int TableView::numberOfSections() {
    ensureLoaded();
    return static_cast<int>(sections_.size());
}

// An unknown section has 0 rows; the extra entry of rowTops is taken off the count.
int TableView::numberOfRowsInSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return 0;
    return static_cast<int>(sections_[section].rowTops.size()) - 1;
}

// Covers the header, rows and footer together.
Rect TableView::rectForSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return {};
    const Section& s = sections_[section];
    return {0, s.top, bounds().width(), s.bottom() - s.top};
}

// Gives an empty rectangle for a path that doesn't exist.
Rect TableView::rectForRowAtIndexPath(const IndexPath& p) {
    ensureLoaded();
    if (!validPath(p))
        return {};
    const auto& tops = sections_[p.section].rowTops;
    return {0, tops[p.row], bounds().width(), tops[p.row + 1] - tops[p.row]};
}

Rect TableView::rectForHeaderInSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return {};
    const Section& s = sections_[section];
    return {0, s.top, bounds().width(), s.header};
}

// The footer starts where the last row ends, at the last entry of rowTops.
Rect TableView::rectForFooterInSection(int section) {
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return {};
    const Section& s = sections_[section];
    return {0, s.rowTops.back(), bounds().width(), s.footer};
}

// The point is in content coordinates, like the offsets. One on a header, a footer or outside the
// sections gives no path.
std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point p) {
    ensureLoaded();
    auto it = std::lower_bound(sections_.begin(), sections_.end(), p.y,
                               [](const Section& s, double y) { return s.bottom() <= y; });
    if (it == sections_.end() || p.y < it->top)
        return std::nullopt;
    const auto& tops = it->rowTops;
    if (p.y < tops.front() || p.y >= tops.back())
        return std::nullopt;
    // For tops 22, 66, 110, 154 and y = 70 the first entry beyond is 110, at index 2, so the row
    // is 1. On equal tops the search passes the zero-height rows and lands on the one with height.
    int r = static_cast<int>(std::upper_bound(tops.begin(), tops.end(), p.y) - tops.begin()) - 1;
    return IndexPath{static_cast<int>(it - sections_.begin()), r};
}

// Compares addresses among the shown cells, so a queued cell has no path. Unlike the queries
// around it, it triggers no layout.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [p, c] : shown_)
        if (c.get() == &cell)
            return p;
    return std::nullopt;
}

// Layout runs first so that the list matches the current offset. The map is ordered, so the paths
// come out ascending.
std::vector<IndexPath> TableView::indexPathsForVisibleRows() {
    layoutIfNeeded();
    std::vector<IndexPath> out;
    for (const auto& [p, c] : shown_)
        out.push_back(p);
    return out;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() {
    layoutIfNeeded();
    std::vector<std::shared_ptr<TableViewCell>> out;
    for (const auto& [p, c] : shown_)
        out.push_back(c);
    return out;
}

// Null for a row outside the visible span, even if the path is valid.
std::shared_ptr<TableViewCell> TableView::cellForRowAtIndexPath(const IndexPath& path) {
    layoutIfNeeded();
    auto it = shown_.find(path);
    return it == shown_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::headerViewForSection(int section) {
    layoutIfNeeded();
    auto it = shownHeaders_.find(section);
    return it == shownHeaders_.end() ? nullptr : it->second;
}

std::shared_ptr<View> TableView::footerViewForSection(int section) {
    layoutIfNeeded();
    auto it = shownFooters_.find(section);
    return it == shownFooters_.end() ? nullptr : it->second;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& path, ScrollPosition position,
                                       bool animated) {
    // Asked for before the check below because it loads the table, so that validPath() tests
    // against fresh counts.
    Rect r = rectForRowAtIndexPath(path);
    if (!validPath(path))
        return;
    double h = bounds().height();
    Point o = contentOffset();
    switch (position) {
        case ScrollPosition::Top:
            o.y = r.y();
            break;
        case ScrollPosition::Middle:
            o.y = r.midY() - h / 2;
            break;
        case ScrollPosition::Bottom:
            o.y = r.maxY() - h;
            break;
        // Moves as little as possible: a row already in full view leaves the offset alone. A row
        // from 600 to 644 in a 480-point view at offset 100 gives 164. The top edge is tested
        // last, so a row taller than the view ends up aligned at its top.
        case ScrollPosition::None:
            if (r.maxY() > o.y + h)
                o.y = r.maxY() - h;
            if (r.y() < o.y)
                o.y = r.y();
            break;
    }
    Point lo = minContentOffset(), hi = maxContentOffset();
    // Middle for a first row of 44 points in a 480-point view gives 22 - 240 = -218; with a
    // minimum offset of 0 the clamp returns 0.
    o.y = std::clamp(o.y, lo.y, hi.y);
    setContentOffset(o, animated);
}

// Takes the cell queued last and removes it from the queue, so the caller holds it from here on.
// Null means the caller has to make one.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& id) {
    auto it = queue_.find(id);
    if (it == queue_.end() || it->second.empty())
        return nullptr;
    auto cell = std::move(it->second.back());
    it->second.pop_back();
    // The old row's selection and highlight are cleared before prepareForReuse(), so an override
    // starts from a neutral cell.
    cell->setSelected(false, false);
    cell->setHighlighted(false, false);
    cell->prepareForReuse();
    return cell;
}

// Falls back to the factory registered for the identifier, and gives null if there is none.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const std::string& id,
                                                                            const IndexPath&) {
    if (auto cell = dequeueReusableCellWithIdentifier(id))
        return cell;
    auto f = factories_.find(id);
    if (f == factories_.end())
        return nullptr;
    return f->second(id);
}

void TableView::registerCellFactory(const std::string& id, CellFactory factory) {
    factories_[id] = std::move(factory);
}

size_t TableView::reuseQueueSize() const {
    size_t n = 0;
    for (const auto& [id, cells] : queue_)
        n += cells.size();
    return n;
}

// Should several rows be selected, this is the one with the lowest path.
std::optional<IndexPath> TableView::indexPathForSelectedRow() const {
    if (selected_.empty())
        return std::nullopt;
    return *selected_.begin();
}

// Selection by code: the delegate's selection callbacks are not called, unlike in userSelectRow().
// No path, or one that doesn't exist, just clears the selection.
void TableView::selectRowAtIndexPath(const std::optional<IndexPath>& path, bool animated,
                                     ScrollPosition position) {
    ensureLoaded();
    for (const auto& p : selected_)
        if (auto it = shown_.find(p); it != shown_.end())
            it->second->setSelected(false, animated);
    selected_.clear();
    if (!path || !validPath(*path))
        return;
    selected_.insert(*path);
    if (auto it = shown_.find(*path); it != shown_.end())
        it->second->setSelected(true, animated);
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(*path, position, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& path, bool animated) {
    selected_.erase(path);
    if (auto it = shown_.find(path); it != shown_.end())
        it->second->setSelected(false, animated);
}

// Changing the mode also ends a pending confirmation. Each cell is switched with the caller's
// animation first, so that configureCell() finds the mode already set and doesn't switch it
// without one.
void TableView::setEditing(bool editing, bool animated) {
    editing_ = editing;
    confirming_.reset();
    for (auto& [p, c] : shown_) {
        c->setEditing(editing, animated);
        configureCell(*c, p);
    }
}

// The data source must allow editing and the delegate, if there is one, must name Delete as the
// style; without a delegate, Delete is assumed.
bool TableView::mayDelete(const IndexPath& path) {
    auto ds = dataSource();
    if (!ds || !validPath(path) || !ds->canEditRowAtIndexPath(*this, path))
        return false;
    auto d = delegate();
    return !d || d->editingStyleForRowAtIndexPath(*this, path) == CellEditingStyle::Delete;
}

bool TableView::showDeleteConfirmationForRowAtIndexPath(const IndexPath& path) {
    ensureLoaded();
    if (!mayDelete(path))
        return false;
    // Puts away the button of an earlier row before confirming_ moves on, since that row's cell is
    // found through it.
    hideDeleteConfirmation();
    // Kept even if the row has no cell now; configureCell() shows the button once the row gets
    // one.
    confirming_ = path;
    if (auto it = shown_.find(path); it != shown_.end())
        configureCell(*it->second, path);
    return true;
}

void TableView::hideDeleteConfirmation() {
    if (!confirming_)
        return;
    IndexPath was = *confirming_;
    confirming_.reset();
    if (auto it = shown_.find(was); it != shown_.end())
        it->second->hideDeleteConfirmation();
}

// The direction is tested as a bit mask. A swipe to the left asks for confirmation on the row
// under it, one to the right takes a pending one back. The result tells whether the swipe was
// used.
bool TableView::swiped(Point p, unsigned direction) {
    auto ds = dataSource();
    if (!ds || !ds->supportsSwipeToDelete(*this))
        return false;
    if (direction & SwipeGestureRecognizer::Left) {
        auto path = indexPathForRowAtPoint(p);
        return path && showDeleteConfirmationForRowAtIndexPath(*path);
    }
    if ((direction & SwipeGestureRecognizer::Right) && confirming_) {
        hideDeleteConfirmation();
        return true;
    }
    return false;
}

// Selection by the user, with the delegate's callbacks in order: willSelect, didDeselect for the
// old row, didSelect. Selecting the selected row again skips the middle one but still sends
// didSelect.
bool TableView::userSelectRow(const IndexPath& path) {
    ensureLoaded();
    if (!allowsSelection_ || !validPath(path))
        return false;
    auto alive = keepAlive(*this);
    auto d = delegate();
    // The delegate may refuse by returning nothing or name another row, so its answer is validated
    // again.
    std::optional<IndexPath> target = d ? d->willSelectRowAtIndexPath(*this, path) : path;
    if (!target || !validPath(*target))
        return false;
    auto previous = indexPathForSelectedRow();
    if (previous && *previous != *target) {
        deselectRowAtIndexPath(*previous, false);
        if (d)
            d->didDeselectRowAtIndexPath(*this, *previous);
    }
    // The selection is stored and shown before didSelect, so the delegate can already read it from
    // the table.
    selected_ = {*target};
    if (auto it = shown_.find(*target); it != shown_.end())
        it->second->setSelected(true, false);
    if (d)
        d->didSelectRowAtIndexPath(*this, *target);
    return true;
}

// The row stays in the table until the data source, told here, reports the change back, for
// instance through deleteRowsAtIndexPaths().
bool TableView::userCommitDelete(const IndexPath& path) {
    ensureLoaded();
    auto ds = dataSource();
    if (!ds || !validPath(path) || !ds->canEditRowAtIndexPath(*this, path))
        return false;
    auto alive = keepAlive(*this);
    auto d = delegate();
    CellEditingStyle style =
        d ? d->editingStyleForRowAtIndexPath(*this, path) : CellEditingStyle::Delete;
    if (style != CellEditingStyle::Delete)
        return false;
    // Done before the commit, while the path still names the same row.
    hideDeleteConfirmation();
    ds->commitEditingStyle(*this, CellEditingStyle::Delete, path);
    return true;
}

// All heights are measured again, but just the named cells go to the queue. The next tile() asks
// the data source for those rows and moves the other cells to their new offsets.
void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation) {
    if (needsReload_)
        return;  // a full reload is due anyway
    rebuildGeometry();
    for (const auto& p : paths) {
        auto it = shown_.find(p);
        if (it == shown_.end())
            continue;
        auto cell = it->second;
        shown_.erase(it);
        enqueue(cell, p);
    }
    setNeedsLayout();
}

void TableView::reloadSections(const std::vector<int>& sections, RowAnimation) {
    if (needsReload_)
        return;
    // Measures the whole table, as a changed section shifts those after it.
    rebuildGeometry();
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (std::find(sections.begin(), sections.end(), it->first.section) != sections.end()) {
            auto cell = it->second;
            auto p = it->first;
            it = shown_.erase(it);
            enqueue(cell, p);
        } else {
            ++it;
        }
    }
    for (auto* map : {&shownHeaders_, &shownFooters_})
        for (int s : sections)
            if (auto it = map->find(s); it != map->end()) {
                if (it->second)
                    it->second->removeFromSuperview();
                // With the entry gone, tile() asks for a new header or footer if the section still
                // shows.
                map->erase(it);
            }
    setNeedsLayout();
}

// The data source must have removed the rows already, since the new counts are read from it here.
// The paths use the numbering from before the deletion.
void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation) {
    hideDeleteConfirmation();
    if (needsReload_)
        return;
    // Gives a row's new path, or none if it was deleted. After deleting rows 1 and 3, row 4 has
    // two deletions above it and becomes row 2.
    auto remap = [&](const IndexPath& p) -> std::optional<IndexPath> {
        int shift = 0;
        for (const auto& d : paths) {
            if (d.section != p.section)
                continue;
            if (d.row == p.row)
                return std::nullopt;
            if (d.row < p.row)
                ++shift;
        }
        return IndexPath{p.section, p.row - shift};
    };
    rebuildGeometry();
    // A separate map is filled so that a moved cell can't overwrite one that has yet to move.
    std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
    for (auto& [p, cell] : shown_) {
        auto q = remap(p);
        if (q && validPath(*q))
            kept[*q] = cell;
        else
            enqueue(cell, p);
    }
    shown_ = std::move(kept);
    // The selection moves along with its rows; a deleted row drops out of it.
    std::set<IndexPath> sel;
    for (const auto& p : selected_)
        if (auto q = remap(p); q && validPath(*q))
            sel.insert(*q);
    selected_ = std::move(sel);
    setNeedsLayout();
}

// The paths use the numbering after the insertion, and the data source must already count the new
// rows.
void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& paths, RowAnimation) {
    hideDeleteConfirmation();
    if (needsReload_)
        return;
    std::vector<IndexPath> sorted = paths;
    // remap needs ascending order, as each step compares with the row already shifted. Inserting 1
    // and 2 takes old row 1 to 2 and then to 3; in the order 2, 1 it would stop at 2.
    std::sort(sorted.begin(), sorted.end());
    auto remap = [&](const IndexPath& p) {
        int row = p.row;
        for (const auto& i : sorted)
            if (i.section == p.section && i.row <= row)
                ++row;
        return IndexPath{p.section, row};
    };
    rebuildGeometry();
    std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
    for (auto& [p, cell] : shown_) {
        IndexPath q = remap(p);
        if (validPath(q))
            kept[q] = cell;
        else
            enqueue(cell, p);
    }
    shown_ = std::move(kept);
    std::set<IndexPath> sel;
    for (const auto& p : selected_)
        if (IndexPath q = remap(p); validPath(q))
            sel.insert(q);
    selected_ = std::move(sel);
    setNeedsLayout();
}

// Sections appended at the end are the cheap case: the earlier ones keep their offsets and cells.
// An insertion anywhere else measures everything again.
void TableView::insertSections(const std::vector<int>& sections, RowAnimation) {
    if (needsReload_)
        return;
    std::vector<int> sorted = sections;
    std::sort(sorted.begin(), sorted.end());
    // Duplicates would shift a section twice in remap and upset the count in the atEnd test.
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.empty())
        return;
    int old = static_cast<int>(sections_.size());
    // With 3 sections, inserting 3 and 4 passes: the first is 3 and the last is 3 + 2 - 1 = 4.
    bool atEnd =
        sorted.front() == old && sorted.back() == old + static_cast<int>(sorted.size()) - 1;
    // When appending, the last old section is measured again as well, so its cells are queued and
    // its header and footer dropped below.
    int from = atEnd ? std::max(0, old - 1) : 0;
    // Works like the row version: inserting 0 and 2 takes old section 1 to 2 and then to 3.
    auto remap = [&](int section) {
        for (int i : sorted)
            if (i <= section)
                ++section;
        return section;
    };
    // What is measured again is shown again; the rest moves to its new section.
    std::map<IndexPath, std::shared_ptr<TableViewCell>> kept;
    for (auto& [p, cell] : shown_) {
        if (p.section >= from && atEnd)
            enqueue(cell, p);
        else
            kept[{atEnd ? p.section : remap(p.section), p.row}] = cell;
    }
    shown_ = std::move(kept);
    // Headers and footers are not moved to new numbers; those dropped here are made again by
    // tile().
    for (auto* map : {&shownHeaders_, &shownFooters_}) {
        for (auto it = map->begin(); it != map->end();) {
            if (!atEnd || it->first >= from) {
                if (it->second)
                    it->second->removeFromSuperview();
                it = map->erase(it);
            } else {
                ++it;
            }
        }
    }
    std::set<IndexPath> sel;
    for (const auto& p : selected_)
        sel.insert({atEnd ? p.section : remap(p.section), p.row});
    selected_ = std::move(sel);
    measureSections(from);
    // The kept cells are checked against the new counts and placed at their new offsets right
    // away, without waiting for the next layout.
    for (auto it = shown_.begin(); it != shown_.end();) {
        if (validPath(it->first)) {
            configureCell(*it->second, it->first);
            ++it;
        } else {
            auto cell = it->second;
            auto p = it->first;
            it = shown_.erase(it);
            enqueue(cell, p);
        }
    }
    setNeedsLayout();
}

// Measures again, so changed row heights take effect while the shown cells stay in use.
void TableView::endUpdates() {
    if (needsReload_)
        return;
    rebuildGeometry();
    setNeedsLayout();
}

}  // namespace kit
