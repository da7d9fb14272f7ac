/*
 * Keeps a JSON object in memory and mirrors it to one file. A change marks the store dirty; in the
 * shared store it also posts one write to the main loop, and changes made before that task runs
 * join it. A private store waits for synchronize() or flush(). dirty_, durable_ and written_
 * together decide whether a write can be skipped.
 */
#include "kit/base/UserDefaults.h"

#include <memory>

#include "kit/base/AppPaths.h"
#include "kit/base/RunLoop.h"

namespace kit {

namespace fs = std::filesystem;

namespace {
std::shared_ptr<UserDefaults>& sharedSlot() {
    static std::shared_ptr<UserDefaults> slot;
    return slot;
}
}  // namespace

UserDefaults& UserDefaults::standard() {
    auto& slot = sharedSlot();
    if (!slot)
        slot = std::make_shared<UserDefaults>(AppPaths::library() / "Preferences.json");
    return *slot;
}

void UserDefaults::resetStandard() {
    // The posted write holds only a weak pointer and would find the store gone once the slot is
    // emptied, so pending changes are written first.
    if (auto& slot = sharedSlot(); slot && slot->dirty_)
        slot->write(false);
    sharedSlot().reset();
}

UserDefaults::UserDefaults(fs::path file) : file_(std::move(file)) {
    load();
}

void UserDefaults::load() {
    std::string text;
    if (!readFile(file_, text))
        return;
    OptJson parsed = parseJson(text);
    if (parsed && parsed->is_object()) {
        values_ = std::move(*parsed);
        // Kept exactly as read: a file laid out differently from what write() dumps does not match
        // and is rewritten by the next write.
        written_ = std::move(text);
        return;
    }
    // Unreadable store: keep it aside for inspection and start empty.
    std::error_code ec;
    // The error code keeps a failed rename from throwing out of the constructor.
    fs::rename(file_, fs::path(file_.string() + ".corrupt"), ec);
}

OptJson UserDefaults::object(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return *it;
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    return describe(*it);
}

std::string UserDefaults::text(const std::string& key) const {
    return describe(object(key));
}

bool UserDefaults::boolValue(const std::string& key) const {
    return truthValue(object(key));
}

// A fraction is cut toward zero, 2.9 to 2. A text is read by its leading digits: "12abc" gives 12,
// while "abc" or a number too large for long long makes stoll throw and gives 0.
long long UserDefaults::integer(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return 0;
    if (it->is_number_integer())
        return it->get<long long>();
    if (it->is_number())
        return static_cast<long long>(it->get<double>());
    if (it->is_boolean())
        return it->get<bool>() ? 1 : 0;
    if (it->is_string()) {
        try {
            return std::stoll(it->get_ref<const std::string&>());
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

void UserDefaults::set(const std::string& key, Json value) {
    values_[key] = std::move(value);
    scheduleWrite();
}

void UserDefaults::remove(const std::string& key) {
    if (values_.erase(key))
        scheduleWrite();
}

bool UserDefaults::isShared() const {
    return sharedSlot().get() == this;
}

void UserDefaults::scheduleWrite() {
    dirty_ = true;
    durable_ = false;
    if (writeScheduled_ || !isShared())
        return;  // a private store writes on synchronize() only
    writeScheduled_ = true;
    std::weak_ptr<UserDefaults> weak = sharedSlot();
    RunLoop::main().post([weak] {
        if (auto self = weak.lock()) {
            // Cleared so that the next change posts a new task. dirty_ is tested because a flush()
            // before this turn may already have written everything.
            self->writeScheduled_ = false;
            if (self->dirty_)
                self->write(false);
        }
    });
}

bool UserDefaults::write(bool durable) {
    // Object keys come out sorted, so equal values give equal text to compare with written_. The
    // replace handler substitutes U+FFFD for invalid UTF-8, where the default one would throw.
    std::string text = values_.dump(1, '\t', false, Json::error_handler_t::replace);
    // Changes that come back to what the file holds (a start-up setting the values the last run
    // left) need no write; a durable write still goes to the disk when this one has not.
    std::error_code ec;
    if (text == written_ && (!durable || durable_) && fs::exists(file_, ec)) {
        dirty_ = false;
        return true;
    }
    fs::create_directories(file_.parent_path(), ec);
    bool ok =
        writeFileAtomically(file_, text, fs::perms::owner_read | fs::perms::owner_write, durable);
    // After a failure dirty_ stays set and written_ keeps the old text, so a later synchronize()
    // or flush() tries again.
    if (ok) {
        dirty_ = false;
        durable_ = durable;
        written_ = std::move(text);
    }
    return ok;
}

bool UserDefaults::setAndSynchronize(const std::string& key, Json value) {
    set(key, std::move(value));
    return synchronize();
}

bool UserDefaults::synchronize() {
    if (!dirty_ && fs::exists(file_))
        return true;
    if (!isShared())
        return write(true);
    // Every synchronize of this turn, and every change, goes into the one write of the next.
    scheduleWrite();
    // Says only that the write is queued; a caller that needs the outcome uses flush().
    return true;
}

bool UserDefaults::flush() {
    // A store with no pending changes may still have been written without waiting for the disk, or
    // only loaded; durable_ is false then, and the write goes ahead.
    if (!dirty_ && durable_ && fs::exists(file_))
        return true;
    return write(true);
}

}  // namespace kit
