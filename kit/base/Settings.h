// Settings: the client's own settings, with built-in defaults.
//
// Each setting has a built-in value; a file "settings.json" in the app home's Library folder
// (an object of texts) overrides any of them, and set() overrides both for this process (the
// command line's --server, tests). Secrets among them (the password key) are never logged or
// shown.
#pragma once

#include <map>
#include <string>

namespace kit {

class Settings {
public:
    static Settings& shared();
    // Forgets overrides and reloads the file of the current app home (tests).
    static void resetShared();

    // The server host written into the user default `Server` at every start.
    std::string serverHost() const { return get("serverHost"); }
    // The 8-character key of the sign-in password cipher.
    std::string passwordKey() const { return get("passwordKey"); }
    // The client's own page in the application store, opened by "SchNavigation".
    std::string storeLink() const { return get("storeLink"); }

    std::string get(const std::string& name) const;
    void set(const std::string& name, const std::string& value);

private:
    Settings();
    std::map<std::string, std::string> values_;
};

}  // namespace kit
