/*
 * Keeps what changes while the school runs: sessions, failed sign-ins, passwords, phones and drawn
 * photos. signIn resolves an account to a user index, checks the password and issues a token,
 * which userOfToken later turns back into that index. mutex_ guards the changing parts, while
 * profile members other than the phone are read without it. The mutex is not recursive, so methods
 * that lock must not be called with it held; password digests and photos are worked out with it
 * released.
 */
#include "sampleserver/SchoolState.h"

#include <sys/random.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <random>

#include "sampleserver/PngPicture.h"

namespace sampleserver {

using nlohmann::json;

namespace {

// Photos are 80 by 90 points, drawn at twice that.
constexpr int kPhotoWidth = 160;
constexpr int kPhotoHeight = 180;

// The text a value shows as in the client: a text itself, a number in decimal.
std::string textOf(const json& value) {
    // A text is returned bare; dump would put it in quotes and it would no longer equal a profile
    // member.
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_integer())
        return std::to_string(value.get<int64_t>());
    if (value.is_number_unsigned())
        return std::to_string(value.get<uint64_t>());
    if (value.is_boolean())
        return value.get<bool>() ? "1" : "0";
    return value.dump();
}

// A message without an ID counts as 0, so a mark of 0 or more leaves it out.
int64_t idOf(const json& message) {
    auto it = message.find("ID");
    return it == message.end() ? 0 : SchoolState::leadingNumber(textOf(*it));
}

// Messages above a mark, in ascending order of ID: the client drops an element whose ID is not
// above one taken before it in the same list.
json above(const json& messages, int64_t mark, const std::function<bool(const json&)>& mine) {
    // With mark 3, the IDs 7, 3 and 5 come out as 5, 7. Messages of equal ID keep their order from
    // the list.
    std::vector<json> picked;
    for (const auto& message : messages)
        if (idOf(message) > mark && mine(message))
            picked.push_back(message);
    std::stable_sort(picked.begin(), picked.end(),
                     [](const json& a, const json& b) { return idOf(a) < idOf(b); });
    return json(picked);
}

// The permitted function codes of a profile's `myfuncs`, cut as the client cuts them.
std::vector<std::string> permittedCodes(const std::string& myfuncs) {
    // Starting with one empty piece keeps back() valid. A closing bracket does not cut: "A(B),C"
    // gives "A", "B)" and "C", and neighbouring separators give empty pieces.
    std::vector<std::string> pieces(1);
    for (char c : myfuncs) {
        if (c == '(' || c == ' ' || c == '\n' || c == ',')
            pieces.emplace_back();
        else
            pieces.back().push_back(c);
    }
    return pieces;
}

}  // namespace

SchoolState::SchoolState(const SampleData& data)
    : users_(data.users),
      signTypes_(data.signTypes),
      cardMessages_(data.cardMessages),
      personalMessages_(data.personalMessages) {}

// Reads the digits at the start and stops at the first other character: "12a" gives 12, "a1" and
// "" give 0. A number too large for int64_t reads as the largest one.
int64_t SchoolState::leadingNumber(const std::string& text) {
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        // The test is rearranged so that it can't overflow itself: it holds exactly when value *
        // 10 plus the digit would exceed the maximum.
        if (value > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10)
            return std::numeric_limits<int64_t>::max();
        value = value * 10 + (c - '0');
    }
    return value;
}

std::string SchoolState::newToken() const {
    unsigned char bytes[32];
    size_t filled = 0;
    while (filled < sizeof bytes) {
        // getrandom may deliver fewer bytes than asked, hence the loop. After an error the bytes
        // still lacking come from random_device.
        ssize_t got = ::getrandom(bytes + filled, sizeof bytes - filled, 0);
        if (got <= 0)
            break;
        filled += static_cast<size_t>(got);
    }
    if (filled < sizeof bytes) {
        std::random_device device;
        for (; filled < sizeof bytes; ++filled)
            bytes[filled] = static_cast<unsigned char>(device());
    }
    static const char digits[] = "0123456789abcdef";
    std::string token;
    for (unsigned char b : bytes) {
        // Each byte becomes two digits, high half first (175 gives "af"), so a token has 64
        // characters.
        token.push_back(digits[b >> 4]);
        token.push_back(digits[b & 15]);
    }
    return token;
}

std::optional<SchoolState::UserIndex> SchoolState::accountUser(const std::string& signType,
                                                               const std::string& account) const {
    auto type = std::find_if(signTypes_.begin(), signTypes_.end(),
                             [&](const SignType& t) { return t.code == signType; });
    // An empty account must stop here: an absent profile member also reads as "" and would match
    // it.
    if (type == signTypes_.end() || account.empty())
        return std::nullopt;
    std::optional<UserIndex> user;
    // The scan has no early exit, so if two users share the account value the later one is taken.
    for (UserIndex i = 0; i < users_.size(); ++i)
        if (users_[i].text(type->accountField.c_str()) == account)
            user = i;
    return user;
}

bool SchoolState::isHeldBack(const std::string& signType, const std::string& account) const {
    auto user = accountUser(signType, account);
    if (!user)
        return false;
    std::lock_guard<std::mutex> lock(mutex_);
    // Failures are counted by user, not by the account typed, so attempts through different
    // sign-in methods add up.
    auto it = attempts_.find(*user);
    return it != attempts_.end() && it->second.failures >= kFreeAttempts &&
           SteadyClock::now() < it->second.nextTry;
}

// An unknown account, a wait still running and a wrong password all give nullopt; isHeldBack tells
// the wait apart. An attempt during the wait is refused before the password is checked and does
// not lengthen it.
std::optional<SchoolState::SignIn> SchoolState::signIn(const std::string& signType,
                                                       const std::string& account,
                                                       const std::string& password) {
    auto user = accountUser(signType, account);
    if (!user || isHeldBack(signType, account))
        return std::nullopt;
    // The digest is worked out outside the lock: it is the slow part of a sign-in.
    if (!checkQueryPassword(*user, password)) {
        std::lock_guard<std::mutex> lock(mutex_);
        Attempts& a = attempts_[*user];
        ++a.failures;
        if (a.failures >= kFreeAttempts) {
            // The failure that reaches kFreeAttempts costs 1 second, the next 2, then 4, 8, 16 and
            // 32; from the sixth after it on, 64 is cut to 60. Capping the exponent also keeps the
            // shift in range.
            int doublings = std::min(a.failures - kFreeAttempts, 6);
            a.nextTry = SteadyClock::now() +
                        std::min(std::chrono::seconds(1 << doublings), std::chrono::seconds(60));
        }
        return std::nullopt;
    }

    std::string token = newToken();
    std::lock_guard<std::mutex> lock(mutex_);
    attempts_.erase(*user);
    sessions_[token] = *user;
    std::deque<std::string>& mine = userSessions_[*user];
    mine.push_back(token);
    // Tokens stand oldest first, so the user's oldest session ends when a new one exceeds the
    // limit. Both maps must lose the token together, or userOfToken would still accept it.
    while (mine.size() > kSessionsPerUser) {
        sessions_.erase(mine.front());
        mine.pop_front();
    }
    // Copied under the lock because setPhone may replace the phone. All six members must exist:
    // operator[] on a const object does not add a missing one.
    const json& p = users_[*user].profile;
    json profile = {{"sno", p["sno"]},         {"cardno", p["cardno"]}, {"id", p["id"]},
                    {"myfuncs", p["myfuncs"]}, {"name", p["name"]},     {"phone", p["phone"]}};
    return SignIn{token, profile};
}

std::optional<SchoolState::UserIndex> SchoolState::userOfToken(const std::string& token) const {
    if (token.empty())
        return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = sessions_.find(token);
    if (it == sessions_.end())
        return std::nullopt;
    return it->second;
}

// The caller must hold mutex_; locking here would deadlock signedInUser and signedInUserOfId,
// which already hold it.
bool SchoolState::holdsSession(UserIndex user) const {
    auto it = userSessions_.find(user);
    return it != userSessions_.end() && !it->second.empty();
}

std::optional<SchoolState::UserIndex> SchoolState::signedInUser(const std::string& sno,
                                                                const std::string& userId) const {
    auto user = userBySno(sno);
    if (!user || users_[*user].text("id") != userId)
        return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    return holdsSession(*user) ? user : std::nullopt;
}

std::optional<SchoolState::UserIndex> SchoolState::signedInUserOfId(
    const std::string& userId) const {
    if (userId.empty())
        return std::nullopt;
    std::lock_guard<std::mutex> lock(mutex_);
    // The first user with the ID decides, signed in or not; later ones are not looked at.
    for (UserIndex i = 0; i < users_.size(); ++i)
        if (users_[i].text("id") == userId)
            return holdsSession(i) ? std::optional<UserIndex>(i) : std::nullopt;
    return std::nullopt;
}

std::optional<SchoolState::UserIndex> SchoolState::userBySno(const std::string& sno) const {
    for (UserIndex i = 0; i < users_.size(); ++i)
        if (!sno.empty() && users_[i].text("sno") == sno)
            return i;
    return std::nullopt;
}

std::optional<SchoolState::UserIndex> SchoolState::userByCard(const std::string& cardno) const {
    for (UserIndex i = 0; i < users_.size(); ++i)
        if (!cardno.empty() && users_[i].text("cardno") == cardno)
            return i;
    return std::nullopt;
}

bool SchoolState::mayLookUpOthers(UserIndex user) const {
    auto codes = permittedCodes(users_[user].text("myfuncs"));
    // The code must equal a whole piece; one that merely contains it does not count.
    return std::find(codes.begin(), codes.end(), "SerchUser") != codes.end();
}

bool SchoolState::checkQueryPassword(UserIndex user, const std::string& password) const {
    // Works on a copy, so setQueryPassword may replace the stored digest during the comparison.
    PasswordHash digest = [&] {
        std::lock_guard<std::mutex> lock(mutex_);
        return users_[user].password;
    }();
    return digest.matches(password);  // the slow part, outside the lock
}

void SchoolState::setQueryPassword(UserIndex user, const std::string& password) {
    PasswordHash digest = PasswordHash::make(password);  // the slow part, outside the lock
    std::lock_guard<std::mutex> lock(mutex_);
    users_[user].password = std::move(digest);
}

std::string SchoolState::profileText(UserIndex user, const char* member) const {
    // The lock is needed because the member asked for may be the phone.
    std::lock_guard<std::mutex> lock(mutex_);
    return users_[user].text(member);
}

void SchoolState::setPhone(UserIndex user, const std::string& phone) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Every profile has a phone (the data check requires it): this replaces a value and never
    // changes the profile's shape, whose other members are read without the lock.
    users_[user].profile["phone"] = phone;
}

json SchoolState::cardAccount(UserIndex user) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return users_[user].card;
}

std::string SchoolState::photo(UserIndex user) const {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (auto it = photos_.find(user); it != photos_.end())
            return it->second;
    }
    // Drawn outside the lock; two first requests at once may both draw, and one result stays.
    const SampleUser& u = users_[user];
    if (!u.hasPhoto)
        return {};
    std::string png =
        PngPicture::portrait(kPhotoWidth, kPhotoHeight, u.photoBackground, u.photoFigure);
    std::lock_guard<std::mutex> lock(mutex_);
    // emplace leaves an entry that is already there, so the later of two drawings is dropped and
    // both callers get the stored bytes.
    return photos_.emplace(user, std::move(png)).first->second;
}

// The two lists have separate marks. Card messages are matched by sno and personal ones by the IDs
// among their receivers, compared as text so that a number in the data matches too.
json SchoolState::newMessages(UserIndex user, int64_t cardMark, int64_t personalMark) const {
    std::string sno = users_[user].text("sno");
    std::string id = users_[user].text("id");
    std::lock_guard<std::mutex> lock(mutex_);
    json card = above(cardMessages_, cardMark, [&](const json& message) {
        auto it = message.find("Sno");
        return it != message.end() && textOf(*it) == sno;
    });
    json personal = above(personalMessages_, personalMark, [&](const json& message) {
        // A message without Receivers reads as an empty list and goes to nobody.
        for (const auto& receiver : message.value("Receivers", json::array())) {
            auto it = receiver.find("ID");
            if (it != receiver.end() && textOf(*it) == id)
                return true;
        }
        return false;
    });
    // With nothing new, CardMsg is null but MyMsg stays an empty array.
    return {{"CardMsg", card.empty() ? json(nullptr) : card}, {"MyMsg", personal}};
}

}  // namespace sampleserver
