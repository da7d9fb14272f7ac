#include "kit/render/WindowHost.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "kit/base/AppPaths.h"
#include "kit/base/Bundle.h"
#include "kit/base/RunLoop.h"
#include "kit/render/DesktopNotifier.h"
#include "kit/render/InputRouter.h"
#include "kit/render/NotificationBanner.h"
#include "kit/render/Renderer.h"
#include "kit/ui/Animator.h"
#include "kit/ui/Application.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Screen.h"
#include "kit/ui/Window.h"

#ifdef CAMPUSCARD_HAVE_SDL
#include <SDL.h>
#include <SDL_syswm.h>
#ifdef CAMPUSCARD_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif
#endif

namespace kit {

#ifdef CAMPUSCARD_HAVE_SDL

namespace {

using SteadyClock = std::chrono::steady_clock;

// A press that moves less than this (points) is a tap.
constexpr double kTapSlop = 6;
// A sideways drag at least this long (points) and this short in time (seconds) is a flick.
constexpr double kFlickDistance = 40;
constexpr double kFlickTime = 0.6;
// A finger that rested this long (seconds) before it lifted lifts without speed.
constexpr double kStillAfter = 0.1;
// Frames a second while an animation plays.
constexpr double kFrameRate = 60;

double seconds(SteadyClock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// Unless SDL_VIDEODRIVER names a driver, SDL is given only the drivers that show a window to
// a person: without a display it would fall back to its off-screen driver, whose window nobody
// sees, and the client would run on for ever showing nothing. False when SDL has none of them.
bool useOnScreenDrivers() {
    const char* chosen = std::getenv("SDL_VIDEODRIVER");
    if (chosen && *chosen)
        return true;
    std::string drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        std::string name = SDL_GetVideoDriver(i);
        if (name == "offscreen" || name == "dummy" || name == "evdev")
            continue;
        drivers += (drivers.empty() ? "" : ",") + name;
    }
    if (drivers.empty())
        return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    return true;
}

}  // namespace

struct WindowHost::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Texture* texture = nullptr;
    int textureWidth = 0, textureHeight = 0;
    bool quitting = false;
    bool dirty = true;
    int frames = 0;
    SteadyClock::time_point lastFrame{};
    Renderer renderer{RenderOptions{0, true, true}};
    InputRouter input;
    std::string title;
    std::string shownTitle;
    std::filesystem::path lastScreenshot;
    DesktopNotifier notifier;
    uint64_t deliveryObserver = 0;

    // The press in progress.
    bool pressed = false;
    bool dragging = false;
    Point start, last;
    SteadyClock::time_point startTime, lastTime;
    Point velocity;
    std::weak_ptr<View> scrolled;
    Point startOffset;
    // The window's own subview (a root or presented screen's view) the press began in, or the
    // window itself for a press on the keyboard or on nothing: a touch whose screen left the
    // window under the finger (the guide replaced by the home) ends with it, and the screen that
    // came gets none of it.
    std::weak_ptr<View> touchedScreen;

    bool animating = false;  // an animation played at the last frame

    ~Impl() {
        // Back to applying animations at once: what still plays ends now.
        if (window)
            Animator::shared().setPlaysInTime(false);
        if (deliveryObserver)
            Application::shared().removeDeliveryObserver(deliveryObserver);
        if (texture)
            SDL_DestroyTexture(texture);
        if (sdlRenderer)
            SDL_DestroyRenderer(sdlRenderer);
        if (window)
            SDL_DestroyWindow(window);
        // The video subsystem stays up for the rest of the process: shutting it down unloads
        // the window system's libraries, which keep a little of what they made for good.
    }

    Size screenPoints() const {
        Window* w = Window::keyWindow();
        return w ? w->bounds().size : Screen::size();
    }

    // Where the screen lies in an area of `width` x `height`: as large as fits at its own
    // aspect, in the middle (black bars fill the rest).
    struct Fit {
        double x = 0, y = 0, scale = 1;  // the screen's top left, and area units per point
    };
    Fit fitIn(double width, double height) const {
        Size s = screenPoints();
        double k = std::min(width / std::max(1.0, s.width), height / std::max(1.0, s.height));
        if (!(k > 0))
            k = 1;
        return {(width - s.width * k) / 2, (height - s.height * k) / 2, k};
    }
    Fit fitInWindow() const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        return fitIn(ww, wh);
    }

    // A mouse position (window pixels) in screen points.
    Point pointOf(int x, int y) const {
        Fit f = fitInWindow();
        return {(x - f.x) / f.scale, (y - f.y) / f.scale};
    }
    bool onScreen(Point p) const {
        Size s = screenPoints();
        return p.x >= 0 && p.y >= 0 && p.x < s.width && p.y < s.height;
    }

    std::shared_ptr<ScrollView> scrollView() const {
        return std::static_pointer_cast<ScrollView>(scrolled.lock());
    }

    bool inBackground() const {
        return Application::shared().applicationState() == Application::State::Background;
    }

    void quitApplication() {
        // The delegate hears of the end; the exit handler set by run() stops the loop.
        Application::shared().terminate(0);
        quitting = true;
    }

    void toggleBackground() {
        Application& app = Application::shared();
        if (app.applicationState() == Application::State::Background)
            app.enterForeground();
        else
            app.enterBackground();
        updateTitle();
    }

    // The client's name with the icon badge ("校园卡 (2)"), and a hint while in the background.
    void updateTitle() {
        int badge = Application::shared().applicationIconBadgeNumber();
        std::string now = title;
        if (badge > 0)
            now += " (" + std::to_string(badge) + ")";
        if (inBackground())
            now += " — in the background: F2 brings it back";
        if (now != shownTitle) {
            SDL_SetWindowTitle(window, now.c_str());
            setTitleProperties(now);
            shownTitle = now;
        }
    }

    // SDL converts the title through the C library's locale, which the client leaves at "C":
    // a title outside ASCII then never reaches _NET_WM_NAME, and WM_NAME gets its UTF-8 bytes
    // marked as Latin-1. On X the four title properties are set here in UTF-8
    // (UTF8_STRING), the same text in each, as window managers and task bars read them.
    void setTitleProperties(const std::string& text) {
#ifdef CAMPUSCARD_HAVE_X11
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
            return;
        Display* display = info.info.x11.display;
        ::Window xwindow = info.info.x11.window;
        Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        for (const char* name : {"_NET_WM_NAME", "_NET_WM_ICON_NAME", "WM_NAME", "WM_ICON_NAME"})
            XChangeProperty(display, xwindow, XInternAtom(display, name, False), utf8, 8,
                            PropModeReplace, reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<int>(text.size()));
        XFlush(display);
#else
        (void)text;
#endif
    }

    // F12: the screen as a PNG in the app home's Pictures folder, drawn as `shot` draws it.
    void saveScreenshot() {
        Window* w = Window::keyWindow();
        if (!w)
            return;
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char name[64];
        std::strftime(name, sizeof name, "campuscard-%Y%m%d-%H%M%S", &tm);
        std::filesystem::path folder = AppPaths::home() / "Pictures";
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        std::filesystem::path file = folder / (std::string(name) + ".png");
        for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n)
            file = folder / (std::string(name) + "-" + std::to_string(n) + ".png");
        if (renderer.writePng(*w, file)) {
            std::printf("screenshot: %s\n", file.string().c_str());
            std::fflush(stdout);
            lastScreenshot = file;
        }
    }

    // Ctrl+V: the desktop clipboard's text typed into the focused field, one character at a
    // time through its delegate, as typed text is.
    void paste() {
        if (!SDL_HasClipboardText())
            return;
        char* text = SDL_GetClipboardText();
        if (text && *text)
            input.typeText(text);
        SDL_free(text);
    }

    // A notification fired in the background: the banner (drawn with the next frame) and the
    // desktop's own notification, where a service runs.
    void delivered(const LocalNotification& n) {
        dirty = true;
        notifier.post(Bundle::displayName(), n.alertBody);
    }

    void press(Point p) {
        pressed = true;
        dragging = false;
        start = last = p;
        startTime = lastTime = SteadyClock::now();
        velocity = {};
        Window* w = Window::keyWindow();
        touchedScreen.reset();
        if (w) {
            std::shared_ptr<View> hit = Keyboard::covers(*w, p) ? nullptr : w->hitTest(p);
            View* screen = hit ? hit.get() : w;
            while (screen->superview() && screen->superview() != w)
                screen = screen->superview();
            touchedScreen = screen->weak_from_this();
        }
        auto view = input.scrollViewAt(p);
        scrolled = view;
        startOffset = view ? view->contentOffset() : Point{};
    }

    // Whether the screen the press began in has left the key window.
    bool touchGone() const {
        auto screen = touchedScreen.lock();
        Window* w = Window::keyWindow();
        return !screen || !w || (screen.get() != w && screen->superview() != w);
    }

    void move(Point p) {
        if (!pressed)
            return;
        if (touchGone()) {
            pressed = false;
            return;
        }
        // The speed of the last movement (the lift repeats the last position: no movement).
        auto now = SteadyClock::now();
        double dt = seconds(now - lastTime);
        if (p.x != last.x || p.y != last.y) {
            if (dt > 0.005)
                velocity = {(p.x - last.x) / dt, (p.y - last.y) / dt};
            last = p;
            lastTime = now;
        }
        if (!dragging && std::hypot(p.x - start.x, p.y - start.y) > kTapSlop)
            dragging = true;
        if (!dragging)
            return;
        if (auto view = scrollView()) {
            Point t = InputRouter::usableTranslation(*view, {p.x - start.x, p.y - start.y});
            Point target{startOffset.x - t.x, startOffset.y - t.y};
            if (!view->bounces()) {
                Point lo = view->minContentOffset(), hi = view->maxContentOffset();
                target = {std::clamp(target.x, lo.x, hi.x), std::clamp(target.y, lo.y, hi.y)};
            }
            view->setContentOffset(target);
        }
    }

    void release(Point p) {
        if (!pressed)
            return;
        move(p);
        if (!pressed)
            return;  // the touch ended with its screen
        pressed = false;
        if (!dragging) {
            input.tapAt(start);
            return;
        }
        Point d{p.x - start.x, p.y - start.y};
        auto view = scrollView();
        double held = seconds(SteadyClock::now() - startTime);
        // Still moving when it lifted: the finger's speed carries on into the content.
        bool moving = seconds(SteadyClock::now() - lastTime) < kStillAfter;
        Point lift = moving ? velocity : Point{};
        // The live movement is taken back: what follows moves the content as one gesture of
        // the kit, so delegates and the pull-up footer see a whole drag.
        if (view)
            view->setContentOffset(startOffset);
        bool sideways = std::fabs(d.x) > kFlickDistance && std::fabs(d.x) > 2 * std::fabs(d.y) &&
                        held < kFlickTime;
        if (sideways && input.flickAt(start, d, lift))
            return;
        if (!view)
            return;
        view->drag(InputRouter::usableTranslation(*view, d),
                   InputRouter::usableTranslation(*view, lift));
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
                quitApplication();
                break;
            case SDL_WINDOWEVENT:
                dirty = true;
                break;
            case SDL_KEYDOWN: {
                SDL_Keycode key = e.key.keysym.sym;
                if (key == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
                    quitApplication();
                } else if (key == SDLK_F2) {
                    toggleBackground();
                } else if (key == SDLK_F12) {
                    saveScreenshot();
                } else if (key == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && !inBackground()) {
                    paste();
                } else if (!inBackground()) {
                    if (key == SDLK_BACKSPACE)
                        input.deleteBackward();
                    else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
                        input.pressReturn();
                    else if (key == SDLK_ESCAPE)
                        input.endEditing();
                }
                break;
            }
            case SDL_TEXTINPUT:
                if (!inBackground())
                    input.typeText(e.text.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button != SDL_BUTTON_LEFT)
                    break;
                // A click on the banner opens its notification, as a tap does on the phone; one
                // on the bars beside the screen does nothing.
                if (!onScreen(pointOf(e.button.x, e.button.y)))
                    break;
                if (NotificationBanner::tap(pointOf(e.button.x, e.button.y), screenPoints()))
                    updateTitle();
                else if (!inBackground())
                    press(pointOf(e.button.x, e.button.y));
                break;
            case SDL_MOUSEMOTION:
                if (pressed)
                    move(pointOf(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && pressed)
                    release(pointOf(e.button.x, e.button.y));
                break;
            default:
                break;
        }
    }

    void draw() {
        SDL_SetRenderDrawColor(sdlRenderer, 0, 0, 0, 255);
        SDL_RenderClear(sdlRenderer);
        if (Window* w = Window::keyWindow()) {
            Renderer::Frame f = renderer.renderWindowFrame(*w);
            if (!texture || textureWidth != f.width || textureHeight != f.height) {
                if (texture)
                    SDL_DestroyTexture(texture);
                texture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STREAMING, f.width, f.height);
                textureWidth = f.width;
                textureHeight = f.height;
            }
            if (texture) {
                SDL_UpdateTexture(texture, nullptr, f.data, f.stride);
                // Letterboxed at the screen's aspect, in the renderer's own pixels.
                int ow = 1, oh = 1;
                SDL_GetRendererOutputSize(sdlRenderer, &ow, &oh);
                Fit fit = fitIn(ow, oh);
                Size s = screenPoints();
                SDL_Rect to{static_cast<int>(std::lround(fit.x)),
                            static_cast<int>(std::lround(fit.y)),
                            static_cast<int>(std::lround(s.width * fit.scale)),
                            static_cast<int>(std::lround(s.height * fit.scale))};
                SDL_RenderCopy(sdlRenderer, texture, nullptr, &to);
            }
            // The input method's candidates appear by the focused field.
            Rect focus = input.focusedRect();
            if (!focus.isEmpty()) {
                Fit fit = fitInWindow();
                SDL_Rect r{static_cast<int>(fit.x + focus.x() * fit.scale),
                           static_cast<int>(fit.y + focus.y() * fit.scale),
                           static_cast<int>(focus.width() * fit.scale),
                           static_cast<int>(focus.height() * fit.scale)};
                SDL_SetTextInputRect(&r);
            }
        }
        SDL_RenderPresent(sdlRenderer);
        ++frames;
        lastFrame = SteadyClock::now();
        dirty = false;
    }
};

WindowHost::WindowHost() : impl_(std::make_unique<Impl>()) {}

WindowHost::~WindowHost() = default;

bool WindowHost::open(const std::string& givenTitle) {
    if (impl_->window)
        return true;
    std::string title = givenTitle.empty() ? Bundle::displayName() : givenTitle;
    if (!useOnScreenDrivers()) {
        error_ = "no display: this SDL has no video driver that shows a window";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("no display: ") + SDL_GetError();
        return false;
    }
    impl_->title = title;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    Size points = Screen::size();
    double scale = impl_->renderer.options().scale;
    double w = points.width * scale, h = points.height * scale;
    // As large as the frame, or smaller to fit the desktop.
    SDL_Rect usable{0, 0, 0, 0};
    double fit = 1;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0 && usable.w > 0)
        fit = std::min({1.0, 0.92 * usable.h / h, 0.92 * usable.w / w});
    fit = std::max(fit, 320 / w);
    impl_->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     static_cast<int>(std::lround(w * fit)),
                                     static_cast<int>(std::lround(h * fit)),
                                     SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!impl_->window) {
        error_ = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, -1, 0);
    if (!impl_->sdlRenderer)
        impl_->sdlRenderer = SDL_CreateRenderer(impl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl_->sdlRenderer) {
        error_ = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_StartTextInput();
    // As on the phone, animations play over their time in the window.
    Animator::shared().setPlaysInTime(true);
    Impl* impl = impl_.get();
    impl_->deliveryObserver = Application::shared().addDeliveryObserver(
        [impl](const LocalNotification& n) { impl->delivered(n); });
    impl_->updateTitle();
    return true;
}

void WindowHost::pump(double maxWaitSeconds) {
    if (!impl_->window)
        return;
    SDL_Event e;
    bool any = false;
    int waitMs = static_cast<int>(std::clamp(maxWaitSeconds, 0.0, 1.0) * 1000);
    // Transfers under way move on only in the run loop's turns: while there are any, the wait
    // for the window's events is kept to a millisecond, so that each step of an exchange
    // (connecting, sending, the answer) does not wait out the whole pause.
    if (waitMs > 1 && RunLoop::main().sourceBusy())
        waitMs = 1;
    if (waitMs > 0 ? SDL_WaitEventTimeout(&e, waitMs) : SDL_PollEvent(&e)) {
        impl_->handle(e);
        any = true;
        while (SDL_PollEvent(&e))
            impl_->handle(e);
    }
    bool ran = RunLoop::main().runOnce(0);
    View::layoutAllWindows();
    impl_->updateTitle();
    double since = seconds(SteadyClock::now() - impl_->lastFrame);
    // While an animation plays (and once more when it has ended) at the display's rate.
    bool animating = Animator::shared().isAnimating();
    bool moving = (animating || impl_->animating) && since >= 1 / kFrameRate;
    bool due = any || ran || impl_->dirty || since > 1.0 || moving ||
               (impl_->renderer.lastFrameAnimates() && since > 0.08);
    if (due && !impl_->quitting) {
        impl_->draw();
        impl_->animating = animating;
    }
}

bool WindowHost::runUntil(const std::function<bool()>& done, double timeoutSeconds) {
    auto deadline = SteadyClock::now() + std::chrono::duration_cast<SteadyClock::duration>(
                                             std::chrono::duration<double>(timeoutSeconds));
    while (!done()) {
        if (SteadyClock::now() >= deadline || impl_->quitting)
            return done();
        pump(0.01);
    }
    return true;
}

int WindowHost::run(std::shared_ptr<ApplicationDelegate> delegate) {
    if (!impl_->window && !open())
        return 2;
    Application& app = Application::shared();
    int code = 0;
    app.setExitHandler([this, &code](int c) {
        code = c;
        quit();
    });
    app.launch(std::move(delegate));
    while (!impl_->quitting)
        pump(0.01);
    app.setExitHandler(nullptr);
    return code;
}

void WindowHost::quit() {
    impl_->quitting = true;
}

bool WindowHost::quitting() const {
    return impl_->quitting;
}

unsigned long WindowHost::nativeWindowId() const {
    if (!impl_->window)
        return 0;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(impl_->window, &info))
        return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem == SDL_SYSWM_X11)
        return static_cast<unsigned long>(info.info.x11.window);
#endif
    return 0;
}

Size WindowHost::windowSize() const {
    int w = 0, h = 0;
    if (impl_->window)
        SDL_GetWindowSize(impl_->window, &w, &h);
    return {static_cast<double>(w), static_cast<double>(h)};
}

Point WindowHost::windowPointOf(Point p) const {
    if (!impl_->window)
        return {};
    Impl::Fit f = impl_->fitInWindow();
    return {f.x + p.x * f.scale, f.y + p.y * f.scale};
}

int WindowHost::framesDrawn() const {
    return impl_->frames;
}

std::string WindowHost::title() const {
    return impl_->window ? SDL_GetWindowTitle(impl_->window) : "";
}

std::shared_ptr<Image> WindowHost::lastFrame() const {
    return impl_->frames > 0 ? impl_->renderer.lastFrameImage() : nullptr;
}

std::filesystem::path WindowHost::lastScreenshot() const {
    return impl_->lastScreenshot;
}

#else  // built without SDL2

struct WindowHost::Impl {};

WindowHost::WindowHost() : impl_(std::make_unique<Impl>()) {}
WindowHost::~WindowHost() = default;
bool WindowHost::open(const std::string&) {
    error_ = "this program was built without SDL2: no window";
    return false;
}
void WindowHost::pump(double) {}
bool WindowHost::runUntil(const std::function<bool()>& done, double) {
    return done();
}
int WindowHost::run(std::shared_ptr<ApplicationDelegate>) {
    return 2;
}
void WindowHost::quit() {}
bool WindowHost::quitting() const {
    return true;
}
unsigned long WindowHost::nativeWindowId() const {
    return 0;
}
Size WindowHost::windowSize() const {
    return {};
}
Point WindowHost::windowPointOf(Point) const {
    return {};
}
int WindowHost::framesDrawn() const {
    return 0;
}
std::string WindowHost::title() const {
    return "";
}
std::shared_ptr<Image> WindowHost::lastFrame() const {
    return nullptr;
}
std::filesystem::path WindowHost::lastScreenshot() const {
    return {};
}

#endif

}  // namespace kit
