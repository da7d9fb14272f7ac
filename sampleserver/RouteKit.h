// RouteKit: what every endpoint of the sample school shares: the answer envelope, form fields,
// the session check and the family data files.
//
// The school's endpoints are installed by families (the start-up and sign-in in SampleRoutes,
// the card account in CardRoutes, payments in PaymentRoutes, campus information in InfoRoutes,
// the client's settings in ShellRoutes); each family reads its own data files from a folder of
// the data folder and keeps its per-user changes in SchoolState.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "sampleserver/SampleData.h"
#include "sampleserver/SchoolState.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace sampleserver::route {

inline constexpr const char* kJson = "application/json; charset=utf-8";
inline constexpr const char* kTokenField = "iPlanetDirectoryPro";

// Answers the envelope {success, msg, obj} as JSON with status 200.
void answer(httplib::Response& res, bool success, const std::string& msg,
            const nlohmann::json& obj = nullptr);
// {"success":false,"msg":"NL"}: no session.
void notSignedIn(httplib::Response& res);
// A form field: URL-encoded or a text part of a multipart body; "" when absent.
std::string field(const httplib::Request& req, const std::string& name);
// The user of the request's session token; nullopt (answer notSignedIn) when there is none.
std::optional<SchoolState::UserIndex> sessionUser(const httplib::Request& req,
                                                  const SchoolState& state);
// Wipes a text that held a password before its memory is given back.
void wipe(std::string& text);

// The JSON of a family data file, `relative` to the data folder ("card/subsidies.json").
// Throws std::runtime_error naming the file when it cannot be read or is not JSON; the server
// then refuses to start.
nlohmann::json dataFile(const SampleData& data, const std::string& relative);

}  // namespace sampleserver::route
