// Hostile answer bodies against every parser: each returns its empty result and leaves local
// state alone; nothing throws or crashes (run under AddressSanitizer/UBSan).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Database.h"
#include "core/GetsJSONValues.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/TempHome.h"

using namespace core;
using G = GetsJSONValues;

namespace {

// Every parser, reduced to the size of its result.
const std::vector<std::pair<const char*, std::function<size_t(const std::string&)>>>& parsers() {
    using Parser = ItemList (*)(const std::string&);
    // The static table is built by the lambda on the first call and then shared by reference, so
    // both tests walk the same list in the same order.
    static const auto all = [] {
        std::vector<std::pair<const char*, std::function<size_t(const std::string&)>>> list;
        // The Parser type fixes the signature: text in, ItemList out. The lambda copies the
        // function pointer, so the entry stays valid after this builder has returned.
        auto add = [&](const char* name, Parser p) {
            list.emplace_back(name, [p](const std::string& b) { return p(b).size(); });
        };
        add("getsLoginTypeData", G::getsLoginTypeData);
        add("getsEaccInfoData", G::getsEaccInfoData);
        add("getsAweekAndHistoryData", G::getsAweekAndHistoryData);
        add("getsCardTypeData", G::getsCardTypeData);
        add("getsPayTypeListData", G::getsPayTypeListData);
        add("getsCardNoticeListData", G::getsCardNoticeListData);
        add("getsNFixCardListData", G::getsNFixCardListData);
        add("getsAllSubsidyTrjnData", G::getsAllSubsidyTrjnData);
        add("getsContentsData", G::getsContentsData);
        add("getsNetFeeTypeData", G::getsNetFeeTypeData);
        add("getsXiaoQuData", G::getsXiaoQuData);
        add("getsOrderListData", G::getsOrderListData);
        add("getsReceiveListData", G::getsReceiveListData);
        add("getsCopyrightContactData", G::getsCopyrightContactData);
        add("getsClickAppData", G::getsClickAppData);
        add("TrjnTypeData", G::TrjnTypeData);
        add("CampRoundsData", G::CampRoundsData);
        add("BusStationListData", G::BusStationListData);
        add("QueryData", G::QueryData);
        add("MerchantListData", G::MerchantListData);
        add("getsHistoryMerchantCardListData", G::getsHistoryMerchantCardListData);
        add("getsFianacyListPayData", G::getsFianacyListPayData);
        add("getsUnCallData", G::getsUnCallData);
        add("getsFanaceyListData", G::getsFanaceyListData);
        add("getsJiaoFeeTypeData", G::getsJiaoFeeTypeData);
        add("getTasksData", G::getTasksData);
        add("getMyBorrowData", G::getMyBorrowData);
        add("getMyHoldBookData", G::getMyHoldBookData);
        add("getQueryBookData", G::getQueryBookData);
        add("getsTransRecordData", G::getsTransRecordData);
        add("getsHisTotalData", G::getsHisTotalData);
        add("TransferInfoData", G::TransferInfoData);
        add("BusLineByIDData", G::BusLineByIDData);
        add("getsUIData", G::getsUIData);
        add("getsInfoData", G::getsInfoData);
        // The last three entries bypass add and bring their own reduction to a number. A false or
        // zero result counts as 0, an empty optional counts as 0, and the detail parser is
        // measured by its size.
        list.emplace_back("userInfoAndFuncsData",
                          [](const std::string& b) { return size_t(G::userInfoAndFuncsData(b)); });
        list.emplace_back("TrjnCountData", [](const std::string& b) {
            return size_t(G::TrjnCountData(b).has_value());
        });
        list.emplace_back("getsUnCallDetailData",
                          [](const std::string& b) { return G::getsUnCallDetailData(b).size(); });
        return list;
    }();
    return all;
}

// Wraps inner in depth arrays: nested(3) gives "[[[1]]]". The depth must not be negative, because
// it becomes the unsigned length of a string.
std::string nested(int depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Each test gets its own app home and a newly opened store. The home member exists before SetUp
// and outlives TearDown, so the shared store is dropped while its directory is still there.
class BadAnswers : public ::testing::Test {
protected:
    void SetUp() override { Database::resetShared(); }
    void TearDown() override { Database::resetShared(); }
    kit::testing::TempHome home;
};

}  // namespace

TEST_F(BadAnswers, EveryParserGivesItsEmptyResult) {
    // The body with a NUL inside passes its length, 24 bytes, because a plain literal would end at
    // the NUL. The last body nests 101 arrays between an outer and an inner object, 103 levels in
    // total, and must yield nothing. The deepest body of the next test has 99 levels and must
    // merely not throw.
    std::vector<std::string> bodies = {
        "",
        " ",
        "\xff\xfe\x00garbage",
        std::string("{\"obj\":[{\"Code\":\"a\0b\"}]}", 24),
        "<!DOCTYPE html><html><body>404</body></html>",
        "null",
        "true",
        "123456789012345678901234567890",
        "\"text\"",
        "[]",
        R"([{"success":true,"obj":{"sno":"1","cardno":"2","id":"3"}}])",
        R"({"success":true,"obj":{"sno":"1","cardno":"2","id":"3")",  // cut short
        R"({"success":"\ud800","obj":[)",
        R"({"obj":"\xc3\x28"})",  // invalid UTF-8 in a text
        "{\"success\":true,\"obj\":[" + nested(100000) + "]}",
        "{\"success\":true,\"obj\":" + std::string(200000, '{'),
        "{\"obj\":" + nested(101, "{\"Code\":\"deep\"}") + "}",
    };
    for (const auto& [name, parse] : parsers()) {
        SCOPED_TRACE(name);
        for (const auto& body : bodies) {
            // Starts at 1 so that a parser that throws also fails the comparison below; a 0 can
            // come only from the parser itself.
            size_t got = 1;
            // Some bodies are 200000 characters long, so a failure message shows just the first
            // 60.
            EXPECT_NO_THROW(got = parse(body)) << body.substr(0, 60);
            EXPECT_EQ(got, 0u) << body.substr(0, 60);
        }
    }
    // Some parsers also write local state, as getsUIData does with the "UI" table. One check after
    // the whole loop covers every parser and body, since the home started empty.
    EXPECT_TRUE(Database::shared().readItem(0, 100, "UI").empty());
    EXPECT_FALSE(kit::UserDefaults::standard().object("snoKey"));
}

// Members and elements of unexpected kinds: no parser throws, and the results stay well formed.
TEST_F(BadAnswers, UnexpectedKindsInsideTheEnvelope) {
    // The order matters: bodies[1] and bodies[2] are picked out by index below, so new bodies
    // belong at the end.
    const std::vector<std::string> bodies = {
        R"({"success":[1],"msg":{},"obj":[null,1,"s",[],{}]})",
        R"({"success":true,"obj":[{"Code":[],"Name":{},"Order":[3],"IsNeedLogin":{"a":1},)"
        R"("BusLines":"none","Receivers":null,"StrStartDate":5,"ToName":[null],"CJ":{"x":[1,2]}}]})",
        R"({"success":true,"obj":[{"Order":1e308},{"Order":-1e308},{"Order":1.5},)"
        R"({"Order":18446744073709551615},{"Order":-9223372036854775808},{"Order":"a"},{"Order":true}]})",
        R"({"success":true,"obj":{"StrStartDate":"","StrEndDate":" ","RawAmount":null,"sno":null,)"
        R"("cardno":[],"id":{}}})",
        R"({"success":"1","obj":{"eaccinfos":[[null]],"cardno":null}})",
        R"({"obj":[{"BusLines":[null,1,[],{"Name":[{"deep":[[[[1]]]]}]}]}]})",
        "{\"obj\":[" + nested(96, "{\"Code\":\"deep\"}") + ",{\"Code\":" + nested(90) + "}]}",
    };
    for (const auto& [name, parse] : parsers()) {
        SCOPED_TRACE(name);
        for (const auto& body : bodies)
            EXPECT_NO_THROW(parse(body)) << body.substr(0, 60);
    }
    // A text-marked slot and the store both take the text form of a nested value.
    ItemList grades = G::QueryData(bodies[1]);
    // Stops the test here if the item is missing, because the next line indexes it. The item's obj
    // holds the CJ object as the string {"x":[1,2]}, not as a JSON object.
    ASSERT_EQ(grades.size(), 1u);
    EXPECT_EQ(grades[0]->obj(), kit::Json(R"({"x":[1,2]})"));
    // Points without a Code are no function points: such a list changes nothing. With codes,
    // every odd Order sorts and is stored.
    EXPECT_TRUE(G::getsUIData(bodies[2]).empty());
    // Turns {"Order":1.5} into {"Code":"c","Order":1.5} for each point. The changed point no
    // longer matches the search text, and stepping two characters on lands inside the inserted
    // text, so the loop moves on to the next point and ends after the last.
    std::string withCodes = bodies[2];
    for (size_t at = 0; (at = withCodes.find("{\"Order\"", at)) != std::string::npos; at += 2)
        withCodes.insert(at + 1, "\"Code\":\"c\",");
    // The body has seven points: two huge values, a fraction, the two integer extremes, a text and
    // a boolean. None may be lost in sorting, in the result or in the table.
    EXPECT_EQ(G::getsUIData(withCodes).size(), 7u);
    EXPECT_EQ(Database::shared().readItem(0, 100, "UI").size(), 7u);
}
