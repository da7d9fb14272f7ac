// The screens' browser opener hands web addresses to the system browser and nothing else.
#include <gtest/gtest.h>

#include "core/OpenSysAppUtil.h"
#include "kit/base/Browser.h"

TEST(OpenSysAppUtilTest, OpensOnlyWebAddresses) {
    std::vector<std::string> opened;
    kit::setBrowserRecorder([&](const std::string& url) { opened.push_back(url); });
    core::OpenSysAppUtil::openBrowser("https://apps.apple.com/cn/app/id000000000");
    core::OpenSysAppUtil::openBrowser("not an address");
    core::OpenSysAppUtil::openBrowser("mailto:card@school.edu.cn");
    kit::setBrowserRecorder(nullptr);
    EXPECT_EQ(opened, std::vector<std::string>{"https://apps.apple.com/cn/app/id000000000"});
}
