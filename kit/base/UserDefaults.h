// UserDefaults: the client's key/value store of small shared state.
//
// Values are kept as they came (text, number, boolean, list, dictionary). The store lives in a
// JSON file in the app home's Library folder, replaced atomically with mode 0600. The shared
// store writes its changes at the next turn of the main loop, all the changes of a turn in one
// write, so nothing set is lost when the process ends, or is killed, after that turn;
// synchronize() asks for that write (a private store writes at once). Those writes do not wait
// for the disk; flush() writes and waits for the disk, and the application calls it when it
// goes to the background and when it terminates. A write that would give the file the text it
// already holds is left out. A corrupt file is set aside (renamed with
// ".corrupt") and the store starts empty. Main thread only.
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
    // Writes what the shared store has not written yet, then drops it so the next standard()
    // reloads it from the current app home.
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

    // The shared store: the changes are written at the next turn of the main loop (true). A
    // private store: written now; false when the file cannot be written.
    bool synchronize();
    // Writes the changes now and waits until they are on the disk; false when they cannot be.
    bool flush();
    // Sets `value` under `key` in place of whatever was there and synchronizes: the shared
    // store writes it at the next turn of the main loop, a private store now (what the screens
    // do when another screen or the next start must find the value).
    bool setAndSynchronize(const std::string& key, Json value);
    const std::filesystem::path& file() const { return file_; }

private:
    void load();
    void scheduleWrite();
    bool write(bool durable);
    bool isShared() const;
    std::filesystem::path file_;
    Json values_ = Json::object();
    bool dirty_ = false;
    bool durable_ = false;  // the file on disk holds every change and has reached the disk
    std::string written_;   // the text the file holds, as loaded or last written
    bool writeScheduled_ = false;
};

}  // namespace kit
