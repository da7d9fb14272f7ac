/*
 * Serves the payment endpoints: utility and network fees, merchant payments, agency fees, and the
 * order and trade lists that payments add to. One shared object holds the JSON data loaded at
 * installation; what a user changes lives in that user's ledger, in a part copied from the data on
 * first use. A payment first checks the query password and the amount, then charges the balance
 * and records the result inside a single withAccount call, so a refusal leaves no trace in the
 * ledger. Amounts are compared and charged as whole fen and turned back into yuan for the answers.
 */
#include "sampleserver/PaymentRoutes.h"

#include <httplib.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "sampleserver/CardLedger.h"
#include "sampleserver/RouteKit.h"

namespace sampleserver {

namespace {

using nlohmann::json;
using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

// ---- Money and time ----

// Whole fen of a typed yuan amount: at most 9 whole digits and two decimals, above zero.
std::optional<int64_t> typedFen(const std::string& text) {
    // Nine whole digits give at most 99,999,999,999 fen, far inside int64_t. A zero amount is
    // refused just like malformed text, so callers can treat a value as a real charge.
    auto fen = route::fenOfYuan(text, 9);
    return fen && *fen > 0 ? fen : std::nullopt;
}

// Whole fen of an amount of the data (a number or a decimal text, in yuan).
int64_t dataFen(const json& amount) {
    // The cast cuts off decimals, so half a fen is added away from zero first. 0.29 * 100 is
    // 28.999999999999996 in binary; with 0.5 added it becomes 29, without it 28.
    if (amount.is_number())
        return static_cast<int64_t>(amount.get<double>() * 100 +
                                    (amount.get<double>() >= 0 ? 0.5 : -0.5));
    // Text that typedFen refuses counts as 0 fen.
    if (amount.is_string())
        return typedFen(amount.get<std::string>()).value_or(0);
    // Null and other JSON types also count as nothing, so a sum over orders goes on instead of
    // throwing.
    return 0;
}

// Expects zero or more fen, since a negative remainder would print its own minus sign. The
// two-digit field keeps the leading zero: 1205 gives "12.05" and 5 gives "0.05".
std::string yuan(int64_t fen) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%02lld", static_cast<long long>(fen / 100),
                  static_cast<long long>(fen % 100));
    return text;
}

// A page of ten of `list`, page `index` counted from 0: the agency lists page from 0 (the other
// lists read their page with route::pageOf, from 1).
json pageFromZero(const json& list, int64_t index) {
    constexpr size_t kSize = 10;
    json out = json::array();
    // The index is compared before it is multiplied, so a huge one cannot overflow `start`. With
    // 25 items, index 2 gives items 20 to 24 and index 3 an empty page; with exactly 20 items,
    // index 2 passes here but the loop finds nothing to copy.
    if (index < 0 || static_cast<uint64_t>(index) > list.size() / kSize)
        return out;
    size_t start = static_cast<size_t>(index) * kSize;
    for (size_t i = start; i < list.size() && i < start + kSize; ++i)
        out.push_back(list[i]);
    return out;
}

using route::localTime;
using route::number;

// ---- The family's data and per-user state ----

class Payments {
public:
    Payments(const SampleData& data, SchoolState& state)
        : data_(data),
          state_(state),
          fees_(route::dataFile(data, "payment/fees.json")),
          merchants_(route::dataFile(data, "payment/merchants.json")),
          records_(route::dataFile(data, "payment/records.json")),
          agency_(route::dataFile(data, "payment/agency.json")) {
        // The handlers index these members without testing for them, so a data file that lacks one
        // stops the installation with an exception instead of failing at a later request.
        for (const char* key : {"types", "campuses", "orders"})
            if (!fees_.contains(key))
                throw std::runtime_error(std::string("payment/fees.json: no ") + key);
        if (!merchants_.contains("merchants") || !agency_.contains("items") ||
            !agency_.contains("tools") || !records_.contains("records"))
            throw std::runtime_error("payment: a data file lacks its lists");
    }

    // Installs the endpoints; each handler keeps `self` (this object) alive.
    void install(httplib::Server& server, const std::shared_ptr<Payments>& self) {
        // The handlers passed in capture a bare `this`. The wrapper's copy of `self` is what keeps
        // that pointer valid after installPaymentRoutes has returned, so a route registered
        // without `post` would lose this protection.
        auto post = [&server, self](const char* path, Handler handler) {
            server.Post(path, [self, handler = std::move(handler)](const httplib::Request& req,
                                                                   httplib::Response& res) {
                (void)self;
                handler(req, res);
            });
        };
        // Utility fees.
        for (const char* kind : {"PowerFee", "WaterFee"}) {
            std::string fee = kind;
            // A handler that is not wrapped in session() answers without a sign-in. This one reads
            // nothing but data common to all users.
            post(("/Api/" + fee + "/GetPayTypeList").c_str(), [this, fee](const auto&, auto& res) {
                route::answer(res, true, "", fees_["types"][fee]);
            });
        }
        post("/Api/VelNetFee/GetNetFeeType", [this](const auto&, auto& res) {
            route::answer(res, true, "", fees_["types"]["NetFee"]);
        });
        post("/Api/PowerFee/GetXiaoQu", [this](const auto& req, auto& res) {
            // An unknown or absent pay type gives success with an empty campus list.
            json campuses =
                fees_["campuses"].value(route::field(req, "paytypecode"), json::array());
            route::answer(res, true, "", campuses);
        });
        post("/Api/PowerFee/DoPay", session([this](auto user, const auto& req, auto& res) {
                 payFee(user, req, res, "PowerFee");
             }));
        post("/Api/WaterFee/DoPay", session([this](auto user, const auto& req, auto& res) {
                 payFee(user, req, res, "WaterFee");
             }));
        // The path says VelNetFee, but the key is "NetFee": payFee looks up the fee types and
        // stores the order under it. GetOrderList finds these orders again only when its feeType
        // is that same key.
        post("/Api/VelNetFee/DoPay", session([this](auto user, const auto& req, auto& res) {
                 payFee(user, req, res, "NetFee");
             }));
        post("/Api/Order/GetOrderList", session([this](auto user, const auto& req, auto& res) {
                 std::string fee = route::field(req, "feeType");
                 route::answer(res, true, "", route::pageOf(feeOrders(user, fee), req));
             }));

        // Merchants.
        post("/Api/Order/GetMerchants", [this](const auto& req, auto& res) {
            // A request that names another school gets success with an empty list, not a refusal.
            bool ours = route::field(req, "schoolcode") == data_.config("SchCode");
            route::answer(res, true, "", ours ? merchants_["merchants"] : json::array());
        });
        post("/Api/Order/GetMercInfo", session([this](auto user, const auto& req, auto& res) {
                 std::string id = route::field(req, "merID");
                 const json* merchant = findMerchant(id);
                 if (!merchant)
                     return route::answer(res, false, "无此商户");
                 // Adds up the user's own orders at this merchant that have Status 0. The sum is
                 // kept in fen and divided once at the end: "0.10" and "0.20" make 30 fen and then
                 // 0.3, where adding the yuan as doubles would give 0.30000000000000004.
                 int64_t total = 0;
                 for (const auto& order : myMerchantOrders(user))
                     if (order.value("merID", "") == id && order.value("Status", 0) == 0)
                         total += dataFen(order["Amt"]);
                 route::answer(
                     res, true, "",
                     {{"ID", id}, {"Name", (*merchant)["Name"]}, {"TotalAmt", total / 100.0}});
             }));
        // These balances are for display and are read in two separate steps. A payment does not
        // rely on them, because charge() reads the balance again under the lock.
        post("/Api/Card/GetPayToolsInfo", session([this](auto user, const auto&, auto& res) {
                 route::answer(res, true, "",
                               json::array({{{"Code", "card"},
                                             {"Name", "校园卡"},
                                             {"ID", 1},
                                             {"Value", yuan(cardFen(user))}},
                                            {{"Code", "eacc"},
                                             {"Name", "电子账户"},
                                             {"ID", 2},
                                             {"Value", yuan(eaccFen(user))}}}));
             }));
        post("/Api/VelPay/DoMercPay", session([this](auto user, const auto& req, auto& res) {
                 payMerchant(user, req, res);
             }));
        post("/Api/Order/GetMyOrders", session([this](auto user, const auto& req, auto& res) {
                 route::answer(res, true, "", route::pageOf(listed(myMerchantOrders(user)), req));
             }));
        post("/Api/Order/GetMercOrders", session([this](auto user, const auto& req, auto& res) {
                 std::string id = route::field(req, "merID");
                 json all = json::array();
                 // The merchant filter must run before listed(), which drops merID, and before
                 // paging, which would otherwise return pages with gaps.
                 for (const auto& order : allMerchantOrders(user))
                     if (order.value("merID", "") == id)
                         all.push_back(order);
                 route::answer(res, true, "", route::pageOf(listed(all), req));
             }));
        post("/Api/Order/GetCusOrder", session([this](auto user, const auto& req, auto& res) {
                 // The search covers the user's own orders, so the ID of an order from the shared
                 // data gets "无此订单" here, while GetMercOrder below finds it.
                 orderDetail(myMerchantOrders(user), route::field(req, "ID"), res);
             }));
        post("/Api/Order/GetMercOrder", session([this](auto user, const auto& req, auto& res) {
                 orderDetail(allMerchantOrders(user), route::field(req, "ID"), res);
             }));
        post("/Api/VelPay/GetMyOrderLists", session([this](auto user, const auto& req, auto& res) {
                 std::string start = route::field(req, "startDate");
                 std::string end = route::field(req, "endDate");
                 json inPeriod = json::array();
                 for (const auto& record : tradeRecords(user)) {
                     // Days written year first compare correctly as text. Cutting the time off
                     // makes the end day inclusive: a record of 18:20 on that day would otherwise
                     // compare greater than `end` and drop out. An empty bound leaves its side of
                     // the period open.
                     std::string day = record.value("TradeTime", "").substr(0, 10);
                     if ((start.empty() || day >= start) && (end.empty() || day <= end))
                         inPeriod.push_back(record);
                 }
                 route::answer(res, true, "",
                               route::pageOf(inPeriod, req, {"PageIndex", "PageSize"}));
             }));

        // Agency fees.
        const std::pair<const char*, const char*> lists[3] = {
            {"/Api/Tolvane/GetUncalledFee", "mandatory"},
            {"/Api/Tolvane/GetSelectableFee", "optional"},
            {"/Api/Tolvane/GetPaidFee", "paid"}};
        for (auto [path, kind] : lists) {
            // A named copy is needed because a C++17 lambda cannot capture a structured binding
            // such as `kind`.
            std::string which = kind;
            post(path, session([this, which](auto user, const auto& req, auto& res) {
                     route::answer(res, true, "",
                                   pageFromZero(agencyList(user, which),
                                                number(route::field(req, "pageIndex"), 0)));
                 }));
        }
        post("/Api/Tolvane/GetFeeTermDetail",
             session([this](auto user, const auto& req, auto& res) {
                 // The paid list is searched too, so the detail of an item can still be opened
                 // after payAgency has moved it there.
                 agencyDetail(user, {"mandatory", "paid"}, route::field(req, "ID"), res);
             }));
        post("/Api/Tolvane/GetSelectFeeDetail",
             session([this](auto user, const auto& req, auto& res) {
                 agencyDetail(user, {"optional"}, route::field(req, "ID"), res);
             }));
        post("/Api/Tolvane/GetPayTools", session([this](auto, const auto& req, auto& res) {
                 std::string kind = route::field(req, "payType");
                 // Testing first matters for more than the message: operator[] on a non-const json
                 // inserts a null for an unknown key, which would change data shared by all
                 // requests.
                 if (!agency_["tools"].contains(kind))
                     return route::answer(res, false, "支付方式有误");
                 route::answer(res, true, "", agency_["tools"][kind]);
             }));
        post("/Api/Card/GetPayToolsSimpleInfo",
             session([this](auto user, const auto& req, auto& res) {
                 std::string tool = route::field(req, "payType");
                 // The data can name tools whose balance query is refused, each with its own
                 // message. This test comes first, so it also overrides "card" and "eacc".
                 if (agency_.value("refusedBalance", json::object()).contains(tool))
                     return route::answer(res, false,
                                          agency_["refusedBalance"][tool].get<std::string>());
                 if (tool != "card" && tool != "eacc")
                     return route::answer(res, false, "支付方式有误");
                 json balance = {{"K", tool == "card" ? "校园卡" : "电子账户"},
                                 {"M", yuan(tool == "card" ? cardFen(user) : eaccFen(user))},
                                 {"V", tool}};
                 route::answer(res, true, "", json::array({balance}));
             }));
        post("/Api/VelPay/DoTolvanePay",
             session([this](auto user, const auto& req, auto& res) { payAgency(user, req, res); }));
    }

private:
    using User = SchoolState::UserIndex;
    using SessionHandler = std::function<void(User, const httplib::Request&, httplib::Response&)>;

    // Wraps a handler so that it runs only with a user found from the request; otherwise the
    // client gets the not-signed-in answer. The result captures `this`, so it has to be registered
    // through `post` in install().
    Handler session(SessionHandler handler) {
        return [this, handler = std::move(handler)](const httplib::Request& req,
                                                    httplib::Response& res) {
            auto user = route::sessionUser(req, state_);
            if (!user)
                return route::notSignedIn(res);
            handler(*user, req, res);
        };
    }

    std::string sno(User user) const { return state_.profileText(user, "sno"); }

    // The family's part of the user's `ledger` (of the user numbered `number`), made from the
    // data files on first use. Call it under the state's lock (withLedger or withAccount).
    json& paymentsOf(json& ledger, const std::string& number) {
        // On a user's first request operator[] creates this member as null, which marks it as not
        // yet filled. Later calls find the object and return it unchanged, so earlier payments are
        // kept.
        json& mine = ledger["payment"];
        if (mine.is_null()) {
            mine = json::object();
            mine["feeOrders"] = fees_["orders"].value(number, json::object());
            mine["merchantOrders"] = merchants_["orders"].value(number, json::array());
            // A user without an entry gets the text "0", which typedFen refuses and dataFen
            // therefore turns into 0 fen.
            mine["eacc"] = dataFen(merchants_["electronicAccount"].value(number, json("0")));
            json records = json::array();
            for (const auto& r : records_["records"].value(number, json::array())) {
                json record = r;
                // The data gives the age of a record in days, so the sample trades look recent
                // whenever the server runs. An entry with daysAgo 3 and time "08:30:00" becomes
                // the day three days before today followed by that time. The result is stored, so
                // it does not move on later days.
                record["TradeTime"] = route::localDay(-r.value("daysAgo", 0), "%Y-%m-%d") + " " +
                                      r.value("time", "00:00:00");
                // The records are sent to the client as they are stored, so these two helper
                // members are removed.
                record.erase("daysAgo");
                record.erase("time");
                records.push_back(record);
            }
            mine["records"] = records;
            // A user without agency items still gets all three lists, so later code finds an array
            // under each kind.
            mine["agency"] = agency_["items"].value(number, json{{"mandatory", json::array()},
                                                                 {"optional", json::array()},
                                                                 {"paid", json::array()}});
            mine["serial"] = 0;
        }
        return mine;
    }
    // Runs `fn` on the user's payment part and returns its result. The plain `auto` return type
    // drops references, so callers get a copy and nothing that points into the ledger.
    template <class F>
    auto withPayments(User user, F&& fn) {
        // The student number is read before the ledger is entered, so the callback itself makes no
        // call into state_. Callbacks given to this method and to withAccount should keep to that.
        const std::string number = sno(user);
        return state_.withLedger(user,
                                 [&](json& ledger) { return fn(paymentsOf(ledger, number)); });
    }
    // A payment in one step under the state's lock: fn(Account&) checks what is due, charges and
    // records it, so that a burst of the same payment is charged once.
    struct Account {
        // These references hold only while the withAccount callback runs. `mine` lies inside
        // `ledger`; json objects are node-based maps by default, so adding other members to
        // `ledger` does not move it.
        json& card;
        json& ledger;
        json& mine;  // the family's part of the ledger
    };
    template <class F>
    auto withAccount(User user, F&& fn) {
        const std::string number = sno(user);
        return state_.withAccount(user, [&](json& card, json& ledger) {
            Account account{card, ledger, paymentsOf(ledger, number)};
            return fn(account);
        });
    }

    int64_t cardFen(User user) {
        return state_.withCard(user,
                               [](json& card) { return card.value("cardbalance", int64_t{0}); });
    }
    int64_t eaccFen(User user) {
        return withPayments(user, [](json& mine) { return mine["eacc"].get<int64_t>(); });
    }
    // Takes `fen` from the tool's balance when it holds that much. A card charge leaves the
    // card transaction `onCard` (its amount is set here), so that the transaction query lists
    // it among today's with the balance it left.
    static bool charge(Account& account, const std::string& tool, int64_t fen,
                       CardLedgerEntry onCard) {
        // Any other tool is refused before a balance is chosen, since the selection below would
        // take it for the electronic account.
        if (tool != "card" && tool != "eacc")
            return false;
        json& balances = tool == "card" ? account.card : account.mine;
        const char* member = tool == "card" ? "cardbalance" : "eacc";
        int64_t balance = balances.value(member, int64_t{0});
        // Nothing has been changed up to here, so a refused charge leaves the account as it was.
        // An amount equal to the balance is accepted and leaves 0.
        if (fen > balance)
            return false;
        balances[member] = balance - fen;
        if (tool == "card") {
            // The balance was lowered above, before the transaction is added, because the
            // transaction has to show what is left. Paying 1250 fen from 5000 stores a balance of
            // 3750 and an amount of -1250. The electronic account gets no card transaction.
            onCard.amountFen = -fen;
            addCardTransaction(account.card, account.ledger, onCard);
        }
        return true;
    }
    static std::string nextSerial(Account& account, const char* prefix) {
        // Must run inside withAccount, and after the charge, so that refused payments use up no
        // number. The counter belongs to the user, is shared by all prefixes and does not restart
        // each day: an "E" order ending in 0001 is followed by an "MO" order ending in 0002.
        // Beyond 9999 the number simply grows longer, which the buffer has room for.
        int serial = account.mine["serial"].get<int>() + 1;
        account.mine["serial"] = serial;
        char text[32];
        std::snprintf(text, sizeof text, "%s%s%04d", prefix, localTime("%Y%m%d").c_str(), serial);
        return text;
    }
    static void addRecord(Account& account, json record) {
        // New records go to the front, so the first page of the trade list shows the latest
        // payments.
        json& records = account.mine["records"];
        records.insert(records.begin(), std::move(record));
    }

    // Checks the password and the amount; answers the refusal and returns nullopt when one fails.
    std::optional<int64_t> checked(User user, const std::string& password,
                                   const std::string& amount, httplib::Response& res) {
        // The password is tested first, so a request with both a wrong password and a bad amount
        // is told only about the password. On nullopt the response is already filled in, and the
        // caller must return without answering again.
        if (!state_.checkQueryPassword(user, password)) {
            route::answer(res, false, "查询密码错误");
            return std::nullopt;
        }
        auto fen = typedFen(amount);
        if (!fen) {
            route::answer(res, false, "金额有误");
            return std::nullopt;
        }
        return fen;
    }

    // Returns a copy of the user's orders for one fee; a fee without orders gives an empty array.
    json feeOrders(User user, const std::string& fee) {
        return withPayments(
            user, [&](json& mine) { return mine["feeOrders"].value(fee, json::array()); });
    }

    void payFee(User user, const httplib::Request& req, httplib::Response& res,
                const std::string& fee) {
        std::string password = route::field(req, "pwd");
        auto fen = checked(user, password, route::field(req, "amount"), res);
        // Wiped before the result is looked at, so that the refused and the accepted path both
        // clear this copy.
        route::wipe(password);
        if (!fen)
            return;
        std::string memo;
        // For the network fee the name of the chosen type becomes the memo, so a memo that is
        // still empty means that no type with a name matched the code.
        if (fee == "NetFee") {
            std::string code = route::field(req, "paytype");
            for (const auto& type : fees_["types"]["NetFee"])
                if (type.value("Code", "") == code)
                    memo = type.value("Name", "");
            if (memo.empty())
                return route::answer(res, false, "请选择缴费类型");
        } else {
            std::string code = route::field(req, "paytypeCode");
            bool known = false;
            for (const auto& type : fees_["types"][fee])
                known = known || type.value("Code", "") == code;
            if (!known)
                return route::answer(res, false, "请选择缴费类型");
            // Utility fees need a known type code, but the memo describes the room instead: campus
            // "东区", building "3" and room "402" give "东区 3栋402室".
            memo = route::field(req, "xiaoquName") + " " + route::field(req, "buildNum") + "栋" +
                   route::field(req, "room") + "室";
        }
        // Water and electricity go to the logistics centre under the type "水电缴费"; the
        // network fee is a purchase at the network centre.
        CardLedgerEntry onCard = fee == "NetFee"
                                     ? CardLedgerEntry{"持卡人消费", "网络中心", "15"}
                                     : CardLedgerEntry{"水电缴费", "后勤水电中心", "31"};
        std::string now = localTime("%Y-%m-%d %H:%M:%S");
        // The order is prepared before the lock is taken and gets only its serial number inside.
        // Amount keeps the text as the client typed it, while the charge uses the parsed fen.
        json order = {{"Amount", route::field(req, "amount")},
                      {"Code", fee},
                      {"CreateTime", localTime("%Y-%m-%dT%H:%M:%S")},
                      {"FeeState", "1"},
                      {"NameMemo", memo},
                      {"PayState", 1},
                      {"StrCreateTime", now}};
        bool paid = withAccount(user, [&](Account& account) {
            // The charge comes first; when it fails, neither a serial number nor an order is made.
            if (!charge(account, "card", *fen, onCard))
                return false;
            order["SN"] = nextSerial(account, "E");
            // operator[] creates a null here for a user's first order of this fee. It has to
            // become an array before the insert, which throws on a null value.
            json& list = account.mine["feeOrders"][fee];
            if (!list.is_array())
                list = json::array();
            list.insert(list.begin(), std::move(order));
            return true;
        });
        // The tool is fixed to "card", so a failed charge can mean only that the balance is too
        // small.
        if (!paid)
            return route::answer(res, false, "校园卡余额不足");
        route::answer(res, true, "缴费成功");
    }

    // Returns a pointer into merchants_, or null for an unknown ID. It stays valid as long as the
    // merchant list is not altered, and no method of this class alters it.
    const json* findMerchant(const std::string& id) const {
        for (const auto& merchant : merchants_["merchants"])
            if (merchant.value("ID", "") == id)
                return &merchant;
        return nullptr;
    }
    json myMerchantOrders(User user) {
        return withPayments(user, [](json& mine) { return mine["merchantOrders"]; });
    }
    json allMerchantOrders(User user) {
        json all = myMerchantOrders(user);
        for (const auto& order : merchants_.value("otherOrders", json::array()))
            all.push_back(order);
        // Newest first, comparing the dates as text, with orders that have no Date at the end. The
        // sort is stable, so with equal dates the user's own orders stay ahead of the shared ones
        // added after them.
        std::stable_sort(all.begin(), all.end(), [](const json& a, const json& b) {
            return a.value("Date", "") > b.value("Date", "");
        });
        return all;
    }
    // Orders as the lists carry them: {ID, Name, Date, Amt, Status}.
    static json listed(const json& orders) {
        json out = json::array();
        // Each order must hold all five members, because operator[] on a const json does not check
        // for a missing key. Orders from the data files need them as much as those made by
        // payMerchant.
        for (const auto& order : orders)
            out.push_back({{"ID", order["ID"]},
                           {"Name", order["Name"]},
                           {"Date", order["Date"]},
                           {"Amt", order["Amt"]},
                           {"Status", order["Status"]}});
        return out;
    }
    // Answers the first order with this ID. Name is the payer here, whereas in the lists it is the
    // merchant, and `orders` decides whose orders can be found.
    static void orderDetail(const json& orders, const std::string& id, httplib::Response& res) {
        for (const auto& order : orders)
            if (order.value("ID", "") == id)
                return route::answer(res, true, "",
                                     {{"Amt", order["Amt"]},
                                      {"Status", order["Status"]},
                                      {"Date", order["Date"]},
                                      {"Acc", order["Acc"]},
                                      {"Name", order["Payer"]},
                                      {"SN", order["SN"]},
                                      {"ID", order["ID"]}});
        route::answer(res, false, "无此订单");
    }

    void payMerchant(User user, const httplib::Request& req, httplib::Response& res) {
        const json* merchant = findMerchant(route::field(req, "merID"));
        std::string tool = route::field(req, "Payacc");
        std::string password = route::field(req, "pwd");
        std::string amount = route::field(req, "amt");
        auto fen = checked(user, password, amount, res);
        route::wipe(password);
        if (!fen)
            return;
        // The lookup was done above, but its failure is reported only after the password and the
        // amount have passed.
        if (!merchant)
            return route::answer(res, false, "无此商户");
        // Testing the tool here leaves a too small balance as the only reason for a failed charge,
        // so the "余额不足" answer below is accurate.
        if (tool != "card" && tool != "eacc")
            return route::answer(res, false, "请选择支付类型");
        std::string now = localTime("%Y-%m-%d %H:%M:%S");
        std::string cardno = state_.profileText(user, "cardno");
        std::string payer = state_.profileText(user, "name");
        bool paid = withAccount(user, [&](Account& account) {
            if (!charge(account, tool, *fen, {"持卡人消费", merchant->value("Name", ""), "15"}))
                return false;
            // One number ties the entries together: it is the order's ID, its SN with "SN" in
            // front, and the Jnl of the trade record.
            std::string id = nextSerial(account, "MO");
            json order = {{"ID", id},       {"Name", (*merchant)["Name"]},
                          {"Date", now},    {"Amt", yuan(*fen)},
                          {"Status", 0},    {"merID", (*merchant)["ID"]},
                          {"Acc", cardno},  {"Payer", payer},
                          {"SN", "SN" + id}};
            json& orders = account.mine["merchantOrders"];
            orders.insert(orders.begin(), std::move(order));
            addRecord(account, {{"RecName", (*merchant)["Name"]},
                                {"TradeWay", tool == "card" ? "校园卡" : "电子账户"},
                                {"TradeTime", now},
                                {"TradeName", "商户支付"},
                                {"Amt", yuan(*fen)},
                                {"Status", false},
                                {"Jnl", id}});
            return true;
        });
        if (!paid)
            return route::answer(res, false, "余额不足");
        route::answer(res, true, "支付成功");
    }

    // Returns a copy of one agency list, so callers can page or search it after the lock is
    // released.
    json agencyList(User user, const std::string& kind) {
        return withPayments(user,
                            [&](json& mine) { return mine["agency"].value(kind, json::array()); });
    }
    void agencyDetail(User user, std::vector<std::string> kinds, const std::string& id,
                      httplib::Response& res) {
        // The kinds are searched in the order given, and the first item with the ID is answered
        // whole.
        for (const auto& kind : kinds)
            for (const auto& item : agencyList(user, kind))
                if (item.value("ID", "") == id)
                    return route::answer(res, true, "", item);
        route::answer(res, false, "无此缴费项目");
    }

    void payAgency(User user, const httplib::Request& req, httplib::Response& res) {
        std::string password = route::field(req, "accPwd");
        std::string amount = route::field(req, "amt");
        auto fen = checked(user, password, amount, res);
        route::wipe(password);
        if (!fen)
            return;
        std::string kind = route::field(req, "payType");
        // The pay type picks the list to pay from: "bs" the mandatory items, "xs" the optional
        // ones. Anything else leaves the name empty, which the locked step below refuses as an
        // unknown item.
        std::string list = kind == "bs" ? "mandatory" : kind == "xs" ? "optional" : "";
        std::string id = route::field(req, "itemID");
        std::string tool = route::field(req, "tradeWay");
        bool known = false;
        for (const auto& t : agency_["tools"].value(kind, json::array()))
            known = known || t.value("V", "") == tool;
        // The tool must be listed for this pay type. An accType is optional, but when it is sent
        // it has to name the same tool. The outcome is reported only after the item has been
        // found, so a missing item is named first.
        bool wrongTool =
            !known || (req.has_param("accType") && route::field(req, "accType") != tool);
        std::string now = localTime("%Y-%m-%d %H:%M:%S");
        // The item is looked up, charged and moved to the paid list in one step: a second
        // payment of the same item finds it paid.
        const char* refusal = withAccount(user, [&](Account& account) -> const char* {
            json& agency = account.mine["agency"];
            if (list.empty() || !agency.contains(list) || !agency[list].is_array())
                return "无此缴费项目";
            json& from = agency[list];
            auto item = std::find_if(from.begin(), from.end(), [&](const json& candidate) {
                return candidate.value("ID", "") == id;
            });
            if (item == from.end())
                return "无此缴费项目";
            if (wrongTool)
                return "支付方式有误";
            // RawAmount takes precedence over Amount when the item has both.
            json due =
                item->contains("RawAmount") ? (*item)["RawAmount"] : item->value("Amount", json(0));
            // An item is paid in full or not at all. Comparing fen makes the notation irrelevant:
            // a due amount of 120 or "120.00" and a typed "120" are all 12000. An item with
            // nothing due cannot be paid, since a typed amount is above zero.
            if (dataFen(due) != *fen)
                return "金额有误";
            if (!charge(account, tool, *fen, {"持卡人消费", item->value("MercName", ""), "15"}))
                return "余额不足";
            // The item is moved out before the erase, which invalidates `item`; from here on only
            // `paid` may be used.
            json paid = std::move(*item);
            from.erase(item);
            paid["RealAmount"] = yuan(*fen);
            addRecord(account, {{"RecName", paid.value("MercName", "")},
                                {"TradeWay", tool == "card" ? "校园卡" : "电子账户"},
                                {"TradeTime", now},
                                {"TradeName", paid.value("Name", "")},
                                {"Amt", yuan(*fen)},
                                {"Status", false},
                                {"Jnl", nextSerial(account, "T")}});
            json& paidList = account.mine["agency"]["paid"];
            paidList.insert(paidList.begin(), std::move(paid));
            return nullptr;
        });
        // A null pointer means paid. The refusals are string literals, so the pointer is still
        // valid after the lock is released.
        if (refusal)
            return route::answer(res, false, refusal);
        route::answer(res, true, "缴费成功");
    }

    json tradeRecords(User user) {
        return withPayments(user, [](json& mine) { return mine["records"]; });
    }

    // Held by reference, so both must outlive the server's routes, which keep this object alive.
    const SampleData& data_;
    SchoolState& state_;
    // httplib runs handlers on several threads and these documents are read without a lock, so a
    // handler must not change them. Whatever a payment alters belongs in the user's ledger.
    json fees_, merchants_, records_, agency_;
};

}  // namespace

void installPaymentRoutes(httplib::Server& server, const SampleData& data, SchoolState& state) {
    // Once this function returns, the copies of this pointer inside the registered handlers are
    // the only owners, so the object lives as long as those routes.
    auto payments = std::make_shared<Payments>(data, state);
    payments->install(server, payments);
}

}  // namespace sampleserver
