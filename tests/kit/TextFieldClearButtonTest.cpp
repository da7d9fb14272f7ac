// The text field's clear button: a tap on it empties the field (the delegate permitting), sends
// EditingChanged and keeps or takes the focus; elsewhere a tap only edits.
#include <gtest/gtest.h>

#include "kit/testing/Driver.h"
#include "kit/ui/ClearButton.h"
#include "kit/ui/TextField.h"

using namespace kit;
using kit::testing::Driver;

namespace {

class ClearScreen : public ViewController, public TextFieldDelegate {
public:
    std::shared_ptr<TextField> field;
    std::vector<std::string> events;
    bool refuseClear = false;
    bool refuseBegin = false;

    void viewDidLoad() override {
        field = std::make_shared<TextField>(Rect(20, 20, 280, 40));
        field->setBorderStyle(TextBorderStyle::RoundedRect);
        field->setClearButtonMode(TextFieldViewMode::Always);
        field->setText("300101");
        field->setDelegate(sharedAs<TextFieldDelegate>());
        field->addAction([this](Control&) { events.push_back("changed"); },
                         Control::EditingChanged);
        view()->addSubview(field);
    }
    bool textFieldShouldBeginEditing(TextField&) override { return !refuseBegin; }
    void textFieldDidBeginEditing(TextField&) override { events.push_back("begin"); }
    bool textFieldShouldClear(TextField&) override {
        events.push_back("should clear");
        return !refuseClear;
    }
};

class TextFieldClearButton : public ::testing::Test {
protected:
    void SetUp() override {
        screen = std::make_shared<ClearScreen>();
        driver.push(screen);
    }
    Point clearButtonMiddle() {
        Rect r = screen->field->convertRect(clearButtonRect(*screen->field), nullptr);
        return {r.midX(), r.midY()};
    }
    // A tap on the clear button where it shows; false when it does not.
    bool tapClearButton() {
        driver.settle();
        return screen->field->isClearButtonShown() && driver.tapAt(clearButtonMiddle());
    }
    Driver driver;
    std::shared_ptr<ClearScreen> screen;
};

TEST_F(TextFieldClearButton, ATapOnItEmptiesTheFieldAndTakesTheFocus) {
    EXPECT_TRUE(driver.tapAt(clearButtonMiddle()));
    EXPECT_EQ(screen->field->text(), "");
    EXPECT_TRUE(screen->field->isFirstResponder());
    EXPECT_EQ(screen->events, (std::vector<std::string>{"begin", "should clear", "changed"}));
    // Typing now starts from the empty field.
    EXPECT_TRUE(driver.type(*screen->field, "12"));
    EXPECT_EQ(screen->field->text(), "12");
}

TEST_F(TextFieldClearButton, AFocusedFieldKeepsItsFocus) {
    ASSERT_TRUE(driver.tap(*screen->field));
    screen->events.clear();
    EXPECT_TRUE(tapClearButton());
    EXPECT_EQ(screen->field->text(), "");
    EXPECT_TRUE(screen->field->isFirstResponder());
    EXPECT_EQ(screen->events, (std::vector<std::string>{"should clear", "changed"}));
    // An empty field shows no button: a tap there is an ordinary tap in the field.
    EXPECT_FALSE(tapClearButton());
}

TEST_F(TextFieldClearButton, TheDelegateMayRefuseIt) {
    screen->refuseClear = true;
    EXPECT_TRUE(driver.tapAt(clearButtonMiddle()));
    EXPECT_EQ(screen->field->text(), "300101");
    EXPECT_TRUE(screen->field->isFirstResponder());
    EXPECT_EQ(screen->events, (std::vector<std::string>{"begin", "should clear"}));

    // A field that may not begin editing is not cleared either.
    screen->field->resignFirstResponder();
    screen->refuseClear = false;
    screen->refuseBegin = true;
    screen->events.clear();
    driver.tapAt(clearButtonMiddle());
    EXPECT_EQ(screen->field->text(), "300101");
    EXPECT_FALSE(screen->field->isFirstResponder());
    EXPECT_TRUE(screen->events.empty());
}

TEST_F(TextFieldClearButton, ElsewhereOrWhenNotShownATapOnlyEdits) {
    Rect f = screen->field->frame();
    EXPECT_TRUE(driver.tapAt(screen->field->convertPoint({f.width() / 2, 20}, nullptr)));
    EXPECT_EQ(screen->field->text(), "300101");
    EXPECT_TRUE(screen->field->isFirstResponder());

    // Shown only while editing: the place of the button is field until then.
    screen->field->resignFirstResponder();
    screen->field->setClearButtonMode(TextFieldViewMode::WhileEditing);
    driver.settle();
    screen->events.clear();
    EXPECT_TRUE(driver.tapAt(clearButtonMiddle()));
    EXPECT_EQ(screen->field->text(), "300101");
    EXPECT_EQ(screen->events, (std::vector<std::string>{"begin"}));
}

TEST_F(TextFieldClearButton, LiesLeftOfAShownRightView) {
    auto right = std::make_shared<View>(Rect(0, 0, 30, 30));
    screen->field->setRightView(right);
    screen->field->setRightViewMode(TextFieldViewMode::Always);
    driver.settle();
    Rect button = clearButtonRect(*screen->field);
    EXPECT_EQ(button, (Rect{right->frame().x() - 4 - 19, 10.5, 19, 19}));
    EXPECT_TRUE(tapClearButton());
    EXPECT_EQ(screen->field->text(), "");
}

}  // namespace
