// Settings: the client's own settings, with built-in defaults.
//
// Each setting has a built-in value; a file "settings.json" in the app home's Library folder
// (an object of texts) overrides any of them, and set() overrides both for this process (the
// command line's --server, tests). Secrets among them (the password key) are never logged or
// shown.
#pragma once

#include <cstddef>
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
    // Most bytes of one HTTP answer body; a longer answer fails (16 MB).
    size_t httpMaxAnswerBytes() const;
    // Seconds one HTTP request may take from its start to its last byte, redirects included (60).
    double httpDeadlineSeconds() const;
    // Seconds an HTTP request may go without a byte sent or received before it fails (15).
    double httpInactivitySeconds() const;
    // Largest width and largest height, in pixels, of a picture the client decodes (4096).
    int imageMaxPixels() const;

    std::string get(const std::string& name) const;
    // The setting read as a positive number; its built-in value when it is not one.
    double number(const std::string& name) const;
    void set(const std::string& name, const std::string& value);

private:
    Settings();
    std::map<std::string, std::string> values_;
};

}  // namespace kit
