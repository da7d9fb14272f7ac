// UserDefaults: the client's key/value store of small shared state.
//
// Values are kept as they came (text, number, boolean, list, dictionary). The store lives in a
// JSON file in the app home's Library folder; synchronize() writes it atomically with mode 0600.
// Changes are also written at the next turn of the main loop, so nothing set is lost when the
// program ends without a synchronize. A corrupt file is set aside (renamed with ".corrupt") and
// the store starts empty. Main thread only.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "kit/base/Json.h"

namespace kit {

class UserDefaults {
public:
    // The shared store of the current app home.
    static UserDefaults& standard();
    // Drops the shared store so the next standard() reloads it from the current app home.
    static void resetStandard();

    explicit UserDefaults(std::filesystem::path file);

    OptJson object(const std::string& key) const;
    // The value's text form when set (see kit::describe), else nullopt.
    std::optional<std::string> string(const std::string& key) const;
    // The value's text form, "(null)" when absent: what a format "%@" shows.
    std::string text(const std::string& key) const;
    bool boolValue(const std::string& key) const;     // true, non-zero, "1"/"YES"/"true"...
    long long integer(const std::string& key) const;  // 0 when absent or not a number

    void set(const std::string& key, Json value);
    void remove(const std::string& key);
    bool contains(const std::string& key) const { return values_.contains(key); }

    bool synchronize();
    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    void scheduleWrite();
    std::filesystem::path file_;
    Json values_ = Json::object();
    bool dirty_ = false;
    bool writeScheduled_ = false;
};

}  // namespace kit
