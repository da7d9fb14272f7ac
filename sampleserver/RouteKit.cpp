#include "sampleserver/RouteKit.h"

#include <fstream>
#include <sstream>

#include <httplib.h>

namespace sampleserver::route {

using nlohmann::json;

void answer(httplib::Response& res, bool success, const std::string& msg, const json& obj) {
    json envelope = {{"success", success}, {"msg", msg}, {"obj", obj}};
    res.status = 200;
    res.set_content(envelope.dump(-1, ' ', false, json::error_handler_t::replace), kJson);
}

void notSignedIn(httplib::Response& res) {
    answer(res, false, "NL");
}

std::string field(const httplib::Request& req, const std::string& name) {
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
    json parsed = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded())
        throw std::runtime_error(relative + ": is not valid JSON");
    return parsed;
}

}  // namespace sampleserver::route
