// Rendering one frame of the key window: a 10,000-row list scrolled to the middle (against
// 100 and 1,000 rows: the renderer visits only what is on screen, so the cost stays flat), and a
// small home-like screen (bar image, header picture, a grid of nine icon tiles with captions,
// a tab bar of five items), and a frame half way through a push that slides a list over another
// (both screens drawn, one of them leaving; at most 4 ms a frame is the aim).
#include <benchmark/benchmark.h>

#include "kit/base/Clock.h"
#include "kit/base/RunLoop.h"
#include "kit/render/Renderer.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Animator.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

namespace {

// Times the renderer on window trees that are built before the timed loop. Each benchmark hangs
// its controllers under a key window and then asks for the same frame over and over, so the loop
// itself holds no setup. Rows supplies the cells of the two list benchmarks. The push benchmark
// also changes the process-wide clock and animator, which have to be put back before another
// benchmark runs.
class Rows : public kit::TableViewDataSource {
public:
    explicit Rows(int count) : count_(count) {}
    int numberOfRowsInSection(kit::TableView&, int) override { return count_; }
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& table,
                                                              const kit::IndexPath& p) override {
        // A new cell is built only when the table has none to hand back under this identifier,
        // which must match the one given to the constructor. The texts are set on both paths,
        // because a reused cell still carries those of its former row.
        auto cell = table.dequeueReusableCellWithIdentifier("cell");
        if (!cell)
            cell = std::make_shared<kit::TableViewCell>(kit::CellStyle::Value1, "cell");
        cell->textLabel()->setText("交易 " + std::to_string(p.row));
        cell->detailTextLabel()->setText("-12.50 元");
        cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
        return cell;
    }

private:
    int count_;
};

void BM_RenderListFrame(benchmark::State& state) {
    // Declared first, so it is destroyed last, after the window, controllers and table below.
    kit::testing::TempHome home;
    int count = static_cast<int>(state.range(0));
    auto rows = std::make_shared<Rows>(count);
    auto window = std::make_shared<kit::Window>();
    auto screen = std::make_shared<kit::ViewController>();
    auto nav = std::make_shared<kit::NavigationController>(screen);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto table = std::make_shared<kit::TableView>(screen->view()->bounds());
    table->setDataSource(rows);
    screen->view()->addSubview(table);
    table->layoutIfNeeded();
    // The integer division comes first, giving a whole row index at 44 per row: 10,000 rows scroll
    // to 5000 * 44 = 220,000, and 100 rows to 50 * 44 = 2,200.
    table->setContentOffset({0, count / 2 * 44.0});
    kit::Renderer renderer;
    for (auto _ : state) {
        auto frame = renderer.renderWindowFrame(*window);
        // Keeps the compiler from dropping a frame whose pixels nothing else reads.
        benchmark::DoNotOptimize(frame.data);
    }
    state.counters["rows"] = count;
    window->setRootViewController(nullptr);
}
BENCHMARK(BM_RenderListFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_RenderHomeFrame(benchmark::State& state) {
    kit::testing::TempHome home;
    auto window = std::make_shared<kit::Window>();
    auto tabs = std::make_shared<kit::TabBarController>();
    std::vector<std::shared_ptr<kit::ViewController>> pages;
    const char* icons[] = {"tab_icon_card", "tab_icon_pay", "tab_icon_news", "tab_icon_app",
                           "tab_icon_set"};
    for (const char* icon : icons) {
        auto screen = std::make_shared<kit::ViewController>();
        screen->tabBarItem().image = kit::Image::named(icon);
        screen->tabBarItem().title = "校园卡";
        auto nav = std::make_shared<kit::NavigationController>(screen);
        nav->navigationBar()->setBackgroundImage(kit::Image::named("topbar"));
        screen->setTitle("校园卡");
        pages.push_back(nav);
    }
    tabs->setViewControllers(pages);
    tabs->tabBar()->setBackgroundImage(kit::Image::named("tabBar"));
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    // The cast is valid because the loop above stores nothing but navigation controllers in pages.
    // The header and tiles go into the first tab's screen; the other four stay empty.
    auto view =
        std::static_pointer_cast<kit::NavigationController>(pages[0])->topViewController()->view();
    auto header = std::make_shared<kit::ImageView>(kit::Rect(0, 0, 320, 150));
    header->setImage(kit::Image::named("headBackgroundImage"));
    view->addSubview(header);
    for (int i = 0; i < 9; ++i) {
        // Three columns and three rows, both 100 apart: i = 5 is column 2, row 1, so its tile
        // stands at x 220, y 260.
        auto tile = std::make_shared<kit::Button>(
            kit::ButtonType::Custom, kit::Rect(20 + (i % 3) * 100, 160 + (i / 3) * 100, 80, 80));
        // The picture names count from 1 to 9 while i counts from 0.
        tile->setImage(kit::Image::named("MainFunctionicon" + std::to_string(i + 1)));
        tile->setImageEdgeInsets({-20, 0, 0, 0});
        view->addSubview(tile);
        // Placed 65 below the top of its tile, so it covers the tile's lower edge: for i = 5 the
        // tile spans y 260 to 340 and the caption 325 to 341.
        auto caption = std::make_shared<kit::Label>(
            kit::Rect(20 + (i % 3) * 100, 225 + (i / 3) * 100, 80, 16));
        caption->setText("校园卡挂失");
        caption->setFont(kit::Font::systemFont(13));
        caption->setTextAlignment(kit::TextAlignment::Center);
        view->addSubview(caption);
    }
    kit::Renderer renderer;
    for (auto _ : state) {
        auto frame = renderer.renderWindowFrame(*window);
        benchmark::DoNotOptimize(frame.data);
    }
    window->setRootViewController(nullptr);
}
BENCHMARK(BM_RenderHomeFrame)->Unit(benchmark::kMillisecond);

// A screen holding a list of `rows`.
std::shared_ptr<kit::ViewController> listScreen(const std::shared_ptr<Rows>& rows) {
    auto screen = std::make_shared<kit::ViewController>();
    auto table = std::make_shared<kit::TableView>(screen->view()->bounds());
    // Both screens of a push share one data source, but each has a table of its own and so its own
    // cells.
    table->setDataSource(rows);
    screen->view()->addSubview(table);
    screen->setTitle("交易查询");
    return screen;
}

void BM_RenderFrameDuringAPush(benchmark::State& state) {
    kit::testing::TempHome home;
    // With a manual clock, time moves only through advance, so however long the loop runs the
    // slide never gets nearer its end.
    kit::Clock::useManual(1000);
    auto rows = std::make_shared<Rows>(1000);
    auto window = std::make_shared<kit::Window>();
    auto nav = std::make_shared<kit::NavigationController>(listScreen(rows));
    nav->navigationBar()->setBackgroundImage(kit::Image::named("topbar"));
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    // Has to come before the animated push, so that the slide plays against the clock instead of
    // being over when the first frame is drawn.
    kit::Animator::shared().setPlaysInTime(true);
    nav->pushViewController(listScreen(rows), true);
    // The clock stands half way through the slide for every frame.
    kit::Clock::advance(kit::NavigationController::kSlideSeconds / 2);
    kit::Renderer renderer;
    for (auto _ : state) {
        auto frame = renderer.renderWindowFrame(*window);
        benchmark::DoNotOptimize(frame.data);
    }
    // Read while the slide is still held half way, so it reports the views leaving during the
    // measured frames; a zero would mean that the loop had not drawn a push in progress.
    state.counters["leaving"] =
        static_cast<double>(kit::Animator::shared().departingIn(*nav->view()).size());
    // From here the shared state is undone: the animator's mode first, then the window's root,
    // then what is queued on the main loop, and the real clock last, so that the queued work still
    // runs under the manual one.
    kit::Animator::shared().setPlaysInTime(false);
    window->setRootViewController(nullptr);
    kit::RunLoop::main().drain();
    kit::Clock::useReal();
}
BENCHMARK(BM_RenderFrameDuringAPush)->Unit(benchmark::kMillisecond);

}  // namespace
