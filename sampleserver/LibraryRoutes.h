// LibraryRoutes: the sample school's library, from data/info/library.json: the catalogue, the
// readers' borrowings (due dates given as days from the server's today) and reservations.
// "%@/Api/Library/GetMyBorrow" and "GetMyHoldBook" page a reader's lists; "ReBorrowBook"
// renews a book never renewed and not overdue by 30 days ("续借成功"), refusing anything else
// with a `msg`; "QueryBook" searches the catalogue ("" matches everything; title, author,
// publisher, ISBN and type by substring; `pubdate` "0" any date, else the year followed by the
// month number, month 0 any month); "HoldBook" adds a reservation the reservations list shows.
// Every endpoint needs a session. Renewals and reservations are kept per reader in
// SchoolState's ledger ("library").
#pragma once

namespace httplib {
class Server;
}

namespace sampleserver {

struct SampleData;
class SchoolState;

void installLibraryRoutes(httplib::Server& server, const SampleData& data, SchoolState& state);

}  // namespace sampleserver
