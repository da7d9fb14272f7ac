// FinanceRoutes: the sample school's finance endpoints: the salary of one month
// ("%@/Api/Finance/GetSalaries": every month of the last two years, counted from the server's
// today, except the months the data file leaves out; `month` as "02" or "2"), the fee list and
// the fee orders by pages ("%@/Api/Finance/GetFeeList", "%@/Api/Finance/GetFeeOrders"), all for
// the signed-in user, from data/payment/finance.json. Read-only: nothing the client does
// changes them.
#pragma once

namespace httplib {
class Server;
}

namespace sampleserver {

struct SampleData;
class SchoolState;

void installFinanceRoutes(httplib::Server& server, const SampleData& data, SchoolState& state);

}  // namespace sampleserver
