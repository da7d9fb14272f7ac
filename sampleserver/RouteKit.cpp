/*
 * Turns form fields into checked values and results into JSON answers. Text from a request goes
 * through field and comes out as a user, a number, an amount or a page; malformed text gives a
 * fallback or an empty optional, whereas a bad data file throws. The day functions share dayText,
 * which moves dates on the calendar rather than by seconds, so a day of 23 or 25 hours can't shift
 * the result.
 */
#include "sampleserver/RouteKit.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>
#include <sstream>

#include <httplib.h>

namespace sampleserver::route {

using nlohmann::json;

void answer(httplib::Response& res, bool success, const std::string& msg, const json& obj) {
    json envelope = {{"success", success}, {"msg", msg}, {"obj", obj}};
    res.status = 200;
    // The replace handler swaps invalid UTF-8 for a replacement character; with the default
    // handler dump would throw on such text and no envelope would be written.
    res.set_content(envelope.dump(-1, ' ', false, json::error_handler_t::replace), kJson);
}

void notSignedIn(httplib::Response& res) {
    answer(res, false, "NL");
}

std::string field(const httplib::Request& req, const std::string& name) {
    // A parameter takes precedence over a multipart part of the same name.
    if (req.has_param(name.c_str()))
        return req.get_param_value(name.c_str());
    if (req.has_file(name.c_str()))
        return req.get_file_value(name.c_str()).content;
    return {};
}

std::optional<SchoolState::UserIndex> sessionUser(const httplib::Request& req,
                                                  const SchoolState& state) {
    return state.userOfToken(field(req, kTokenField));
}

void wipe(std::string& text) {
    // Writing through a volatile pointer keeps the compiler from dropping the stores as dead. The
    // text keeps its length.
    volatile char* p = text.data();
    for (size_t i = 0; i < text.size(); ++i)
        p[i] = 0;
}

json dataFile(const SampleData& data, const std::string& relative) {
    std::ifstream in(data.folder / relative, std::ios::binary);
    if (!in)
        throw std::runtime_error(relative + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    // With exceptions off, a syntax error yields a discarded value, so the error thrown below can
    // name the file.
    json parsed = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded())
        throw std::runtime_error(relative + ": is not valid JSON");
    return parsed;
}

int64_t number(const std::string& text, int64_t fallback) {
    if (text.empty())
        return fallback;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return fallback;
        // Clamping at each digit keeps value * 10 + 9 below ten thousand million, so no length of
        // text overflows. The loop still runs to the end: a letter after many digits gives the
        // fallback.
        value = std::min(kMaxNumber, value * 10 + (c - '0'));
    }
    return value;
}

// "12.5" gives 12, then 1200 fen, then 5 tenths as 50: 1250. "0.05" gives 0 + 5. maxWholeDigits
// must be at most 16, or the multiplication by 100 can overflow.
std::optional<int64_t> fenOfYuan(const std::string& text, size_t maxWholeDigits) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    size_t i = 0;
    int64_t fen = 0;
    while (i < text.size() && i < maxWholeDigits && isDigit(text[i]))
        fen = fen * 10 + (text[i++] - '0');
    if (i == 0)
        return std::nullopt;
    fen *= 100;
    if (i < text.size() && text[i] == '.') {
        size_t places = 0;
        int64_t cents = 0;
        for (++i; i < text.size() && isDigit(text[i]) && places < 2; ++i, ++places)
            cents = cents * 10 + (text[i] - '0');
        if (places == 0)
            return std::nullopt;
        // A single decimal counts tenths, so it is worth ten fen each.
        fen += places == 1 ? cents * 10 : cents;
    }
    // Whatever stopped the loops early is still unread here: a surplus digit, a third decimal, a
    // sign or a space.
    if (i != text.size())
        return std::nullopt;
    return fen;
}

json pageOf(const json& list, const httplib::Request& req, const PageFields& fields) {
    int64_t index = std::max<int64_t>(1, number(field(req, fields.index), 1));
    int64_t size = number(field(req, fields.size), 0);
    size = size <= 0 ? fields.defaultSize : std::min(size, fields.maxSize);
    json page = json::array();
    if (!list.is_array())
        return page;
    // Page 3 of size 10 starts at row 20 and ends before row 30. index is at least 1, so the
    // subtraction can't wrap below zero.
    const auto first = static_cast<size_t>(index - 1) * static_cast<size_t>(size);
    for (size_t i = first; i < list.size() && i < first + static_cast<size_t>(size); ++i)
        page.push_back(list[i]);
    return page;
}

namespace {

std::tm localNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

// A calendar day moved by `offset` days, as a tm for strftime (noon, no time zone).
std::string dayText(std::chrono::year_month_day day, int offset, const char* pattern) {
    using namespace std::chrono;
    // Counting in days carries over months and leap years: 2024-02-28 moved by 2 is 2024-03-01.
    const sys_days moved = sys_days(day) + days(offset);
    const year_month_day ymd(moved);
    std::tm t{};
    t.tm_year = static_cast<int>(ymd.year()) - 1900;
    t.tm_mon = static_cast<int>(static_cast<unsigned>(ymd.month())) - 1;
    t.tm_mday = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.tm_hour = 12;
    t.tm_wday = static_cast<int>(weekday(moved).c_encoding());
    t.tm_yday = static_cast<int>((moved - sys_days(ymd.year() / January / 1)).count());
    t.tm_isdst = -1;
    char text[64];
    // strftime returns 0 when the result does not fit, and the buffer is then unspecified, so it
    // must not be returned.
    if (std::strftime(text, sizeof text, pattern, &t) == 0)
        return {};
    return text;
}

}  // namespace

void readTimeZone() {
    ::tzset();
}

std::string localDay(int offset, const char* pattern) {
    using namespace std::chrono;
    const std::tm today = localNow();
    return dayText(year(today.tm_year + 1900) / month(static_cast<unsigned>(today.tm_mon + 1)) /
                       day(static_cast<unsigned>(today.tm_mday)),
                   offset, pattern);
}

std::string movedDay(const std::string& date, int offset, const char* pattern) {
    using namespace std::chrono;
    auto digits = [&](size_t from, size_t count) {
        int value = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (date[i] < '0' || date[i] > '9')
                return -1;
            value = value * 10 + (date[i] - '0');
        }
        return value;
    };
    // The length is tested first, since digits indexes the text unchecked. Text after the tenth
    // character is ignored.
    if (date.size() < 10 || date[4] != '-' || date[7] != '-')
        return date;
    int y = digits(0, 4), m = digits(5, 2), d = digits(8, 2);
    const year_month_day day(year(y), month(static_cast<unsigned>(m)),
                             std::chrono::day(static_cast<unsigned>(d)));
    // A non-digit shows as -1, and ok() refuses days the calendar lacks, such as 2023-02-29.
    if (y < 0 || m < 0 || d < 0 || !day.ok())
        return date;
    return dayText(day, offset, pattern);
}

std::string localTime(const char* pattern) {
    const std::tm local = localNow();
    char text[64];
    if (std::strftime(text, sizeof text, pattern, &local) == 0)
        return {};
    return text;
}

}  // namespace sampleserver::route
