// The local store on a real SQLite file in a temporary app home: the schema, the slot-to-column
// mappings and their round trips, the duplicate tests, the last-record rule of the single-row
// tables, single-message deletion, bound values and table-name checks, quiet failure, and the
// function list's reads matching the file after every write.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "core/AnswerValue.h"
#include "core/Database.h"
#include "core/GetsJSONValues.h"
#include "kit/base/AppPaths.h"
#include "kit/testing/TempHome.h"

using namespace core;
using kit::Json;
using kit::OptJson;

namespace {

std::shared_ptr<HttpDataItem> record(std::initializer_list<std::pair<int, OptJson>> slots) {
    auto r = HttpDataItem::make();
    for (const auto& [slot, value] : slots)
        r->setSlot(slot, value);
    return r;
}

// A card message as the poll stores it: text, title, type, flag, time, stamp, ID, holder.
std::shared_ptr<HttpDataItem> message(const std::string& text, int id, const std::string& sno,
                                      const std::string& stamp = "20140102030405") {
    return record({{0, Json(text)},
                   {1, Json("标题")},
                   {2, Json("CardInfo")},
                   {3, Json("1")},
                   {4, Json("2014/01/02 03:04:05")},
                   {5, Json(stamp)},
                   {6, Json(id)},
                   {7, Json(sno)}});
}

std::vector<std::string> column(const ItemList& rows, int slot) {
    std::vector<std::string> out;
    for (const auto& r : rows)
        out.push_back(textForm(r->slot(slot)));
    return out;
}

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { Database::resetShared(); }
    void TearDown() override { Database::resetShared(); }
    Database& db() { return Database::shared(); }
    std::filesystem::path file() { return kit::AppPaths::documents() / "Database.db"; }
    int rowCount(const std::string& table) {
        SQLite::Database other(file().string(), SQLite::OPEN_READONLY);
        return other.execAndGet("select count(*) from " + table).getInt();
    }
    kit::testing::TempHome home;
};

}  // namespace

TEST_F(DatabaseTest, CreatesTheFourTablesInDocuments) {
    db();
    ASSERT_TRUE(std::filesystem::exists(home.path() / "Documents" / "Database.db"));
    SQLite::Database other(file().string(), SQLite::OPEN_READONLY);
    SQLite::Statement q(other,
                        "select name, sql from sqlite_master where type = 'table' and "
                        "name != 'sqlite_sequence' order by rowid");
    std::vector<std::string> names;
    while (q.executeStep())
        names.push_back(q.getColumn(0).getString());
    EXPECT_EQ(names,
              (std::vector<std::string>{"UI", "CardMessageTable", "InfoTable", "MyNewsTable"}));
    EXPECT_EQ(
        other.execAndGet("select sql from sqlite_master where name = 'MyNewsTable'").getString(),
        "CREATE TABLE MyNewsTable (serial integer  Primary Key Autoincrement,name TEXT(1024),"
        "name1 TEXT(1024),name2 TEXT(1024),name3 TEXT(1024),name4 TEXT(1024),"
        "name5 TEXT(1024),name6 TEXT(1024),name7 TEXT(1024))");
}

// A function list goes through the parser into `UI` and comes back with the permission flag in
// obj10, obj11 absent, no start context, and every value as text.
TEST_F(DatabaseTest, FunctionListRoundTrip) {
    Json list = Json::array();
    for (int i = 0; i < 5; ++i) {
        list.push_back({{"Code", "F" + std::to_string(i)},
                        {"ID", 100 + i},
                        {"IconName", "icon" + std::to_string(i)},
                        {"IsDisplay", true},
                        {"IsEnable", false},
                        {"IsNeedLogin", i % 2 == 0},
                        {"Name", "功能"},
                        {"Order", i + 1},
                        {"ParentID", nullptr},
                        {"StartContext", "ctx"},
                        {"IsNeedPermission", i == 3 ? Json("1") : Json(0)},
                        {"Paras", {{"k", i}}}});
    }
    ItemList parsed =
        GetsJSONValues::getsUIData(Json{{"success", true}, {"msg", ""}, {"obj", list}}.dump());
    ASSERT_EQ(parsed.size(), 5u);

    ItemList rows = db().readItem(0, 100, "UI");
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(column(rows, 0), (std::vector<std::string>{"F0", "F1", "F2", "F3", "F4"}));
    const HttpDataItem& r = *rows[3];
    EXPECT_EQ(r.obj(), Json("F3"));
    EXPECT_FALSE(r.obj1());
    EXPECT_EQ(r.obj2(), Json("103"));
    EXPECT_EQ(r.obj3(), Json("icon3"));
    EXPECT_EQ(r.obj4(), Json("1"));
    EXPECT_EQ(r.obj5(), Json("0"));
    EXPECT_EQ(r.obj6(), Json("0"));
    EXPECT_EQ(rows[2]->obj6(), Json("1"));
    EXPECT_EQ(r.obj7(), Json("功能"));
    EXPECT_EQ(r.obj8(), Json("4"));
    EXPECT_FALSE(r.obj9());           // a JSON null comes back absent
    EXPECT_EQ(r.obj10(), Json("1"));  // IsNeedPermission, not the start context
    EXPECT_FALSE(r.obj11());
    EXPECT_EQ(r.obj12(), Json(R"({"k":3})"));
    EXPECT_FALSE(r.obj13());
    EXPECT_EQ(rows[0]->obj10(), Json("0"));

    EXPECT_EQ(column(db().readItem(3, 10, "UI"), 0), (std::vector<std::string>{"F3", "F4"}));
    EXPECT_EQ(column(db().readItem(1, 2, "UI"), 0), (std::vector<std::string>{"F1", "F2"}));
    EXPECT_TRUE(db().readItem(5, 10, "UI").empty());
    EXPECT_TRUE(db().readItem(0, 0, "UI").empty());
}

// `UI` refuses a list whose last record's icon name is already stored.
TEST_F(DatabaseTest, FunctionPointDuplicateTestUsesTheIconName) {
    db().insertArray({record({{0, Json("A")}, {3, Json("a.png")}})}, "UI");
    EXPECT_TRUE(db().isExistItem({record({{3, Json("a.png")}})}, "UI"));
    db().insertArray({record({{0, Json("B")}, {3, Json("b.png")}}),
                      record({{0, Json("C")}, {3, Json("a.png")}})},
                     "UI");
    EXPECT_EQ(column(db().readItem(0, 100, "UI"), 0), (std::vector<std::string>{"A"}));
}

TEST_F(DatabaseTest, CardAccountDuplicateTestUsesTheCardNumber) {
    auto account = [](const std::string& cardno, const std::string& name) {
        auto r = HttpDataItem::make();
        for (int i = 0; i <= 15; ++i)
            r->setSlot(i, Json("v" + std::to_string(i)));
        r->setObj3(Json(cardno));
        r->setObj5(Json(name));
        return r;
    };
    db().insertArray({account("1001", "张三")}, "InfoTable");
    db().insertArray({account("1001", "李四")}, "InfoTable");  // same card number: nothing
    ItemList rows = db().readItem(0, 10, "InfoTable");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->obj5(), Json("张三"));
    for (int i = 0; i <= 12; ++i) {
        if (i != 3 && i != 5) {
            EXPECT_EQ(rows[0]->slot(i), Json("v" + std::to_string(i))) << i;
        }
    }
    EXPECT_FALSE(rows[0]->obj13());  // only obj ... obj12 are stored

    // Only the last record of a list is inserted.
    db().insertArray({account("2002", "王五"), account("3003", "赵六")}, "InfoTable");
    EXPECT_EQ(column(db().readItem(0, 10, "InfoTable"), 3),
              (std::vector<std::string>{"1001", "3003"}));

    // An absent or null card number never matches.
    db().insertArray({record({{0, Json("x")}})}, "InfoTable");
    db().insertArray({record({{0, Json("y")}, {3, Json(nullptr)}})}, "InfoTable");
    EXPECT_FALSE(db().isExistItem({record({})}, "InfoTable"));
    EXPECT_EQ(rowCount("InfoTable"), 4);
}

TEST_F(DatabaseTest, MessageTablesKeepOnlyTheLastRecordOfAList) {
    for (const char* table : {"CardMessageTable", "MyNewsTable"}) {
        SCOPED_TRACE(table);
        db().insertArray({message("一", 1, "s"), message("二", 2, "s"), message("三", 3, "s")},
                         table);
        ItemList rows = db().readItem(0, 1000, table);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0]->obj(), Json("三"));
        EXPECT_EQ(rows[0]->obj6(), Json("3"));
        EXPECT_EQ(rows[0]->obj7(), Json("s"));
        EXPECT_FALSE(rows[0]->obj8());
        // Messages have no duplicate test.
        db().insertArray({message("三", 3, "s")}, table);
        EXPECT_EQ(rowCount(table), 2);
    }
}

// The list's last record is read only when there is one: empty lists and lists of null
// entries insert nothing and never match.
TEST_F(DatabaseTest, EmptyListsDoNothing) {
    for (const char* table : {"UI", "InfoTable", "CardMessageTable", "MyNewsTable"}) {
        SCOPED_TRACE(table);
        EXPECT_FALSE(db().isExistItem({}, table));
        db().insertArray({}, table);
        db().insertArray({nullptr, nullptr}, table);
        EXPECT_EQ(rowCount(table), 0);
        EXPECT_TRUE(db().readItem(0, 10, table).empty());
    }
    db().insertArray({message("一", 1, "s"), nullptr}, "CardMessageTable");
    EXPECT_EQ(column(db().readItem(0, 10, "CardMessageTable"), 0),
              (std::vector<std::string>{"一"}));
}

// Deleting one card message removes exactly that message: not the others of the same poll
// (same received stamp), not another holder's message with the same ID.
TEST_F(DatabaseTest, SingleMessageDeleteRemovesExactlyOneMessage) {
    const std::string table = "CardMessageTable";
    db().insertArray({message("a", 5, "s1")}, table);
    db().insertArray({message("b", 6, "s1")}, table);  // same stamp: same poll
    db().insertArray({message("c", 5, "s2")}, table);  // another holder, same ID
    db().insertArray({message("d", 7, "s1")}, table);
    db().insertArray({message("d", 7, "s1")}, table);  // stored twice

    ItemList rows = db().readItem(0, 1000, table);
    ASSERT_EQ(rows.size(), 5u);
    db().deleteHeadLinesDb(table, *rows[0]);
    EXPECT_EQ(column(db().readItem(0, 1000, table), 0),
              (std::vector<std::string>{"b", "c", "d", "d"}));
    db().deleteHeadLinesDb(table, *rows[3]);
    EXPECT_EQ(column(db().readItem(0, 1000, table), 0), (std::vector<std::string>{"b", "c", "d"}));
    // A record built by a screen with the ID as a number finds the stored text.
    db().deleteHeadLinesDb(table, *message("x", 6, "s1"));
    EXPECT_EQ(column(db().readItem(0, 1000, table), 0), (std::vector<std::string>{"c", "d"}));
    // A message that is not stored removes nothing.
    db().deleteHeadLinesDb(table, *message("x", 99, "s1"));
    db().deleteHeadLinesDb(table, HttpDataItem());
    EXPECT_EQ(rowCount(table), 2);
    // The value form is for UI and InfoTable only.
    db().deleteHeadLinesDb(table, Json("c"));
    EXPECT_EQ(rowCount(table), 2);

    db().insertArray({message("m", 1, "s1")}, "MyNewsTable");
    db().deleteHeadLinesDb("MyNewsTable", *message("m", 1, "s1"));
    EXPECT_EQ(rowCount("MyNewsTable"), 0);
}

TEST_F(DatabaseTest, DeleteByNameAndDeleteAll) {
    db().insertArray(
        {record({{3, Json("a.png")}, {0, Json("A")}}), record({{3, Json("b.png")}, {0, Json("B")}}),
         record({{3, Json("a.png")}, {0, Json("C")}})},
        "UI");
    db().deleteHeadLinesDb("UI", Json("a.png"));
    EXPECT_EQ(column(db().readItem(0, 100, "UI"), 0), (std::vector<std::string>{"B"}));
    db().deleteHeadLinesDb("UI", Json(nullptr));  // matches nothing
    EXPECT_EQ(rowCount("UI"), 1);
    // A message record is not a key for UI.
    db().deleteHeadLinesDb("UI", *record({{6, Json("b.png")}, {7, Json("b.png")}}));
    EXPECT_EQ(rowCount("UI"), 1);
    db().deleteHeadLinesDb("UI");
    EXPECT_EQ(rowCount("UI"), 0);
}

// Slot values are bound, never written into statements, and stored in their text form.
TEST_F(DatabaseTest, ValuesAreBoundAndStoredAsText) {
    const std::string hostile = "x'); delete from UI; drop table InfoTable; --";
    db().insertArray({record({{0, Json(hostile)},
                              {1, Json(9223372036854775807)},
                              {2, Json(18446744073709551615ull)},
                              {3, Json(-2.5)},
                              {4, Json(true)},
                              {5, Json(nullptr)},
                              {6, Json::array({1, "二"})},
                              {7, Json(std::string("a\0b", 3))}})},
                     "CardMessageTable");
    ItemList rows = db().readItem(0, 10, "CardMessageTable");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->obj(), Json(hostile));
    EXPECT_EQ(rows[0]->obj1(), Json("9223372036854775807"));
    EXPECT_EQ(rows[0]->obj2(), Json("18446744073709551615"));
    EXPECT_EQ(rows[0]->obj3(), Json("-2.5"));
    EXPECT_EQ(rows[0]->obj4(), Json("1"));
    EXPECT_FALSE(rows[0]->obj5());
    EXPECT_EQ(rows[0]->obj6(), Json(R"([1,"二"])"));
    EXPECT_EQ(rows[0]->obj7(), Json(std::string("a\0b", 3)));
    db().deleteHeadLinesDb("UI", Json(hostile));
    EXPECT_EQ(rowCount("InfoTable"), 0);  // still there
}

// The function list is kept in memory once written or read whole: what its readers get is, slot
// for slot, what a store opened afresh reads from the file, after every kind of write.
TEST_F(DatabaseTest, FunctionListReadsMatchTheFileAfterEveryWrite) {
    auto sameAsFile = [&](const char* step) {
        SCOPED_TRACE(step);
        ItemList kept = db().readItem(0, 100, "UI");
        ItemList slice = db().readItem(1, 2, "UI");
        Database::resetShared();
        ItemList read = db().readItem(0, 100, "UI");
        ASSERT_EQ(kept.size(), read.size());
        for (size_t i = 0; i < read.size(); ++i)
            for (int slot = 0; slot < HttpDataItem::kSlotCount; ++slot)
                EXPECT_EQ(kept[i]->slot(slot), read[i]->slot(slot)) << i << " obj" << slot;
        EXPECT_EQ(column(slice, 0), column(db().readItem(1, 2, "UI"), 0));
    };
    ItemList list = {record({{0, Json("A")},
                             {2, Json(101)},
                             {3, Json("a.png")},
                             {4, Json(true)},
                             {9, Json(nullptr)},
                             {11, Json(-2.5)},
                             {12, Json{{"k", Json::array({1, "二"})}}},
                             {13, Json("ParentID")}}),
                     nullptr, record({{0, Json("B")}, {3, Json("b.png")}, {10, Json("dropped")}}),
                     record({{0, Json("C")}, {3, Json("c.png")}})};
    ASSERT_TRUE(db().rewriteTable(list, "UI"));
    sameAsFile("rewritten");
    ASSERT_TRUE(db().rewriteTable(list, "UI"));  // unchanged: not written again
    sameAsFile("rewritten with the same list");
    // A read handed out is the reader's own: changing it changes no later read.
    db().readItem(0, 100, "UI")[0]->setObj(Json("changed"));
    EXPECT_EQ(column(db().readItem(0, 1, "UI"), 0), (std::vector<std::string>{"A"}));

    db().insertArray({record({{0, Json("D")}, {3, Json("d.png")}})}, "UI");
    EXPECT_EQ(column(db().readItem(0, 100, "UI"), 0),
              (std::vector<std::string>{"A", "B", "C", "D"}));
    sameAsFile("appended");
    db().deleteHeadLinesDb("UI", Json("b.png"));
    EXPECT_EQ(column(db().readItem(0, 100, "UI"), 0), (std::vector<std::string>{"A", "C", "D"}));
    sameAsFile("one deleted");
    db().deleteHeadLinesDb("UI");
    EXPECT_TRUE(db().readItem(0, 100, "UI").empty());
    sameAsFile("emptied");
}

TEST_F(DatabaseTest, OtherTableNamesDoNothing) {
    db().insertArray({record({{3, Json("a.png")}})}, "UI");
    for (const char* name : {"ui", "UI ", "sqlite_master", "UI; drop table UI", "", "Info"}) {
        SCOPED_TRACE(name);
        db().insertArray({record({{3, Json("b.png")}})}, name);
        EXPECT_TRUE(db().readItem(0, 10, name).empty());
        EXPECT_FALSE(db().isExistItem({record({{3, Json("a.png")}})}, name));
        db().deleteHeadLinesDb(name);
        db().deleteHeadLinesDb(name, Json("a.png"));
        EXPECT_FALSE(db().rewriteTable({}, name));
    }
    EXPECT_EQ(rowCount("UI"), 1);
}

// A file that is no store of this client is set aside as "Database.db.corrupt" and a new store
// works at once.
TEST_F(DatabaseTest, ADamagedStoreIsSetAsideAndANewOneTakesItsPlace) {
    auto writeBytes = [&](const std::string& bytes) {
        Database::resetShared();
        std::filesystem::remove(file());
        kit::writeFileAtomically(file(), bytes);
    };
    auto truncated = [&] {
        Database::resetShared();
        std::filesystem::remove(file());
        ItemList rows;
        for (int i = 0; i < 2000; ++i)
            rows.push_back(
                record({{3, Json("icon" + std::to_string(i))}, {0, Json(std::string(200, 'x'))}}));
        EXPECT_TRUE(db().rewriteTable(rows, "UI"));
        Database::resetShared();
        std::string bytes;
        kit::readFile(file(), bytes);
        EXPECT_GT(bytes.size(), 100000u);
        return bytes.substr(0, bytes.size() / 3);
    };
    auto otherSchema = [&] {
        Database::resetShared();
        std::filesystem::remove(file());
        {
            SQLite::Database other(file().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
            other.exec("CREATE TABLE UI (id integer, title text)");
            other.exec("INSERT INTO UI VALUES (1, 'not ours')");
        }
        std::string bytes;
        kit::readFile(file(), bytes);
        return bytes;
    };
    std::string random(8192, '\0');
    for (size_t i = 0; i < random.size(); ++i)
        random[i] = static_cast<char>((i * 2654435761u) >> 13);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"random bytes", random},
        {"a text file", "Database.db was here\n"},
        {"truncated", truncated()},
        {"another schema", otherSchema()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(c.bytes);
        Database& store = db();
        ASSERT_TRUE(store.isOpen());
        std::string aside;
        ASSERT_TRUE(kit::readFile(file().string() + ".corrupt", aside));
        EXPECT_TRUE(aside == c.bytes);  // as it was found
        EXPECT_TRUE(store.rewriteTable({record({{3, Json("a.png")}, {0, Json("A")}})}, "UI"));
        store.insertArray({message("卡消息", 1, "20150101")}, "CardMessageTable");
        EXPECT_EQ(store.readItem(0, 10, "UI").size(), 1u);
        EXPECT_EQ(store.readItem(0, 10, "CardMessageTable").size(), 1u);
        // The next start finds a sound store and keeps it.
        Database::resetShared();
        std::filesystem::remove(file().string() + ".corrupt");
        EXPECT_EQ(db().readItem(0, 10, "UI").size(), 1u);
        EXPECT_FALSE(std::filesystem::exists(file().string() + ".corrupt"));
    }
}

// A store whose file cannot be opened reports nothing: reads are empty, writes change nothing.
TEST_F(DatabaseTest, UnopenableFileFailsQuietly) {
    std::filesystem::create_directories(file());  // a folder where the file should be
    Database& store = db();
    EXPECT_FALSE(store.isOpen());
    store.insertArray({record({{3, Json("a.png")}})}, "UI");
    EXPECT_TRUE(store.readItem(0, 10, "UI").empty());
    EXPECT_FALSE(store.isExistItem({record({{3, Json("a.png")}})}, "UI"));
    store.deleteHeadLinesDb("UI");
    EXPECT_FALSE(store.rewriteTable({record({{3, Json("a.png")}})}, "UI"));
    // A function list that could not be stored is not taken.
    EXPECT_TRUE(GetsJSONValues::getsUIData(R"({"obj":[{"Code":"A"}]})").empty());
}

// The store opened on a thread of its own at launch, with its first change made there: the main
// thread's first use finds that change done, and a damaged or unopenable file is handled as on a
// first use on the main thread. With the store open already, the change is made at once.
TEST_F(DatabaseTest, AStoreOpenedInTheBackgroundHasItsFirstChangeMadeBeforeItsFirstUse) {
    auto withHeadline = [&] {
        db().insertArray({record({{0, Json("头条")}, {3, Json("7")}})}, "InfoTable");
        ASSERT_EQ(db().readItem(0, 10, "InfoTable").size(), 1u);
    };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool open;
        bool setAside;
    };
    const std::vector<Case> cases = {
        {"a sound store", withHeadline, true, false},
        {"no store yet", [] {}, true, false},
        {"random bytes", [&] { kit::writeFileAtomically(file(), std::string(4096, '\x5a')); }, true,
         true},
        {"a folder in its place", [&] { std::filesystem::create_directories(file()); }, false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Database::resetShared();
        std::filesystem::remove_all(file());
        std::filesystem::remove(file().string() + ".corrupt");
        c.arrange();
        Database::resetShared();
        std::thread::id madeOn;
        Database::openSharedInBackground([&](Database& store) {
            madeOn = std::this_thread::get_id();
            store.deleteHeadLinesDb("InfoTable");
        });
        Database& store = db();
        EXPECT_NE(madeOn, std::thread::id());
        EXPECT_NE(madeOn, std::this_thread::get_id());
        EXPECT_EQ(store.isOpen(), c.open);
        EXPECT_EQ(std::filesystem::exists(file().string() + ".corrupt"), c.setAside);
        EXPECT_TRUE(store.readItem(0, 10, "InfoTable").empty());
    }
    std::filesystem::remove_all(file());
    Database::resetShared();
    withHeadline();
    bool made = false;
    Database::openSharedInBackground([&](Database& store) {
        made = true;
        store.deleteHeadLinesDb("InfoTable");
    });
    EXPECT_TRUE(made);
    EXPECT_TRUE(db().readItem(0, 10, "InfoTable").empty());
}

// The shared store follows the app home, so a fresh home starts with an empty store.
TEST_F(DatabaseTest, SharedStoreFollowsTheAppHome) {
    db().insertArray({record({{3, Json("a.png")}})}, "UI");
    {
        kit::testing::TempHome other;
        EXPECT_TRUE(Database::shared().readItem(0, 10, "UI").empty());
        EXPECT_EQ(Database::shared().file(), other.path() / "Documents" / "Database.db");
    }
    kit::AppPaths::setHome(home.path());
    EXPECT_EQ(Database::shared().readItem(0, 10, "UI").size(), 1u);
}
