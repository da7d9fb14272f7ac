// The text field's right view: where it lies, when it shows, and that a control inside it
// takes the tap instead of the field.
#include <gtest/gtest.h>

#include "kit/testing/Driver.h"
#include "kit/ui/Button.h"
#include "kit/ui/TextField.h"

using namespace kit;

TEST(TextFieldRightView, LiesAtTheRightEdgeInsideTheBorder) {
    struct Case {
        TextBorderStyle border;
        double x;
    };
    const Case cases[] = {{TextBorderStyle::None, 256 - 22},
                          {TextBorderStyle::RoundedRect, 256 - 22 - TextField::kRightViewInset},
                          {TextBorderStyle::Line, 256 - 22 - TextField::kRightViewInset}};
    for (const auto& c : cases) {
        auto field = std::make_shared<TextField>(Rect(35, 195, 256, 30));
        field->setBorderStyle(c.border);
        auto button = std::make_shared<Button>(ButtonType::Custom, Rect(0, 0, 22, 22));
        field->setRightView(button);
        EXPECT_EQ(button->superview(), field.get());
        EXPECT_EQ(button->frame(), (Rect{c.x, 4, 22, 22}));
        field->setFrame({35, 195, 300, 40});  // follows the field's size
        field->layoutIfNeeded();
        EXPECT_EQ(button->frame(), (Rect{c.x + 44, 9, 22, 22}));
    }
}

TEST(TextFieldRightView, ShowsByItsMode) {
    auto field = std::make_shared<TextField>(Rect(0, 0, 200, 30));
    auto view = std::make_shared<View>(Rect(0, 0, 20, 20));
    field->setRightView(view);
    EXPECT_FALSE(field->isRightViewShown());  // Never unless told
    EXPECT_TRUE(view->isHidden());
    field->setRightViewMode(TextFieldViewMode::Always);
    EXPECT_TRUE(field->isRightViewShown());
    EXPECT_FALSE(view->isHidden());
    field->setRightViewMode(TextFieldViewMode::WhileEditing);
    EXPECT_FALSE(field->isRightViewShown());
    // Replacing the view takes the old one out.
    auto other = std::make_shared<View>(Rect(0, 0, 20, 20));
    field->setRightView(other);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(field->rightView(), other);
}

TEST(TextFieldRightView, AButtonInsideTakesTheTap) {
    kit::testing::Driver driver;
    auto screen = std::make_shared<ViewController>();
    driver.push(screen);
    auto field = std::make_shared<TextField>(Rect(20, 20, 256, 30));
    field->setBorderStyle(TextBorderStyle::RoundedRect);
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect(0, 0, 22, 22));
    int taps = 0;
    button->addAction([&](Control&) { ++taps; });
    field->setRightView(button);
    field->setRightViewMode(TextFieldViewMode::Always);
    screen->view()->addSubview(field);
    driver.settle();

    EXPECT_TRUE(driver.tap(*button));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(field->isFirstResponder()) << "the tap went to the button, not the field";
    EXPECT_TRUE(driver.tap(*field));  // the field's middle still edits
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(taps, 1);

    // A hidden right view takes nothing: the tap at its place edits the field.
    field->resignFirstResponder();
    field->setRightViewMode(TextFieldViewMode::Never);
    driver.settle();
    Rect place = button->convertRect(button->bounds(), nullptr);
    driver.tapAt({place.midX(), place.midY()});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(field->isFirstResponder());
}
