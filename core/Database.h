// Database: the client's local store, four small tables in the SQLite file "Database.db" in the
// app home's Documents folder.
//
//   UI                the server's function list (written by GetsJSONValues::getsUIData)
//   InfoTable         the card-account record
//   CardMessageTable  card messages received by the background poll
//   MyNewsTable       personal messages received by the background poll
//
// Rows go in and come out as answer records (ItemList of std::shared_ptr<HttpDataItem>), each
// slot mapped to a text column. Slot values are always bound as statement arguments and stored
// as text (a text unchanged, a number in decimal, a boolean as "1"/"0", a list or object as its
// JSON text); an absent slot or a JSON null is stored as NULL. Read back, every column is a text
// and NULL an absent slot, so a JSON null comes back absent.
//
// Table names are checked against the four literal names above; any other name makes an
// operation do nothing (reads give an empty list). SQLite failures never reach the caller: reads
// give empty lists, writes change nothing, and the debug log (kit::Log) names the failure. The
// file is kept in write-ahead-log mode with normal syncing: commits do not wait for the disk, and
// a process that ends or is killed loses no committed row. A file that is not a sound store of
// these tables (not a database, damaged, tables of other columns) is renamed
// "Database.db.corrupt" when opened, and a new store is created in its place. The rows of `UI`
// are kept in memory once written or read whole, and its reads are answered from there: the
// store assumes it is the file's only writer. One shared instance, main thread only (but for its
// opening at launch, which may run on a thread of its own: openSharedInBackground).
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/HttpDataItem.h"
#include "kit/base/Json.h"

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace core {

class Database {
public:
    // The shared store of the current app home, opened (and its tables created) on first use.
    // Lives for the process; when the app home changes (tests), the next call opens the store of
    // the new home. Do not keep the reference past a change of home or a resetShared().
    static Database& shared();
    // Opens the shared store on a thread of its own and runs `first` on it there, while the
    // launch goes on; shared() waits for both, so `first` is the store's first use whenever the
    // main thread asks for it. Without a thread to be had, or with the store open already, opens
    // it here (as on first use) and runs `first`.
    static void openSharedInBackground(std::function<void(Database&)> first = {});
    // Closes the shared store; the next shared() opens it again (tests).
    static void resetShared();

    // Opens `file` (creating it) and runs the four creation statements in order, each only when
    // the one before succeeded. A file that is no sound store is set aside first (above).
    explicit Database(std::filesystem::path file);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::filesystem::path& file() const { return file_; }
    bool isOpen() const { return db_ != nullptr; }

    // Inserts rows unless isExistItem() holds: for `UI` every record, in list order; for the other
    // tables only the list's last record. Empty lists and null entries insert nothing. Each
    // statement stands by itself.
    void insertArray(const ItemList& items, const std::string& table);

    // The rows from `offset` (counting from 0), at most `count` of them, in insertion order.
    // Table `UI` reads back with IsNeedPermission (column name10) in obj10 and obj11 absent.
    ItemList readItem(std::size_t offset, std::size_t count, const std::string& table);

    // `CardMessageTable` and `MyNewsTable`: the newest rows of one card holder, newest first: at
    // most `count` rows whose holder's number (`name7`, slot obj7) equals `holder`, by
    // descending `serial`. Empty for `UI` and `InfoTable`.
    ItemList readNewestItems(const std::string& holder, std::size_t count,
                             const std::string& table);

    // Deletes every row of the table (an empty table is not written to).
    void deleteHeadLinesDb(const std::string& table);
    // `UI` and `InfoTable`: deletes the rows whose column `name` equals `value` (stored form).
    // Does nothing for the message tables, whose messages are deleted one by one (below).
    void deleteHeadLinesDb(const std::string& table, const kit::Json& value);
    // `CardMessageTable` and `MyNewsTable`: deletes exactly one stored message, the one with the
    // message ID (`obj6`) and the card holder's number (`obj7`) of `message` (of two identical
    // ones, the earlier stored), and no other row. Does nothing for `UI` and `InfoTable`.
    void deleteHeadLinesDb(const std::string& table, const HttpDataItem& message);

    // True when the table already holds the list's last record: for `UI` a row whose `name`
    // (icon name) equals its obj3; for `InfoTable` a row whose `name3` (card number) equals its
    // obj3. False for the other tables, an empty list, and an absent or null obj3.
    bool isExistItem(const ItemList& items, const std::string& table);

    // `CardMessageTable` and `MyNewsTable`: inserts every record of `messages`, in list order, in
    // one transaction: all are stored or, on any failure, none. Returns whether it was committed.
    bool insertMessages(const ItemList& messages, const std::string& table);
    // `CardMessageTable` and `MyNewsTable`: true when the table already holds `message`: for
    // `CardMessageTable` a row with its message ID (`obj6`) and card holder's number (`obj7`),
    // for `MyNewsTable` a row with its message ID (`obj4`) and sender ID (`obj5`).
    bool containsMessage(const std::string& table, const HttpDataItem& message);

    // Empties the table and inserts `items` as insertArray() does, in one transaction: the table
    // ends with the new rows or, on any failure, as it was. Returns whether it was committed. A
    // table that already holds exactly those rows, in that order, is left as it is (true).
    bool rewriteTable(const ItemList& items, const std::string& table);

private:
    struct Table;
    enum class OpenResult { Open, Failed, Damaged };
    static const Table* findTable(const std::string& name);
    bool ensureOpen();
    OpenResult open();
    bool tableExists(const char* name);
    bool hasColumns(const Table& table);
    void setAside();
    void insertRows(const ItemList& items, const Table& table);
    bool existsIn(const ItemList& items, const Table& table);
    // Whether the table's rows are exactly what storing `items` would make them.
    bool holdsExactly(const ItemList& items, const Table& table);
    static ItemList readRows(SQLite::Statement& select, const Table& table);
    // The rows storing `items` makes, as reading them back gives them.
    static ItemList rowsAsStored(const ItemList& items, const Table& table);
    // Copies of at most `count` of `rows` from `offset` on (readers get records of their own).
    static ItemList copiesOf(const ItemList& rows, std::size_t offset, std::size_t count);

    std::filesystem::path file_;
    std::unique_ptr<SQLite::Database> db_;
    // The rows of `UI` as the table holds them, once a rewrite or a whole read made them known,
    // so that the function list the start-up has just parsed and stored reaches the tab bar and
    // the menus without being read back; any other write to the table forgets them.
    std::optional<ItemList> keptRows_;
};

}  // namespace core
