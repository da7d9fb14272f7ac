/*
 * Serves the school's basic requests itself and then installs the other route families on the same
 * server. Handlers take fixed answers straight from the loaded data and ask SchoolState for
 * whatever depends on a user. For card accounts and photos the path runs from token to user index,
 * then to the holder asked for, then through the permission check, and only then to the data.
 * Handlers are const and may run on several threads at once; the only thing they change in this
 * object is the picture cache, which has its own mutex.
 */
#include "sampleserver/SampleRoutes.h"

#include <httplib.h>

#include "sampleserver/CardRoutes.h"
#include "sampleserver/FinanceRoutes.h"
#include "sampleserver/InfoRoutes.h"
#include "sampleserver/LibraryRoutes.h"
#include "sampleserver/OARoutes.h"
#include "sampleserver/PaymentRoutes.h"
#include "sampleserver/RouteKit.h"
#include "sampleserver/ServicesRoutes.h"
#include "sampleserver/ShellRoutes.h"
#include "sampleserver/WebRoutes.h"

namespace sampleserver {

using nlohmann::json;

using route::answer;
using route::field;
using route::kTokenField;
using route::notSignedIn;
using route::wipe;

SampleRoutes::SampleRoutes(const SampleData& data, SchoolState& state)
    : data_(data), state_(state), cipher_(data.passwordKey) {}

// The returned pointer stays valid after the lock is released: std::map nodes do not move when
// others are inserted, and nothing here erases or rewrites an entry. Code that evicted pictures
// would have to return copies instead.
const std::string* SampleRoutes::drawnPicture(const std::string& path) const {
    auto drawing = data_.pictures.find(path);
    if (drawing == data_.pictures.end())
        return nullptr;
    {
        std::lock_guard<std::mutex> lock(picturesMutex_);
        if (auto it = pictures_.find(path); it != pictures_.end())
            return &it->second;
    }
    // Drawn outside the lock; two first requests at once may both draw, and one result stays.
    const PictureDrawing& s = drawing->second;
    std::string png = PngPicture::gradient(s.width, s.height, s.top, s.bottom);
    std::lock_guard<std::mutex> lock(picturesMutex_);
    // emplace leaves an existing entry alone, so a thread that drew second returns the first one's
    // bytes, and pointers handed out earlier keep their content.
    return &pictures_.emplace(path, std::move(png)).first->second;
}

void SampleRoutes::install(httplib::Server& server) {
    // Turns a member function into a handler the server can store. It captures this object by
    // pointer, so the object must live as long as the server takes requests.
    auto bind = [this](void (SampleRoutes::*handler)(const httplib::Request&, httplib::Response&)
                           const) {
        return [this, handler](const httplib::Request& req, httplib::Response& res) {
            (this->*handler)(req, res);
        };
    };
    server.Post("/Api/System/GetAppConfig", bind(&SampleRoutes::getAppConfig));
    server.Post("/Api/System/GetAppByType", bind(&SampleRoutes::getAppByType));
    server.Post("/Api/System/GetPicture", bind(&SampleRoutes::getPicture));
    server.Post("/Api/Account/GetSignType", bind(&SampleRoutes::getSignType));
    server.Post("/Api/Account/SignInAndGetUserPlus", bind(&SampleRoutes::signIn));
    server.Post("/Api/Account/IsSignIn", bind(&SampleRoutes::isSignIn));
    server.Post("/Api/Card/GetCardEaccInfo", bind(&SampleRoutes::cardAccount));
    server.Post("/api/card/getmyphoto", bind(&SampleRoutes::photo));
    server.Post("/Api/VelNotice/GetMyMsg", bind(&SampleRoutes::messages));
    server.Get("/download/main", bind(&SampleRoutes::updatePage));
    server.Post("/download/main", bind(&SampleRoutes::updatePage));
    server.Get("/pictures/[^/]+", bind(&SampleRoutes::picture));
    installCardRoutes(server, data_, state_);
    installPaymentRoutes(server, data_, state_);
    installFinanceRoutes(server, data_, state_);
    installInfoRoutes(server, data_, state_);
    installOARoutes(server, data_, state_);
    installLibraryRoutes(server, data_, state_);
    installShellRoutes(server, data_, state_);
    installServicesRoutes(server, data_, state_);
    installWebRoutes(server, data_);
    // A response that already has a body keeps it; an empty one, such as that of an unknown
    // picture, gets the envelope.
    server.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty())
            return;
        // Envelopes normally go out with status 200, so the error status is set aside and put back
        // afterwards: a 404 stays a 404.
        int status = res.status;
        answer(res, false, "SE");
        res.status = status;
    });
}

void SampleRoutes::getAppConfig(const httplib::Request&, httplib::Response& res) const {
    answer(res, true, "", data_.configItems);
}

// The function tree and the pictures belong to one school: another school code gets nothing.
void SampleRoutes::getAppByType(const httplib::Request& req, httplib::Response& res) const {
    if (field(req, "schoolcode") != data_.config("SchCode"))
        return answer(res, false, "学校代码有误");
    answer(res, true, "", data_.functionPoints);
}

void SampleRoutes::getPicture(const httplib::Request& req, httplib::Response& res) const {
    if (field(req, "code") != data_.config("SchCode"))
        return answer(res, false, "学校代码有误");
    answer(res, true, "", data_.pictureItems);
}

void SampleRoutes::getSignType(const httplib::Request&, httplib::Response& res) const {
    // Created as an array so that an empty list is sent as [] and not null. The account field of
    // each method is left out of the answer.
    json types = json::array();
    for (const auto& type : data_.signTypes)
        types.push_back({{"Code", type.code}, {"Name", type.name}});
    answer(res, true, "", types);
}

void SampleRoutes::signIn(const httplib::Request& req, httplib::Response& res) const {
    // Asked first so that a held-back account gets its own message: signIn repeats the check, but
    // its empty result looks the same as for a wrong password.
    if (state_.isHeldBack(field(req, "signType"), field(req, "account")))
        return answer(res, false, "密码错误次数过多,请稍后再试");
    std::optional<std::string> password = cipher_.decipher(field(req, "password"));
    std::optional<SchoolState::SignIn> signedIn;
    // A password that does not decipher never reaches the state, so it is refused like a wrong one
    // but adds nothing to the failure count.
    if (password) {
        signedIn = state_.signIn(field(req, "signType"), field(req, "account"), *password);
        wipe(*password);
    }
    if (!signedIn)
        return answer(res, false, "账号或密码错误");
    answer(res, true, signedIn->token, signedIn->profile);
}

void SampleRoutes::isSignIn(const httplib::Request& req, httplib::Response& res) const {
    if (!state_.userOfToken(field(req, kTokenField)))
        return notSignedIn(res);
    answer(res, true, "");
}

// The holder asked for: `sno` (the person lookup), else `account` (a card number), else the
// signed-in user. Other holders than oneself are open only to users with the person lookup.
void SampleRoutes::cardAccount(const httplib::Request& req, httplib::Response& res) const {
    auto user = state_.userOfToken(field(req, kTokenField));
    if (!user)
        return notSignedIn(res);
    std::string sno = field(req, "sno"), account = field(req, "account");
    // A given `sno` decides alone: when it is unknown the result is empty, with no fallback to
    // `account` or to the signed-in user.
    auto holder = !sno.empty()       ? state_.userBySno(sno)
                  : !account.empty() ? state_.userByCard(account)
                                     : user;
    if (!holder)
        return answer(res, false, "查无此卡户");
    // Indices are compared, not the submitted texts, so asking for oneself by number or card needs
    // no lookup permission.
    if (*holder != *user && !state_.mayLookUpOthers(*user))
        return answer(res, false, "无权查询他人信息");
    answer(res, true, "", state_.cardAccount(*holder));
}

void SampleRoutes::photo(const httplib::Request& req, httplib::Response& res) const {
    auto user = state_.userOfToken(field(req, kTokenField));
    if (!user)
        return notSignedIn(res);
    std::string sno = field(req, "sno");
    auto holder = sno.empty() ? user : state_.userBySno(sno);
    if (!holder)
        return answer(res, false, "查无此卡户");
    if (*holder != *user && !state_.mayLookUpOthers(*user))
        return answer(res, false, "无权查询他人信息");
    // Must come before the photo is fetched: for a holder without one the state returns "", which
    // would go out as an empty image.
    if (!state_.hasPhoto(*holder))
        return answer(res, false, "暂无照片");
    res.status = 200;
    res.set_content(state_.photo(*holder), "image/png");
}

// The poll carries no token: it names the user by number and id, and is answered only while
// that user holds a session.
void SampleRoutes::messages(const httplib::Request& req, httplib::Response& res) const {
    auto user = state_.signedInUser(field(req, "sno"), field(req, "sysUserID"));
    if (!user)
        return notSignedIn(res);
    answer(res, true, "",
           state_.newMessages(*user, SchoolState::leadingNumber(field(req, "bigNotiID")),
                              SchoolState::leadingNumber(field(req, "bigContentID"))));
}

void SampleRoutes::updatePage(const httplib::Request&, httplib::Response& res) const {
    res.status = 200;
    res.set_content(data_.updatePage, "text/html; charset=utf-8");
}

void SampleRoutes::picture(const httplib::Request& req, httplib::Response& res) const {
    // The request path must equal a PicPath of the data exactly, leading /pictures/ included.
    const std::string* png = drawnPicture(req.path);
    if (!png) {
        res.status = 404;
        return;
    }
    res.status = 200;
    res.set_content(*png, "image/png");
}

}  // namespace sampleserver
