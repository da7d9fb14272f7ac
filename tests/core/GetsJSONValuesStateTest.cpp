// The parsers that write local state or return something other than records: the function list
// (table `UI`, sign-in flags), the sign-in (user keys), the card-account record, the record
// count and the fee detail. Real SQLite file and user defaults in a temporary app home.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include "core/AnswerValue.h"
#include "core/Database.h"
#include "core/GetsJSONValues.h"
#include "kit/base/AppPaths.h"
#include "kit/base/RunLoop.h"
#include "kit/base/UserDefaults.h"
#include "kit/testing/TempHome.h"

using namespace core;
using kit::Json;
using G = GetsJSONValues;

namespace {

// `msg` can be set as well, so that an answer can look like a real refusal with a code such as
// "SE" or "NL".
std::string envelope(const Json& obj, const Json& success = true, const char* msg = "") {
    return Json{{"success", success}, {"msg", msg}, {"obj", obj}}.dump();
}

// A complete function point. Most texts are built from the code, so a value that ends up in the
// wrong slot or on the wrong point can be recognised. `IsEnable` is the number 1 and `IsDisplay` a
// true, to show that the records keep the kind a value came in.
Json point(const std::string& code, const Json& order, const Json& needsLogin = false) {
    return {{"Code", code},
            {"ID", code + "-id"},
            {"IconName", code + ".png"},
            {"IsDisplay", true},
            {"IsEnable", 1},
            {"IsNeedLogin", needsLogin},
            {"Name", "名称" + code},
            {"Order", order},
            {"ParentID", 0},
            {"StartContext", "sc"},
            {"IsNeedPermission", false},
            {"Paras", "p=" + code}};
}

// Reduces records to their codes in order, so that parser results and table rows can be compared
// with one short list.
std::vector<std::string> codes(const ItemList& records) {
    std::vector<std::string> out;
    for (const auto& r : records)
        out.push_back(textForm(r->obj()));
    return out;
}

class StateParsers : public ::testing::Test {
protected:
    // Runs after `home` has been set up, so the shared database is opened anew inside this test's
    // home. `TearDown` lets go of it again while the home still exists, since members are
    // destroyed only after `TearDown`.
    void SetUp() override { Database::resetShared(); }
    void TearDown() override { Database::resetShared(); }
    kit::UserDefaults& defaults() { return kit::UserDefaults::standard(); }
    ItemList uiRows() { return Database::shared().readItem(0, 100, "UI"); }
    // What another launch would read: the defaults file as saved (at the loop turn that follows
    // a synchronize).
    Json savedDefaults() {
        // The file is read directly and not through `defaults()`, whose values in memory would
        // look right even if nothing had been saved.
        kit::RunLoop::main().drain();
        std::string text;
        kit::readFile(defaults().file(), text);
        return Json::parse(text);
    }
    kit::testing::TempHome home;
};

}  // namespace

TEST_F(StateParsers, FunctionListIsSortedByOrderIntoRecordsAndTable) {
    // The points come in the order C, A, B, so neither the server's order nor the reverse of it
    // would pass.
    ItemList r =
        G::getsUIData(envelope(Json::array({point("C", 3), point("A", 1), point("B", 2)})));
    EXPECT_EQ(codes(r), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(codes(uiRows()), (std::vector<std::string>{"A", "B", "C"}));

    // The function-point record's slots.
    const HttpDataItem& a = *r[0];
    // `obj1` is a gap in this layout: the code is in slot 0 and the ID already in slot 2. `obj13`
    // holds a 0 that no member of the point supplies.
    EXPECT_EQ(a.obj(), Json("A"));
    EXPECT_FALSE(a.obj1());
    EXPECT_EQ(a.obj2(), Json("A-id"));
    EXPECT_EQ(a.obj3(), Json("A.png"));
    EXPECT_EQ(a.obj4(), Json(true));
    EXPECT_EQ(a.obj5(), Json(1));
    EXPECT_EQ(a.obj6(), Json(false));
    EXPECT_EQ(a.obj7(), Json("名称A"));
    EXPECT_EQ(a.obj8(), Json(1));
    EXPECT_EQ(a.obj9(), Json(0));
    EXPECT_EQ(a.obj10(), Json("sc"));
    EXPECT_EQ(a.obj11(), Json(false));
    EXPECT_EQ(a.obj12(), Json("p=A"));
    EXPECT_EQ(a.obj13(), Json(0));
}

TEST_F(StateParsers, OrderComparesNumbersAsNumbersAndTextsAsTexts) {
    // 2.5 must go before 10 although one is a fraction and the other is not. The largest unsigned
    // value must go last among the numbers; read as a signed integer it would be -1 and land at
    // the front. As texts, "10" comes before "9" because '1' is less than '9'. "ten" and "same"
    // share the order 10, so only a stable sort keeps them in the order they came.
    ItemList r = G::getsUIData(envelope(Json::array({
        point("ten", 10),
        point("two", 2.5),
        point("t9", "9"),
        point("t10", "10"),
        point("none", nullptr),
        point("big", 18446744073709551615ull),
        point("neg", -1),
        point("same", 10),
    })));
    // Numbers before texts, then other kinds; equal keys keep the server's order.
    EXPECT_EQ(codes(r),
              (std::vector<std::string>{"neg", "two", "ten", "same", "big", "t10", "t9", "none"}));
}

TEST_F(StateParsers, FunctionListSetsSignInFlags) {
    // A flag's key is the code followed by "login". All three flags are set beforehand, because
    // otherwise a flag that was removed could not be told from one that never existed.
    defaults().set("Gonelogin", true);  // a code the new list no longer has
    defaults().set("Nulllogin", true);
    defaults().set("Missinglogin", true);
    Json missing = point("Missing", 4);
    // `point` always writes this member, so it has to be taken out to get a point without it.
    missing.erase("IsNeedLogin");
    G::getsUIData(envelope(Json::array({point("News", 1, false), point("CardManage", 2, "1"),
                                        point("Null", 3, nullptr), missing})));

    // A flag is stored as it came, so "1" stays a text and readers have to cope with either kind.
    // A null or missing member removes an old flag instead of leaving it at its former value.
    // Codes that are not in the list are not touched, hence "Gonelogin" survives.
    EXPECT_EQ(defaults().object("Newslogin"), Json(false));  // as it came
    EXPECT_EQ(defaults().object("CardManagelogin"), Json("1"));
    EXPECT_FALSE(defaults().object("Nulllogin"));
    EXPECT_FALSE(defaults().object("Missinglogin"));
    EXPECT_EQ(defaults().object("Gonelogin"), Json(true));

    Json saved = savedDefaults();  // saved before the parser returns
    EXPECT_EQ(saved["Newslogin"], Json(false));
    EXPECT_EQ(saved["CardManagelogin"], Json("1"));
    EXPECT_FALSE(saved.contains("Nulllogin"));
}

TEST_F(StateParsers, RefusedOrMalformedFunctionListChangesNothing) {
    // Gives the failed answers below something to destroy: two rows, one flag that is true and one
    // that is false.
    G::getsUIData(envelope(Json::array({point("A", 1, true), point("B", 2)})));
    const std::vector<std::string> bodies = {
        envelope(nullptr, false, "SE"),
        R"({"success":true})",
        envelope("text"),
        envelope({{"Code", "X"}}),
        "[]",
        "not json",
        "",
    };
    // The returned list is empty for each of these bodies, but the table and both flags must still
    // hold what the first call wrote. Checking inside the loop shows which body did the damage.
    for (const auto& body : bodies) {
        EXPECT_TRUE(G::getsUIData(body).empty()) << body;
        EXPECT_EQ(codes(uiRows()), (std::vector<std::string>{"A", "B"})) << body;
        EXPECT_EQ(defaults().object("Alogin"), Json(true)) << body;
        EXPECT_EQ(defaults().object("Blogin"), Json(false)) << body;
    }
}

// A list without a single usable point (an object with a Code) would replace the stored list
// with one that opens nothing, and the next start would not ask again.
TEST_F(StateParsers, AListWithoutAUsablePointChangesNothing) {
    // The one stored point whose survival shows that nothing was written.
    G::getsUIData(envelope(Json::array({point("A", 1, true)})));
    Json noCode = point("X", 2);
    noCode.erase("Code");
    Json nullCode = point("Y", 3);
    nullCode["Code"] = nullptr;
    // An empty list, a list without objects, and a list whose objects have a missing or null code.
    // All three arrive with `success` true, so that flag alone cannot protect the stored list.
    for (const Json& list : {Json::array(), Json::array({nullptr, 5, "text", Json::array()}),
                             Json::array({noCode, nullCode, nullptr})}) {
        SCOPED_TRACE(list.dump());
        EXPECT_TRUE(G::getsUIData(envelope(list)).empty());
        EXPECT_EQ(codes(uiRows()), (std::vector<std::string>{"A"}));
        EXPECT_EQ(defaults().object("Alogin"), Json(true));
        // The text form of a missing code is "(null)", so a parser that did not check for the code
        // would set a flag under this key.
        EXPECT_FALSE(defaults().contains("(null)login"));
    }
}

TEST_F(StateParsers, ElementsThatAreNoPointsAreSkipped) {
    // With order 0 this point would come first if it were kept. It is dropped without spoiling the
    // rest, so one bad element does not cost the whole list.
    Json noCode = point("X", 0);
    noCode.erase("Code");
    ItemList r =
        G::getsUIData(envelope(Json::array({nullptr, point("A", 2), 5, noCode, point("B", 1)})));
    EXPECT_EQ(codes(r), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(codes(uiRows()), (std::vector<std::string>{"B", "A"}));
    EXPECT_FALSE(defaults().contains("(null)login"));
}

// A rewrite that fails part-way leaves the former function list whole: no partial, no empty
// table. The failure is forced with a trigger that refuses one of the new rows.
TEST_F(StateParsers, InterruptedRewriteLeavesTheFormerFunctionList) {
    G::getsUIData(envelope(Json::array({point("A", 1), point("B", 2)})));
    {
        // A second connection to the same file plants the trigger. The enclosing block closes it
        // before the parser writes, so it cannot hold a lock on the file at that moment.
        SQLite::Database other((kit::AppPaths::documents() / "Database.db").string(),
                               SQLite::OPEN_READWRITE);
        other.exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON UI WHEN NEW.name1 = 'Bad' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    // Sorted by order, X and Y are inserted before "Bad" is refused, so the failure comes in the
    // middle of the rewrite. RAISE(ABORT) takes back only the statement that failed. A and B can
    // therefore be there afterwards only if the whole rewrite is one transaction that gets rolled
    // back. "Xlogin" shows that flags must not be set until the table has been written.
    EXPECT_TRUE(
        G::getsUIData(envelope(Json::array({point("X", 1, true), point("Y", 2), point("Bad", 3)})))
            .empty());  // the caller learns that the list was not taken
    EXPECT_EQ(codes(uiRows()), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(defaults().contains("Xlogin"));  // nor its flags

    // The next list must be accepted on the same shared connection, so the failed attempt may not
    // leave a transaction open. The trigger is still there but no longer matches a row.
    G::getsUIData(envelope(Json::array({point("X", 1), point("Y", 2)})));
    EXPECT_EQ(codes(uiRows()), (std::vector<std::string>{"X", "Y"}));
}

TEST_F(StateParsers, SignInWritesTheSixUserKeys) {
    // An old value that must be replaced even though the answer brings only a null for it.
    defaults().set("phoneKey", "old");
    Json user = {{"sno", "2013001"}, {"cardno", 123456}, {"id", 42},
                 {"myfuncs", "A,B"}, {"name", "张三"},   {"phone", nullptr}};
    // The numbers 123456 and 42 are stored as texts, so readers of these keys can expect a text
    // whatever kind the server sent.
    EXPECT_TRUE(G::userInfoAndFuncsData(envelope(user)));
    EXPECT_EQ(defaults().object("snoKey"), Json("2013001"));
    EXPECT_EQ(defaults().object("accountKey"), Json("123456"));
    EXPECT_EQ(defaults().object("UserIdKey"), Json("42"));
    EXPECT_EQ(defaults().object("AccessFunctionKey"), Json("A,B"));
    EXPECT_EQ(defaults().object("userName"), Json("张三"));
    EXPECT_EQ(defaults().object("phoneKey"), Json("<null>"));  // a null does not make it false
    EXPECT_EQ(savedDefaults()["snoKey"], Json("2013001"));

    // A missing phone also overwrites the old value, this time with "(null)", and the sign-in
    // still succeeds. Code that shows the phone has to expect both "<null>" and "(null)".
    user.erase("phone");
    EXPECT_TRUE(G::userInfoAndFuncsData(envelope(user)));
    EXPECT_EQ(defaults().object("phoneKey"), Json("(null)"));
}

TEST_F(StateParsers, SignInLackingANumberWritesTheKeysAndFails) {
    // Removes one of the three required members at a time. False does not mean that nothing was
    // stored: the keys are written before the result is known, as "AccessFunctionKey" shows, so a
    // caller must not read them as a sign of success.
    for (const char* key : {"sno", "cardno", "id"}) {
        Json user = {{"sno", "s"}, {"cardno", "c"}, {"id", "i"}, {"myfuncs", "f"}};
        user.erase(key);
        EXPECT_FALSE(G::userInfoAndFuncsData(envelope(user))) << key;
        EXPECT_EQ(defaults().object("AccessFunctionKey"), Json("f")) << key;
    }
    // Left by the last round, the one without "id".
    EXPECT_EQ(defaults().object("UserIdKey"), Json("(null)"));
}

TEST_F(StateParsers, SignInWithoutAUserObjectWritesNothing) {
    // Here false does mean that nothing was written: the former "snoKey" stays and "phoneKey" is
    // never created. The difference from the test above is that there is no user object to read at
    // all.
    defaults().set("snoKey", "kept");
    for (const std::string& body :
         {envelope(nullptr, false, "NL"), envelope(Json::array()), envelope("x"),
          std::string(R"({"success":true})"), std::string("[]"), std::string("garbage")}) {
        EXPECT_FALSE(G::userInfoAndFuncsData(body)) << body;
        EXPECT_EQ(defaults().object("snoKey"), Json("kept")) << body;
        EXPECT_FALSE(defaults().object("phoneKey")) << body;
    }
}

TEST_F(StateParsers, CardAccountRecordNeedsTheTextReadingOfSuccess) {
    // In slot order from 0 to 15. "eaccinfos" is not among them because it goes to the record's
    // array value and not to a slot.
    const std::vector<std::string> keys = {
        "bankbalance", "bankno",     "cardbalance",     "cardno",
        "frozen",      "name",       "showbankbalance", "sno",
        "state",       "tmpbalance", "pretmpbalance",   "standingname",
        "deptname",    "cardtype",   "showbankno",      "showusertype"};
    Json account = Json::object();
    for (const auto& k : keys)
        account[k] = "v:" + k;
    // The null in front would be skipped if the accounts were walked into records. It must stay,
    // since the list is kept raw and whoever reads it has to deal with such elements.
    Json eacc = Json::array({nullptr, {{"Name", "电子账户"}, {"Code", 3}}});
    account["eaccinfos"] = eacc;

    ItemList r = G::getsInfoData(envelope(account));
    ASSERT_EQ(r.size(), 1u);
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(r[0]->slot(static_cast<int>(i)), Json("v:" + keys[i])) << keys[i];
    // Must hold before the value is dereferenced.
    ASSERT_NE(r[0]->arrayValue(), nullptr);
    EXPECT_EQ(*r[0]->arrayValue(), eacc);  // as it came, null element included

    account["eaccinfos"] = "none";  // not a list: still kept as it came
    ASSERT_EQ(G::getsInfoData(envelope(account)).size(), 1u);
    EXPECT_EQ(*G::getsInfoData(envelope(account))[0]->arrayValue(), Json("none"));
    account.erase("eaccinfos");
    EXPECT_FALSE(G::getsInfoData(envelope(account))[0]->hasArray());

    // The text form of `success` has to be "1". True, 1 and "1" all read that way, while the text
    // "true" reads "true" and is refused, as is "YES", both of which `getsCardTypeData` accepts.
    for (const Json& success : {Json(1), Json("1")})
        EXPECT_EQ(G::getsInfoData(envelope(account, success)).size(), 1u) << success.dump();
    for (const Json& success : {Json("true"), Json(false), Json(2), Json("YES"), Json(nullptr)})
        EXPECT_TRUE(G::getsInfoData(envelope(account, success)).empty()) << success.dump();
    EXPECT_TRUE(G::getsInfoData(R"({"obj":{"cardno":"1"}})").empty());  // success missing
    EXPECT_TRUE(G::getsInfoData(envelope(nullptr)).empty());
    // A list around a valid account is refused; the parser does not look inside it for the record.
    EXPECT_TRUE(G::getsInfoData(envelope(Json::array({account}))).empty());
}

TEST_F(StateParsers, RecordCountIsTheTextFormOfObj) {
    // The count is handed on as text and not checked to be a number: a null or missing `obj` gives
    // "<null>" or "(null)", which a caller must not convert blindly. 12345678901234567890 is
    // beyond the signed 64-bit range but keeps all its digits.
    EXPECT_EQ(G::TrjnCountData(envelope(12)), "12");
    EXPECT_EQ(G::TrjnCountData(envelope("7")), "7");
    EXPECT_EQ(G::TrjnCountData(envelope(nullptr)), "<null>");
    EXPECT_EQ(G::TrjnCountData(R"({"success":true})"), "(null)");
    EXPECT_EQ(G::TrjnCountData(R"({"obj":12345678901234567890})"), "12345678901234567890");
    // No value at all is kept for answers that are no JSON object, so it can be told apart from an
    // object without `obj`.
    EXPECT_EQ(G::TrjnCountData("[12]"), std::nullopt);
    EXPECT_EQ(G::TrjnCountData("<html>"), std::nullopt);
}

TEST_F(StateParsers, FeeDetailHasTwelvePositions) {
    Json fee = {{"Name", "学费"},
                {"StrStartDate", "2014-09-01 00:00:00"},
                {"StrEndDate", "2014-12-31"},
                {"MercName", "财务处"},
                {"RawAmount", 5000},
                {"RealAmount", 4800.5},
                {"StartDate", "/Date(1409500800000)/"},
                {"EndDate", nullptr},
                {"ID", 9},
                {"FeeTermID", "T1"},
                {"Merc", "M"}};
    std::vector<Json> v = G::getsUnCallDetailData(envelope(fee));
    EXPECT_EQ(v, (std::vector<Json>{"学费", "2014-09-01", "2014-12-31", "财务处", "学费", 5000,
                                    4800.5, "/Date(1409500800000)/", nullptr, 9, "T1", "M"}));

    // The amount due is RawAmount whenever the member is there, a null one too; Amount stands
    // in only for a missing RawAmount.
    fee["Amount"] = 50;
    EXPECT_EQ(G::getsUnCallDetailData(envelope(fee))[5], Json(5000));
    fee["RawAmount"] = nullptr;
    EXPECT_EQ(G::getsUnCallDetailData(envelope(fee))[5], Json(nullptr));

    fee.erase("RawAmount");
    fee.erase("RealAmount");
    fee["StrStartDate"] = nullptr;
    fee.erase("StrEndDate");
    fee.erase("Merc");
    v = G::getsUnCallDetailData(envelope(fee));
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[1], Json(""));
    EXPECT_EQ(v[2], Json(""));
    EXPECT_EQ(v[5], Json(50));
    EXPECT_EQ(v[6], Json(""));
    EXPECT_EQ(v[11], Json(""));

    fee.erase("Amount");
    EXPECT_EQ(G::getsUnCallDetailData(envelope(fee))[5], Json(""));
    EXPECT_EQ(G::getsUnCallDetailData(envelope(Json::object())).size(), 12u);
    for (const std::string& body : {envelope(nullptr), envelope(Json::array({fee})),
                                    std::string(R"({"success":true})"), std::string("x")})
        EXPECT_TRUE(G::getsUnCallDetailData(body).empty()) << body;
}
