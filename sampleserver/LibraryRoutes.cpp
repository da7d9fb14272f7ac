/*
 * Serves a reader's loans and reservations, renewals, new reservations and catalogue searches from
 * one data file plus per-reader state in the ledger. The file is loaded once at installation, and
 * the handlers share that one copy. Each handler first resolves the session and stops there if it
 * finds no user. Reader data is then reached only through a callback that runs on the reader's
 * ledger entry, which is filled from the file on first use. The lists join those stored entries
 * with catalogue data at answer time, so the ledger holds little more than book IDs, dates and
 * states.
 */
#include "sampleserver/LibraryRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <memory>

#include "sampleserver/RouteKit.h"

namespace sampleserver {

using nlohmann::json;

namespace {

// The date `days` from today, "yyyy-MM-dd" in the server's time zone.
std::string dayFromToday(int days) {
    return route::localDay(days, "%Y-%m-%d");
}

// "yyyy-MM-dd" moved by `days`.
std::string addDays(const std::string& date, int days) {
    return route::movedDay(date, days, "%Y-%m-%d");
}

// An empty `part` matches even a book that lacks the member. The default "" covers only a missing
// member: one that is present but not text makes json's value() throw, so the data file must keep
// these members as strings.
bool contains(const json& book, const char* member, const std::string& part) {
    return part.empty() || book.value(member, "").find(part) != std::string::npos;
}

// `pubdate`: "0" or "" any; else a four-digit year and a month number (0: any month).
bool publishedIn(const json& book, const std::string& pubdate) {
    if (pubdate.empty() || pubdate == "0")
        return true;
    std::string date = book.value("CBSJ", "");
    // The lengths are checked first because the date's month is read at offset 5: "2019-03" is the
    // shortest date that can match, and a book without a date matches no given year.
    if (pubdate.size() < 4 || date.size() < 7 || date.compare(0, 4, pubdate, 0, 4) != 0)
        return false;
    int64_t month = route::number(pubdate.substr(4), 0);
    // Both months are compared as numbers, so the unpadded "20193" finds a book dated "2019-03".
    return month == 0 || month == route::number(date.substr(5, 2), -1);
}

class Library {
public:
    Library(const SampleData& data, SchoolState& state)
        : data_(route::dataFile(data, "info/library.json")), state_(state) {}

    // Returns a pointer into `data_`, valid as long as this Library, or null for an unknown ID. If
    // IDs repeat, the first book wins.
    const json* book(const std::string& id) const {
        for (const auto& b : data_["catalogue"])
            if (b.value("ID", "") == id)
                return &b;
        return nullptr;
    }

    // Runs fn on the reader's library state, made from the data file on first use.
    template <class F>
    auto withReader(SchoolState::UserIndex user, F&& fn) {
        // The data file lists borrowings and reservations by this profile text, while the ledger
        // is reached by user index. A reader the file doesn't list starts with two empty arrays.
        std::string sno = state_.profileText(user, "sno");
        return state_.withLedger(user, [&](json& ledger) {
            json& mine = ledger["library"];
            if (mine.is_null()) {
                mine = {{"borrowings", json::array()}, {"holds", json::array()}};
                // Day offsets become fixed dates here, once. With DueInDays 3, a first use on
                // 2024-03-01 stores 2024-03-04, and that date stays put on later days; a negative
                // DueInDays gives a loan already overdue.
                for (const auto& b : data_["borrowings"].value(sno, json::array()))
                    mine["borrowings"].push_back(
                        {{"ID", b.value("Book", "")},
                         {"JYSJ", dayFromToday(-b.value("BorrowedDaysAgo", 30))},
                         {"YHSJ", dayFromToday(b.value("DueInDays", 0))},
                         {"XJCS", b.value("Renewals", 0)}});
                for (const auto& h : data_["holds"].value(sno, json::array()))
                    mine["holds"].push_back({{"ID", h.value("Book", "")},
                                             {"YYSJ", dayFromToday(-h.value("ReservedDaysAgo", 1))},
                                             {"ZT", h.value("State", "处理中")},
                                             {"CZY", h.value("Operator", "")}});
            }
            // `mine` refers to the ledger entry itself, so what `fn` changes is kept. `fn` should
            // return values, not references into the entry.
            return fn(mine);
        });
    }

    json borrowingRecord(const json& b) const {
        json record = b;
        // A loan whose book isn't in the catalogue is still listed, with its ledger members only.
        if (const json* found = book(b.value("ID", ""))) {
            for (const char* m : {"BB", "ZZ", "CBS", "CBSJ", "JG", "YM", "BT"})
                record[m] = found->value(m, "");
        }
        // The answer carries the renewal count as text, while the ledger keeps the number that the
        // renewal check reads; this changes only the copy.
        record["XJCS"] = std::to_string(b.value("XJCS", 0));
        return record;
    }

    json holdRecord(const json& h) const {
        json record = {{"YYSJ", h.value("YYSJ", "")},
                       {"ZT", h.value("ZT", "")},
                       {"CZY", h.value("CZY", "")},
                       {"ID", h.value("ID", "")}};
        bool arrived = h.value("ZT", "") == "已到书";
        // Both dates count from the reservation day: one made on 2024-03-01 that has arrived gives
        // 2024-03-03 and 2024-03-10. In any other state they are "".
        record["DSSJ"] = arrived ? addDays(h.value("YYSJ", ""), 2) : "";
        record["QSSJ"] = arrived ? addDays(h.value("YYSJ", ""), 9) : "";
        if (const json* found = book(h.value("ID", ""))) {
            record["ISBN"] = found->value("ISBN", "");
            record["BT"] = found->value("BT", "");
            record["LX"] = found->value("LX", "");
            record["JCH"] = found->value("JCH", "");
            record["TXM"] = "T" + found->value("ID", "");
        }
        return record;
    }

    const json& catalogue() const { return data_["catalogue"]; }

private:
    json data_;
    SchoolState& state_;
};

}  // namespace

void installLibraryRoutes(httplib::Server& server, const SampleData& data, SchoolState& state) {
    // Every handler holds its own shared_ptr, so the Library lives as long as the handlers do.
    // `state` is captured by reference and must outlive them.
    auto library = std::make_shared<Library>(data, state);

    // A page of the reader's `kind` ("borrowings", "holds") as `record` answers each.
    using Record = json (Library::*)(const json&) const;
    auto readersList = [library, &state](const char* kind, Record record) {
        return
            [library, &state, kind, record](const httplib::Request& req, httplib::Response& res) {
                auto user = route::sessionUser(req, state);
                if (!user)
                    return route::notSignedIn(res);
                // Records are built inside the callback, as `item` refers into the ledger; the
                // finished list is cut into a page afterwards.
                json list = library->withReader(*user, [&](json& mine) {
                    json out = json::array();
                    for (const auto& item : mine[kind])
                        out.push_back(((*library).*record)(item));
                    return out;
                });
                route::answer(res, true, "", route::pageOf(list, req));
            };
    };
    server.Post("/Api/Library/GetMyBorrow", readersList("borrowings", &Library::borrowingRecord));
    server.Post("/Api/Library/GetMyHoldBook", readersList("holds", &Library::holdRecord));

    server.Post("/Api/Library/ReBorrowBook", [library, &state](const httplib::Request& req,
                                                               httplib::Response& res) {
        auto user = route::sessionUser(req, state);
        if (!user)
            return route::notSignedIn(res);
        std::string id = route::field(req, "bookID");
        std::string today = dayFromToday(0);
        // The callback returns the refusal text, and "" means the renewal was made. The renewal
        // check comes first, so a loan both renewed and overdue is refused as already renewed.
        std::string refusal = library->withReader(*user, [&](json& mine) -> std::string {
            for (auto& b : mine["borrowings"]) {
                if (b.value("ID", "") != id)
                    continue;
                if (b.value("XJCS", 0) != 0)
                    return "该书已续借过，不能再次续借";
                // Comparing text works because "yyyy-MM-dd" sorts in date order. A book due today
                // can still be renewed.
                if (b.value("YHSJ", "") < today)
                    return "该书已超期，不能续借";
                // The 30 days run from the old due date, not from today: due 2024-03-10 becomes
                // 2024-04-09.
                b["YHSJ"] = addDays(b.value("YHSJ", ""), 30);
                b["XJCS"] = 1;
                return "";
            }
            return "您没有借阅这本书";
        });
        if (!refusal.empty())
            return route::answer(res, false, refusal);
        route::answer(res, true, "续借成功");
    });

    server.Post("/Api/Library/QueryBook",
                [library, &state](const httplib::Request& req, httplib::Response& res) {
                    if (!route::sessionUser(req, state))
                        return route::notSignedIn(res);
                    json found = json::array();
                    for (const auto& b : library->catalogue()) {
                        // All the conditions must hold. The request's `barcode` is matched against
                        // LX, the same member the reservations list shows.
                        if (contains(b, "BT", route::field(req, "title")) &&
                            contains(b, "ZZ", route::field(req, "author")) &&
                            contains(b, "LX", route::field(req, "barcode")) &&
                            contains(b, "CBS", route::field(req, "publisher")) &&
                            contains(b, "ISBN", route::field(req, "isbn")) &&
                            publishedIn(b, route::field(req, "pubdate")))
                            found.push_back(b);
                    }
                    // The matches go out whole, without paging, and finding none is still a
                    // success with an empty array.
                    route::answer(res, true, "", found);
                });

    server.Post("/Api/Library/HoldBook", [library, &state](const httplib::Request& req,
                                                           httplib::Response& res) {
        auto user = route::sessionUser(req, state);
        if (!user)
            return route::notSignedIn(res);
        std::string id = route::field(req, "bookID");
        // Checked before the ledger is touched, so that no reservation is stored for a book the
        // catalogue doesn't have.
        if (!library->book(id))
            return route::answer(res, false, "查无此书");
        // The duplicate check and the insertion share one callback, and reservations taken from
        // the data file count as duplicates too.
        bool added = library->withReader(*user, [&](json& mine) {
            for (const auto& h : mine["holds"])
                if (h.value("ID", "") == id)
                    return false;
            mine["holds"].push_back(
                {{"ID", id}, {"YYSJ", dayFromToday(0)}, {"ZT", "处理中"}, {"CZY", "自助预约"}});
            return true;
        });
        route::answer(res, added, added ? "预约成功" : "您已预约过这本书");
    });
}

}  // namespace sampleserver
