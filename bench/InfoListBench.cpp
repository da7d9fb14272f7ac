// The news list and the message screens over many rows: a category of n rows scrolled end to
// end, a page filed while the other categories hold n rows, an inbox of n messages scrolled,
// and the card-message screen loaded over n stored rows of the holder. Only the rows in view
// get cells and a page touches only its own category's list, so the cost of a screen and of a
// page stays the same whatever n is; the card-message load reads at most 1000 rows.
#include <benchmark/benchmark.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include "bench/ScrollEndToEnd.h"
#include "core/Database.h"
#include "core/HttpDownLoad.h"
#include "info/ListQueryView.h"
#include "info/MyCardNewsView.h"
#include "info/MyNewsView.h"
#include "kit/base/Json.h"
#include "kit/base/RunLoop.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Window.h"

namespace {

core::ItemList newsRows(int count) {
    core::ItemList rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto row = core::HttpDataItem::make();
        row->setObj5(kit::Json(i));
        row->setObj7(kit::Json("党委宣传部"));
        row->setObj10(kit::Json("我校举行2024年春季开学典礼 " + std::to_string(i)));
        row->setObj14(kit::Json("2024-03-01"));
        rows.push_back(row);
    }
    return rows;
}

std::string pageBody(int count) {
    kit::Json list = kit::Json::array();
    for (int i = 0; i < count; ++i)
        list.push_back({{"ID", i}, {"Title", "通知" + std::to_string(i)}, {"Name", "校办"}});
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", list}}.dump();
}

// A screen shown in a window, its requests going nowhere (no server listens on the host).
template <class Screen>
struct Shown {
    Shown() {
        kit::UserDefaults::standard().set("Server", "127.0.0.1:9");
        window->makeKeyAndVisible();
        window->addSubview(screen->view());
        screen->view()->layoutIfNeeded();
    }
    ~Shown() { kit::RunLoop::main().drain(); }
    kit::testing::TempHome home;
    std::shared_ptr<kit::Window> window = std::make_shared<kit::Window>();
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
};

using benchsupport::perScreen;
using benchsupport::scrollEndToEnd;

void BM_NewsCategoryScroll(benchmark::State& state) {
    Shown<info::ListQueryView> shown;
    auto& screen = *shown.screen;
    screen.dataDict().setList("244", newsRows(static_cast<int>(state.range(0))));
    screen.tableView()->setHidden(false);
    screen.tableView()->reloadData();
    screen.tableView()->layoutIfNeeded();
    int64_t screens = 0;
    for (auto _ : state)
        screens += scrollEndToEnd(*screen.tableView());
    perScreen(state, screens);
}
BENCHMARK(BM_NewsCategoryScroll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// One page of ten filed for category 1 while categories 0, 2 and 3 hold n rows each.
void BM_NewsPageFiledBesideLongCategories(benchmark::State& state) {
    Shown<info::ListQueryView> shown;
    auto& screen = *shown.screen;
    for (const char* key : {"244", "246", "247"})
        screen.dataDict().setList(key, newsRows(static_cast<int>(state.range(0))));
    auto request = core::HttpDownLoad::make();
    request->setNumber(145);
    request->setData(pageBody(10));
    for (auto _ : state) {
        screen.downLoadComplete(*request);
        state.PauseTiming();
        screen.dataDict().setList("245", {});
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewsPageFiledBesideLongCategories)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

void BM_InboxScroll(benchmark::State& state) {
    Shown<info::MyNewsView> shown;
    auto& screen = *shown.screen;
    core::ItemList inbox;
    for (int i = 0; i < state.range(0); ++i) {
        auto row = core::HttpDataItem::make();
        row->setObj6(kit::Json("教务处"));
        row->setObj8(kit::Json("2024-03-01 09:00"));
        row->setObj9(kit::Json("选课通知 " + std::to_string(i)));
        row->setObj10(kit::Json("0"));
        inbox.push_back(row);
    }
    screen.dataDict().setList("132", std::move(inbox));
    screen.tableView()->setHidden(false);
    screen.tableView()->reloadData();
    screen.tableView()->layoutIfNeeded();
    int64_t screens = 0;
    for (auto _ : state)
        screens += scrollEndToEnd(*screen.tableView());
    perScreen(state, screens);
}
BENCHMARK(BM_InboxScroll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The card-message screen built and loaded over n stored rows of the holder (and as many of
// another holder).
void BM_CardMessagesLoad(benchmark::State& state) {
    kit::testing::TempHome home;
    kit::UserDefaults::standard().set("snoKey", "20150101");
    auto& store = core::Database::shared();
    store.readItem(0, 1, "CardMessageTable");
    {
        SQLite::Database db(store.file().string(), SQLite::OPEN_READWRITE);
        SQLite::Transaction transaction(db);
        SQLite::Statement insert(db,
                                 "insert into CardMessageTable (name,name2,name4,name6,name7) "
                                 "values ('您的校园卡在第一食堂消费12.50元。','CardInfo',"
                                 "'2024/03/01 09:00:00',?,?)");
        for (int64_t i = 0; i < 2 * state.range(0); ++i) {
            insert.bind(1, std::to_string(i));
            insert.bind(2, i % 2 ? "20150101" : "T2008016");
            insert.exec();
            insert.reset();
        }
        transaction.commit();
    }
    auto window = std::make_shared<kit::Window>();
    window->makeKeyAndVisible();
    size_t rows = 0;
    for (auto _ : state) {
        auto screen = std::make_shared<info::MyCardNewsView>();
        window->addSubview(screen->view());
        screen->view()->layoutIfNeeded();
        rows = screen->dataDict().listOrEmpty("Kxx_Data").size();
        screen->view()->removeFromSuperview();
        kit::RunLoop::main().drain();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_CardMessagesLoad)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
