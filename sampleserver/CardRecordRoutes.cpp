#include "sampleserver/CardRecordRoutes.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <httplib.h>

#include "sampleserver/CardLedger.h"
#include "sampleserver/RouteKit.h"

namespace sampleserver {

using nlohmann::json;

namespace {

// The record lists are served ten a page, at most fifty.
constexpr route::PageFields kRecordPages{.maxSize = 50};

// One transaction of the data file: its day as an offset from today.
struct StoredTransaction {
    // Added to today's date, so 0 is today and -1 yesterday; the sample dates therefore move along
    // with the server's clock.
    int day = 0;
    std::string time;  // "HH:mm:ss"
    std::string code;
    std::string merchant;
    int64_t amount = 0;  // fen, signed
};

// Filled by load and afterwards reached through pointers to const, so the handlers share one copy
// that no request changes. Each stored transaction's code is a key of `typeNames`.
struct CardRecords {
    json types = json::array();
    std::map<std::string, std::string> typeNames;                        // code -> name
    // load keeps the order of the file without checking it; the balances worked out in
    // allTransactions are right only if the newest comes first.
    std::map<std::string, std::vector<StoredTransaction>> transactions;  // by card, newest first
    std::map<std::string, int64_t> startBalances;  // by card: after the newest stored one
    std::map<std::string, json> subsidies;         // by card
    json notices = json::array();
};

[[noreturn]] void bad(const std::string& file, const std::string& what) {
    throw std::runtime_error(file + ": " + what);
}

// The types are read first because the transactions are checked against them. The first bad entry
// throws, and since this runs before any endpoint is registered, no handler ever works on
// half-read data.
std::shared_ptr<const CardRecords> load(const SampleData& data) {
    auto records = std::make_shared<CardRecords>();
    const std::string typesFile = "card/trjntypes.json";
    records->types = route::dataFile(data, typesFile);
    if (!records->types.is_array())
        bad(typesFile, "must be a list");
    for (const auto& type : records->types) {
        // The object test must come first, as value() throws on anything else. A missing member
        // reads as null and so fails the text test.
        if (!type.is_object() || !type.value("Code", json()).is_string() ||
            !type.value("Name", json()).is_string())
            bad(typesFile, "each type needs a text Code and Name");
        records->typeNames[type["Code"].get<std::string>()] = type["Name"].get<std::string>();
    }

    const std::string trjnFile = "card/transactions.json";
    json byCard = route::dataFile(data, trjnFile);
    if (!byCard.is_object())
        bad(trjnFile, "must be an object by card number");
    for (const auto& [card, list] : byCard.items()) {
        if (!list.is_array())
            bad(trjnFile, card + " must be a list");
        auto& out = records->transactions[card];
        for (const auto& t : list) {
            if (!t.is_object() || !t.value("day", json()).is_number_integer() ||
                !t.value("amount", json()).is_number_integer() ||
                !t.value("time", json()).is_string() || !t.value("code", json()).is_string() ||
                !t.value("merc", json()).is_string())
                bad(trjnFile, "a transaction needs day, time, code, merc and amount");
            std::string code = t["code"].get<std::string>();
            // allTransactions looks the name up with at(), which throws for an unknown code.
            // Checking here moves that failure from a request to start-up.
            if (!records->typeNames.count(code))
                bad(trjnFile, "unknown type code " + code);
            out.push_back({t["day"].get<int>(), t["time"].get<std::string>(), code,
                           t["merc"].get<std::string>(), t["amount"].get<int64_t>()});
        }
    }
    // The balance comes from the loaded data, not from SchoolState, so it stays the one before any
    // top-up or payment. A missing or non-integer balance counts as 0.
    for (const auto& user : data.users) {
        const json& balance = user.card.value("cardbalance", json(0));
        records->startBalances[user.text("cardno")] =
            balance.is_number_integer() ? balance.get<int64_t>() : 0;
    }

    const std::string subsidyFile = "card/subsidies.json";
    json subsidies = route::dataFile(data, subsidyFile);
    if (!subsidies.is_object())
        bad(subsidyFile, "must be an object by card number");
    for (const auto& [card, list] : subsidies.items()) {
        if (!list.is_array())
            bad(subsidyFile, card + " must be a list");
        // Only the outer shape is checked; the entries of the list go to the client as they are.
        records->subsidies[card] = list;
    }

    const std::string noticeFile = "card/nfixcards.json";
    records->notices = route::dataFile(data, noticeFile);
    if (!records->notices.is_array())
        bad(noticeFile, "must be a list");
    return records;
}

// "yyyy/MM/dd" of today moved by `offset` days, in the server's time zone.
std::string dayText(int offset) {
    return route::localDay(offset, "%Y/%m/%d");
}

// Checks the form, not the calendar: "2024/13/45" passes. The fixed width matters because filtered
// compares days as text, where "2024/3/5" would sort after "2024/12/01".
bool isDayText(const std::string& text) {
    if (text.size() != 10 || text[4] != '/' || text[7] != '/')
        return false;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

// A moment "yyyy/MM/dd HH:mm:ss" in the server's time zone as a time, and back.
std::optional<std::time_t> timeOfMoment(const std::string& text) {
    std::tm tm{};
    const char* end = strptime(text.c_str(), "%Y/%m/%d %H:%M:%S", &tm);
    if (!end || *end)
        return std::nullopt;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

std::string momentOfTime(std::time_t time) {
    std::tm tm{};
    localtime_r(&time, &tm);
    char text[64];
    std::strftime(text, sizeof text, kMomentPattern, &tm);
    return text;
}

// The moments of the stored transactions (newest first) made to lie before `latest`: those
// dated after it (the evening of a day whose morning it is) are spread evenly, in their order,
// between the newest one before it (or the start of its day) and `latest`, each a moment of its
// own as far as the seconds allow; any other one after it is dated at `latest`.
void placeBefore(std::vector<std::string>& moments, const std::string& latest) {
    size_t later = 0;
    while (later < moments.size() && moments[later] > latest)
        ++later;
    auto end = timeOfMoment(latest);
    auto dayStart = timeOfMoment(latest.substr(0, 10) + " 00:00:00");
    if (later > 0 && end && dayStart) {
        std::time_t from = *dayStart;
        if (later < moments.size())
            if (auto before = timeOfMoment(moments[later]))
                from = std::max(from, *before);
        auto span = static_cast<int64_t>(*end - from);
        for (size_t i = 0; i < later; ++i) {
            auto back = span * static_cast<int64_t>(i + 1) / static_cast<int64_t>(later + 1);
            moments[i] = momentOfTime(*end - static_cast<std::time_t>(back));
        }
    }
    for (auto& moment : moments)
        moment = std::min(moment, latest);
}

// Every transaction of the card, newest first: those the client's actions added, then the
// stored ones with their balances worked back from the card's starting balance. A stored
// transaction is dated by its day and time, but never after the moment of asking nor after
// the oldest added one (it happened before those): the later ones are spread over the time
// before that moment (see placeBefore), so that the morning's list of today holds no
// transaction of the evening yet to come and still reads as a day's.
json allTransactions(const CardRecords& records, SchoolState& state, SchoolState::UserIndex user,
                     const std::string& card) {
    json all = json::array();
    json added = cardTransactions(state, user);
    std::string latest = route::localTime(kMomentPattern);
    if (!added.empty())
        latest = std::min(latest, added.front().value("JnDateTime", latest));
    for (auto it = added.rbegin(); it != added.rend(); ++it) {
        json record = *it;
        record["Account"] = card;
        all.push_back(std::move(record));
    }
    auto stored = records.transactions.find(card);
    if (stored == records.transactions.end())
        return all;
    auto start = records.startBalances.find(card);
    int64_t balance = start == records.startBalances.end() ? 0 : start->second;
    std::map<int, std::string> days;
    std::vector<std::string> moments;
    for (const auto& t : stored->second) {
        auto [day, fresh] = days.try_emplace(t.day);
        if (fresh)
            day->second = dayText(t.day);
        moments.push_back(day->second + " " + t.time);
    }
    placeBefore(moments, latest);
    for (size_t i = 0; i < stored->second.size(); ++i) {
        const StoredTransaction& t = stored->second[i];
        const std::string& moment = moments[i];
        all.push_back({{"AccAmt", t.amount},
                       {"AccTypeName", "校园卡账户"},
                       {"Account", card},
                       {"CardBalance", balance},
                       {"ConsumeType", t.code},
                       {"EffectDate", moment.substr(0, 10)},
                       {"FromJnNumber", std::to_string(900001 + i)},
                       {"JnDateTime", moment},
                       {"PosCode", "P" + t.code},
                       {"MercAccount", "M" + t.code},
                       {"MercName", t.merchant},
                       {"SysCode", "1"},
                       {"SysName", "一卡通系统"},
                       {"TranAmt", t.amount},
                       {"TranName", records.typeNames.at(t.code)}});
        balance -= t.amount;
    }
    return all;
}

// The transactions of the filter: the type code (`trancode`, "" all) and the days from `first`
// to `last` (inclusive, "yyyy/MM/dd").
json filtered(const json& all, const std::string& code, const std::string& first,
              const std::string& last) {
    json out = json::array();
    for (const auto& t : all) {
        // The first ten characters are the day. A record without a moment gives "", which sorts
        // before any real first day and is left out.
        std::string day = t.value("JnDateTime", std::string()).substr(0, 10);
        if (!code.empty() && t.value("ConsumeType", std::string()) != code)
            continue;
        // Both ends count as inside, and a range whose first day is later than its last finds
        // nothing.
        if (day < first || day > last)
            continue;
        out.push_back(t);
    }
    return out;
}

}  // namespace

void installCardRecordRoutes(httplib::Server& server, const SampleData& data, SchoolState& state) {
    std::shared_ptr<const CardRecords> records = load(data);
    // The handlers copy this pointer, not the state, so they see the changes other endpoints make.
    SchoolState* school = &state;

    server.Post("/Api/Card/GetConsumeType",
                [records](const httplib::Request&, httplib::Response& res) {
                    route::answer(res, true, "", records->types);
                });

    // Today's transactions, a page of them.
    server.Post("/Api/Card/GetCurrentTrjn",
                [records, school](const httplib::Request& req, httplib::Response& res) {
                    auto user = route::sessionUser(req, *school);
                    if (!user)
                        return route::notSignedIn(res);
                    std::string card = school->profileText(*user, "cardno");
                    // Passing the same day as both ends narrows the range to today, so this query
                    // needs no filter of its own.
                    std::string today = dayText(0);
                    json list = filtered(allTransactions(*records, *school, *user, card),
                                         route::field(req, "trancode"), today, today);
                    route::answer(res, true, "", route::pageOf(list, req, kRecordPages));
                });

    // The transactions of a range of days, a page of them.
    server.Post("/Api/Card/GetHistoryTrjn", [records, school](const httplib::Request& req,
                                                              httplib::Response& res) {
        auto user = route::sessionUser(req, *school);
        if (!user)
            return route::notSignedIn(res);
        std::string first = route::field(req, "begindate"), last = route::field(req, "enddate");
        // Both days must pass before any list is built, since filtered relies on their fixed
        // width.
        if (!isDayText(first) || !isDayText(last))
            return route::answer(res, false, "日期格式有误");
        std::string card = school->profileText(*user, "cardno");
        json list = filtered(allTransactions(*records, *school, *user, card),
                             route::field(req, "trancode"), first, last);
        route::answer(res, true, "", route::pageOf(list, req, kRecordPages));
    });

    // How many transactions a filter finds: `type` "1" today's, "2" those of the range.
    server.Post("/Api/Card/GetTrjnCount", [records, school](const httplib::Request& req,
                                                            httplib::Response& res) {
        auto user = route::sessionUser(req, *school);
        if (!user)
            return route::notSignedIn(res);
        std::string type = route::field(req, "type");
        std::string first = route::field(req, "begindate"), last = route::field(req, "enddate");
        // For "1" the days sent with the request are overwritten without being checked. For "2"
        // both must be well formed, and any other type is refused.
        if (type == "1") {
            first = last = dayText(0);
        } else if (type != "2" || !isDayText(first) || !isDayText(last)) {
            return route::answer(res, false, "查询条件有误");
        }
        std::string card = school->profileText(*user, "cardno");
        // The whole list is built and filtered just to be counted, which keeps the number in step
        // with what the list queries find.
        json list = filtered(allTransactions(*records, *school, *user, card),
                             route::field(req, "trancode"), first, last);
        route::answer(res, true, "", list.size());
    });

    server.Post("/Api/Card/GetAllSubsidyTrjn",
                [records, school](const httplib::Request& req, httplib::Response& res) {
                    auto user = route::sessionUser(req, *school);
                    if (!user)
                        return route::notSignedIn(res);
                    // A card that the file doesn't mention is no error: it gets a page made from
                    // an empty list.
                    auto found = records->subsidies.find(school->profileText(*user, "cardno"));
                    json list = found == records->subsidies.end() ? json::array() : found->second;
                    route::answer(res, true, "", route::pageOf(list, req, kRecordPages));
                });

    // The found-card notices are public: no session is needed.
    server.Post("/Api/VelNotice/GetNFixCardList", [records](const httplib::Request& req,
                                                            httplib::Response& res) {
        route::answer(res, true, "", route::pageOf(records->notices, req, kRecordPages));
    });
}

}  // namespace sampleserver
