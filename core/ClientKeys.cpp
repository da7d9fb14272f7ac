#include "core/ClientKeys.h"

#include <set>

#include "core/UserDefaultKeys.h"

namespace core {

namespace {

const std::set<std::string>& clientKeys() {
    static const std::set<std::string> names = {
        // the server host and the session token
        keys::Server, keys::SessionToken,
        // the signed-in user
        keys::Sno, keys::UserId, keys::Account, keys::AccessFunctions, keys::UserName, keys::Phone,
        // start-up marks
        keys::FirstStart, keys::ViewWill, keys::NewVersion, keys::WelcomeImageUrl,
        keys::BannerImages,
        // read marks of the message poll
        keys::CardMessageMark, keys::MyNewsMark,
        // what screens keep for themselves
        keys::ParAs, keys::FeeJudgeCode, keys::OAJudgeCode, keys::QuerySno, keys::BeginDate,
        keys::EndDate};
    return names;
}

const std::set<std::string>& configurationKeys() {
    static const std::set<std::string> names = {
        keys::Version,    keys::IsMustUpgrade, keys::Remark,   keys::FunctionListVersion,
        keys::SchoolCode, keys::SchoolName,    keys::FirstPage};
    return names;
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
