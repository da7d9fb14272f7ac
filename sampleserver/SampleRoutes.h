// SampleRoutes: the sample school's endpoints on a cpp-httplib server.
//
// Every action answers with the client's envelope {success, msg, obj} as JSON, status 200;
// a path the school does not serve answers 404 with the envelope of a system error ("SE").
// Actions that need a session read the token from the form field `iPlanetDirectoryPro` and
// answer {"success":false,"msg":"NL"} for an empty or unknown one. Pictures and the update page
// are plain GET resources. Nothing of a request is logged.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "sampleserver/PasswordCipher.h"
#include "sampleserver/SampleData.h"
#include "sampleserver/SchoolState.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace sampleserver {

class SampleRoutes {
public:
    // `data` and `state` must outlive the server the routes are installed on.
    SampleRoutes(const SampleData& data, SchoolState& state);

    // Installs every family's endpoints; throws std::runtime_error when a family's data file is
    // missing or damaged.
    void install(httplib::Server& server);

private:
    void getAppConfig(const httplib::Request& req, httplib::Response& res) const;
    void getAppByType(const httplib::Request& req, httplib::Response& res) const;
    void getPicture(const httplib::Request& req, httplib::Response& res) const;
    void getSignType(const httplib::Request& req, httplib::Response& res) const;
    void signIn(const httplib::Request& req, httplib::Response& res) const;
    void isSignIn(const httplib::Request& req, httplib::Response& res) const;
    void cardAccount(const httplib::Request& req, httplib::Response& res) const;
    void photo(const httplib::Request& req, httplib::Response& res) const;
    void messages(const httplib::Request& req, httplib::Response& res) const;
    void updatePage(const httplib::Request& req, httplib::Response& res) const;
    void picture(const httplib::Request& req, httplib::Response& res) const;

    // The PNG bytes of a picture of the data, drawn on first use; nullptr for an unknown path.
    const std::string* drawnPicture(const std::string& path) const;

    const SampleData& data_;
    SchoolState& state_;
    PasswordCipher cipher_;
    mutable std::mutex picturesMutex_;
    mutable std::map<std::string, std::string> pictures_;  // PNG bytes by path, drawn once
};

}  // namespace sampleserver
