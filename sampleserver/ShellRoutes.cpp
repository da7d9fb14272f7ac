/*
 * Serves the client's settings screens: the update offer, phone binding, contact records and
 * feedback. The contact records are read and checked once and copied into their handler, while the
 * configuration and the school state are used by reference. Feedback goes into a bounded box in
 * memory that its handler owns together with the installer. Phone binding is the one operation
 * here that changes the school state, and it does so only after its checks have passed in order.
 */
#include "sampleserver/ShellRoutes.h"

#include <httplib.h>

#include <deque>
#include <memory>
#include <mutex>

#include "sampleserver/RouteKit.h"

namespace sampleserver {

namespace {

using nlohmann::json;
using route::answer;
using route::field;

// The feedback the school has been sent, newest last, kept for the life of the process.
struct FeedbackBox {
    static constexpr size_t kMaxKept = 1000;
    // Counted in bytes, so 4000 holds about 1333 Chinese characters at three UTF-8 bytes each.
    // Together with kMaxKept it limits the stored question text to 4,000,000 bytes.
    static constexpr size_t kMaxQuestionBytes = 4000;

    // Handlers run on several worker threads, so the push and the trimming happen under one lock.
    // When entry 1001 arrives, the oldest is dropped from the front.
    void keep(std::string id, std::string question) {
        std::lock_guard<std::mutex> lock(mutex);
        entries.push_back({std::move(id), std::move(question)});
        while (entries.size() > kMaxKept)
            entries.pop_front();
    }

    std::mutex mutex;
    std::deque<std::pair<std::string, std::string>> entries;  // id ("" when signed out), text
};

// Accepts ASCII digits only. The length is in bytes, so full-width digits, which take several
// bytes each, are refused as well.
bool isElevenDigits(const std::string& phone) {
    if (phone.size() != 11)
        return false;
    for (char c : phone)
        if (c < '0' || c > '9')
            return false;
    return true;
}

}  // namespace

void installShellRoutes(httplib::Server& server, const SampleData& data, SchoolState& state) {
    const json contacts = route::dataFile(data, "shell/contacts.json");
    // Checked before the first route is registered, so a bad file leaves the server without a
    // half-installed family.
    if (!contacts.is_array())
        throw std::runtime_error("shell/contacts.json: is not a list of contact records");

    // The update on offer: the configuration's version and note, as at start-up.
    server.Post("/Api/System/GetLatestUpgrade",
                [&data](const httplib::Request&, httplib::Response& res) {
                    answer(res, true, "",
                           {{"Vesion", data.config("Vesion")}, {"Remark", data.config("Remark")}});
                });

    // Binds a new phone number to the signed-in user, confirmed by the card's query password.
    server.Post("/Api/Account/UpdatePhone",
                [&state](const httplib::Request& req, httplib::Response& res) {
                    auto user = route::sessionUser(req, state);
                    if (!user)
                        return route::notSignedIn(res);
                    std::string userId = field(req, "systemUserID");
                    // The field may be left empty, but an id that is given must be the session's
                    // own. The session, not this field, decides whose phone changes.
                    if (!userId.empty() && userId != state.profileText(*user, "id"))
                        return answer(res, false, "用户信息不符");
                    std::string phone = field(req, "phone");
                    if (!isElevenDigits(phone))
                        return answer(res, false, "手机号码格式不正确");
                    std::string password = field(req, "password");
                    bool confirmed = state.checkQueryPassword(*user, password);
                    // Wiped before the branch, so that the local copy is cleared on the refused
                    // path as well as the accepted one.
                    route::wipe(password);
                    if (!confirmed)
                        return answer(res, false, "校园卡查询密码错误");
                    state.setPhone(*user, phone);
                    answer(res, true, "手机号码绑定成功");
                });

    server.Post("/Api/System/GetCopyrightContact",
                [contacts](const httplib::Request&, httplib::Response& res) {
                    answer(res, true, "", contacts);
                });

    // Shared ownership keeps the box alive in the handler after this function has returned.
    auto box = std::make_shared<FeedbackBox>();
    server.Post("/Api/Question/AddQuestion",
                [box](const httplib::Request& req, httplib::Response& res) {
                    std::string question = field(req, "question");
                    if (question.empty())
                        return answer(res, false, "反馈内容不能为空");
                    if (question.size() > FeedbackBox::kMaxQuestionBytes)
                        return answer(res, false, "反馈内容过长");
                    box->keep(field(req, "id"), std::move(question));
                    answer(res, true, "感谢您的反馈,我们将及时处理");
                });
}

}  // namespace sampleserver
