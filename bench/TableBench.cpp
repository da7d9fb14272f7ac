// Long tables: building and laying out a table of n rows, and scrolling it from the first row
// to the last one screen at a time. Only the rows in view get cells, so the cost of a scrolled
// screen stays the same whatever n is; the build grows with n (one height per row).
#include <benchmark/benchmark.h>

#include "bench/ScrollEndToEnd.h"
#include "kit/base/RunLoop.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

namespace {

class Rows : public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    explicit Rows(int count) : count_(count) {}
    int numberOfRowsInSection(kit::TableView&, int) override { return count_; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& p) override {
        auto cell = table.dequeueReusableCellWithIdentifier("Schoolcard_jbxxCell");
        if (!cell)
            cell =
                std::make_shared<kit::TableViewCell>(kit::CellStyle::Value1, "Schoolcard_jbxxCell");
        cell->textLabel()->setText("交易时间");
        cell->detailTextLabel()->setText("2014/05/0" + std::to_string(p.row % 10) + " 12:00");
        return cell;
    }
    double heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& p) override {
        return p.row % 5 == 4 ? 60 : 44;
    }

private:
    int count_;
};

struct Screen {
    explicit Screen(int rows) : rows(std::make_shared<Rows>(rows)) {
        window->makeKeyAndVisible();
        window->addSubview(table);
        table->setDataSource(this->rows);
        table->setDelegate(this->rows);
        table->layoutIfNeeded();
    }
    kit::testing::TempHome home;
    std::shared_ptr<Rows> rows;
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<kit::TableView> table =
        std::make_shared<kit::TableView>(kit::Rect(0, 64, 320, 504));
};

void BM_TableBuildAndLayout(benchmark::State& state) {
    kit::testing::TempHome home;
    auto rows = std::make_shared<Rows>(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto table = std::make_shared<kit::TableView>(kit::Rect(0, 64, 320, 504));
        table->setDataSource(rows);
        table->setDelegate(rows);
        table->layoutIfNeeded();
        benchmark::DoNotOptimize(table->visibleCells().size());
        kit::RunLoop::main().drain();
    }
}
BENCHMARK(BM_TableBuildAndLayout)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One iteration scrolls the whole table, top to bottom, a screen at a time; "per_screen" is the
// time of one scrolled screen (offset moved, rows that left queued, new rows' cells placed).
void BM_TableScrollEndToEnd(benchmark::State& state) {
    Screen screen(static_cast<int>(state.range(0)));
    auto& table = *screen.table;
    int64_t screens = 0;
    for (auto _ : state) {
        screens += benchsupport::scrollEndToEnd(table);
        kit::RunLoop::main().drain();
    }
    state.counters["screens"] = static_cast<double>(screens) / state.iterations();
    benchsupport::perScreen(state, screens);
    state.counters["cells"] =
        static_cast<double>(table.visibleCells().size() + table.reuseQueueSize());
}
BENCHMARK(BM_TableScrollEndToEnd)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
