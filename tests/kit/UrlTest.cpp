// References found in pages resolved against the page's address, as browsers resolve them.
#include <gtest/gtest.h>

#include "kit/net/Url.h"

namespace {

// An empty `resolved` means the reference comes to no address at all.
struct Case {
    const char* base;
    const char* reference;
    const char* resolved;
};

}  // namespace

TEST(UrlTest, ReferencesResolveAgainstThePage) {
    const char* page = "http://127.0.0.5:8070/infopub/news/detail?code=XWW&id=1";
    for (const Case& c : {
             Case{page, "/infopub/notice/detail?id=2",
                  "http://127.0.0.5:8070/infopub/notice/detail?id=2"},
             Case{page, "detail?id=3", "http://127.0.0.5:8070/infopub/news/detail?id=3"},
             Case{page, "../notice/detail", "http://127.0.0.5:8070/infopub/notice/detail"},
             Case{page, "../../../../x.png", "http://127.0.0.5:8070/x.png"},
             Case{page, "./a/./b/../c.png", "http://127.0.0.5:8070/infopub/news/a/c.png"},
             Case{page, "?id=4", "http://127.0.0.5:8070/infopub/news/detail?id=4"},
             Case{page, "#top", "http://127.0.0.5:8070/infopub/news/detail?code=XWW&id=1#top"},
             Case{page, "//cdn.example.edu.cn/p.png", "http://cdn.example.edu.cn/p.png"},
             Case{page, "HTTPS://WWW.Example.edu.cn/a/../card", "https://www.example.edu.cn/card"},
             Case{page, "  /trimmed  ", "http://127.0.0.5:8070/trimmed"},
             Case{page, "javascript:alert(1)", "javascript:alert(1)"},
             Case{page, "file:///etc/passwd", "file:///etc/passwd"},
             Case{"", "/relative", ""},
             Case{"not an address", "x", ""},
         })
        EXPECT_EQ(kit::Url::resolve(c.base, c.reference), c.resolved) << c.reference;
}

TEST(UrlTest, HostsCompareWithTheSchemesOwnPorts) {
    auto a = kit::Url::parse("http://Example.edu.cn/a");
    auto b = kit::Url::parse("http://example.edu.cn:80/b");
    auto c = kit::Url::parse("http://example.edu.cn:8070/b");
    auto d = kit::Url::parse("http://user@example.edu.cn/b");
    // Stops the test here if a parse failed, since the lines below dereference all four.
    ASSERT_TRUE(a && b && c && d);
    EXPECT_TRUE(a->sameHostAs(*b));
    EXPECT_FALSE(a->sameHostAs(*c));
    // The user part does not count towards the host.
    EXPECT_TRUE(a->sameHostAs(*d));
    EXPECT_FALSE(kit::Url::parse("mailto:card@example.edu.cn"));
    EXPECT_FALSE(kit::Url::parse("http:///nohost"));
}

// An authority that names no host is no address: written out again it would read as another
// host, so a page could pass one host off as another.
TEST(UrlTest, AnAuthorityThatIsNoHostIsNoAddress) {
    for (const char* text : {
             "http://a.edu.cn::1]:8070x/p",  // a second colon, a port of letters
             "http://a.edu.cn:80:81/",
             "http://a b.edu.cn/",
             "http://a.edu.cn:8o70/",
             "http://[::1/",
         })
        EXPECT_FALSE(kit::Url::parse(text)) << text;
    // The brackets keep the colons of an IPv6 host apart from the one before the port, and they
    // stay part of `host`.
    auto v6 = kit::Url::parse("http://[::1]:8070/p");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->host, "[::1]");
    EXPECT_EQ(v6->port, "8070");
    // A colon with no digits after it is accepted as no port, and `text()` leaves the colon out.
    auto empty = kit::Url::parse("http://a.edu.cn:/p");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text(), "http://a.edu.cn/p");
    EXPECT_EQ(kit::Url::parse(empty->text())->host, "a.edu.cn");
}
