// SchoolState: what the sample school's answers depend on and the client's actions change.
//
// Holds the users with their card accounts and photos, the messages, and the sessions that
// sign-ins open. A session token is 32 random bytes in hexadecimal; it lives as long as the
// server process (the client forgets its own token at every launch), or until the same user has
// opened kSessionsPerUser newer ones: one user signing in without end never evicts another's
// session. After kFreeAttempts wrong passwords in a row an account is held back: its sign-ins
// are refused unchecked for a wait that starts at a second and doubles with every further wrong
// password, up to a minute; a right password after the wait clears the count. Every member is safe
// to call from the server's worker threads: one mutex guards the mutable state. Tokens and
// passwords are never written anywhere but into the answers that carry them.
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sampleserver/SampleData.h"

namespace sampleserver {

class SchoolState {
public:
    using UserIndex = size_t;

    explicit SchoolState(const SampleData& data);

    struct SignIn {
        std::string token;
        nlohmann::json profile;  // sno, cardno, id, myfuncs, name, phone
    };
    // Signs in by a method's account field and the plain password; opens a new session.
    // nullopt for an unknown method or account, a wrong password, or an account held back.
    std::optional<SignIn> signIn(const std::string& signType, const std::string& account,
                                 const std::string& password);
    // True while the account is held back after repeated wrong passwords.
    bool isHeldBack(const std::string& signType, const std::string& account) const;

    static constexpr size_t kSessionsPerUser = 32;
    static constexpr int kFreeAttempts = 5;

    // The user of a live session; nullopt for an empty or unknown token.
    std::optional<UserIndex> userOfToken(const std::string& token) const;
    // The user whose number and id are both these, while that user holds a live session.
    std::optional<UserIndex> signedInUser(const std::string& sno, const std::string& userId) const;
    // The user whose profile `id` is `userId`, while that user holds a live session: the
    // endpoints that name their user by ID alone answer nobody else.
    std::optional<UserIndex> signedInUserOfId(const std::string& userId) const;

    std::optional<UserIndex> userBySno(const std::string& sno) const;
    std::optional<UserIndex> userByCard(const std::string& cardno) const;

    // True when the user's permitted functions include the person lookup, which lets them read
    // other holders' accounts and photos.
    bool mayLookUpOthers(UserIndex user) const;

    nlohmann::json cardAccount(UserIndex user) const;

    // The users' mutable state, for the families' endpoints. Each runs `fn` under the state's
    // lock and returns what it returns; `fn` must not call back into the state (the lock is not
    // recursive).
    //   withCard: fn(nlohmann::json& card), the card-account object as the client receives it
    //     (`cardbalance`, `tmpbalance`, `state`... in fen and as the card answer carries them).
    //   withLedger: fn(nlohmann::json& ledger), an object per user, empty at start, in which each
    //     family keeps its own members under a name of its own ("card", "payment", "info").
    template <class F>
    auto withCard(UserIndex user, F&& fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        return fn(users_[user].card);
    }
    //   withAccount: fn(nlohmann::json& card, nlohmann::json& ledger), both in one step, for an
    //     action that checks one and changes the other (a payment: the item due, the balance).
    template <class F>
    auto withLedger(UserIndex user, F&& fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        return fn(ledgers_[user]);
    }
    template <class F>
    auto withAccount(UserIndex user, F&& fn) {
        std::lock_guard<std::mutex> lock(mutex_);
        return fn(users_[user].card, ledgers_[user]);
    }
    // Whether `password` is the user's card query password (which is also the sign-in password
    // of the sample school).
    bool checkQueryPassword(UserIndex user, const std::string& password) const;
    // Makes `password` the user's query password (and so the sign-in password) from now on.
    void setQueryPassword(UserIndex user, const std::string& password);
    // Whether the holder has a photo; the photo of one without is "".
    bool hasPhoto(UserIndex user) const { return users_[user].hasPhoto; }
    // A profile member of the user as text ("" when absent).
    std::string profileText(UserIndex user, const char* member) const;
    // Binds a new phone number: later sign-ins' profiles carry it.
    void setPhone(UserIndex user, const std::string& phone);
    size_t userCount() const { return users_.size(); }
    std::string photo(UserIndex user) const;  // PNG bytes, drawn on first use

    // The poll's `obj`: {"CardMsg": the holder's card messages with IDs above `cardMark`, or
    // null when there is none, "MyMsg": the personal messages to the user with IDs above
    // `personalMark`}, each list in ascending order of ID. The client takes `MyMsg` only when
    // `CardMsg` is not a list, so an empty card list is sent as null.
    nlohmann::json newMessages(UserIndex user, int64_t cardMark, int64_t personalMark) const;

    // The integer value of a mark or ID text: its leading decimal digits, 0 when there are none.
    static int64_t leadingNumber(const std::string& text);

private:
    using SteadyClock = std::chrono::steady_clock;
    // Wrong passwords in a row for one user, and when the next try is taken.
    struct Attempts {
        int failures = 0;
        SteadyClock::time_point nextTry;
    };

    std::string newToken() const;
    // Whether the user holds a live session; call it with mutex_ held.
    bool holdsSession(UserIndex user) const;
    std::optional<UserIndex> accountUser(const std::string& signType,
                                         const std::string& account) const;

    mutable std::mutex mutex_;
    std::vector<SampleUser> users_;  // none added or removed after construction; indices stay valid
    std::map<UserIndex, nlohmann::json> ledgers_;
    mutable std::map<UserIndex, std::string> photos_;  // PNG bytes, drawn on first use
    std::vector<SignType> signTypes_;
    nlohmann::json cardMessages_;
    nlohmann::json personalMessages_;
    std::map<std::string, UserIndex> sessions_;
    std::map<UserIndex, std::deque<std::string>> userSessions_;  // each user's, oldest first
    std::map<UserIndex, Attempts> attempts_;
};

}  // namespace sampleserver
