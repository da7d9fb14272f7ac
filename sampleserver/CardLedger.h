// CardLedger: the card transactions that the client's actions add while the server runs.
//
// A top-up or a payment that changes a card's balance (`cardbalance` in SchoolState::withCard)
// adds one transaction of the moment with the balance after it, so that the transaction query
// lists it among today's records (and in a history range that holds today). The transactions
// live in the user's ledger (SchoolState::withLedger) under the member "transactions": a list,
// oldest first, of records with the fields the client's transaction answer carries
// (`JnDateTime` "yyyy/MM/dd HH:mm:ss", `MercName`, `TranName`, `TranAmt` and `CardBalance` in
// fen, `ConsumeType` the type code the query filters by).
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "sampleserver/SchoolState.h"

namespace sampleserver {

// The strftime pattern of a transaction's `JnDateTime`.
inline constexpr const char* kMomentPattern = "%Y/%m/%d %H:%M:%S";

struct CardLedgerEntry {
    std::string tranName;   // "银行转账", "水电缴费"...
    std::string mercName;   // who took or gave the money
    std::string typeCode;   // a code of the type list ("14" bank transfer, "31" fees...)
    int64_t amountFen = 0;  // positive into the card, negative out of it
};

// Adds `entry` as a transaction of now, with the card's balance as it is now (change the
// balance first), to the user's `ledger`. Call it inside SchoolState::withAccount with the card
// and ledger it hands over, so that the balance change and its transaction are one step.
void addCardTransaction(const nlohmann::json& card, nlohmann::json& ledger,
                        const CardLedgerEntry& entry);

// The user's added transactions, oldest first (a copy).
nlohmann::json cardTransactions(SchoolState& state, SchoolState::UserIndex user);

}  // namespace sampleserver
