// CardAccountRoutes: the sample school's card operations, electronic accounts and bank-transfer
// top-up: the loss report and its cancellation, the query-password change, the electronic
// accounts of the signed-in card, the transfer settings (data file card/transfer.json) and the
// transfer itself. Passwords are checked against the salted digests of users.json (query
// password) and the users' bank-password digests; a changed query password gets a new digest.
// What a request changes (card state, balances) lives in SchoolState, so later answers show it.
#pragma once

#include <memory>

#include <nlohmann/json.hpp>

#include "sampleserver/SampleData.h"
#include "sampleserver/SchoolState.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace sampleserver {

class CardAccountRoutes : public std::enable_shared_from_this<CardAccountRoutes> {
public:
    // Reads card/transfer.json; throws std::runtime_error when it is missing or damaged.
    CardAccountRoutes(const SampleData& data, SchoolState& state);

    // Installs the endpoints; their handlers keep this object alive (make it with make_shared).
    void install(httplib::Server& server);

private:
    void setCardLost(const httplib::Request& req, httplib::Response& res) const;
    void setCardUnLost(const httplib::Request& req, httplib::Response& res) const;
    void changeQueryPassword(const httplib::Request& req, httplib::Response& res) const;
    void electronicAccounts(const httplib::Request& req, httplib::Response& res) const;
    void transferInfo(const httplib::Request& req, httplib::Response& res) const;
    void bankTransfer(const httplib::Request& req, httplib::Response& res) const;

    // The user's electronic accounts as they stand (the data file's, changed by top-ups).
    nlohmann::json accountsOf(SchoolState::UserIndex user) const;

    const SampleData& data_;
    SchoolState& state_;
    nlohmann::json transfer_;  // {isNeedBankNo, isNeedBankPwd, limit}
};

}  // namespace sampleserver
