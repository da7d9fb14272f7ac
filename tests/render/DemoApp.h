// A small application for driving the runner and the window: a first screen with a button
// that pushes a form (a field, a long list with a pull-up footer, a button that shows an alert)
// and a swipe recogniser; a screen of pages that turn sideways under swipe recognisers; it counts
// what reached it.
#pragma once

#include <memory>
#include <string>

#include "kit/ui/AlertView.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/PullUpFooter.h"
#include "kit/ui/Screen.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/SwipeGestureRecognizer.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Toast.h"
#include "kit/ui/Window.h"

namespace demo {

// The tallies and last texts that the whole app shares. DemoDelegate holds the one instance by
// value, and every screen takes it by reference and hands the same reference to the screens it
// creates, so counts carry on when a form is pushed or the root is replaced. The screens build
// their views in viewDidLoad and change the tallies from callbacks, so the instance must outlive
// them all.
struct Counts {
    int taps = 0, swipes = 0, typed = 0, returns = 0, refreshes = 0, alertsAnswered = 0;
    int backgrounds = 0, foregrounds = 0, terminated = 0, notificationsOpened = 0;
    int leftSwipes = 0, rightSwipes = 0, pagesAppeared = 0;  // on the pages screen
    // Set when return is pressed in the form's field; the submit button reads the field itself and
    // leaves this unchanged.
    std::string fieldText;
    std::string notificationBody;  // of the last notification opened
};

// One object answers for the field, the table, the footer and the alert. It passes itself to them
// through sharedAs, so it is created with make_shared, as HomeScreen does.
class FormScreen : public kit::ViewController,
                   public kit::TextFieldDelegate,
                   public kit::TableViewDataSource,
                   public kit::TableViewDelegate,
                   public kit::PullUpFooterDelegate,
                   public kit::AlertViewDelegate {
public:
    explicit FormScreen(Counts& counts) : counts_(counts) {}
    std::shared_ptr<kit::TextField> field;
    std::shared_ptr<kit::TableView> table;
    std::shared_ptr<kit::PullUpFooter> footer;
    // The length of the list as told to the table. Each pull on the footer adds 20, so it runs 20,
    // 40, 60 with no upper limit.
    int rows = 20;

    void viewDidLoad() override {
        setTitle("表单");
        auto v = view();
        field = std::make_shared<kit::TextField>(kit::Rect(20, 10, 280, 40));
        field->setBorderStyle(kit::TextBorderStyle::RoundedRect);
        field->setPlaceholder("请输入姓名");
        field->setClearButtonMode(kit::TextFieldViewMode::WhileEditing);
        field->setContentVerticalAlignment(kit::Control::VerticalAlignment::Center);
        field->setDelegate(sharedAs<kit::TextFieldDelegate>());
        v->addSubview(field);
        auto submit =
            std::make_shared<kit::Button>(kit::ButtonType::RoundedRect, kit::Rect(20, 60, 280, 40));
        submit->setTitle("提交");
        // The action holds a plain pointer to the screen, so it must not run once the screen is
        // gone. The field is read at the tap, so the alert shows the text as it stands then.
        submit->addAction([this](kit::Control&) {
            auto alert = std::make_shared<kit::AlertView>(
                "提示", "已提交：" + field->text(), sharedAs<kit::AlertViewDelegate>(), "确定");
            alert->show();
        });
        v->addSubview(submit);
        // The table starts 10 below the button, which ends at 60 + 40 = 100, and takes the rest of
        // the height: a view 460 high gives a table of 350.
        table =
            std::make_shared<kit::TableView>(kit::Rect(0, 110, 320, v->bounds().height() - 110));
        table->setDataSource(sharedAs<kit::TableViewDataSource>());
        table->setDelegate(sharedAs<kit::TableViewDelegate>());
        v->addSubview(table);
        footer = std::make_shared<kit::PullUpFooter>();
        footer->setDelegate(sharedAs<kit::PullUpFooterDelegate>());
        // The table is dereferenced here, so it has to be created before the footer is attached.
        footer->attach(*table);
    }
    // Counts edits that bring in text, not characters: inserting "abc" adds 1, and an edit with an
    // empty string, such as a deletion, adds 0. Every edit is accepted.
    bool shouldChangeCharactersInRange(kit::TextField&, kit::TextRange,
                                       const std::string& s) override {
        counts_.typed += s.empty() ? 0 : 1;
        return true;
    }
    bool textFieldShouldReturn(kit::TextField& f) override {
        ++counts_.returns;
        // The text is taken before the field gives up focus, so the tally holds what was there
        // when return was pressed.
        counts_.fieldText = f.text();
        f.resignFirstResponder();
        return true;
    }
    int numberOfRowsInSection(kit::TableView&, int) override { return rows; }
    // A reused cell may still show another row, so the text and accessory are set on every call,
    // not just on new cells. The identifier given to a new cell must match the one asked for, or
    // no cell would be found for reuse. Rows count from 0 and labels from 1: row 0 reads "第 1 行".
    std::shared_ptr<kit::TableViewCell> cellForRowAtIndexPath(kit::TableView& t,
                                                              const kit::IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("cell");
        if (!cell)
            cell = std::make_shared<kit::TableViewCell>(kit::CellStyle::Default, "cell");
        cell->textLabel()->setText("第 " + std::to_string(p.row + 1) + " 行");
        cell->setAccessoryType(kit::CellAccessory::DisclosureIndicator);
        return cell;
    }
    // Adds 1 to the row just as the cell's label does, so the toast names the row the user sees.
    void didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath& p) override {
        kit::Toast::show(*view(), "选中第 " + std::to_string(p.row + 1) + " 行");
    }
    // The row count grows before reloadData, because the table learns its length from
    // numberOfRowsInSection; reloading first could leave it at 20 rows instead of 40. The refresh
    // is ended last, once the new rows are in place.
    void refreshViewBeginRefreshing(kit::PullUpFooter& f) override {
        ++counts_.refreshes;
        rows += 20;
        table->reloadData();
        f.endRefreshing();
    }
    // Counts an answer whichever button was pressed; the index is ignored.
    void clickedButtonAtIndex(kit::AlertView&, int) override { ++counts_.alertsAnswered; }

private:
    Counts& counts_;
};

// Has to sit inside a navigation controller, since the button's action uses navigationController()
// without a check. Both places that create this screen wrap it in one.
class HomeScreen : public kit::ViewController {
public:
    explicit HomeScreen(Counts& counts) : counts_(counts) {}
    void viewDidLoad() override {
        setTitle("首页");
        auto v = view();
        auto welcome = std::make_shared<kit::Label>(kit::Rect(20, 40, 280, 30));
        welcome->setText("欢迎使用校园卡");
        welcome->setFont(kit::Font::boldSystemFont(22));
        welcome->setTextAlignment(kit::TextAlignment::Center);
        v->addSubview(welcome);
        auto next = std::make_shared<kit::Button>(kit::ButtonType::RoundedRect,
                                                  kit::Rect(60, 200, 200, 60));
        next->setTitle("下一步");
        next->setTag(7);
        next->setBackgroundColor(kit::Color::rgb255(0x26, 0x63, 0x87));
        next->setTitleColor(kit::Color::white());
        next->addAction([this](kit::Control&) {
            ++counts_.taps;
            // Each tap builds a new form, which starts again with an empty field and 20 rows,
            // while the tallies carry on.
            navigationController()->pushViewController(std::make_shared<FormScreen>(counts_), true);
        });
        v->addSubview(next);
        // Adds to swipes, which is kept apart from the leftSwipes and rightSwipes of the pages
        // screen.
        auto swipe = std::make_shared<kit::SwipeGestureRecognizer>(
            [this](kit::GestureRecognizer&) { ++counts_.swipes; });
        swipe->setDirection(kit::SwipeGestureRecognizer::Left);
        v->addGestureRecognizer(swipe);
    }

private:
    Counts& counts_;
};

// A strip of three pages that turn sideways over the top of the screen (as the guide pages do),
// and left and right swipe recognisers on the whole screen (as the tab screens have). With
// `leavesPastTheEnd`, a drag past the last page replaces the window's root by a new first
// screen, as the guide gives way to the home.
class PagesScreen : public kit::ViewController, public kit::ScrollViewDelegate {
public:
    explicit PagesScreen(Counts& counts) : counts_(counts) {}
    std::shared_ptr<kit::ScrollView> pages;
    // Works once: scrollViewDidScroll clears it when it replaces the root.
    bool leavesPastTheEnd = false;

    void viewDidLoad() override {
        setTitle("页面");
        auto v = view();
        pages = std::make_shared<kit::ScrollView>(kit::Rect(0, 0, 320, 240));
        pages->setPagingEnabled(true);
        // Three pages of 320 give a width of 960, with pages resting at offsets 0, 320 and 640.
        // This width, the loop's bound and the colours array must change together when a page is
        // added.
        pages->setContentSize({3 * 320.0, 240});
        pages->setDelegate(sharedAs<kit::ScrollViewDelegate>());
        const kit::Color colors[] = {kit::Color::rgb255(0x26, 0x63, 0x87),
                                     kit::Color::rgb255(0x87, 0x40, 0x26),
                                     kit::Color::rgb255(0x2f, 0x87, 0x26)};
        for (int i = 0; i < 3; ++i) {
            auto page = std::make_shared<kit::Label>(kit::Rect(i * 320.0, 0, 320, 240));
            page->setText("第 " + std::to_string(i + 1) + " 页");
            page->setTextAlignment(kit::TextAlignment::Center);
            page->setTextColor(kit::Color::white());
            page->setBackgroundColor(colors[i]);
            pages->addSubview(page);
        }
        v->addSubview(pages);
        // One recogniser is made for each direction, and both run the same handler, which asks the
        // recogniser for its direction to choose the tally. The cast in it holds because the
        // handler is only given to swipe recognisers.
        for (auto direction :
             {kit::SwipeGestureRecognizer::Left, kit::SwipeGestureRecognizer::Right}) {
            auto swipe =
                std::make_shared<kit::SwipeGestureRecognizer>([this](kit::GestureRecognizer& r) {
                    auto& s = static_cast<kit::SwipeGestureRecognizer&>(r);
                    ++(s.direction() == kit::SwipeGestureRecognizer::Left ? counts_.leftSwipes
                                                                          : counts_.rightSwipes);
                });
            swipe->setDirection(direction);
            v->addGestureRecognizer(swipe);
        }
    }

    // Counts appearances of this screen, not pages turned.
    void viewDidAppear(bool) override { ++counts_.pagesAppeared; }
    void scrollViewDidScroll(kit::ScrollView& s) override {
        kit::Window* window = isViewLoaded() ? view()->window() : nullptr;
        // The last page rests at offset 640, where 640 + 320 = 960 is below 961, so merely
        // reaching it does nothing. The root is replaced from offset 641 on, which takes a drag
        // past the end. Without a loaded view in a window there is no root to replace, so the call
        // returns early.
        if (!leavesPastTheEnd || !window || s.contentOffset().x + 320 < s.contentSize().width + 1)
            return;
        // Cleared before the root changes, so that further scroll callbacks cannot replace it a
        // second time.
        leavesPastTheEnd = false;
        auto self = sharedAs<PagesScreen>();  // the window lets go of this screen below
        window->setRootViewController(
            std::make_shared<kit::NavigationController>(std::make_shared<HomeScreen>(counts_)));
    }

private:
    Counts& counts_;
};

// Owns the tallies and the window, and builds the first screen at launch.
class DemoDelegate : public kit::ApplicationDelegate {
public:
    // Declared before the window because members are destroyed in reverse order: the window is
    // released first, while the tallies its screens refer to still exist.
    Counts counts;
    std::shared_ptr<kit::Window> window;

    bool didFinishLaunchingWithOptions(kit::Application&, const kit::Json&) override {
        window = std::make_shared<kit::Window>(kit::Screen::bounds());
        window->setBackgroundColor(kit::Color::white());
        // The root is set before the window is shown, so the window has content when it first
        // appears.
        window->setRootViewController(
            std::make_shared<kit::NavigationController>(std::make_shared<HomeScreen>(counts)));
        window->makeKeyAndVisible();
        return true;
    }
    void applicationDidEnterBackground(kit::Application&) override { ++counts.backgrounds; }
    void applicationWillEnterForeground(kit::Application&) override { ++counts.foregrounds; }
    void applicationWillTerminate(kit::Application&) override { ++counts.terminated; }
    // The count grows with each notification, but the body is overwritten, so only the latest is
    // kept.
    void didReceiveLocalNotification(kit::Application&, const kit::LocalNotification& n) override {
        ++counts.notificationsOpened;
        counts.notificationBody = n.alertBody;
    }
};

}  // namespace demo
