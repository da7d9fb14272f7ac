#include "sampleserver/CardLedger.h"

#include "sampleserver/RouteKit.h"

namespace sampleserver {

namespace {

// The ledger keeps at most this many added transactions per user; the oldest go first.
constexpr size_t kMaxTransactions = 1000;

std::string nowText() {
    return route::localTime(kMomentPattern);
}

}  // namespace

void addCardTransaction(const nlohmann::json& card, nlohmann::json& ledger,
                        const CardLedgerEntry& entry) {
    auto found = card.find("cardbalance");
    nlohmann::json balance = found != card.end() ? *found : nlohmann::json(0);
    nlohmann::json record = {{"JnDateTime", nowText()},     {"MercName", entry.mercName},
                             {"TranName", entry.tranName},  {"TranAmt", entry.amountFen},
                             {"CardBalance", balance},      {"ConsumeType", entry.typeCode},
                             {"AccTypeName", "校园卡账户"}, {"SysName", "一卡通系统"}};
    nlohmann::json& list = ledger["transactions"];
    if (!list.is_array())
        list = nlohmann::json::array();
    list.push_back(std::move(record));
    if (list.size() > kMaxTransactions)
        list.erase(list.begin());
}

nlohmann::json cardTransactions(SchoolState& state, SchoolState::UserIndex user) {
    return state.withLedger(user, [](nlohmann::json& ledger) {
        // Using find rather than operator[] keeps a mere query from adding an empty member to the
        // ledger.
        auto found = ledger.find("transactions");
        return found != ledger.end() && found->is_array() ? *found : nlohmann::json::array();
    });
}

}  // namespace sampleserver
