// The client program's entry: fills the screen table, then runs the application loop with the
// client's application delegate.
//
//   campuscard [--server HOST] [--script FILE [--out DIR]] [--headless]   (the kit's runner)
//   campuscard --print [--server HOST] [--seconds N]
//
// --print runs the client headless and prints what each screen shows whenever it changes (the
// screen's class, its texts, the alerts over it, a web page's title and text), until N seconds
// have passed (no limit by default) or the process is interrupted. It passes the guide pages of
// a first start as a person's swipes do, so that the screens after them are printed too.
// Without a renderer in the build, the client always runs that way.
#include <cxxabi.h>
#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/ScreenRegistry.h"
#include "kit/base/Clock.h"
#include "kit/base/RunLoop.h"
#include "kit/base/Settings.h"
#include "kit/base/Timer.h"
#include "kit/ui/AlertView.h"
#include "kit/ui/Application.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ShownText.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/TextField.h"
#include "kit/ui/TextView.h"
#include "kit/ui/WebView.h"
#include "kit/ui/Window.h"
#include "shell/AppDelegate.h"
#include "shell/BootScreenView.h"
#include "shell/ScreenTable.h"

#if __has_include("kit/render/RunApplication.h")
#include "kit/render/RunApplication.h"
#define CAMPUSCARD_HAVE_RENDER 1
#endif

namespace {

volatile std::sig_atomic_t interrupted = 0;

void onSignal(int) {
    interrupted = 1;
}

std::string className(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string text = status == 0 && name ? name : type.name();
    std::free(name);
    return text;
}

// The screen the user sees: the top of the root's navigation stack (in the selected tab), or
// what it presents.
std::shared_ptr<kit::ViewController> visibleScreen(
    const std::shared_ptr<kit::ViewController>& root) {
    std::shared_ptr<kit::ViewController> screen = root;
    for (int depth = 0; screen && depth < 8; ++depth) {
        if (auto presented = screen->presentedViewController()) {
            screen = presented;
        } else if (auto tabs = std::dynamic_pointer_cast<kit::TabBarController>(screen)) {
            auto selected = tabs->selectedViewController();
            if (!selected)
                break;
            screen = selected;
        } else if (auto nav = std::dynamic_pointer_cast<kit::NavigationController>(screen)) {
            auto top = nav->topViewController();
            if (!top)
                break;
            screen = top;
        } else {
            break;
        }
    }
    return screen;
}

void collectTexts(const kit::View& view, std::vector<std::string>& out) {
    for (const auto& child : view.subviews()) {
        if (child->isHidden() || child->alpha() < 0.01)
            continue;
        std::string text;
        if (auto* label = dynamic_cast<const kit::Label*>(child.get())) {
            // A button's title is listed once, for the button.
            if (!dynamic_cast<const kit::Button*>(&view))
                text = label->text();
        } else if (auto* button = dynamic_cast<const kit::Button*>(child.get())) {
            if (!button->currentTitle().empty())
                text = "[" + button->currentTitle() + "]";
        } else if (auto* field = dynamic_cast<const kit::TextField*>(child.get())) {
            text = "<" + kit::shownText(*field) + ">";  // a secure field's dots, never its text
        } else if (auto* textView = dynamic_cast<const kit::TextView*>(child.get())) {
            text = textView->text();
        } else if (auto* web = dynamic_cast<const kit::WebView*>(child.get())) {
            text = web->isLoading() ? "(page loading: " + web->url() + ")"
                                    : "(page \"" + web->pageTitle() + "\")\n" + web->text();
        }
        if (!text.empty())
            out.push_back(text);
        collectTexts(*child, out);
    }
}

// What the key window shows, as text.
std::string describeWindow() {
    kit::Window* window = kit::Window::keyWindow();
    if (!window)
        return "(no window)";
    kit::View::layoutAllWindows();
    std::string out;
    if (auto screen = visibleScreen(window->rootViewController())) {
        auto& s = *screen;
        out += "== " + className(typeid(s));
        if (!s.title().empty())
            out += " \"" + s.title() + "\"";
        out += "\n";
    }
    std::vector<std::string> texts;
    collectTexts(*window, texts);
    for (const auto& t : texts)
        out += "   " + t + "\n";
    for (const auto& alert : kit::AlertView::shownAlerts()) {
        out += "   alert: ";
        if (!alert->title().empty())
            out += alert->title() + " / ";
        out += alert->message();
        for (const auto& b : alert->buttonTitles())
            out += " [" + b + "]";
        out += "\n";
    }
    return out;
}

constexpr const char* kPrintForm = "       campuscard --print [--server HOST] [--seconds N]\n";
constexpr const char* kPrintOptions =
    "  --print        run headless, printing what each screen shows whenever it changes\n"
    "  --seconds N    with --print: end after N seconds (default: run until interrupted)\n";

std::string usage() {
#ifdef CAMPUSCARD_HAVE_RENDER
    return kit::usageText({kPrintForm, kPrintOptions});
#else
    return std::string("usage: campuscard --print [--server HOST] [--seconds N]\n") + kPrintOptions;
#endif
}

// The guide pages of a first start, when they are the screen shown: a swipe to the left turns
// a page, and the one on the last page leaves them for the home.
void passGuidePages() {
    kit::Window* window = kit::Window::keyWindow();
    auto screen = window ? visibleScreen(window->rootViewController()) : nullptr;
    auto guide = std::dynamic_pointer_cast<shell::BootScreenView>(screen);
    if (!guide || !guide->isViewLoaded() || !guide->scrollView())
        return;
    auto& pages = *guide->scrollView();
    pages.drag({-pages.bounds().width(), 0}, false);
}

int runPrinting(int argc, char** argv, std::shared_ptr<shell::AppDelegate> delegate) {
    double seconds = 0;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--print")
            continue;
        if (arg == "--help" || arg == "-h") {
            std::cout << usage();
            return 0;
        }
        if ((arg == "--seconds" || arg == "--server") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--seconds") {
                seconds = std::atof(value.c_str());
            } else {
                kit::Settings::shared().set("serverHost", value);
            }
            continue;
        }
        std::cerr << "campuscard: unknown argument with --print: " << arg << "\n" << usage();
        return 2;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    double end = seconds > 0 ? kit::Clock::now() + seconds : 0;
    auto last = std::make_shared<std::string>();
    auto report = [last] {
        std::string now = describeWindow();
        if (now != *last) {
            std::cout << now << std::flush;
            *last = now;
        }
    };
    kit::RunLoop::main().post(report);  // the first screen, right after the launch
    auto watch = kit::Timer::scheduled(0.25, true, [report, end](kit::Timer&) {
        report();
        passGuidePages();
        if (interrupted || (end > 0 && kit::Clock::now() >= end))
            kit::Application::shared().terminate(0);
    });
    int code = kit::Application::shared().run(std::move(delegate));
    watch->invalidate();
    return code;
}

bool wantsPrinting(int argc, char** argv) {
#ifndef CAMPUSCARD_HAVE_RENDER
    (void)argc, (void)argv;
    return true;
#else
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "--print")
            return true;
    return false;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    shell::registerClientScreens(core::ScreenRegistry::shared());
    auto delegate = std::make_shared<shell::AppDelegate>();
    if (wantsPrinting(argc, argv))
        return runPrinting(argc, argv, std::move(delegate));
#ifdef CAMPUSCARD_HAVE_RENDER
    return kit::runApplication(argc, argv, std::move(delegate), {kPrintForm, kPrintOptions});
#endif
}
