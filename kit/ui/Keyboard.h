// Keyboard: the keys a window shows over the lower kHeight points of its screen while a text
// field or a text view is its first responder, as the phone does.
//
// There is one keyboard, as on the phone. A window shows it over itself, configured for the new
// first responder, when a view that takes typing becomes its first responder, and takes it away
// when none does; it slides in and out over kSlideSeconds where animations play in time, at once
// elsewhere. The keyboard is no subview of the window: it lies over every view of the window
// (the renderer draws it above them), and while it is shown the touches inside its frame reach
// it alone (Window::tap and swipe, the input router's drags, the shown part of a view that the
// driver and scripts tap). Finding views by their text therefore never finds its keys; tests
// and scripts press them by place (keyNamed, keyAt).
//
// Keys: three pages, letters (with a shift for one capital), digits with the common punctuation,
// and other symbols, each with a delete key, a space bar, a key that switches pages ("123",
// "ABC", "#+=") and a return key titled by the field's return key type. Fields whose keyboard
// type is for numbers show the digits page first. A character key types its character into the
// first responder through the same editing operations as the desktop's keys (the delegate sees
// every character), delete deletes backwards, and return is the field's return key (a text view
// gets a line break). Main thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/ui/TextField.h"
#include "kit/ui/View.h"

namespace kit {

class Window;

class Keyboard : public View {
public:
    static constexpr double kHeight = 216;
    static constexpr double kSlideSeconds = 0.25;

    enum class Page { Letters, Digits, Symbols };
    struct Key {
        enum class Kind { Character, Shift, Delete, PageSwitch, Space, Return };
        Kind kind = Kind::Character;
        // What the key types (a character key: as shown on the page, capital while shifted).
        std::string text;
        // How tests and scripts name it: the character, "shift", "delete", "space", the page
        // switch's title ("123", "ABC", "#+="), or the return key's title.
        std::string name;
        Rect frame;        // in the keyboard's points
        Page target = {};  // where a page switch goes
    };

    Keyboard();

    // The view that takes typing from the keyboard: a text field or a text view.
    static bool takesTyping(const View& view);
    // The return key's title for a return key type.
    static std::string returnKeyTitle(ReturnKeyType type);
    // Where the keyboard lies while shown in a window of that size.
    static Rect frameIn(Size window);

    // Typing into a first responder, as every kind of key press does (the desktop's keys
    // included): one character at a time through the view's own editing operations. Each
    // returns false when the view takes no typing or nothing was taken.
    static bool type(View& responder, const std::string& text);
    static bool deleteBackward(View& responder);
    // The return key: a text field's return (pressed whatever its delegate answers: true), a
    // line break into a text view.
    static bool pressReturn(View& responder);

    bool isShown() const { return shown_; }
    Page page() const { return page_; }
    bool isShifted() const { return shifted_; }
    const std::string& returnTitle() const { return returnTitle_; }
    const std::vector<Key>& keys() const { return keys_; }
    // The key at `p` (keyboard points), or null; the key of that name, or null.
    const Key* keyAt(Point p) const;
    const Key* keyNamed(const std::string& name) const;

    // The keyboard while it is shown over `window`, else null; the keyboard to draw over it
    // (shown, or sliding away), else null.
    static std::shared_ptr<Keyboard> shownOver(const Window& window);
    static std::shared_ptr<Keyboard> drawnOver(const Window& window);
    // Whether the shown keyboard covers `p` (window points) of `window`.
    static bool covers(const Window& window, Point p);
    // Called by a window as its first responder changes (null: none) and when it goes.
    static void firstResponderChanged(Window& window, View* responder);
    static void windowGone(const Window& window);

    // A key press at `p` (keyboard points) into the window's first responder; false when no key
    // lies there or it did nothing.
    bool tapped(Point p) override;
    bool press(const Key& key);

private:
    static std::shared_ptr<Keyboard>& instance();
    void showFor(Window& window, View* responder);
    void buildKeys();
    void setPage(Page page);

    Window* window_ = nullptr;
    bool shown_ = false;
    Page page_ = Page::Letters;
    bool shifted_ = false;
    std::string returnTitle_;
    bool returnProminent_ = false;
    std::vector<Key> keys_;
};

}  // namespace kit
