// One text metric: the layout measures a text as wide as the renderer draws it, at the phone's
// scale and at sizes a shrunk caption takes, also for characters the face lacks; so a caption
// shrunk to fit is drawn whole, without an ellipsis. Fonts prepared in the background draw as
// fonts made where they are drawn.
#include <gtest/gtest.h>

#include <cairo.h>

#include <string>
#include <thread>

#include "kit/render/CairoHandles.h"
#include "kit/render/TextPainter.h"
#include "kit/testing/TempHome.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextMetric.h"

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

// Each test runs in a process of its own, so here the main thread's first text is drawn with the
// font map prepared in the background (at a first frame's size and at sizes the preparation may
// still be drawing meanwhile); a second thread makes a font map of its own.
TEST(TextMetricTest, FontsPreparedInTheBackgroundDrawAsFontsMadeWhereTheyAreDrawn) {
    kit::testing::TempHome home;
    TextMetric::prepareInBackground();
    auto draw = [] {
        PhoneCanvas canvas;
        {
            TextPainter painter(canvas.cr.get());
            painter.drawLine("校园卡 131072.01元", Font::systemFont(13), Color::black(),
                             {0, 0, 32, 10}, TextAlignment::Left);
            painter.drawLine("Sorry", Font::boldSystemFont(17), Color::black(), {0, 10, 32, 12},
                             TextAlignment::Center);
            painter.drawParagraph("连接失败了,请确定您的网络已连接", Font::systemFont(9),
                                  Color::black(), {0, 22, 32, 10}, TextAlignment::Left);
            painter.drawLine("一卡通 Card", Font::systemFont(16), Color::black(), {0, 32, 32, 10},
                             TextAlignment::Left);
            painter.drawLine("确定 OK", Font::boldSystemFont(20), Color::black(), {0, 42, 32, 11},
                             TextAlignment::Left);
            painter.drawLine("余额 12.5", Font::systemFont(22), Color::black(), {0, 53, 32, 11},
                             TextAlignment::Left);
        }
        cairo_surface_flush(canvas.surface.get());
        const auto* data =
            reinterpret_cast<const char*>(cairo_image_surface_get_data(canvas.surface.get()));
        return std::string(
            data, static_cast<size_t>(cairo_image_surface_get_stride(canvas.surface.get()) * 64));
    };
    std::string prepared = draw();
    std::string madeThere;
    std::thread([&] { madeThere = draw(); }).join();
    EXPECT_NE(prepared, std::string(prepared.size(), '\0')) << "nothing was drawn";
    EXPECT_TRUE(prepared == madeThere) << "the prepared fonts draw otherwise";
}

// A process may end at any point of the preparation, also while the main thread sets a text: it
// ends at once, without waiting for the sizes still to come (and without a leak reported).
TEST(TextMetricTest, AProcessEndsWhileTheFontsAreStillBeingPrepared) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* name;
        bool drawFirst;  // a text drawn with the prepared fonts before the end
        bool holding;    // the end comes while a text is being set
    };
    const Case cases[] = {
        {"right after the start", false, false},
        {"after a first text", true, false},
        {"while a text is set", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                kit::testing::TempHome home;
                TextMetric::prepareInBackground();
                if (c.drawFirst) {
                    PhoneCanvas canvas;
                    TextPainter painter(canvas.cr.get());
                    painter.drawLine("校园卡", Font::systemFont(12), Color::black(), {0, 0, 32, 10},
                                     TextAlignment::Left);
                }
                if (c.holding) {
                    TextMetric::FontUse use;
                    std::exit(3);
                }
                std::exit(3);
            },
            ::testing::ExitedWithCode(3), "");
    }
}
