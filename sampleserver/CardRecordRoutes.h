// CardRecordRoutes: the sample school's card records: the transaction types, today's and the
// history's transactions with their counts, the subsidies, and the found-card notices.
//
// Data files: card/trjntypes.json (the types {Code, Name}), card/transactions.json (by card
// number: each transaction's day as an offset from the server's today, its time, type code,
// merchant and signed amount in fen; none is listed later than the moment of asking),
// card/subsidies.json (by card number, as the client receives them) and card/nfixcards.json
// (the notices). Balances are worked back from the card balance of users.json; the
// transactions that top-ups and payments add (CardLedger) come on top with the balance they
// left. Read-only otherwise: nothing here changes the state.
#pragma once

namespace httplib {
class Server;
}

namespace sampleserver {

struct SampleData;
class SchoolState;

// Throws std::runtime_error when a data file is missing or damaged.
void installCardRecordRoutes(httplib::Server& server, const SampleData& data, SchoolState& state);

}  // namespace sampleserver
