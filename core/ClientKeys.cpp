#include "core/ClientKeys.h"

#include <set>

namespace core {

namespace {

const std::set<std::string>& clientKeys() {
    static const std::set<std::string> keys = {
        // the server host and the session token
        "Server", "iPlanetDirectoryPro",
        // the signed-in user
        "snoKey", "UserIdKey", "accountKey", "AccessFunctionKey", "userName", "phoneKey",
        // start-up marks
        "firstStart", "viewWill", "new", "welcomeImageUrl", "MyImgageUrlNumber",
        // read marks of the message poll
        "flag", "MyNewsRead",
        // what screens keep for themselves
        "ParAsKey", "FeeJudgeCode", "OAJudgeCode", "querysnoKey", "beginDate", "endDate"};
    return keys;
}

const std::set<std::string>& configurationKeys() {
    static const std::set<std::string> keys = {"Vesion",  "IsMustUpgrade", "Remark",   "FunVesion",
                                               "SchCode", "SchName",       "FirstPage"};
    return keys;
}

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool ClientKeys::isClientKey(const std::string& key) {
    return clientKeys().count(key) > 0 || endsWith(key, "login");  // the sign-in flags
}

bool ClientKeys::isConfigurationKey(const std::string& key) {
    return configurationKeys().count(key) > 0;
}

}  // namespace core
