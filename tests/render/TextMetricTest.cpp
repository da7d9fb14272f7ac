// One text metric: the layout measures a text as wide as the renderer draws it, at the phone's
// scale and at sizes a shrunk caption takes, also for characters the face lacks; so a caption
// shrunk to fit is drawn whole, without an ellipsis.
#include <gtest/gtest.h>

#include <cairo.h>

#include "kit/render/CairoHandles.h"
#include "kit/render/TextPainter.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"

using namespace kit;

namespace {

struct PhoneCanvas {
    CairoSurface surface{cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64)};
    CairoContext cr{cairo_create(surface.get())};
    PhoneCanvas() { cairo_scale(cr.get(), 2, 2); }  // the phone's scale
};

}  // namespace

TEST(TextMetricTest, TheLayoutMeasuresWhatTheRendererDraws) {
    kit::testing::TempHome home;
    PhoneCanvas canvas;
    TextPainter painter(canvas.cr.get());
    struct Case {
        const char* text;
        Font font;
    };
    const Case cases[] = {
        {"我的财务信息", Font::systemFont(16)},
        {"校园卡挂失", Font::systemFont(13.3333)},
        {"Sorry, this function is not complete", Font::systemFont(13)},
        {"余额：131072.01元", Font::boldSystemFont(17)},
        {"AVAWAY Ta Te fi ffl", Font::systemFont(12)},
        {"连接失败了...", Font::named("Helvetica-Bold", 14)},
        {"两行\n之间", Font::systemFont(15)},
        {"雪人☃不在字面里", Font::systemFont(15)},         // a character of the fallback face
        {"表情🙂无字可画", Font::systemFont(15)},  // of no face: drawn as a box
        {"\xff\xfe broken", Font::systemFont(15)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(c.font.widthOf(c.text), painter.widthOf(c.text, c.font), 0.01);
    }
    // CJK characters are one em each, whatever the size.
    EXPECT_DOUBLE_EQ(Font::systemFont(20).widthOf("连接"), 40);
}

TEST(TextMetricTest, ACaptionShrunkToFitIsDrawnWhole) {
    kit::testing::TempHome home;
    PhoneCanvas canvas;
    TextPainter painter(canvas.cr.get());
    for (const char* text : {"我的财务信息", "Campus card 校园卡 2015", "水电费缴纳"}) {
        SCOPED_TRACE(text);
        auto caption = std::make_shared<Label>(Rect(0, 0, 71, 20));
        caption->setFont(Font::systemFont(17));
        caption->setAdjustsFontSizeToFitWidth(true);
        caption->setMinimumFontSize(6);
        caption->setText(text);
        Font fitted = caption->fittedFont();
        EXPECT_LT(fitted.size, 17);
        EXPECT_LE(painter.widthOf(caption->text(), fitted), 71 + 0.01);  // no ellipsis drawn
    }
}

TEST(TextMetricTest, WrappedLinesAreDrawnWithinTheirWidth) {
    kit::testing::TempHome home;
    PhoneCanvas canvas;
    TextPainter painter(canvas.cr.get());
    Font font = Font::systemFont(14);
    std::string text =
        "Welcome to the campus card service 欢迎使用校园一卡通服务, AVAVAVAVAVAV WAWAWAWA "
        "的卡片余额查询与挂失";
    for (double width : {60.0, 97.5, 150.0, 233.0}) {
        for (auto mode : {LineBreakMode::WordWrap, LineBreakMode::CharWrap}) {
            auto lines = font.wrap(text, width, mode);
            EXPECT_GT(lines.size(), 1u);
            for (const auto& line : lines) {
                SCOPED_TRACE(line);
                EXPECT_LE(painter.widthOf(line, font), width + 0.01);
            }
        }
    }
}
