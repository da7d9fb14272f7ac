/*
 * Serves the card account routes: loss reports, the query password, electronic accounts and
 * transfers into them. Apart from the transfer rules, each route needs a signed-in session, and
 * the routes that write check the query password before they touch the card. Changes are made in
 * callbacks given to withCard and withLedger, whose result can decide the answer. Balances are
 * added up in whole fen.
 */
#include "sampleserver/CardAccountRoutes.h"

#include <httplib.h>

#include <optional>
#include <stdexcept>

#include "sampleserver/RouteKit.h"

namespace sampleserver {

using nlohmann::json;
using route::answer;
using route::field;

namespace {

// Whole fen of a plain decimal yuan text (a transfer's amount or limit): zero included, at most
// 12 whole digits.
std::optional<int64_t> fenOf(const std::string& text) {
    return route::fenOfYuan(text, 12);
}

// The state may be a boolean, a number or text, and a missing one counts as 0, which is not lost.
// Any non-zero number means lost, but of the texts only "1" does.
bool isLost(const json& card) {
    const json& state = card.value("state", json(0));
    if (state.is_boolean())
        return state.get<bool>();
    if (state.is_number())
        return state.get<double>() != 0;
    return state.is_string() && state.get<std::string>() == "1";
}

// Compares single bytes, so a full-width digit, which takes several bytes in UTF-8, does not pass.
bool isSixDigits(const std::string& text) {
    if (text.size() != 6)
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Anything but an integer, such as null or 12.5, counts as 0, so a sum can start from an unset
// balance.
int64_t wholeFen(const json& value) {
    return value.is_number_integer() ? value.get<int64_t>() : 0;
}

// A password field read for one check and wiped afterwards.
class PasswordField {
public:
    PasswordField(const httplib::Request& req, const char* name) : text_(field(req, name)) {}
    ~PasswordField() { route::wipe(text_); }
    // Without copies, one object holds the text and its destructor is the one place that wipes it.
    PasswordField(const PasswordField&) = delete;
    PasswordField& operator=(const PasswordField&) = delete;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

}  // namespace

CardAccountRoutes::CardAccountRoutes(const SampleData& data, SchoolState& state)
    : data_(data), state_(state), transfer_(route::dataFile(data, "card/transfer.json")) {
    // A bad file stops construction. bankTransfer relies on this: it reads the limit as text and
    // dereferences its fen value without a further test.
    if (!transfer_.is_object() || !transfer_.contains("limit") || !transfer_["limit"].is_string() ||
        !fenOf(transfer_["limit"].get<std::string>()))
        throw std::runtime_error("card/transfer.json: needs a plain decimal text \"limit\"");
}

void CardAccountRoutes::install(httplib::Server& server) {
    // Each route holds a shared pointer, so this object lives as long as the server keeps its
    // handlers. It must already be owned by a shared_ptr here, or shared_from_this throws.
    auto self = shared_from_this();
    auto bind = [self](void (CardAccountRoutes::*handler)(const httplib::Request&,
                                                          httplib::Response&) const) {
        return [self, handler](const httplib::Request& req, httplib::Response& res) {
            ((*self).*handler)(req, res);
        };
    };
    server.Post("/Api/Card/SetCardLost", bind(&CardAccountRoutes::setCardLost));
    server.Post("/Api/Card/SetCardUnLost", bind(&CardAccountRoutes::setCardUnLost));
    server.Post("/Api/Card/ChangeQueryPwd", bind(&CardAccountRoutes::changeQueryPassword));
    server.Post("/Api/Card/GetEaccInfo", bind(&CardAccountRoutes::electronicAccounts));
    server.Post("/Api/System/GetTransferInfo", bind(&CardAccountRoutes::transferInfo));
    server.Post("/Api/Card/BankTransfer", bind(&CardAccountRoutes::bankTransfer));
}

// The signed-in holder's own card, proven by its query password.
void CardAccountRoutes::setCardLost(const httplib::Request& req, httplib::Response& res) const {
    auto user = route::sessionUser(req, state_);
    if (!user)
        return route::notSignedIn(res);
    if (field(req, "account") != state_.profileText(*user, "cardno"))
        return answer(res, false, "只能挂失本人的校园卡");
    PasswordField password(req, "password");
    if (!state_.checkQueryPassword(*user, password.text()))
        return answer(res, false, "查询密码错误");
    // The callback tests and sets the state in one go and returns whether it changed anything, so
    // a second report gets false and the refusal below.
    bool reported = state_.withCard(*user, [](json& card) {
        if (isLost(card))
            return false;
        card["state"] = 1;
        return true;
    });
    if (!reported)
        return answer(res, false, "该卡已挂失");
    answer(res, true, "挂失成功");
}

// Any card of the school by its number, proven by that card's query password.
void CardAccountRoutes::setCardUnLost(const httplib::Request& req, httplib::Response& res) const {
    if (!route::sessionUser(req, state_))
        return route::notSignedIn(res);
    auto holder = state_.userByCard(field(req, "account"));
    if (!holder)
        return answer(res, false, "查无此卡户");
    PasswordField password(req, "password");
    // Checked against the card's holder, who need not be the signed-in user.
    if (!state_.checkQueryPassword(*holder, password.text()))
        return answer(res, false, "查询密码错误");
    bool cancelled = state_.withCard(*holder, [](json& card) {
        if (!isLost(card))
            return false;
        card["state"] = 0;
        return true;
    });
    if (!cancelled)
        return answer(res, false, "该卡未挂失");
    answer(res, true, "解挂成功");
}

void CardAccountRoutes::changeQueryPassword(const httplib::Request& req,
                                            httplib::Response& res) const {
    auto user = route::sessionUser(req, state_);
    if (!user)
        return route::notSignedIn(res);
    PasswordField current(req, "oldPwd");
    PasswordField fresh(req, "newPwd");
    // Comes before the format check, so when both passwords are unacceptable the answer names the
    // old one.
    if (!state_.checkQueryPassword(*user, current.text()))
        return answer(res, false, "原查询密码错误");
    if (!isSixDigits(fresh.text()))
        return answer(res, false, "新密码必须是6位数字");
    state_.setQueryPassword(*user, fresh.text());
    answer(res, true, "修改成功");
}

json CardAccountRoutes::accountsOf(SchoolState::UserIndex user) const {
    // On first use the ledger receives its own copy of the sample accounts; later calls find that
    // copy, with any transfers already added. The result is returned by value, so changing it does
    // not alter the ledger.
    return state_.withLedger(user, [&](json& ledger) {
        json& card = ledger["card"];
        if (!card.contains("eaccounts"))
            card["eaccounts"] = data_.users[user].eaccounts;
        return card["eaccounts"];
    });
}

void CardAccountRoutes::electronicAccounts(const httplib::Request& req,
                                           httplib::Response& res) const {
    auto user = route::sessionUser(req, state_);
    if (!user)
        return route::notSignedIn(res);
    answer(res, true, "", accountsOf(*user));
}

// Asks for no session and sends the same object whose flags and limit bankTransfer applies.
void CardAccountRoutes::transferInfo(const httplib::Request&, httplib::Response& res) const {
    answer(res, true, "", transfer_);
}

void CardAccountRoutes::bankTransfer(const httplib::Request& req, httplib::Response& res) const {
    auto user = route::sessionUser(req, state_);
    if (!user)
        return route::notSignedIn(res);
    const SampleUser& holder = data_.users[*user];
    if (field(req, "account") != state_.profileText(*user, "cardno"))
        return answer(res, false, "只能为本人的校园卡转账");
    {
        // The inner block ends the password's life here, so it is wiped before the remaining
        // checks run.
        PasswordField password(req, "password");
        if (!state_.checkQueryPassword(*user, password.text()))
            return answer(res, false, "查询密码错误");
    }
    // The two bank checks are switched on by flags in the transfer file; a missing flag counts as
    // off.
    if (transfer_.value("isNeedBankNo", false)) {
        std::string bankno = field(req, "bankno");
        bool matches = state_.withCard(*user, [&](json& card) {
            // The empty case is excluded first, because a card without a bank number reads as ""
            // and would otherwise match an empty field.
            return !bankno.empty() && card.value("bankno", "") == bankno;
        });
        if (!matches)
            return answer(res, false, "银行卡号有误");
    }
    if (transfer_.value("isNeedBankPwd", false)) {
        PasswordField bankPassword(req, "bankpass");
        // A holder with no bank password on record is refused while this check is on.
        if (!holder.bankPassword || !holder.bankPassword->matches(bankPassword.text()))
            return answer(res, false, "银行卡密码错误");
    }
    const std::string limitText = transfer_["limit"].get<std::string>();
    auto amount = fenOf(field(req, "amount"));
    // The amount is tested for a value before it is dereferenced. With a limit of "500", or 50000
    // fen, "500" passes and "500.01" does not; "0" parses but fails the lower bound.
    if (!amount || *amount < 1 || *amount > *fenOf(limitText))
        return answer(res, false, "转账金额只能在 0.01-" + limitText + " 元之间!");

    std::string target = field(req, "toaccount");
    if (target == "card") {
        state_.withCard(*user, [&](json& card) {
            // The amount goes to the card's transitional balance: 1000 fen there plus a transfer
            // of 250 gives 1250.
            card["tmpbalance"] = wholeFen(card.value("tmpbalance", json(0))) + *amount;
        });
        return answer(res, true, "转账成功,请到刷卡机上刷卡领取过渡余额");
    }
    accountsOf(*user);  // the running copy exists from here on
    bool found = state_.withLedger(*user, [&](json& ledger) {
        // Iterates by reference so that the sum lands in the ledger, and stops at the first
        // account of the target type. Without the running copy made above, this list could be
        // missing and no target would be found.
        for (auto& account : ledger["card"]["eaccounts"]) {
            if (account.value("acctype", "") == target) {
                account["accamt"] = wholeFen(account.value("accamt", json(0))) + *amount;
                return true;
            }
        }
        return false;
    });
    if (!found)
        return answer(res, false, "转入账户有误");
    answer(res, true, "转账成功");
}

}  // namespace sampleserver
