// The on-screen keyboard: it comes and goes with the first responder, its keys type through the
// field's delegate, its pages and return key follow the field, and it takes the touches over
// the lower part of the screen.
#include <gtest/gtest.h>

#include "kit/testing/Driver.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/ShownText.h"
#include "kit/ui/SwipeGestureRecognizer.h"

using namespace kit;
using kit::testing::Driver;

namespace {

class KeysScreen : public ViewController, public TextFieldDelegate, public TextViewDelegate {
public:
    std::shared_ptr<TextField> name, amount;
    std::shared_ptr<TextView> note;
    std::shared_ptr<Button> low, edge;
    std::vector<std::string> events;
    int lowTaps = 0, edgeTaps = 0, swipes = 0;

    void viewDidLoad() override {
        // The view is 504 points high under the bar: the keyboard covers y 288 to 504.
        name = std::make_shared<TextField>(Rect(20, 20, 280, 40));
        name->setReturnKeyType(ReturnKeyType::Done);
        name->setDelegate(sharedAs<TextFieldDelegate>());
        amount = std::make_shared<TextField>(Rect(20, 70, 280, 40));
        amount->setKeyboardType(KeyboardType::NumberPad);
        amount->setReturnKeyType(ReturnKeyType::Next);
        amount->setDelegate(sharedAs<TextFieldDelegate>());
        note = std::make_shared<TextView>(Rect(20, 120, 280, 60));
        note->setDelegate(sharedAs<TextViewDelegate>());
        low = std::make_shared<Button>(ButtonType::RoundedRect, Rect(20, 400, 280, 40));
        low->setTitle("确定");
        low->addAction([this](Control&) { ++lowTaps; });
        edge = std::make_shared<Button>(ButtonType::RoundedRect, Rect(20, 270, 280, 40));
        edge->setTitle("登 录");
        edge->addAction([this](Control&) { ++edgeTaps; });
        for (auto v : std::initializer_list<std::shared_ptr<View>>{name, amount, note, low, edge})
            view()->addSubview(v);
        auto swipe =
            std::make_shared<SwipeGestureRecognizer>([this](GestureRecognizer&) { ++swipes; });
        swipe->setDirection(SwipeGestureRecognizer::Left);
        view()->addGestureRecognizer(swipe);
    }
    bool shouldChangeCharactersInRange(TextField&, TextRange, const std::string& s) override {
        events.push_back("change \"" + s + "\"");
        return true;
    }
    bool textFieldShouldReturn(TextField& f) override {
        events.push_back(&f == name.get() ? "return name" : "return amount");
        f.resignFirstResponder();
        return true;
    }
    bool shouldChangeTextInRange(TextView&, TextRange, const std::string& s) override {
        events.push_back("note \"" + (s == "\n" ? std::string("\\n") : s) + "\"");
        return true;
    }
};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override { driver.push(screen); }
    std::vector<std::string> events() { return std::exchange(screen->events, {}); }
    std::shared_ptr<Keyboard> keyboard() { return Keyboard::shownOver(driver.window()); }
    // A tap at the middle of the shown keyboard's key of that name.
    bool tapKey(const std::string& name) {
        auto keys = keyboard();
        const Keyboard::Key* key = keys ? keys->keyNamed(name) : nullptr;
        if (!key)
            return false;
        Rect r = key->frame.offsetBy(keys->frame().x(), keys->frame().y());
        return driver.tapAt({r.midX(), r.midY()});
    }
    bool tapKeys(std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (!tapKey(n))
                return false;
        return true;
    }
    Driver driver;
    std::shared_ptr<KeysScreen> screen = std::make_shared<KeysScreen>();
};

}  // namespace

TEST_F(KeyboardTest, ComesWithTheFirstResponderAndGoesWithIt) {
    EXPECT_FALSE(keyboard());
    ASSERT_TRUE(driver.tap(*screen->name));
    auto keys = keyboard();
    ASSERT_TRUE(keys);
    EXPECT_EQ(keys->frame(), Rect(0, 568 - 216, 320, 216));
    EXPECT_EQ(keys->page(), Keyboard::Page::Letters);
    EXPECT_EQ(keys->returnTitle(), "完成");
    EXPECT_TRUE(keys->keyNamed("q") && keys->keyNamed("shift") && keys->keyNamed("delete") &&
                keys->keyNamed("123") && keys->keyNamed("space") && keys->keyNamed("完成"));
    // Its keys are not views of the screen: finding by text never reaches them.
    EXPECT_FALSE(driver.findText("完成"));
    EXPECT_FALSE(driver.findText("q"));

    // Another field: the keyboard stays and follows it (a number pad shows the digits first).
    ASSERT_TRUE(driver.tap(*screen->amount));
    ASSERT_EQ(keyboard(), keys);
    EXPECT_EQ(keys->page(), Keyboard::Page::Digits);
    EXPECT_EQ(keys->returnTitle(), "下一项");
    // A text view: letters and a line break key.
    ASSERT_TRUE(driver.tap(*screen->note));
    EXPECT_EQ(keys->page(), Keyboard::Page::Letters);
    EXPECT_EQ(keys->returnTitle(), "换行");

    screen->view()->endEditing(true);
    driver.settle();
    EXPECT_FALSE(keyboard());
    EXPECT_FALSE(tapKey("q"));
}

TEST_F(KeyboardTest, KeysTypeThroughTheDelegate) {
    ASSERT_TRUE(driver.tap(*screen->name));
    ASSERT_TRUE(tapKeys({"z", "shift"}));
    EXPECT_TRUE(keyboard()->isShifted());
    EXPECT_TRUE(keyboard()->keyNamed("A"));
    ASSERT_TRUE(tapKeys({"A", "b", "space"}));
    EXPECT_FALSE(keyboard()->isShifted()) << "a shift is for one letter";
    EXPECT_EQ(screen->name->text(), "zAb ");
    ASSERT_TRUE(tapKeys({"delete", "123", "1", ".", "5", "#+=", "_", "123", "@", "ABC", "c"}));
    EXPECT_EQ(screen->name->text(), "zAb1.5_@c");
    EXPECT_EQ(events(), (std::vector<std::string>{"change \"z\"", "change \"A\"", "change \"b\"",
                                                  "change \" \"", "change \"\"", "change \"1\"",
                                                  "change \".\"", "change \"5\"", "change \"_\"",
                                                  "change \"@\"", "change \"c\""}));
    // Desktop keys still type beside it.
    ASSERT_TRUE(driver.type(*screen->name, "9"));
    EXPECT_EQ(screen->name->text(), "zAb1.5_@c9");
}

TEST_F(KeyboardTest, TheReturnKeyIsTheFieldsReturn) {
    ASSERT_TRUE(driver.tap(*screen->amount));
    ASSERT_TRUE(tapKeys({"1", "2", "下一项"}));
    EXPECT_EQ(screen->amount->text(), "12");
    EXPECT_EQ(events().back(), "return amount");
    EXPECT_FALSE(screen->amount->isFirstResponder());
    EXPECT_FALSE(keyboard()) << "the field gave up the keyboard";

    // A text view takes a line break.
    ASSERT_TRUE(driver.tap(*screen->note));
    events();
    ASSERT_TRUE(tapKeys({"a", "换行"}));
    EXPECT_EQ(screen->note->text(), "a\n");
    EXPECT_EQ(events(), (std::vector<std::string>{"note \"a\"", "note \"\\n\""}));
}

TEST_F(KeyboardTest, ViewsUnderItGetNoTouches) {
    ASSERT_TRUE(driver.tap(*screen->name));
    auto keys = keyboard();
    ASSERT_TRUE(keys);
    // The button wholly under the keyboard shows nothing of itself; a tap there presses the key
    // that lies there.
    Rect low = screen->low->convertRect(screen->low->bounds(), nullptr);
    EXPECT_GE(low.y(), keys->frame().y());
    EXPECT_TRUE(shownRect(*screen->low).isEmpty());
    const Keyboard::Key* key = keys->keyAt({low.midX(), low.midY() - keys->frame().y()});
    ASSERT_TRUE(key);
    std::string typed = key->text;
    driver.tapAt({low.midX(), low.midY()});
    EXPECT_EQ(screen->lowTaps, 0);
    EXPECT_EQ(screen->name->text(), typed);
    // A swipe over the keyboard reaches no recogniser of the screen; above it, it does.
    EXPECT_FALSE(driver.window().swipe({160, 500}, SwipeGestureRecognizer::Left));
    EXPECT_TRUE(driver.window().swipe({160, 300}, SwipeGestureRecognizer::Left));
    EXPECT_EQ(screen->swipes, 1);
    // A button the keyboard half covers is tapped in the part that shows.
    EXPECT_TRUE(driver.tap(*screen->edge));
    EXPECT_EQ(screen->edgeTaps, 1);
    EXPECT_EQ(screen->name->text(), typed) << "no key was pressed by those taps";

    // The driver reaches the covered button as a person does: the keyboard is put away first.
    EXPECT_TRUE(driver.tap("确定"));
    EXPECT_EQ(screen->lowTaps, 1);
    EXPECT_FALSE(screen->name->isFirstResponder());
    EXPECT_FALSE(keyboard());
}
