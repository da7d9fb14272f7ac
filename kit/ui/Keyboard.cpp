/*
 * Lays the keys of one page out as plain views and turns presses into edits of a window's first
 * responder. A change of first responder reaches showFor, which picks the page and return title
 * and calls buildKeys; a tap is looked up in keys_, and press then edits the text or changes page_
 * or shifted_ and builds again. The single instance is shared between windows, with window_ a raw
 * pointer to the one it was last shown for, so windowGone must run before that window dies. Hits
 * are decided by keys_ alone; the subviews are there to be seen.
 */
#include "kit/ui/Keyboard.h"

#include <algorithm>

#include "kit/base/Lifetime.h"
#include "kit/base/Utf8.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextView.h"
#include "kit/ui/Window.h"

namespace kit {

namespace {

// The keys' rows, as the phone's keyboard of that page shows them.
const char* const kLetterRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
// buildKeys reads exactly three rows from each of these tables. No row may be empty: the gaps are
// counted as size() - 1, which is unsigned, and the third row's room is divided by its size.
const std::vector<std::string> kDigitRows[] = {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
                                               {"-", "/", ":", ";", "(", ")", "$", "&", "@", "\""},
                                               {".", ",", "?", "!", "'"}};
const std::vector<std::string> kSymbolRows[] = {
    {"[", "]", "{", "}", "#", "%", "^", "*", "+", "="},
    {"_", "\\", "|", "~", "<", ">", "\u20ac", "\u00a3", "\u00a5", "\u2022"},
    {".", ",", "?", "!", "'"}};

// Rows start at 8, 62, 116 and 170 (kTop + row * kRowStep), so the last one ends at 212, inside
// kHeight of 216. Changing one of these values means checking that sum again.
constexpr double kSide = 3, kGap = 6, kTop = 8, kRowStep = 54, kKeyHeight = 42;
constexpr double kFunctionWidth = 42;

const Color kBackground = Color::rgb255(0xd1, 0xd5, 0xdb);
const Color kCharacterKey = Color::white();
const Color kFunctionKey = Color::rgb255(0xac, 0xb3, 0xbc);
const Color kKeyShadow = Color::rgb255(0x89, 0x8a, 0x8d);
const Color kProminentKey = Color::rgba(0, 0.478, 1);

// The shift's arrow and the delete key's outline, drawn in the key's middle.
class KeyIcon : public View {
public:
    KeyIcon(Keyboard::Key::Kind kind, bool filled) : kind_(kind), filled_(filled) {
        setUserInteractionEnabled(false);
    }
    void draw(DisplayList& list) override {
        double cx = bounds().midX(), cy = bounds().midY();
        list.setStrokeColor(Color::black());
        list.setFillColor(Color::black());
        list.setLineWidth(1.5);
        list.setLineJoin(LineJoin::Round);
        // The arrow spans 18 points across and 17 down around the middle. It is filled only while
        // shift is on, which tells the two states apart together with the cap's colour.
        if (kind_ == Keyboard::Key::Kind::Shift) {
            list.moveTo(cx, cy - 9);
            list.lineTo(cx + 9, cy);
            list.lineTo(cx + 4, cy);
            list.lineTo(cx + 4, cy + 8);
            list.lineTo(cx - 4, cy + 8);
            list.lineTo(cx - 4, cy);
            list.lineTo(cx - 9, cy);
            list.closePath();
            if (filled_)
                list.fillAndStrokePath();
            else
                list.strokePath();
            return;
        }
        list.moveTo(cx - 11, cy);
        list.lineTo(cx - 5, cy - 7);
        list.lineTo(cx + 11, cy - 7);
        list.lineTo(cx + 11, cy + 7);
        list.lineTo(cx - 5, cy + 7);
        list.closePath();
        list.strokePath();
        // Two separate strokes in one path make the cross; the second moveTo keeps them from being
        // joined.
        list.moveTo(cx - 1, cy - 3);
        list.lineTo(cx + 5, cy + 3);
        list.moveTo(cx - 1, cy + 3);
        list.lineTo(cx + 5, cy - 3);
        list.strokePath();
    }

private:
    Keyboard::Key::Kind kind_;
    bool filled_;
};

// Changes ASCII letters only, which is enough for kLetterRows; bytes of longer UTF-8 characters
// pass through as they are.
std::string upper(const std::string& letter) {
    std::string out = letter;
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool digitsFirst(KeyboardType type) {
    switch (type) {
        case KeyboardType::NumbersAndPunctuation:
        case KeyboardType::NumberPad:
        case KeyboardType::PhonePad:
        case KeyboardType::DecimalPad:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The width of 320 is only a start: showFor sets the frame from the window before it builds keys,
// so no keys exist yet here.
Keyboard::Keyboard() : View({0, 0, 320, kHeight}) {
    setBackgroundColor(kBackground);
}

bool Keyboard::takesTyping(const View& view) {
    return dynamic_cast<const TextField*>(&view) || dynamic_cast<const TextView*>(&view);
}

std::string Keyboard::returnKeyTitle(ReturnKeyType type) {
    switch (type) {
        case ReturnKeyType::Default:
            return "换行";
        case ReturnKeyType::Go:
            return "前往";
        case ReturnKeyType::Next:
            return "下一项";
        case ReturnKeyType::Search:
            return "搜索";
        case ReturnKeyType::Send:
            return "发送";
        case ReturnKeyType::Done:
            return "完成";
    }
    // Reached only by a value outside the enumerators, which is titled as Default.
    return "换行";
}

Rect Keyboard::frameIn(Size window) {
    return {0, window.height - kHeight, window.width, kHeight};
}

// The responder is held for the whole call, since each insertion can run delegate code that lets
// go of it. Empty text on a field or text view gives true.
bool Keyboard::type(View& responder, const std::string& text) {
    auto alive = keepAlive(responder);
    auto* field = dynamic_cast<TextField*>(&responder);
    auto* view = dynamic_cast<TextView*>(&responder);
    if (!field && !view)
        return false;
    bool all = true;
    for (char32_t c : decodeUtf8(text)) {
        std::string one = encodeUtf8(std::u32string(1, c));
        // The insertion stands before "&& all" so that a refused character does not stop the later
        // ones. If "b" of "abc" is refused, "a" and "c" are still typed and the result is false.
        all = (field ? field->insertText(one) : view->insertText(one)) && all;
    }
    return all;
}

bool Keyboard::deleteBackward(View& responder) {
    auto alive = keepAlive(responder);
    if (auto* field = dynamic_cast<TextField*>(&responder))
        return field->deleteBackward();
    if (auto* view = dynamic_cast<TextView*>(&responder))
        return view->deleteBackward();
    return false;
}

// Answers true for both kinds of view, whether or not the return or the line break changed
// anything.
bool Keyboard::pressReturn(View& responder) {
    auto alive = keepAlive(responder);
    if (auto* field = dynamic_cast<TextField*>(&responder)) {
        field->pressReturn();
        return true;
    }
    if (auto* view = dynamic_cast<TextView*>(&responder)) {
        view->insertText("\n");
        return true;
    }
    return false;
}

// Each frame is grown by 3 points on every side, so keys 6 points apart in a row meet midway. Rows
// are 12 points apart, which leaves a strip of 6 between them that hits no key. The pointer is
// into keys_ and is good only until the next buildKeys.
const Keyboard::Key* Keyboard::keyAt(Point p) const {
    for (const auto& key : keys_)
        if (key.frame.insetBy(-kGap / 2, -kGap / 2).contains(p))
            return &key;
    return nullptr;
}

const Keyboard::Key* Keyboard::keyNamed(const std::string& name) const {
    for (const auto& key : keys_)
        if (key.name == name)
            return &key;
    return nullptr;
}

// Returns the slot itself, null until firstResponderChanged fills it. The slot is never deleted,
// so the keyboard's destructor does not run during static destruction.
std::shared_ptr<Keyboard>& Keyboard::instance() {
    // Made when first needed and kept for the rest of the run.
    static auto* keyboard = new std::shared_ptr<Keyboard>();
    return *keyboard;
}

std::shared_ptr<Keyboard> Keyboard::shownOver(const Window& window) {
    const auto& k = instance();
    return k && k->shown_ && k->window_ == &window ? k : nullptr;
}

// Unlike shownOver this ignores shown_, which is false from the moment the slide out begins.
// window_ stays set after the slide too, when the frame lies just below the window's lower edge.
std::shared_ptr<Keyboard> Keyboard::drawnOver(const Window& window) {
    const auto& k = instance();
    return k && k->window_ == &window ? k : nullptr;
}

bool Keyboard::covers(const Window& window, Point p) {
    auto k = shownOver(window);
    return k && k->frame().contains(p);
}

void Keyboard::firstResponderChanged(Window& window, View* responder) {
    auto& k = instance();
    bool typing = responder && takesTyping(*responder);
    if (!k && !typing)
        return;
    if (!k)
        k = std::make_shared<Keyboard>();
    // Shown over another window: it goes from there at once.
    if (k->window_ && k->window_ != &window) {
        // A window that loses its first responder must not take away the keyboard another window
        // is using.
        if (!typing)
            return;
        // With shown_ false, showFor slides the keyboard in from below the new window instead of
        // treating it as already up.
        k->shown_ = false;
    }
    k->showFor(window, typing ? responder : nullptr);
}

// Clears the raw pointer so that no later press or comparison uses a dead window. A window the
// keyboard is not tied to changes nothing.
void Keyboard::windowGone(const Window& window) {
    auto& k = instance();
    if (k && k->window_ == &window) {
        k->window_ = nullptr;
        k->shown_ = false;
    }
}

// A null responder means hide. In the other case the page, shift and return title are all set
// before buildKeys, which reads them, and the frame is set before it too, since key widths come
// from bounds().
void Keyboard::showFor(Window& window, View* responder) {
    window_ = &window;
    Size size = window.bounds().size;
    Rect shown = frameIn(size);
    Rect away = shown.offsetBy(0, kHeight);
    if (!responder) {
        if (!shown_)
            return;
        // Cleared before the animation, so covers() is false at once and touches reach the window
        // while the keys still slide away.
        shown_ = false;
        View::animate(kSlideSeconds, [&] { setFrame(away); });
        return;
    }
    auto* field = dynamic_cast<TextField*>(responder);
    // A text view starts on letters whatever its keyboard type; only a text field's type is asked.
    page_ = field && digitsFirst(field->keyboardType()) ? Page::Digits : Page::Letters;
    shifted_ = false;
    ReturnKeyType returnType = field ? field->returnKeyType() : ReturnKeyType::Default;
    returnTitle_ = returnKeyTitle(returnType);
    returnProminent_ = returnType != ReturnKeyType::Default;
    // Moving from one field to another keeps the keyboard in place: the keys change without a
    // slide.
    if (shown_) {
        setFrame(shown);
        buildKeys();
        return;
    }
    shown_ = true;
    // The start of the slide: a full kHeight below the final place, set outside the animation
    // block.
    setFrame(away);
    buildKeys();
    View::animate(kSlideSeconds, [&] { setFrame(shown); });
}

// Shift does not outlive a page change: going from shifted letters to digits and back shows small
// letters.
void Keyboard::setPage(Page page) {
    page_ = page;
    shifted_ = false;
    buildKeys();
}

bool Keyboard::tapped(Point p) {
    const Key* key = keyAt(p);
    return key && press(*key);
}

bool Keyboard::press(const Key& pressed) {
    Key key = pressed;  // the keys are built again by some presses
    // Asked anew at each press. Without a responder the shift and page keys still work, while the
    // others return false.
    View* responder = window_ ? window_->firstResponder() : nullptr;
    switch (key.kind) {
        case Key::Kind::Shift:
            shifted_ = !shifted_;
            buildKeys();
            return true;
        case Key::Kind::PageSwitch:
            setPage(key.target);
            return true;
        case Key::Kind::Character:
        case Key::Kind::Space: {
            if (!responder)
                return false;
            bool taken = type(*responder, key.text);
            // Shift lasts for one character or space, even one the responder refused. With no
            // responder the press returned earlier and shift stays on.
            if (shifted_) {
                shifted_ = false;
                buildKeys();
            }
            return taken;
        }
        case Key::Kind::Delete:
            return responder && deleteBackward(*responder);
        case Key::Kind::Return:
            return responder && pressReturn(*responder);
    }
    return false;
}

void Keyboard::buildKeys() {
    // Walks a copy, because removing a child changes the list that subviews() gives.
    for (auto& child : std::vector<std::shared_ptr<View>>(subviews()))
        child->removeFromSuperview();
    keys_.clear();
    double W = bounds().width();
    // Sized so that ten keys and nine gaps fill the width between the sides: for W = 320, (320 - 6
    // - 54) / 10 = 26.
    double charWidth = (W - 2 * kSide - 9 * kGap) / 10;
    auto rowY = [](int row) { return kTop + row * kRowStep; };
    auto add = [&](Key::Kind kind, std::string text, std::string name, Rect frame,
                   Page target = Page::Letters) {
        keys_.push_back({kind, std::move(text), std::move(name), frame, target});
    };
    // A row of character keys of one width, centred.
    auto centredRow = [&](const std::vector<std::string>& chars, int row, double width) {
        // Nine keys of 26 with eight gaps take 282 of 320 points, so the second letter row starts
        // at x = 19.
        double total = chars.size() * width + (chars.size() - 1) * kGap;
        double x = (W - total) / 2;
        for (const auto& c : chars) {
            // The capital goes into both text and name, so while shifted keyNamed finds "A" and
            // not "a".
            std::string shown = page_ == Page::Letters && shifted_ ? upper(c) : c;
            add(Key::Kind::Character, shown, shown, {x, rowY(row), width, kKeyHeight});
            x += width + kGap;
        }
    };
    std::vector<std::string> rows[3];
    if (page_ == Page::Letters) {
        for (int r = 0; r < 3; ++r)
            for (const char* c = kLetterRows[r]; *c; ++c)
                rows[r].push_back(std::string(1, *c));
    } else {
        const auto* source = page_ == Page::Digits ? kDigitRows : kSymbolRows;
        for (int r = 0; r < 3; ++r)
            rows[r] = source[r];
    }
    centredRow(rows[0], 0, charWidth);
    centredRow(rows[1], 1, charWidth);
    if (page_ == Page::Letters) {
        centredRow(rows[2], 2, charWidth);
        add(Key::Kind::Shift, "", "shift", {kSide, rowY(2), kFunctionWidth, kKeyHeight});
    } else {
        // What is left between the page switch and delete, a gap beside each: 320 - 2 * 51 = 218.
        // Five keys with four gaps then get (218 - 24) / 5 = 38.8 points each. On the letters page
        // seven keys of charWidth fill the same 218.
        double room = W - 2 * (kSide + kFunctionWidth + kGap);
        centredRow(rows[2], 2, (room - (rows[2].size() - 1) * kGap) / rows[2].size());
        bool digits = page_ == Page::Digits;
        add(Key::Kind::PageSwitch, "", digits ? "#+=" : "123",
            {kSide, rowY(2), kFunctionWidth, kKeyHeight}, digits ? Page::Symbols : Page::Digits);
    }
    add(Key::Kind::Delete, "", "delete",
        {W - kSide - kFunctionWidth, rowY(2), kFunctionWidth, kKeyHeight});
    // The page switch is as wide as two character keys with their gap and return as three with
    // theirs, so they line up with the columns above. At W = 320 they are 58 and 90, and the space
    // bar gets the remaining 154, from 67 to 221.
    double switchWidth = 2 * charWidth + kGap, returnWidth = 3 * charWidth + 2 * kGap;
    bool letters = page_ == Page::Letters;
    add(Key::Kind::PageSwitch, "", letters ? "123" : "ABC",
        {kSide, rowY(3), switchWidth, kKeyHeight}, letters ? Page::Digits : Page::Letters);
    double spaceX = kSide + switchWidth + kGap;
    add(Key::Kind::Space, " ", "space",
        {spaceX, rowY(3), W - kSide - returnWidth - kGap - spaceX, kKeyHeight});
    add(Key::Kind::Return, "", returnTitle_,
        {W - kSide - returnWidth, rowY(3), returnWidth, kKeyHeight});

    for (const auto& key : keys_) {
        bool function = key.kind != Key::Kind::Character && key.kind != Key::Kind::Space;
        bool prominent = key.kind == Key::Kind::Return && returnProminent_;
        bool lit = key.kind == Key::Kind::Shift && shifted_;
        // The shadow is the same shape one point lower, added before the cap so that only its
        // lower edge shows.
        auto shadow = std::make_shared<View>(key.frame.offsetBy(0, 1));
        shadow->setBackgroundColor(kKeyShadow);
        shadow->setCornerRadius(5);
        shadow->setUserInteractionEnabled(false);
        addSubview(shadow);
        auto cap = std::make_shared<View>(key.frame);
        // The space bar and a lit shift take the character colour; a prominent return key takes
        // its own.
        cap->setBackgroundColor(prominent ? kProminentKey
                                          : (function && !lit ? kFunctionKey : kCharacterKey));
        cap->setCornerRadius(5);
        cap->setUserInteractionEnabled(false);
        addSubview(cap);
        // Icons and labels are children of the cap, so they are placed from its corner, not in the
        // keyboard's points.
        Rect inside{0, 0, key.frame.width(), key.frame.height()};
        if (key.kind == Key::Kind::Shift || key.kind == Key::Kind::Delete) {
            auto icon = std::make_shared<KeyIcon>(key.kind, lit);
            icon->setFrame(inside);
            cap->addSubview(icon);
            continue;
        }
        if (key.kind == Key::Kind::Space)
            continue;
        auto label = std::make_shared<Label>(inside);
        // Function keys have an empty text, so their name serves as the title.
        label->setText(key.kind == Key::Kind::Character ? key.text : key.name);
        label->setFont(Font::systemFont(key.kind == Key::Kind::Character ? 22 : 15));
        label->setTextColor(prominent ? Color::white() : Color::black());
        label->setTextAlignment(TextAlignment::Center);
        cap->addSubview(label);
    }
}

}  // namespace kit
