// RouteKit: what every endpoint of the sample school shares: the answer envelope, form fields,
// the session check, the family data files, the paging of lists, HTML text and the server's
// local days.
//
// The school's endpoints are installed by families (the start-up and sign-in in SampleRoutes,
// the card account in CardRoutes, payments in PaymentRoutes, campus information in InfoRoutes,
// the client's settings in ShellRoutes); each family reads its own data files from a folder of
// the data folder and keeps its per-user changes in SchoolState.
#pragma once

#include <cstdint>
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

// The largest whole number a form field reads as: longer numbers read as this one.
inline constexpr int64_t kMaxNumber = 999'999'999;
// A form field that is a whole decimal number (digits only): its value, at most kMaxNumber;
// `fallback` for an empty text or any other.
int64_t number(const std::string& text, int64_t fallback);

// Whole fen of a plain decimal yuan text: 1 to `maxWholeDigits` digits, optionally a point and
// one or two digits ("12", "12.5", "0.05"); zero reads as 0. Nothing for any other text (a sign,
// spaces, "12.", ".5", three decimals, more whole digits).
std::optional<int64_t> fenOfYuan(const std::string& text, size_t maxWholeDigits);

// How a list endpoint reads the page asked for: the fields of the page number (from 1) and of
// the page size, the size when none is given and the largest size served.
struct PageFields {
    const char* index = "pageIndex";
    const char* size = "pageSize";
    int64_t defaultSize = 10;
    int64_t maxSize = 100;
};
// The page of `list` the request asks for: page `index` (1 when missing, 0 or not a number),
// `size` rows (defaultSize when missing, 0 or not a number; at most maxSize). Empty past the
// end of the list, and when `list` is not a list.
nlohmann::json pageOf(const nlohmann::json& list, const httplib::Request& req,
                      const PageFields& fields = {});

// The server's time zone is read once, by readTimeZone() at start-up before any worker runs;
// from then on local times are worked out with localtime_r alone and days are counted on the
// calendar, so that workers never touch the C library's time-zone state at once.
void readTimeZone();
// Today moved by `offset` days in the server's time zone, by strftime `pattern` ("%Y/%m/%d").
std::string localDay(int offset, const char* pattern);
// The day "yyyy-MM-dd" `date` moved by `offset` days, by strftime `pattern`; `date` itself when
// it does not start with such a day.
std::string movedDay(const std::string& date, int offset, const char* pattern);
// Now in the server's time zone, by strftime `pattern` ("%Y/%m/%d %H:%M:%S").
std::string localTime(const char* pattern);

}  // namespace sampleserver::route
