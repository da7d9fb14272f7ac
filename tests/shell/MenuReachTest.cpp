// The menus reach their screens: every function code of the sample school's function tree and
// every built-in home record resolves, by the code-to-screen rules, to a class of the client's
// screen table, or is one of the few codes that has no screen and ends where the dispatcher
// sends a missing class (the store page, the "暂未启用 , 敬请期待" alert). A misspelt name in a
// screen table fails here instead of showing the not-enabled alert.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "core/FunctionOfClass.h"
#include "core/ScreenRegistry.h"
#include "kit/base/Json.h"
#include "kit/testing/TempHome.h"
#include "shell/MyViewController.h"
#include "shell/ScreenTable.h"

namespace {

// The codes with no screen of their own, and where the dispatcher sends them.
const std::map<std::string, std::string> kWithoutScreen = {
    {"SchNavigation", "the store page"},   {"CardReissue", "the not-enabled alert"},
    {"TaxQuery", "the not-enabled alert"}, {"CampusMap", "the not-enabled alert"},
    {"Repair", "the not-enabled alert"},
};

kit::Json sampleFunctionTree() {
    const char* source = std::getenv("CAMPUSCARD_SOURCE_DIR");
    std::ifstream file(std::string(source ? source : ".") + "/sampleserver/data/functions.json");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    kit::OptJson tree = kit::parseJson(text);
    return tree && tree->is_array() ? *tree : kit::Json::array();
}

class MenuReachTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry.clear();
        shell::registerClientScreens(registry);
    }
    void TearDown() override { registry.clear(); }

    // Whether `code` opened through the dispatcher finds a class, or is one of those without.
    void expectReached(const std::string& code, const std::string& where) {
        std::string name =
            core::FunctionOfClass::screenClassName(code, core::FunctionOfClass::OAList::Dispatcher);
        if (kWithoutScreen.count(code)) {
            EXPECT_FALSE(registry.contains(name))
                << where << ": " << code << " has a screen now; take it off the list";
        } else {
            EXPECT_TRUE(registry.contains(name)) << where << ": " << code << " opens " << name
                                                 << ", which the screen table does not hold";
        }
    }

    kit::testing::TempHome home;
    core::ScreenRegistry& registry = core::ScreenRegistry::shared();
};

}  // namespace

TEST_F(MenuReachTest, EveryFunctionOfTheSampleSchoolOpensARegisteredScreen) {
    kit::Json tree = sampleFunctionTree();
    ASSERT_GT(tree.size(), 20u) << "the sample school's function tree was not read";
    std::set<std::string> seen;
    for (const kit::Json& point : tree) {
        std::string code = point.value("Code", "");
        seen.insert(code);
        if (point.value("ParentID", -1) == 0) {
            // A top-level point is a tab: the code followed by "View", "CardManage" the home.
            std::string name = code == "CardManage" ? "HomeView" : code + "View";
            EXPECT_TRUE(registry.contains(name)) << "the tab " << code << " has no class " << name;
        } else {
            expectReached(code, "the function tree");
        }
    }
    for (const auto& [code, where] : kWithoutScreen) {
        if (code != "SchNavigation") {  // offered by the built-in home instead
            EXPECT_TRUE(seen.count(code)) << code << " (" << where << ") is no longer offered";
        }
    }
}

TEST_F(MenuReachTest, EveryBuiltInHomeRecordOpensARegisteredScreen) {
    for (const kit::Json& list : {shell::MyViewController::cardFunctionList(),
                                  shell::MyViewController::campusFunctionList()})
        for (const kit::Json& record : list)
            expectReached(record.value("code", ""), "the built-in home");
}

TEST_F(MenuReachTest, TheNotEnabledPlaceholdersAreInTheTable) {
    for (const char* name : {"FreeRiceView", "FeeQueryView", "AppPlatformView"})
        EXPECT_TRUE(registry.contains(name)) << name;
}
