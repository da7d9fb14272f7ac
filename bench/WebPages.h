// Web pages the benchmarks open and scroll: the school news page of about 100 KB, an article
// of about 50 KB with a 200-row table and 20 pictures, and a page of 2,000 paragraphs.
#pragma once

#include <string>

#include "kit/testing/FakeServer.h"
#include "kit/ui/Image.h"

namespace benchpages {

// The articles' 20 pictures, 300 by 200 pixels, at /pictures/p0.png ... p19.png.
inline void answerPictures(kit::testing::FakeServer& server) {
    auto png = kit::Image::blank(300, 200)->pngData();
    for (int i = 0; i < 20; ++i)
        server.answer("/pictures/p" + std::to_string(i) + ".png",
                      kit::testing::FakeAnswer{200, png, "image/png"});
}

// About 100 KB: a title, 180 paragraphs of mixed Chinese and Latin text with links and
// emphasis, and a table of 60 rows of five cells; about 2,000 elements in all.
inline std::string newsPage() {
    std::string html =
        "<html><head><title>关于校园卡系统升级的通知</title><style>p{line-height:1.6}"
        "td{border:1px solid #ccc}</style></head><body><h1>关于校园卡系统升级的通知</h1>";
    for (int i = 0; i < 180; ++i) {
        html +=
            "<p>各位师生：为进一步提升校园卡服务质量，信息中心将于本周六 08:00 至 12:00 对"
            "<b>校园卡系统</b>进行升级维护（Campus card system upgrade, part " +
            std::to_string(i) + "），期间<a href='/infopub/notice/detail?id=" + std::to_string(i) +
            "'>圈存、充值</a>及<em>消费查询</em>暂停使用，给您带来不便，敬请谅解。"
            "<span>联系电话 027-8765" +
            std::to_string(1000 + i) + "</span></p>";
    }
    html += "<table>";
    for (int r = 0; r < 60; ++r) {
        html += "<tr>";
        for (int c = 0; c < 5; ++c)
            html += "<td>第" + std::to_string(r) + "行第" + std::to_string(c) + "列</td>";
        html += "</tr>";
    }
    return html + "</table></body></html>";
}

// About 50 KB: a heading, 100 paragraphs with a picture of 300 by 200 pixels after every fifth
// one (at `pictureBase` + "/pictures/pN.png", sized by the markup), and a table of 200 rows of
// four cells.
inline std::string article(const std::string& pictureBase) {
    std::string html =
        "<html><head><style>td{border:1px solid #ccc;padding:2px}img{width:300px;"
        "height:200px}</style></head><body><h1>校园卡服务指南</h1>";
    for (int i = 0; i < 100; ++i) {
        html += "<p>第" + std::to_string(i) +
                "节：校园卡可在食堂、超市、图书馆和浴室使用，挂失后请到<a href='/guide/" +
                std::to_string(i) +
                "'>校园卡管理中心</a>补办新卡，补办费用 20.00 元，原卡余额转入新卡。"
                "The card works in the canteens, shops, library and baths; a lost card is "
                "replaced at the card centre for 20.00 yuan and its balance moves over.</p>";
        if (i % 5 == 4)
            html += "<p><img src='" + pictureBase + "/pictures/p" + std::to_string(i / 5) +
                    ".png'></p>";
    }
    html += "<table>";
    for (int r = 0; r < 200; ++r)
        html += "<tr><td>" + std::to_string(r) +
                "</td><td>东区食堂</td><td>2027-01-05 12:00</td><td>12.50</td></tr>";
    return html + "</table></body></html>";
}

// 2,000 paragraphs of one or two lines each.
inline std::string paragraphs(int count = 2000) {
    std::string html = "<html><body>";
    for (int i = 0; i < count; ++i)
        html += "<p>第" + std::to_string(i) +
                "段：图书馆自即日起延长开放时间，周一至周日 7:00 至 22:30，请持校园卡入馆。</p>";
    return html + "</body></html>";
}

}  // namespace benchpages
