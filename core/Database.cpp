#include "core/Database.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <future>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "core/AnswerValue.h"
#include "kit/base/AppPaths.h"
#include "kit/base/Log.h"

namespace core {

namespace fs = std::filesystem;
using kit::Json;
using kit::OptJson;

// One of the four tables: its literal name, which is the only text that ever goes into a
// statement, and how record slots map onto its text columns name, name1, ...
struct Database::Table {
    const char* name;
    std::vector<int> storedSlot;    // column i holds this slot on insert
    std::vector<int> readSlot;      // column i comes back into this slot
    bool insertsAll;                // every record of a list, or only its last one
    const char* existsQuery;        // the duplicate test, or nullptr
    bool singleMessages;            // rows are deleted one message at a time
    bool keepsRows;                 // its rows are kept in memory once known (see keptRows_)
    std::array<int, 2> messageKey;  // the slots that tell one stored message (message tables)
};

namespace {

// SQLite's message names the failure (a missing table, a full disk, a locked file); the values
// are bound as arguments, so no stored value ever appears in it.
void logFailure(const char* operation, const std::string& table, const std::exception& e) {
    kit::Log::debug("Database", std::string(operation) + " " + table + ": " + e.what());
}

// The creation statements, in the order they run.
constexpr std::array<const char*, 4> kCreateStatements = {
    "CREATE TABLE IF NOT EXISTS UI (serial integer  Primary Key Autoincrement,name TEXT(1024),"
    "name1 TEXT(1024),name2 TEXT(1024),name3 TEXT(1024),name4 TEXT(1024),name5 TEXT(1024),"
    "name6 TEXT(1024),name7 TEXT(1024),name8 TEXT(1024),name9 TEXT(1024),name10 TEXT(1024),"
    "name11 TEXT(1024),name12 TEXT(1024))",
    "CREATE TABLE IF NOT EXISTS CardMessageTable (serial integer  Primary Key Autoincrement,"
    "name TEXT(1024),name1 TEXT(1024),name2 TEXT(1024),name3 TEXT(1024),name4 TEXT(1024),"
    "name5 TEXT(1024),name6 TEXT(1024),name7 TEXT(1024))",
    "CREATE TABLE IF NOT EXISTS InfoTable (serial integer  Primary Key Autoincrement,"
    "name TEXT(1024),name1 TEXT(1024),name2 TEXT(1024),name3 TEXT(1024),name4 TEXT(1024),"
    "name5 TEXT(1024),name6 TEXT(1024),name7 TEXT(1024),name8 TEXT(1024),name9 TEXT(1024),"
    "name10 TEXT(1024),name11 TEXT(1024),name12 TEXT(1024))",
    "CREATE TABLE IF NOT EXISTS MyNewsTable (serial integer  Primary Key Autoincrement,"
    "name TEXT(1024),name1 TEXT(1024),name2 TEXT(1024),name3 TEXT(1024),name4 TEXT(1024),"
    "name5 TEXT(1024),name6 TEXT(1024),name7 TEXT(1024))",
};

std::vector<int> identity(int n) {
    std::vector<int> slots(n);
    for (int i = 0; i < n; ++i)
        slots[i] = i;
    return slots;
}

std::string columnList(size_t n) {
    std::string text = "name";
    for (size_t i = 1; i < n; ++i)
        text += ",name" + std::to_string(i);
    return text;
}

std::string placeholders(size_t n) {
    std::string text = "?";
    for (size_t i = 1; i < n; ++i)
        text += ",?";
    return text;
}

// A slot value in its stored form: nothing (NULL) for absent or JSON null, a list or object as
// its compact JSON text (as stores written before have it), else its text form.
std::optional<std::string> storedText(const OptJson& value) {
    if (!value || value->is_null())
        return std::nullopt;
    if (value->is_structured())
        return value->dump(-1, ' ', false, Json::error_handler_t::replace);
    return textForm(*value);
}

void bindValue(SQLite::Statement& statement, int index, const OptJson& value) {
    if (auto text = storedText(value))
        statement.bind(index, *text);
    else
        statement.bind(index);
}

int64_t clampToInt64(size_t n) {
    constexpr auto max = static_cast<size_t>(std::numeric_limits<int64_t>::max());
    return static_cast<int64_t>(std::min(n, max));
}

// The last record of a list that is not a null entry; nullptr for a list without one.
const HttpDataItem* lastRecord(const ItemList& items) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (*it)
            return it->get();
    return nullptr;
}

std::unique_ptr<Database>& sharedSlot() {
    static std::unique_ptr<Database> slot;
    return slot;
}

// The shared store being opened on a thread of its own, until shared() takes it.
std::future<std::unique_ptr<Database>>& pendingOpen() {
    static std::future<std::unique_ptr<Database>> pending;
    return pending;
}

// Waits for a store being opened in the background and makes it the shared one.
void takePendingOpen() {
    auto& pending = pendingOpen();
    if (pending.valid())
        sharedSlot() = pending.get();
}

}  // namespace

const Database::Table* Database::findTable(const std::string& name) {
    // The start context of a function point (obj10) is not kept; the permission flag, parsed
    // into obj11, is stored in name10 and so comes back in obj10, where the menus read it.
    static const std::array<Table, 4> all = {{
        {"UI",
         {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 11, 12, 13},
         {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 12, 13},
         true,
         "select name from UI where name = ?",
         false,
         true,
         {}},
        // A card message is its ID for one card holder.
        {"CardMessageTable", identity(8), identity(8), false, nullptr, true, false, {6, 7}},
        {"InfoTable",
         identity(13),
         identity(13),
         false,
         "select name from InfoTable where name3 = ?",
         false,
         false,
         {}},
        // A personal message row keeps no receiver: the message is its ID from its sender.
        {"MyNewsTable", identity(8), identity(8), false, nullptr, true, false, {4, 5}},
    }};
    for (const auto& table : all)
        if (name == table.name)
            return &table;
    return nullptr;
}

Database& Database::shared() {
    takePendingOpen();
    auto& slot = sharedSlot();
    fs::path file = kit::AppPaths::documents() / "Database.db";
    if (!slot || slot->file() != file) {
        slot.reset();
        slot = std::make_unique<Database>(file);
    }
    return *slot;
}

void Database::openSharedInBackground(std::function<void(Database&)> first) {
    if (pendingOpen().valid() || sharedSlot()) {
        if (first)
            first(shared());
        return;
    }
    fs::path file = kit::AppPaths::documents() / "Database.db";
    try {
        pendingOpen() = std::async(std::launch::async, [file, first = std::move(first)] {
            auto store = std::make_unique<Database>(file);
            if (first)
                first(*store);
            return store;
        });
    } catch (const std::system_error&) {
        // No thread to be had: opened here, as on first use.
        if (first)
            first(shared());
    }
}

void Database::resetShared() {
    takePendingOpen();
    sharedSlot().reset();
}

Database::Database(fs::path file) : file_(std::move(file)) {
    ensureOpen();
}

Database::~Database() = default;

// Opens the file when it is not open yet and creates the tables. A file that is no database,
// is damaged or holds tables of another shape would keep every list empty for good: it is set
// aside and a new store takes its place. A store that cannot be opened for another reason (no
// room, no access) stays closed, and every operation on it does nothing until a later one can
// open it.
bool Database::ensureOpen() {
    if (db_)
        return true;
    OpenResult result = open();
    if (result == OpenResult::Damaged) {
        setAside();
        result = open();
    }
    if (result != OpenResult::Open) {
        db_.reset();
        return false;
    }
    return true;
}

Database::OpenResult Database::open() {
    auto damaged = [](const SQLite::Exception& e) {
        int code = e.getErrorCode();
        return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
    };
    try {
        db_ = std::make_unique<SQLite::Database>(file_.string(),
                                                 SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    } catch (const SQLite::Exception& e) {
        logFailure("open", file_.filename().string(), e);
        db_.reset();
        return damaged(e) ? OpenResult::Damaged : OpenResult::Failed;
    }
    try {
        SQLite::Statement check(*db_, "PRAGMA quick_check");
        if (!check.executeStep() || check.getColumn(0).getString() != "ok")
            return OpenResult::Damaged;
        // A table of one of these names but with other columns (a store of something else) is
        // no store of this client. Checked before anything is created, so that the file is set
        // aside as it was found.
        for (const char* name : {"UI", "CardMessageTable", "InfoTable", "MyNewsTable"}) {
            const Table* table = findTable(name);
            if (tableExists(name) && !hasColumns(*table))
                return OpenResult::Damaged;
        }
        for (const char* statement : kCreateStatements)
            db_->exec(statement);
    } catch (const SQLite::Exception& e) {
        logFailure("create", "tables", e);
        // A creation statement that fails on a sound file leaves the later tables uncreated;
        // their statements fail.
        return damaged(e) ? OpenResult::Damaged : OpenResult::Open;
    }
    try {
        // Write-ahead logging with normal syncing: a commit no longer waits for the disk, and a
        // process that ends or is killed loses no committed row (a power loss may lose the last
        // commits, never the file).
        db_->exec("PRAGMA journal_mode=WAL");
        db_->exec("PRAGMA synchronous=NORMAL");
    } catch (const std::exception& e) {
        logFailure("open", "journal mode", e);
    }
    return OpenResult::Open;
}

bool Database::hasColumns(const Table& table) {
    try {
        SQLite::Statement probe(*db_, "select serial," + columnList(table.readSlot.size()) +
                                          " from " + table.name + " limit 0");
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Database::tableExists(const char* name) {
    try {
        SQLite::Statement query(*db_,
                                "select 1 from sqlite_master where type = 'table' and name = ?");
        query.bind(1, name);
        return query.executeStep();
    } catch (const std::exception&) {
        return false;
    }
}

// Moves the file (and its journal files) to "Database.db.corrupt", replacing an older one, where
// it can still be looked at; the next open creates a new store.
void Database::setAside() {
    kit::Log::debug("Database", "set aside a damaged " + file_.filename().string());
    db_.reset();
    keptRows_.reset();
    std::error_code ec;
    fs::path aside = file_.string() + ".corrupt";
    fs::rename(file_, aside, ec);
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path journal = file_.string() + suffix;
        fs::remove(aside.string() + suffix, ec);
        if (fs::exists(journal, ec))
            fs::rename(journal, aside.string() + suffix, ec);
    }
}

bool Database::holdsExactly(const ItemList& items, const Table& table) {
    // The rows the records would be stored as, in order.
    std::vector<std::vector<std::optional<std::string>>> wanted;
    auto rowOf = [&](const HttpDataItem& record) {
        std::vector<std::optional<std::string>> row;
        for (int slot : table.storedSlot)
            row.push_back(storedText(record.slot(slot)));
        return row;
    };
    if (table.insertsAll) {
        for (const auto& record : items)
            if (record)
                wanted.push_back(rowOf(*record));
    } else if (const HttpDataItem* last = lastRecord(items)) {
        wanted.push_back(rowOf(*last));
    }
    const size_t columns = table.storedSlot.size();
    SQLite::Statement query(*db_, std::string("select ") + columnList(columns) + " from " +
                                      table.name + " order by serial");
    size_t n = 0;
    while (query.executeStep()) {
        if (n >= wanted.size())
            return false;
        for (size_t c = 0; c < columns; ++c) {
            SQLite::Column column = query.getColumn(static_cast<int>(c));
            std::optional<std::string> have;
            if (!column.isNull())
                have = column.getString();
            if (have != wanted[n][c])
                return false;
        }
        ++n;
    }
    return n == wanted.size();
}

bool Database::existsIn(const ItemList& items, const Table& table) {
    if (!table.existsQuery)
        return false;
    const HttpDataItem* last = lastRecord(items);
    if (!last)
        return false;
    const OptJson& key = last->obj3();
    if (!key || key->is_null())
        return false;  // an absent value never matches
    SQLite::Statement query(*db_, table.existsQuery);
    bindValue(query, 1, key);
    return query.executeStep();
}

void Database::insertRows(const ItemList& items, const Table& table) {
    if (existsIn(items, table))
        return;
    const size_t columns = table.storedSlot.size();
    SQLite::Statement insert(*db_, std::string("insert into ") + table.name + " (" +
                                       columnList(columns) + ") values (" + placeholders(columns) +
                                       ")");
    auto insertOne = [&](const HttpDataItem& record) {
        insert.reset();
        for (size_t i = 0; i < columns; ++i)
            bindValue(insert, static_cast<int>(i + 1), record.slot(table.storedSlot[i]));
        insert.exec();
    };
    if (table.insertsAll) {
        for (const auto& record : items)
            if (record)
                insertOne(*record);
    } else if (const HttpDataItem* last = lastRecord(items)) {
        insertOne(*last);
    }
}

void Database::insertArray(const ItemList& items, const std::string& tableName) {
    const Table* table = findTable(tableName);
    if (!table || !ensureOpen())
        return;
    if (table->keepsRows)
        keptRows_.reset();  // read again when next asked for
    try {
        insertRows(items, *table);
    } catch (const std::exception& e) {
        logFailure("insertArray", tableName, e);
        // Failures are not reported to the caller; the rows inserted before stay, as each insert
        // stands alone.
    }
}

bool Database::isExistItem(const ItemList& items, const std::string& tableName) {
    const Table* table = findTable(tableName);
    if (!table || !ensureOpen())
        return false;
    try {
        return existsIn(items, *table);
    } catch (const std::exception& e) {
        logFailure("isExistItem", tableName, e);
        return false;
    }
}

ItemList Database::rowsAsStored(const ItemList& items, const Table& table) {
    ItemList rows;
    auto rowOf = [&](const HttpDataItem& record) {
        auto row = HttpDataItem::make();
        for (size_t i = 0; i < table.storedSlot.size(); ++i)
            if (auto text = storedText(record.slot(table.storedSlot[i])))
                row->setSlot(table.readSlot[i], Json(*text));
        rows.push_back(std::move(row));
    };
    if (table.insertsAll) {
        for (const auto& record : items)
            if (record)
                rowOf(*record);
    } else if (const HttpDataItem* last = lastRecord(items)) {
        rowOf(*last);
    }
    return rows;
}

ItemList Database::copiesOf(const ItemList& rows, size_t offset, size_t count) {
    ItemList copies;
    for (size_t i = offset; i < rows.size() && copies.size() < count; ++i)
        copies.push_back(std::make_shared<HttpDataItem>(*rows[i]));
    return copies;
}

ItemList Database::readRows(SQLite::Statement& select, const Table& table) {
    ItemList rows;
    const size_t columns = table.readSlot.size();
    while (select.executeStep()) {
        auto record = HttpDataItem::make();
        for (size_t i = 0; i < columns; ++i) {
            SQLite::Column column = select.getColumn(static_cast<int>(i));
            if (!column.isNull())
                record->setSlot(table.readSlot[i], Json(column.getString()));
        }
        rows.push_back(std::move(record));
    }
    return rows;
}

ItemList Database::readItem(size_t offset, size_t count, const std::string& tableName) {
    const Table* table = findTable(tableName);
    if (!table || !ensureOpen())
        return {};
    if (table->keepsRows && keptRows_)
        return copiesOf(*keptRows_, offset, count);
    try {
        SQLite::Statement select(*db_, "select " + columnList(table->readSlot.size()) + " from " +
                                           table->name + " order by serial limit ?,?");
        select.bind(1, clampToInt64(offset));
        select.bind(2, clampToInt64(count));
        ItemList rows = readRows(select, *table);
        // Fewer rows than asked for from the first one on: that is the whole table.
        if (table->keepsRows && offset == 0 && rows.size() < count)
            keptRows_ = copiesOf(rows, 0, rows.size());
        return rows;
    } catch (const std::exception& e) {
        logFailure("readItem", tableName, e);
        return {};
    }
}

ItemList Database::readNewestItems(const std::string& holder, size_t count,
                                   const std::string& tableName) {
    const Table* table = findTable(tableName);
    if (!table || !table->singleMessages || !ensureOpen())
        return {};
    try {
        SQLite::Statement select(*db_, "select " + columnList(table->readSlot.size()) + " from " +
                                           table->name +
                                           " where name7 = ? order by serial desc limit ?");
        select.bind(1, holder);
        select.bind(2, clampToInt64(count));
        return readRows(select, *table);
    } catch (const std::exception& e) {
        logFailure("readNewestItems", tableName, e);
        return {};
    }
}

void Database::deleteHeadLinesDb(const std::string& tableName) {
    const Table* table = findTable(tableName);
    if (!table || !ensureOpen())
        return;
    if (table->keepsRows)
        keptRows_.reset();
    try {
        // An empty table is left alone: emptying it again would still cost a commit.
        std::string any = std::string("select exists (select 1 from ") + table->name + ")";
        if (db_->execAndGet(any).getInt() != 0)
            db_->exec(std::string("delete from ") + table->name);
        if (table->keepsRows)
            keptRows_ = ItemList();
    } catch (const std::exception& e) {
        logFailure("deleteHeadLinesDb", tableName, e);
    }
}

void Database::deleteHeadLinesDb(const std::string& tableName, const Json& value) {
    const Table* table = findTable(tableName);
    if (!table || table->singleMessages || !ensureOpen())
        return;
    if (table->keepsRows)
        keptRows_.reset();
    try {
        SQLite::Statement remove(*db_,
                                 std::string("delete from ") + table->name + " where name = ?");
        bindValue(remove, 1, value);
        remove.exec();
    } catch (const std::exception& e) {
        logFailure("deleteHeadLinesDb", tableName, e);
    }
}

// Messages carry no key of their own in their slots; a message is one ID for one card holder.
// The poll stores each message ID once, so this finds one row; should the same message have
// been stored twice, only the earlier row goes, and the deletion still removes one message.
void Database::deleteHeadLinesDb(const std::string& tableName, const HttpDataItem& message) {
    const Table* table = findTable(tableName);
    if (!table || !table->singleMessages || !ensureOpen())
        return;
    try {
        SQLite::Statement remove(*db_,
                                 std::string("delete from ") + table->name +
                                     " where serial = (select serial from " + table->name +
                                     " where name6 is ? and name7 is ? order by serial limit 1)");
        bindValue(remove, 1, message.obj6());
        bindValue(remove, 2, message.obj7());
        remove.exec();
    } catch (const std::exception& e) {
        logFailure("deleteHeadLinesDb", tableName, e);
    }
}

bool Database::insertMessages(const ItemList& messages, const std::string& tableName) {
    const Table* table = findTable(tableName);
    if (!table || !table->singleMessages || !ensureOpen())
        return false;
    try {
        SQLite::Transaction transaction(*db_);
        for (const auto& message : messages)
            if (message)
                insertRows({message}, *table);
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        logFailure("insertMessages", tableName, e);
        return false;  // rolled back: none of them is stored
    }
}

bool Database::containsMessage(const std::string& tableName, const HttpDataItem& message) {
    const Table* table = findTable(tableName);
    if (!table || !table->singleMessages || !ensureOpen())
        return false;
    try {
        const auto [first, second] = table->messageKey;
        SQLite::Statement query(*db_, std::string("select 1 from ") + table->name + " where name" +
                                          std::to_string(first) + " is ? and name" +
                                          std::to_string(second) + " is ? limit 1");
        bindValue(query, 1, message.slot(first));
        bindValue(query, 2, message.slot(second));
        return query.executeStep();
    } catch (const std::exception& e) {
        logFailure("containsMessage", tableName, e);
        return false;
    }
}

bool Database::rewriteTable(const ItemList& items, const std::string& tableName) {
    const Table* table = findTable(tableName);
    if (!table || !ensureOpen())
        return false;
    if (table->keepsRows)
        keptRows_.reset();
    try {
        // A list the table already holds, row for row, is not written again.
        if (!holdsExactly(items, *table)) {
            SQLite::Transaction transaction(*db_);
            db_->exec(std::string("delete from ") + table->name);
            insertRows(items, *table);
            transaction.commit();
        }
        // The table holds these records now: its readers take them from here.
        if (table->keepsRows)
            keptRows_ = rowsAsStored(items, *table);
        return true;
    } catch (const std::exception& e) {
        logFailure("rewriteTable", tableName, e);
        return false;  // the transaction rolled back: the table is as it was
    }
}

}  // namespace core
