// The list and one-record answer parsers: where every key lands, the common walk over `obj`,
// null against missing, the substitutions, the text-marked slots and the special members.
#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/GetsJSONValues.h"

using namespace core;
using kit::Json;
using G = GetsJSONValues;

namespace {

using Parser = ItemList (*)(const std::string&);
using SlotKeys = std::vector<std::pair<int, std::string>>;

// Keys onto obj, obj1, ... from `first` on.
SlotKeys from(int first, std::vector<std::string> keys) {
    // `keys` is taken by value so that each text can be moved out. The slot number counts up from
    // `first`: from(14, {"StrCreateTime", "Writer"}) gives {14, "StrCreateTime"} and {15,
    // "Writer"}.
    SlotKeys out;
    for (auto& k : keys)
        out.emplace_back(first++, std::move(k));
    return out;
}
// Joins two runs of slots with a gap between them. For getsContentsData the first run ends at
// obj12 and the second starts at obj14, which leaves obj13 to `fixed`. The slots of `b` keep their
// own numbers; they are not shifted by the length of `a`.
SlotKeys operator+(SlotKeys a, const SlotKeys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One row for each list parser. The row drives the slot test and the no-list test, and the
// slot-name test pairs it by position with its own table, so a row added or moved here has to be
// added or moved there too.
struct ListCase {
    const char* name;
    Parser parse;
    SlotKeys slots;                                  // member -> slot, holding the member itself
    // A row that leaves this out gets an empty list, so its parser is expected to fill no slot
    // beyond those in `slots`.
    std::vector<std::pair<int, std::string>> fixed;  // slots set to a text in every record
};

// Built on first use and shared by the tests as one constant table. Callers may keep references to
// its rows, since the vector lives until the program ends.
const std::vector<ListCase>& listCases() {
    static const std::vector<ListCase> cases = {
        {"getsLoginTypeData", G::getsLoginTypeData, from(0, {"Code", "Name"})},
        {"getsEaccInfoData", G::getsEaccInfoData,
         from(0,
              {"IsBanlace", "IsCardMoney", "IsDisable", "IsGood", "IsLock", "IsSpecial", "accamt",
               "accinfo_flag", "account", "acctype", "acctype_flag", "createdatetime", "name"})},
        {"getsAweekAndHistoryData", G::getsAweekAndHistoryData,
         from(0, {"AccAmt", "AccTypeName", "Account", "CardBalance", "ConsumeType", "EffectDate",
                  "FromJnNumber", "JnDateTime", "PosCode", "MercAccount", "MercName", "SysCode",
                  "SysName", "TranAmt", "TranName"})},
        {"getsCardTypeData", G::getsCardTypeData, from(0, {"Code", "Name"})},
        {"getsPayTypeListData", G::getsPayTypeListData, from(0, {"Code", "Name", "ID", "Value"})},
        {"getsCardNoticeListData", G::getsCardNoticeListData,
         from(0, {"BZ", "CJSJ", "FBJG", "FBXXID", "FBZ", "FWCS", "NR"})},
        {"getsNFixCardListData", G::getsNFixCardListData,
         from(0, {"Addr", "DATETIME", "Email", "FromCardID", "FromName", "Sno", "Tel", "ToIDNo",
                  "ToName"})},
        {"getsAllSubsidyTrjnData", G::getsAllSubsidyTrjnData,
         from(0, {"AccType", "FromAccount", "JndateTime", "SchCode", "SubAmt", "SubType",
                  "Subjnstatus", "SysCode", "SysName", "ToAccount", "TranCode", "TranName"})},
        {"getsContentsData",
         G::getsContentsData,
         from(0, {"ContentCategoryID", "Context", "CreateTime", "DepartmentName", "FireTime", "ID",
                  "KeyWord", "Name", "OverTime", "PicAddr", "Title", "SenderID", "SenderName"}) +
             from(14, {"StrCreateTime", "Writer"}),
         {{13, "0"}}},
        {"getsNetFeeTypeData", G::getsNetFeeTypeData, from(0, {"Code", "Name", "ID", "Value"})},
        {"getsXiaoQuData", G::getsXiaoQuData, from(0, {"Code", "Name", "ID", "Value"})},
        {"getsOrderListData", G::getsOrderListData,
         from(0, {"Amount", "Code", "CreateTime", "FeeState", "NameMemo", "PayState", "SN",
                  "StrCreateTime"})},
        {"getsReceiveListData",
         G::getsReceiveListData,
         from(0, {"ContentCategoryID", "ContentIsRead", "Context", "DepartmentName", "ID"}) +
             from(5, {"SenderID", "SenderName", "Status", "StrCreateTime", "Title"}),
         {{10, "0"}, {11, "0"}}},
        {"getsCopyrightContactData", G::getsCopyrightContactData,
         from(0, {"Code", "ID", "Name", "Value"})},
        {"getsClickAppData", G::getsClickAppData, from(0, {"Area", "Code", "Count", "Name"})},
        {"TrjnTypeData", G::TrjnTypeData, from(0, {"Code", "Name"})},
        {"CampRoundsData", G::CampRoundsData,
         from(0, {"Name", "Address", "Phone", "ID", "Description"})},
        {"BusStationListData", G::BusStationListData, from(0, {"Name", "Address", "ID", "Remark"})},
        {"QueryData", G::QueryData, from(0, {"CJ", "KCMC", "XN", "XQ", "XF", "XH"})},
        {"MerchantListData", G::MerchantListData,
         from(0, {"ID", "Name", "MerAcc", "Logo", "Info"})},
        {"getsHistoryMerchantCardListData", G::getsHistoryMerchantCardListData,
         from(0, {"ID", "Name", "Date", "Amt", "Status"})},
        {"getsFianacyListPayData", G::getsFianacyListPayData, from(0, {"Code", "Value"})},
        {"getsUnCallData", G::getsUnCallData,
         from(0, {"FeeTermID", "ID", "Name", "RawAmount", "RealAmount", "FeeIermID", "Amount"})},
        {"getsFanaceyListData", G::getsFanaceyListData,
         from(0, {"ID", "Account", "Section", "FeeName", "YJJE", "TFJE", "SJJE", "QFJE"})},
        {"getsJiaoFeeTypeData", G::getsJiaoFeeTypeData, from(0, {"K", "V", "ID", "Value"})},
        {"getTasksData", G::getTasksData, from(0, {"Url", "Title", "DateTime", "SchCode"})},
        {"getMyBorrowData", G::getMyBorrowData,
         from(0, {"JYSJ", "YHSJ", "XJCS", "FJ", "BB", "DZZH", "ZZ", "CBS", "CBSJ", "JG", "YM", "ID",
                  "ISBN", "BT", "LX", "JCH"})},
        {"getMyHoldBookData", G::getMyHoldBookData,
         from(0, {"YYSJ", "DSSJ", "QSSJ", "ZT", "CZY", "ID", "ISBN", "BT", "LX", "JCH", "TXM"})},
        {"getQueryBookData", G::getQueryBookData,
         from(6, {"ZZ", "CBS", "CBSJ", "JG", "YM", "ID", "ISBN", "BT", "LX", "JCH"})},
        {"getsTransRecordData", G::getsTransRecordData,
         from(0, {"RecName", "TradeWay", "TradeTime", "TradeName", "Amt", "Status", "Jnl"})},
    };
    return cases;
}

// Wraps `obj` as the server's answer and returns it as body text, so a test goes through the
// parser's own JSON reading. `success` is a JSON value and not a bool, which lets a test send 1,
// "YES" or null in its place.
std::string envelope(const Json& obj, const Json& success = true) {
    return Json{{"success", success}, {"msg", ""}, {"obj", obj}}.dump();
}

// An element carrying every key of a case, each with a value naming its key.
Json fullElement(const ListCase& c) {
    // Started as an object explicitly; a default JSON value is null, and a row without slots would
    // then produce a null element, which the parsers skip.
    Json element = Json::object();
    // The value repeats the key, so two swapped keys show up as a wrong value. Near twins such as
    // "FeeTermID" and "FeeIermID" in getsUnCallData can be told apart this way.
    for (const auto& [slot, key] : c.slots)
        element[key] = "v:" + key;
    return element;
}

// Gives an absent value as "(null)" and a JSON null as "<null>", so a comparison of texts still
// separates the two.
std::string text(const kit::OptJson& v) {
    return textForm(v);
}

}  // namespace

// Every key of every list parser lands in its own slot, and no other slot is filled.
TEST(ListParsers, EveryKeyLandsInItsSlot) {
    for (const auto& c : listCases()) {
        SCOPED_TRACE(c.name);
        Json element = fullElement(c);
        // A member that no parser names. If a parser copied unknown members, it would turn up in
        // one of the slots checked for absence below.
        element["Unrelated"] = "x";
        ItemList records = c.parse(envelope(Json::array({element})));
        ASSERT_EQ(records.size(), 1u);
        const HttpDataItem& r = *records[0];
        // Marks the slots that the row accounts for, from keys and from fixed texts; what stays
        // false must be absent in the record.
        std::vector<bool> expected(HttpDataItem::kSlotCount, false);
        for (const auto& [slot, key] : c.slots) {
            EXPECT_EQ(r.slot(slot), Json("v:" + key)) << "slot obj" << slot << " for " << key;
            expected[slot] = true;
        }
        // These texts come from the parser and not from the element, which carries no member for
        // them: obj13 of getsContentsData is "0" although nothing was sent for it.
        for (const auto& [slot, value] : c.fixed) {
            EXPECT_EQ(r.slot(slot), Json(value)) << "fixed slot obj" << slot;
            expected[slot] = true;
        }
        // Runs over the whole record, not just the parser's range. For getQueryBookData, whose
        // keys start at obj6, this also shows that obj to obj5 stay absent.
        for (int i = 0; i < HttpDataItem::kSlotCount; ++i) {
            if (!expected[i]) {
                EXPECT_FALSE(r.slot(i)) << "slot obj" << i << " should be absent";
            }
        }
        EXPECT_FALSE(r.isOpen());
    }
}

// Answers that carry no usable list give the empty list for every list parser.
TEST(ListParsers, AnswersWithoutAListGiveTheEmptyList) {
    // The bodies go from no JSON at all, through a root of the wrong kind, to an `obj` that is
    // missing, null, empty, a scalar or a single object, then a list without any object in it, and
    // text that breaks off. Those that are envelopes carry a true `success`, so getsCardTypeData,
    // which also tests that member, is refused here for its list.
    const std::vector<std::string> bodies = {
        "",
        "<html><body>500 Internal Server Error</body></html>",
        "null",
        "[]",
        R"([{"success":true,"obj":[{"Code":"a"}]}])",
        R"({"success":true,"msg":""})",
        R"({"success":true,"msg":"","obj":null})",
        R"({"success":true,"msg":"","obj":[]})",
        R"({"success":true,"msg":"","obj":"Code"})",
        R"({"success":true,"msg":"","obj":7})",
        R"({"success":true,"msg":"","obj":{"Code":"a","Name":"b"}})",
        R"({"success":true,"msg":"","obj":[null, 1, "x", [], true]})",
        R"({"success":true,"obj":[{"Code":"a"}])",  // cut short
    };
    // Each parser meets each body, so a new row in the case table is covered without a change
    // here.
    for (const auto& c : listCases()) {
        SCOPED_TRACE(c.name);
        for (const auto& body : bodies)
            EXPECT_TRUE(c.parse(body).empty()) << body;
    }
}

// One record per object element, in order; a null among them is skipped; a member missing in
// one element leaves that slot absent in that record only, and a null member stays a null.
TEST(ListParsers, ElementsAreWalkedInOrderAndMembersKeepTheirPlaces) {
    // Four elements, two of them objects: the null and the scalar give no record, so the second
    // object becomes record 1 and not record 2.
    Json list = Json::array({
        {{"AccAmt", 100}, {"AccTypeName", "主钱包"}, {"TranName", "消费"}},
        nullptr,
        {{"AccTypeName", nullptr}, {"TranName", "充值"}},
        "scalar",
    });
    ItemList r = G::getsAweekAndHistoryData(envelope(list));
    // Stops the test on a wrong count, because the lines below index both records.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]->obj(), Json(100));
    EXPECT_EQ(r[0]->obj1(), Json("主钱包"));
    EXPECT_EQ(r[0]->obj14(), Json("消费"));
    EXPECT_FALSE(r[1]->obj());  // missing in this element only
    EXPECT_EQ(text(r[1]->obj()), "(null)");
    // An ASSERT, since the next line looks inside the value and an absent one has nothing to look
    // into.
    ASSERT_TRUE(r[1]->obj1());
    EXPECT_TRUE(r[1]->obj1()->is_null());  // a JSON null stays a null
    EXPECT_EQ(text(r[1]->obj1()), "<null>");
    EXPECT_EQ(r[1]->obj14(), Json("充值"));
}

// Values stay as they came: numbers keep their kind and very large integers stay exact.
TEST(ListParsers, ValuesStayAsTheyCameAndLargeIntegersStayExact) {
    // Written as raw text so that the digits reach the parser untouched. The three integers are
    // the largest and smallest signed 64-bit values and the largest unsigned one; read as a
    // double, 9223372036854775807 would come out as 9223372036854775808.
    std::string body =
        R"({"success":true,"obj":[{"AccAmt":9223372036854775807,"AccTypeName":-9223372036854775808,)"
        R"("Account":18446744073709551615,"CardBalance":12.5,"ConsumeType":false,)"
        R"("EffectDate":{"a":[1]},"FromJnNumber":[1,"2"]}]})";
    ItemList r = G::getsAweekAndHistoryData(body);
    ASSERT_EQ(r.size(), 1u);
    // Compared in text form, where a single lost digit shows.
    EXPECT_EQ(text(r[0]->obj()), "9223372036854775807");
    EXPECT_EQ(text(r[0]->obj1()), "-9223372036854775808");
    EXPECT_EQ(text(r[0]->obj2()), "18446744073709551615");
    EXPECT_EQ(text(r[0]->obj3()), "12.5");
    // A false value is still a value: it fills its slot as a bool and is not taken for a missing
    // member.
    EXPECT_EQ(r[0]->obj4(), Json(false));
    // Nested objects and lists are stored whole in one slot, with the number 1 and the text "2"
    // inside them keeping their kinds.
    EXPECT_EQ(r[0]->obj5(), Json::parse(R"({"a":[1]})"));
    EXPECT_EQ(r[0]->obj6(), Json::parse(R"([1,"2"])"));
}

// The stated substitutions apply to a JSON null only; a missing member stays absent.
TEST(ListParsers, NullSubstitutions) {
    // `key` is the member sent, `slot` where it lands, and `text` what has to stand there when the
    // member is null.
    struct Case {
        const char* name;
        Parser parse;
        std::string key;
        int slot;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"getsNFixCardListData", G::getsNFixCardListData, "ToName", 8, "无"},
        {"CampRoundsData", G::CampRoundsData, "Phone", 2, "暂无"},
        {"getsContentsData DepartmentName", G::getsContentsData, "DepartmentName", 3, ""},
        {"getsContentsData SenderName", G::getsContentsData, "SenderName", 12, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One answer holds the three states in a fixed order, null, missing and given, so the
        // record index below says which state is checked.
        ItemList r = c.parse(envelope(Json::array({
            {{c.key, nullptr}},
            {{"Other", 1}},
            {{c.key, "张三"}},
        })));
        ASSERT_EQ(r.size(), 3u);
        EXPECT_EQ(r[0]->slot(c.slot), Json(c.text));
        // A substitute here would mean that the parser treats a missing member like a null one.
        EXPECT_FALSE(r[1]->slot(c.slot));
        EXPECT_EQ(r[2]->slot(c.slot), Json("张三"));
    }
    // Only the named members are substituted.
    ItemList r = G::getsNFixCardListData(envelope(Json::array({{{"Addr", nullptr}}})));
    ASSERT_EQ(r.size(), 1u);
    // The same parser that replaces a null `ToName` leaves a null `Addr` as it came.
    EXPECT_TRUE(r[0]->obj()->is_null());
}

// Text-marked slots take the text form: never absent, "(null)" for missing, "<null>" for null;
// the unmarked slots of the same parser keep the value as it came.
TEST(ListParsers, TextMarkedSlotsHoldTheTextForm) {
    // `XH` is left out on purpose: its slot, obj5, has to show the text for a missing member,
    // while the null `XQ` shows the other one.
    ItemList grades = G::QueryData(envelope(Json::array({
        {{"CJ", 95}, {"KCMC", 3}, {"XN", "2013-2014"}, {"XQ", nullptr}, {"XF", 2.5}},
    })));
    ASSERT_EQ(grades.size(), 1u);
    EXPECT_EQ(grades[0]->obj(), Json("95"));
    // `KCMC` is not a marked slot, so the number 3 stays a number, next to `CJ`, where 95 became
    // "95".
    EXPECT_EQ(grades[0]->obj1(), Json(3));
    EXPECT_EQ(grades[0]->obj3(), Json("<null>"));
    EXPECT_EQ(grades[0]->obj4(), Json("2.5"));
    EXPECT_EQ(grades[0]->obj5(), Json("(null)"));

    // Marked and unmarked slots alternate here. `ID`, `Logo` and `Info` are turned into text;
    // `Name` and `MerAcc` are not, so a null `Name` stays null and the missing `MerAcc` stays
    // absent.
    ItemList merchants = G::MerchantListData(envelope(Json::array({
        {{"ID", 12}, {"Name", nullptr}, {"Logo", true}},
    })));
    ASSERT_EQ(merchants.size(), 1u);
    EXPECT_EQ(merchants[0]->obj(), Json("12"));
    EXPECT_TRUE(merchants[0]->obj1()->is_null());
    EXPECT_FALSE(merchants[0]->obj2());
    // The text form of true is "1", not "true".
    EXPECT_EQ(merchants[0]->obj3(), Json("1"));
    EXPECT_EQ(merchants[0]->obj4(), Json("(null)"));
}

// The personal-message list keeps the receivers whole in `dict`; read marks start at "0".
TEST(ListParsers, ReceiveListKeepsReceiversInDict) {
    // A list of objects, compared whole further down, so a parser that kept only the names or the
    // first receiver would fail.
    Json receivers = Json::array({{{"Name", "李四"}}, {{"Name", "王五"}}});
    ItemList r = G::getsReceiveListData(envelope(Json::array({
        {{"ID", 31}, {"Receivers", receivers}, {"Title", "通知"}},
        {{"ID", 32}},
    })));
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0]->dict(), receivers);
    // `Receivers` uses up no numbered slot: `ID` and `Title` sit at obj4 and obj9 just as in the
    // case table.
    EXPECT_EQ(r[0]->obj4(), Json(31));
    EXPECT_EQ(r[0]->obj9(), Json("通知"));
    EXPECT_EQ(r[0]->obj10(), Json("0"));
    EXPECT_EQ(r[0]->obj11(), Json("0"));
    // Without the member `dict` is absent, not an empty list, so a reader has to test it before
    // use.
    EXPECT_FALSE(r[1]->dict());
}

// The fee list's alternative members are taken only when all four order amounts are missing.
TEST(ListParsers, FanaceyListTakesAlternativesOnlyWhenAllFourAreMissing) {
    // These four belong to the slots obj4 to obj7, the same ones that `YJJE`, `TFJE`, `SJJE` and
    // `QFJE` fill, so a record can hold only one of the two sets.
    Json alternatives = {
        {"PayTime", "2014-01-02"}, {"Hander", "张三"}, {"PayWay", "现金"}, {"Amount", 120}};
    Json feeList = alternatives;
    feeList["ID"] = 1;
    // A null order amount counts as present: this one member is enough to keep all the
    // alternatives out.
    Json onlyNull = alternatives;
    onlyNull["YJJE"] = nullptr;
    // A zero amount counts as present too, and `QFJE` is the last of the four, so a parser that
    // tested only the first would be caught.
    Json onlyOne = alternatives;
    onlyOne["QFJE"] = 0;
    // No order amount and only two of the alternatives, to show that they need not come as a full
    // set.
    Json someAlternatives = {{"PayTime", "2014-01-02"}, {"Amount", 5}};

    ItemList r = G::getsFanaceyListData(
        envelope(Json::array({feeList, onlyNull, onlyOne, someAlternatives})));
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0]->obj(), Json(1));
    EXPECT_EQ(r[0]->obj4(), Json("2014-01-02"));
    EXPECT_EQ(r[0]->obj5(), Json("张三"));
    EXPECT_EQ(r[0]->obj6(), Json("现金"));
    EXPECT_EQ(r[0]->obj7(), Json(120));

    // obj4 holds the null `YJJE` itself and not the "2014-01-02" of `PayTime`. The three slots
    // after it stay absent although the element carries members for them.
    ASSERT_TRUE(r[1]->obj4());
    EXPECT_TRUE(r[1]->obj4()->is_null());
    EXPECT_FALSE(r[1]->obj5());
    EXPECT_FALSE(r[1]->obj6());
    EXPECT_FALSE(r[1]->obj7());

    // `PayTime` was sent but is not used. obj7 is the 0 of `QFJE`, not the 120 of `Amount`.
    EXPECT_FALSE(r[2]->obj4());
    EXPECT_EQ(r[2]->obj7(), Json(0));

    EXPECT_EQ(r[3]->obj4(), Json("2014-01-02"));
    // A missing alternative leaves just its own slot absent; `PayTime` before it and `Amount`
    // after it are still taken.
    EXPECT_FALSE(r[3]->obj5());
    EXPECT_EQ(r[3]->obj7(), Json(5));
}

// A station's lines become line records in `array` only when `BusLines` has elements.
TEST(ListParsers, BusStationLinesGoToArray) {
    // The first station has a list of lines with a null among them. The others have an empty list,
    // a null, an object in place of the list, and no member at all.
    ItemList r = G::BusStationListData(envelope(Json::array({
        {{"Name", "东门"},
         {"BusLines",
          Json::array(
              {{{"Name", "1路"}, {"StartStation", "东门"}, {"EndStation", "西门"}, {"ID", 7}},
               nullptr,
               {{"Name", "2路"}}})}},
        {{"Name", "西门"}, {"BusLines", Json::array()}},
        {{"Name", "南门"}, {"BusLines", nullptr}},
        {{"Name", "北门"}, {"BusLines", {{"Name", "3路"}}}},
        {{"Name", "北门"}},
    })));
    // A station is kept whatever its `BusLines` looks like; only the attached lines depend on it.
    ASSERT_EQ(r.size(), 5u);
    // arrayItems() gives a pointer, which is dereferenced on the next line, so the test has to
    // stop here if it is null.
    ASSERT_NE(r[0]->arrayItems(), nullptr);
    const ItemList& lines = *r[0]->arrayItems();
    // Three entries, two records: a null is skipped in the inner list just as in the outer one.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->obj(), Json("1路"));
    EXPECT_EQ(lines[0]->obj1(), Json("东门"));
    EXPECT_EQ(lines[0]->obj2(), Json("西门"));
    EXPECT_EQ(lines[0]->obj3(), Json(7));
    EXPECT_EQ(lines[1]->obj(), Json("2路"));
    EXPECT_FALSE(lines[1]->obj3());
    // Starts at 1 because record 0 is the one station with lines. An empty list counts as no
    // array, so a reader can rely on hasArray() alone to mean that there are lines.
    for (size_t i = 1; i < r.size(); ++i)
        EXPECT_FALSE(r[i]->hasArray()) << i;
}

// The category parser alone reads `success`, by the truth reading.
TEST(ListParsers, CardTypeRefusesUnlessSuccessIsTrue) {
    Json list = Json::array({{{"Code", "1"}, {"Name", "新闻"}}});
    struct Case {
        Json success;
        size_t records;
    };
    // Numbers and texts are read for their truth as well as bools: "YES" lets the list through,
    // while the text "false" and a null refuse it. The list is the same each time, so the record
    // count depends on `success` alone.
    const std::vector<Case> cases = {
        {true, 1},  {1, 1}, {"1", 1}, {"true", 1},  {"YES", 1},
        {false, 0}, {0, 0}, {"0", 0}, {"false", 0}, {nullptr, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(G::getsCardTypeData(envelope(list, c.success)).size(), c.records)
            << c.success.dump();
    }
    EXPECT_TRUE(G::getsCardTypeData(R"({"obj":[{"Code":"1"}]})").empty());  // success missing
    // The other list parsers do not look at `success`.
    EXPECT_EQ(G::TrjnTypeData(envelope(list, false)).size(), 1u);
}

// The one-record parsers: absent `obj` against null, empty text and other kinds.
TEST(OneRecordParsers, AbsentAgainstNullObj) {
    struct Case {
        const char* name;
        Parser parse;
        // The parsers differ when `obj` is missing: with true the answer gives one record with
        // every slot absent, with false it gives the empty list. A caller of the first kind cannot
        // take a non-empty result as proof of data.
        bool absentGivesBlankRecord;
        std::string firstKey;
    };
    const std::vector<Case> cases = {
        {"getsHisTotalData", G::getsHisTotalData, true, "DownLoadTime"},
        {"TransferInfoData", G::TransferInfoData, false, "isNeedBankNo"},
        {"BusLineByIDData", G::BusLineByIDData, true, "StartStation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // `obj` is left out altogether here, which is a different case from the null sent below.
        ItemList absent = c.parse(R"({"success":true,"msg":""})");
        if (c.absentGivesBlankRecord) {
            ASSERT_EQ(absent.size(), 1u);
            for (int i = 0; i < HttpDataItem::kSlotCount; ++i)
                EXPECT_FALSE(absent[0]->slot(i));
        } else {
            EXPECT_TRUE(absent.empty());
        }
        // Each text is spliced into the body as raw JSON, so "\"\"" arrives as an empty text
        // value. A null gives no record even from the parsers that answer a missing `obj` with a
        // blank one, and a list is refused even when it holds an object.
        for (const char* obj : {"null", "\"\"", "0", "[]", "[{\"ID\":1}]", "true"})
            EXPECT_TRUE(c.parse(std::string(R"({"success":true,"obj":)") + obj + "}").empty())
                << obj;
        EXPECT_TRUE(c.parse("[]").empty());
        EXPECT_TRUE(c.parse("not json").empty());
        // The smallest usable answer: one member in an object is enough for a record, and the
        // number 5 reaches obj without becoming text.
        ItemList one = c.parse(envelope({{c.firstKey, 5}}));
        ASSERT_EQ(one.size(), 1u);
        EXPECT_EQ(one[0]->obj(), Json(5));
    }
}

TEST(OneRecordParsers, KeysLandInTheirSlots) {
    struct Case {
        const char* name;
        Parser parse;
        // In slot order: the position of a key in this list is the slot it is expected in.
        std::vector<std::string> keys;
    };
    const std::vector<Case> cases = {
        {"getsHisTotalData",
         G::getsHisTotalData,
         {"DownLoadTime", "FailAmount", "FailCount", "NewAddUser", "SucceedAmount", "SucceedCount",
          "UserCount"}},
        {"TransferInfoData", G::TransferInfoData, {"isNeedBankNo", "isNeedBankPwd", "limit"}},
        {"BusLineByIDData",
         G::BusLineByIDData,
         {"StartStation", "EndStation", "RunSTime", "RunETime", "BusForLine", "Name",
          "BusStationID", "ID", "Remark"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json obj = Json::object();
        for (const auto& k : c.keys)
            obj[k] = "v:" + k;
        ItemList r = c.parse(envelope(obj));
        ASSERT_EQ(r.size(), 1u);
        for (size_t i = 0; i < c.keys.size(); ++i)
            EXPECT_EQ(r[0]->slot(static_cast<int>(i)), Json("v:" + c.keys[i]));
        // The slot just past the last key has to be empty. For TransferInfoData, with three keys,
        // that is obj3.
        EXPECT_FALSE(r[0]->slot(static_cast<int>(c.keys.size())));
    }
}

// The slot names a screen reads (core/AnswerSlots.h) are the keys each parser reads into those
// slots: every key of a case above is the name of its slot, and a kind names no other key.
TEST(SlotNames, EachKindNamesTheKeysOfItsParser) {
    using Keys = std::span<const std::string_view>;
    struct Kind {
        // Repeats the name in the case table and serves only to check that the two tables run in
        // step.
        const char* parser;
        Keys keys;
    };
    // Several parsers can share one kind: CodeName serves three of them, and Borrow serves both
    // the borrowed books and the book search. A change to a shared kind therefore has to hold for
    // each parser listed with it.
    const std::vector<Kind> kinds = {
        {"getsLoginTypeData", CodeName::keys},
        {"getsEaccInfoData", EaccInfo::keys},
        {"getsAweekAndHistoryData", Trjn::keys},
        {"getsCardTypeData", CodeName::keys},
        {"getsPayTypeListData", CodeNameIdValue::keys},
        {"getsCardNoticeListData", CardNotice::keys},
        {"getsNFixCardListData", NFixCard::keys},
        {"getsAllSubsidyTrjnData", SubsidyTrjn::keys},
        {"getsContentsData", Content::keys},
        {"getsNetFeeTypeData", CodeNameIdValue::keys},
        {"getsXiaoQuData", CodeNameIdValue::keys},
        {"getsOrderListData", Order::keys},
        {"getsReceiveListData", Received::keys},
        {"getsCopyrightContactData", CopyrightContact::keys},
        {"getsClickAppData", ClickApp::keys},
        {"TrjnTypeData", CodeName::keys},
        {"CampRoundsData", CampRound::keys},
        {"BusStationListData", BusStation::keys},
        {"QueryData", Grade::keys},
        {"MerchantListData", Merchant::keys},
        {"getsHistoryMerchantCardListData", MerchantPayment::keys},
        {"getsFianacyListPayData", FianacyPay::keys},
        {"getsUnCallData", UnCall::keys},
        {"getsFanaceyListData", Fanacey::keys},
        {"getsJiaoFeeTypeData", JiaoFeeType::keys},
        {"getTasksData", Task::keys},
        {"getMyBorrowData", Borrow::keys},
        {"getMyHoldBookData", HoldBook::keys},
        {"getQueryBookData", Borrow::keys},
        {"getsTransRecordData", TransRecord::keys},
    };
    // Both tables are indexed with the same `i` below, so unequal lengths have to end the test
    // first.
    ASSERT_EQ(kinds.size(), listCases().size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        const ListCase& c = listCases()[i];
        const Kind& kind = kinds[i];
        SCOPED_TRACE(c.name);
        // Compares the characters of the names. A row out of order stops the test here, before its
        // keys are held against the wrong kind.
        ASSERT_STREQ(kind.parser, c.name);
        int named = 0;
        for (const auto& [slot, key] : c.slots) {
            // Checked before the index is used, since a span does not test its bounds: a kind with
            // too few names ends the test instead of reading past its end.
            ASSERT_LT(static_cast<size_t>(slot), kind.keys.size()) << key;
            EXPECT_EQ(kind.keys[slot], key) << "slot obj" << slot;
            ++named;
        }
        // The book search fills only the book part of a borrowing.
        int first = std::string_view(c.name) == "getQueryBookData" ? Borrow::ZZ : 0;
        // Counts the slots that the kind gives a key name, leaving out those with an empty one.
        // For getsContentsData that is 15 of the slots obj to obj15, obj13 being the empty one,
        // against the 15 keys of the case.
        int keyed = 0;
        for (size_t slot = first; slot < kind.keys.size(); ++slot)
            keyed += !kind.keys[slot].empty();
        // The loop above finds a case key that the kind lacks or misplaces; this finds the
        // reverse, a name in the kind that no parser key stands behind. For the book search both
        // counts are 10, `ZZ` to `JCH`.
        EXPECT_EQ(keyed, named);
        // The slot is used as an index without a check, so a kind's list has to reach over its
        // fixed slots as well, for getsReceiveListData up to obj11.
        for (const auto& [slot, text] : c.fixed)
            EXPECT_TRUE(kind.keys[slot].empty()) << "fixed slot obj" << slot << " reads no key";
    }
}

// The names beyond the list cases: the paid fee's alternatives, the bus lines, the one-record
// kinds, the function point as parsed and as the store gives it back, and the card account.
TEST(SlotNames, NamesOfTheOtherKinds) {
    using Keys = std::vector<std::string_view>;
    // Copies the names into a vector because spans have no equality operator, while vectors
    // compare element by element and are printed by the test library when they differ.
    auto keys = [](std::span<const std::string_view> k) { return Keys(k.begin(), k.end()); };
    // The four empty names hold the places of obj to obj3, so that `PayTime` stands at index 4,
    // the slot where the fee list parser puts it.
    EXPECT_EQ(keys(PaidFee::keys), (Keys{"", "", "", "", "PayTime", "Hander", "PayWay", "Amount"}));
    EXPECT_EQ(keys(BusLine::keys), (Keys{"Name", "StartStation", "EndStation", "ID"}));
    EXPECT_EQ(keys(HisTotal::keys), (Keys{"DownLoadTime", "FailAmount", "FailCount", "NewAddUser",
                                          "SucceedAmount", "SucceedCount", "UserCount"}));
    EXPECT_EQ(keys(TransferInfo::keys), (Keys{"isNeedBankNo", "isNeedBankPwd", "limit"}));
    EXPECT_EQ(keys(BusLineDetail::keys),
              (Keys{"StartStation", "EndStation", "RunSTime", "RunETime", "BusForLine", "Name",
                    "BusStationID", "ID", "Remark"}));
    // Two places have no key name, obj1 and obj13. They still have to be listed, or the names
    // after obj1 would all move down by one.
    EXPECT_EQ(keys(FunctionPoint::keys),
              (Keys{"Code", "", "ID", "IconName", "IsDisplay", "IsEnable", "IsNeedLogin", "Name",
                    "Order", "ParentID", "StartContext", "IsNeedPermission", "Paras", ""}));
    // The enumerators are turned into int so that values of different enum types can be compared
    // and printed as plain numbers.
    EXPECT_EQ(int{FunctionPoint::ParentIDAgain}, 13);
    // Read back from table `UI`, the permission flag sits where the start context was parsed.
    EXPECT_EQ(int{StoredFunctionPoint::IsNeedPermission}, int{FunctionPoint::StartContext});
    // Only the permission flag moves between the parsed and the stored form; `Paras` is at obj12
    // in both.
    EXPECT_EQ(int{StoredFunctionPoint::Paras}, int{FunctionPoint::Paras});
    // Sixteen names, obj to obj15. `cardno` at obj3 is the value that the duplicate test of
    // `InfoTable` compares, and that table stores only up to obj12, `deptname`, so the last three
    // are absent in an account read back from the store.
    EXPECT_EQ(keys(CardAccount::keys),
              (Keys{"bankbalance", "bankno", "cardbalance", "cardno", "frozen", "name",
                    "showbankbalance", "sno", "state", "tmpbalance", "pretmpbalance",
                    "standingname", "deptname", "cardtype", "showbankno", "showusertype"}));
}
