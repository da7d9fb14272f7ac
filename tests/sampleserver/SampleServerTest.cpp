// The sample server as the client meets it: the real program on a loopback address of its own,
// asked over HTTP with the client's own form encoding. Covers the start-up answers, sign-in with
// the enciphered password and the session it opens, the "NL" refusal of unknown tokens, the
// person-lookup right, the message poll's marks, and the server's settings and options.
#include <gtest/gtest.h>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "kit/base/Bundle.h"
#include "kit/base/Json.h"
#include "kit/base/RunLoop.h"
#include "kit/net/HttpClient.h"
#include "kit/testing/SampleServerProcess.h"

using kit::Json;
using kit::testing::SampleServerProcess;

namespace {

// The client's password cipher, written here on its own so that the server is checked against
// an independent implementation: DES-CBC, PKCS#7, key and IV the same 8 bytes, upper-case hex.
std::string encipher(const std::string& plain, const std::string& key = "pradowek") {
    // The padding is never empty: "123456" has six bytes and gets two bytes of value 2, while a
    // text of exactly eight bytes gets a whole further block of eights. The input is therefore a
    // multiple of the block size, as cbc_encrypt requires, and the padding can be told from the
    // text.
    size_t pad = DES_BLOCK_SIZE - plain.size() % DES_BLOCK_SIZE;
    std::string input = plain + std::string(pad, static_cast<char>(pad));
    des_ctx ctx;
    // DES reads exactly eight bytes here and again for the IV below, so the key has to hold at
    // least eight characters. Both keys used in these tests have exactly eight.
    des_set_key(&ctx, reinterpret_cast<const uint8_t*>(key.data()));
    uint8_t iv[DES_BLOCK_SIZE];
    // The IV is a working copy because cbc_encrypt writes the last cipher block back into it.
    // Passing the key's own bytes would change a const string.
    std::memcpy(iv, key.data(), DES_BLOCK_SIZE);
    std::string output(input.size(), '\0');
    // The cast is needed because des_encrypt takes a des_ctx pointer where nettle's generic cipher
    // type takes an untyped one. Output and input are separate buffers of equal size, so the
    // result is as long as the padded text.
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, iv,
                input.size(), reinterpret_cast<uint8_t*>(output.data()),
                reinterpret_cast<const uint8_t*>(input.data()));
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // The bytes are read as unsigned: with a signed char, values from 0x80 up would shift to a
    // negative index into digits. A byte 0x61 becomes "61", so a one-block password gives 16 hex
    // digits.
    for (unsigned char b : output) {
        hex.push_back(digits[b >> 4]);
        hex.push_back(digits[b & 15]);
    }
    return hex;
}

// The defaults stand for a request that got no response: arrived stays false and status stays 0,
// which differs from each HTTP status the tests expect.
struct Answer {
    bool arrived = false;
    long status = 0;
    std::string body;
    std::string contentType;
    // A body that does not parse gives a default Json instead of an error. Where the shape is in
    // doubt, callers ask is_object or is_array before they read members.
    Json json() const { return kit::parseJson(body).value_or(Json()); }
};

using Fields = std::vector<std::pair<std::string, std::string>>;

// The method is left at the request's default, and get() sets its own. Content type and body are
// taken from the same EncodedForm, since the type has to describe exactly that body.
kit::HttpRequest formRequest(const std::string& url, const Fields& fields) {
    std::vector<kit::FormPart> parts;
    for (const auto& [name, value] : fields)
        parts.push_back({name, value});
    kit::EncodedForm form = kit::encodeForm(parts);
    kit::HttpRequest request;
    request.url = kit::escapeUrl(url);
    request.contentType = form.contentType;
    request.body = form.body;
    return request;
}

// Runs requests side by side through the client's HTTP stack and waits for all of them.
std::vector<Answer> exchange(std::vector<kit::HttpRequest> requests) {
    // The answers are sized before the first start because the callbacks write into them by index.
    // Results therefore stand in the order of the requests, whatever order the responses come in,
    // and callers may pair answer i with request i.
    std::vector<Answer> answers(requests.size());
    size_t done = 0;
    for (size_t i = 0; i < requests.size(); ++i) {
        kit::HttpClient::shared().start(
            std::move(requests[i]),
            [&answers, &done, i](const kit::HttpResponse& r) {
                // This is the one place where arrived becomes true. The error callback below only
                // raises the count, so a failed request keeps its default Answer and still lets
                // the wait finish.
                answers[i] = Answer{true, r.status, r.body, r.contentType};
                ++done;
            },
            [&done](kit::HttpError) { ++done; });
    }
    // Successes and failures both count towards done, so the wait ends when each request has had
    // one outcome. With an empty list the condition holds at the start, and an empty vector is
    // returned.
    kit::RunLoop::main().runUntil([&] { return done == answers.size(); }, 30);
    return answers;
}

// The size must exceed eight bytes so that a bare signature does not pass for a picture. The eight
// signature bytes contain no zero byte, which is why they can be compared as an ordinary C string.
bool isPng(const Answer& a) {
    return a.status == 200 && a.contentType == "image/png" && a.body.size() > 8 &&
           a.body.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}

// A copy of the sample school's data folder that a test may change, removed afterwards.
class DataCopy {
public:
    // The process ID keeps test programs running at the same time apart, and the static count
    // keeps several copies within one program apart, such as the two made by the bad-start test.
    DataCopy() {
        static int count = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("sampleserver-data-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::create_directories(path_);
        // Each entry is copied with the default options, which take a folder's files but not the
        // folders nested inside it. A copy therefore holds the top-level files and one level of
        // subfolders, enough for "info/pages.json" and "card/transactions.json".
        for (const auto& entry :
             std::filesystem::directory_iterator(SampleServerProcess::dataFolder()))
            std::filesystem::copy(entry.path(), path_ / entry.path().filename());
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor, which
    // would end the test program.
    ~DataCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // The file is replaced as a whole, not merged, so the text must be everything the server is to
    // find in it. The temporary stream is closed at the end of the statement, so the content is on
    // disk before a server is started on the folder. A subfolder in the name has to exist already.
    void write(const std::string& file, const std::string& text) {
        std::ofstream(path_ / file, std::ios::trunc) << text;
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

// The first three fields are what is typed into the sign-in form, the last three what the server
// must answer. The account equals sno under "VelSno" and cardno under "VelCard", so one user
// appears under two accounts with the same id.
struct SampleUserCase {
    const char* signType;
    const char* account;
    const char* password;
    const char* sno;
    const char* cardno;
    const char* id;
};

// The two users of the sample school, by each sign-in method.
// How many sessions one user keeps.
constexpr size_t kSessionsPerUser = 32;

// The order matters little, but the count does: the test of simultaneous sign-ins picks rows with
// i % 4. Rows 0 and 1 are one user, rows 2 and 3 the other.
const SampleUserCase kSignIns[] = {
    {"VelSno", "20150101", "123456", "20150101", "300101", "1001"},
    {"VelCard", "300101", "123456", "20150101", "300101", "1001"},
    {"VelSno", "T2008016", "246810", "T2008016", "300216", "1002"},
    {"VelCard", "300216", "246810", "T2008016", "300216", "1002"},
};

}  // namespace

// GoogleTest builds a new fixture for each test, so each gets a server process of its own.
// Sessions, payments, held-back accounts and changed phone numbers from one test are thus never
// seen by another, and tests may change data freely.
class SampleServerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a server that did not start
    // is reported once with its own error text and not as a string of failed requests.
    void SetUp() override { ASSERT_TRUE(server.running()) << server.startError(); }

    std::string url(const std::string& path) const { return server.baseUrl() + path; }
    Answer post(const std::string& path, const Fields& fields) {
        return exchange({formRequest(url(path), fields)})[0];
    }
    // Unlike formRequest, this passes the path on without escapeUrl. A caller can therefore send a
    // path that is already percent-encoded, as the detail-page test does with "..%2F".
    Answer get(const std::string& path) {
        kit::HttpRequest request;
        request.method = kit::HttpRequest::Method::Get;
        request.url = url(path);
        return exchange({request})[0];
    }
    // The sign-in request exactly as the sign-in screen sends it.
    static kit::HttpRequest signInRequest(const std::string& base, const std::string& signType,
                                          const std::string& account,
                                          const std::string& cipherText) {
        // The function is static and takes the base address, so tests can build many sign-ins and
        // hand them to one exchange. The empty fields are sent too, because the form is meant to
        // be the client's own, down to what it leaves blank.
        return formRequest(base + "/Api/Account/SignInAndGetUserPlus", {{"account", account},
                                                                        {"password", cipherText},
                                                                        {"signType", signType},
                                                                        {"simCode", ""},
                                                                        {"phone", ""},
                                                                        {"cardimsi", ""},
                                                                        {"clientType", "IOS"}});
    }
    Json signIn(const std::string& signType, const std::string& account,
                const std::string& cipherText) {
        return exchange({signInRequest(server.baseUrl(), signType, account, cipherText)})[0].json();
    }
    // The session token travels in "msg", the same field that carries the refusal text. The result
    // is thus a token only for credentials that sign in; with others it is the message.
    std::string tokenOf(const std::string& account, const std::string& password,
                        const std::string& signType = "VelSno") {
        Json answer = signIn(signType, account, encipher(password));
        return answer.value("msg", std::string());
    }
    // A refusal for want of a session is an HTTP 200, so the status alone says nothing. The
    // default of true for "success" makes an answer without that key fail the check, and is_object
    // comes first so that an unparsed body counts as no NL.
    static bool isNL(const Answer& a) {
        Json j = a.json();
        return a.status == 200 && j.is_object() && j.value("success", true) == false &&
               j.value("msg", std::string()) == "NL";
    }

    SampleServerProcess server;
};

// The sign-in tests stand on encipher, so it is pinned to fixed texts first. If this test fails,
// the sign-in failures elsewhere come from the helper and not from the server.
TEST(SampleServerCipherTest, TestCipherMatchesTheClientsKnownCipherTexts) {
    // Cipher texts of the standard DES-CBC tool for the key "pradowek" (key and IV).
    EXPECT_EQ(encipher("123456"), "6189CB190814C5E2");
    EXPECT_EQ(encipher("246810"), "A324AC8900801320");
    EXPECT_EQ(encipher("123456", "otherkey"), "B238FF9F58C28E98");
}

TEST_F(SampleServerTest, StartUpAnswersGiveTheClientAWholeSchool) {
    Answer config =
        post("/Api/System/GetAppConfig", {{"ServerIP", server.host()}, {"ClientType", "Ios"}});
    Json c = config.json();
    ASSERT_EQ(config.contentType, "application/json; charset=utf-8");
    // The fallback passed to value() is the opposite of what is expected: false where success must
    // be true, true where it must be false. A missing key thus fails the check in either case.
    ASSERT_EQ(c.value("success", false), true);
    ASSERT_TRUE(c["obj"].is_array());
    std::map<std::string, Json> items;
    for (const auto& item : c["obj"]) {
        ASSERT_TRUE(item["K"].is_string()) << item.dump();
        // The list of K and V pairs becomes a map for lookup by name. Should a K occur twice, the
        // later V is the one checked.
        items[item["K"].get<std::string>()] = item["V"];
    }
    // The count is asked before the value because operator[] on the map would insert an empty
    // entry for a missing key.
    for (const char* key :
         {"Vesion", "IsMustUpgrade", "Remark", "FunVesion", "SchCode", "SchName", "FirstPage"})
        EXPECT_TRUE(items.count(key) && items[key].is_string()) << key;
    // The client of this build sees no update and lands in the tab look.
    EXPECT_EQ(items["Vesion"], kit::Bundle::shortVersion());
    EXPECT_NE(items["FirstPage"], "0");
    std::string school = items["SchCode"].get<std::string>();
    ASSERT_FALSE(school.empty());

    // Function tree: well formed, every menu group with children, the More list reached.
    Json tree = post("/Api/System/GetAppByType", {{"type", "ios"}, {"schoolcode", school}}).json();
    ASSERT_EQ(tree.value("success", false), true);
    ASSERT_TRUE(tree["obj"].is_array());
    // One pass over the tree fills three indexes: code to ID, parent ID to number of direct
    // children, and the set of IDs. The parents are checked only after the pass, since a point may
    // be listed before the group it belongs to.
    std::map<std::string, std::string> idOfCode;
    std::map<std::string, int> children;
    std::set<std::string> ids;
    int topLevel = 0;
    for (const auto& point : tree["obj"]) {
        for (const char* key :
             {"Code", "ID", "IconName", "IsDisplay", "IsEnable", "IsNeedLogin", "Name", "Order",
              "ParentID", "StartContext", "IsNeedPermission", "Paras"})
            ASSERT_TRUE(point.contains(key)) << key << " in " << point.dump();
        EXPECT_TRUE(point["IsNeedLogin"].is_boolean());
        // ID and ParentID both go through kit::describe, so they are compared as strings in the
        // sets and maps.
        ids.insert(kit::describe(point["ID"]));
        idOfCode[point["Code"].get<std::string>()] = kit::describe(point["ID"]);
        std::string parent = kit::describe(point["ParentID"]);
        // "0" is the parent of the top level and not the ID of a point, which is why the parent
        // check below lets it through without a match.
        if (parent == "0") {
            ++topLevel;
            EXPECT_NE(point["Code"], "CampusAround") << "a top-level CampusAround gets no tab";
        }
        ++children[parent];
    }
    for (const auto& [parent, count] : children)
        EXPECT_TRUE(parent == "0" || ids.count(parent)) << "parent " << parent;
    EXPECT_GE(topLevel, 6) << "six or more top-level points make the More list";
    for (const char* group :
         {"CardManage", "Notice", "AppCenter", "AutoPay", "ElecLibrary", "OAOffice", "FinanceApp",
          "MyFinanceInform", "CampusAround", "SystemSet"}) {
        ASSERT_TRUE(idOfCode.count(group)) << group;
        // The assertion just above has shown that the code exists, so this lookup finds its ID.
        // For a missing one it would insert an empty string and count the children of nothing.
        EXPECT_GT(children[idOfCode[group]], 0) << group << " has no functions";
    }
    EXPECT_GT(children["54"], 0) << "the fixed group of the card applications";
    // Every code of the two built-in home lists has its sign-in flag from the tree; some
    // functions have no screen yet, and the placeholders are there.
    for (const char* code :
         {"MyCardNews",  "ModifyPwd",        "SetCardLost", "SetCardUnLost",  "NfixCard_Content",
          "BasicInfo",   "TransferRecharge", "TrjnQuery",   "AllSubsidyTrjn", "FinanceApp",
          "ElecLibrary", "OASystem",         "News",        "NetFare",        "SchNavigation",
          "CampusMap",   "Repair",           "FreeRice",    "FeeQuery",       "AppPlatform"})
        EXPECT_TRUE(idOfCode.count(code)) << code;

    // Another school's code gets no tree and no pictures.
    EXPECT_EQ(post("/Api/System/GetAppByType", {{"type", "ios"}, {"schoolcode", "X"}})
                  .json()
                  .value("success", true),
              false);
    // A code left empty is refused like a wrong one, so the pictures depend on the code the client
    // got from the configuration.
    EXPECT_EQ(post("/Api/System/GetPicture", {{"code", ""}}).json().value("success", true), false);

    // Pictures: a welcome picture and at most five banners, each served as a PNG.
    Json pictures = post("/Api/System/GetPicture", {{"code", school}}).json();
    ASSERT_TRUE(pictures["obj"].is_array());
    int banners = 0, welcome = 0;
    std::vector<kit::HttpRequest> fetches;
    for (const auto& item : pictures["obj"]) {
        // Each comparison adds 0 or 1, so items of any other type are fetched below but counted in
        // neither total.
        banners += item["PicType"] == "Banner";
        welcome += item["PicType"] == "WelPic";
        kit::HttpRequest fetch;
        fetch.method = kit::HttpRequest::Method::Get;
        // PicPath is a path on the server, not a full address, so the base address goes in front.
        fetch.url = server.baseUrl() + item["PicPath"].get<std::string>();
        fetches.push_back(fetch);
    }
    EXPECT_EQ(welcome, 1);
    EXPECT_GE(banners, 1);
    EXPECT_LE(banners, 5);
    for (const auto& picture : exchange(fetches))
        EXPECT_TRUE(isPng(picture));

    Answer page = get("/download/main");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.contentType, "text/html; charset=utf-8");
    EXPECT_NE(page.body.find("<html"), std::string::npos);

    // The sign-in screen's request carries one field whose name and value are empty.
    Json types = post("/Api/Account/GetSignType", {{"", ""}}).json();
    ASSERT_TRUE(types["obj"].is_array());
    ASSERT_GE(types["obj"].size(), 2u);
    // Each entry is compared with an object rebuilt from its own Code and Name. The two are equal
    // only when the entry has no further key, so a field added on the server shows up here.
    for (const auto& type : types["obj"])
        EXPECT_EQ(type, (Json{{"Code", type["Code"]}, {"Name", type["Name"]}}))
            << "only the keys read";

    // An action the server does not know keeps the usual envelope of success, msg and obj, but
    // with status 404, whereas the refusals for want of a session come with 200.
    Answer unknown = post("/Api/System/NoSuchAction", {});
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.json(), (Json{{"success", false}, {"msg", "SE"}, {"obj", nullptr}}));
}

TEST_F(SampleServerTest, DetailPagesCarryHeadingsATableAPictureAndBothKindsOfLink) {
    // The third id decodes to "../../users.json". It has to be answered like any id, with an
    // ordinary detail page, and must not lead to a file outside the pages.
    for (const char* path : {"/infopub/news/detail?code=XWW&id=1", "/infopub/notice/detail?id=2",
                             "/infopub/notice/detail?id=..%2F..%2Fusers.json"}) {
        Answer page = get(path);
        EXPECT_EQ(page.status, 200) << path;
        EXPECT_EQ(page.contentType, "text/html; charset=utf-8") << path;
        for (const char* part :
             {"<h1>", "<table>", "<img src=\"/pictures/", "href=\"/infopub/", "href=\"https://"})
            EXPECT_NE(page.body.find(part), std::string::npos) << path << ": " << part;
        // The quotes are part of the text searched for: it is the sign-in method's name as JSON
        // writes it, which the content of a data file would show and a page does not.
        EXPECT_EQ(page.body.find("\"VelSno\""), std::string::npos) << path;
    }
    // The pictures the pages show are served.
    for (const char* picture : {"/pictures/news1.png", "/pictures/notice1.png"})
        EXPECT_EQ(get(picture).status, 200) << picture;
    Answer update = get("/download/main");
    EXPECT_NE(update.body.find("<a href="), std::string::npos);
}

// Each news, notice and FAQ item opens a page of its own, under either detail address.
TEST_F(SampleServerTest, EveryItemHasAPageOfItsOwnByItsID) {
    // The expected items are read straight from the server's data folder and not asked for over
    // HTTP, so the pages are checked against their source.
    std::ifstream in(std::filesystem::path(SampleServerProcess::dataFolder()) / "info" /
                     "news.json");
    Json news = Json::parse(in);
    // A page's whole body goes into the set, and an insertion that finds the same body already
    // there fails the check. That catches items that fall back to a shared page.
    std::set<std::string> bodies;
    int pictures = 0, tables = 0, links = 0, items = 0;
    // "contents" maps each code to its list of items. The news address needs code and id, the
    // notice address the id alone, and both must give the same bytes.
    for (const auto& [code, list] : news["contents"].items()) {
        for (const auto& item : list) {
            std::string id = std::to_string(item["ID"].get<int>());
            std::string title = item["Title"].get<std::string>();
            Answer byNotice = get("/infopub/notice/detail?id=" + id);
            Answer byNews = get("/infopub/news/detail?code=" + code + "&id=" + id);
            ASSERT_EQ(byNotice.status, 200) << id;
            EXPECT_EQ(byNotice.body, byNews.body) << id;
            EXPECT_NE(byNotice.body.find("<title>" + title + "</title>"), std::string::npos)
                << id << ": " << byNotice.body.substr(0, 400);
            EXPECT_NE(byNotice.body.find(item["StrCreateTime"].get<std::string>()),
                      std::string::npos)
                << id;
            EXPECT_TRUE(bodies.insert(byNotice.body).second) << id << " shares its page";
            pictures += byNotice.body.find("<img src=\"/pictures/") != std::string::npos;
            tables += byNotice.body.find("<table>") != std::string::npos;
            links += byNotice.body.find("<a href=") != std::string::npos;
            ++items;
        }
    }
    // The lower bounds keep the test from passing on an empty or stripped news.json, where the
    // loop above would check little or nothing.
    EXPECT_GT(items, 50);
    EXPECT_GE(pictures, 5);
    EXPECT_GE(tables, 5);
    EXPECT_GE(links, 5);
    // The pictures the pages show are served.
    for (const char* picture : {"/pictures/news1.png", "/pictures/notice1.png"})
        EXPECT_EQ(get(picture).status, 200) << picture;
}

TEST(SampleServerPagesTest, APageForNoItemStopsTheStart) {
    // The copy is declared before the server, so it is destroyed after it and the folder outlasts
    // the process that reads it. The other tests with a DataCopy keep this order too.
    DataCopy data;
    data.write("info/pages.json", R"({"999999": {"paragraphs": ["无此条目"]}})");
    // The page's key is an item ID that no item has. The server has to give up at the start and
    // name both file and key, so that a mistyped ID is noticed before anybody opens the page.
    SampleServerProcess server({"--data", data.path()});
    EXPECT_FALSE(server.running());
    EXPECT_NE(server.startError().find("info/pages.json: 999999"), std::string::npos)
        << server.startError();
}

TEST_F(SampleServerTest, SignInWithTheEncipheredPasswordOpensASession) {
    std::set<std::string> tokens;
    // Each user signs in by both methods against the same server, so two of the four sessions
    // belong to each. The set of tokens spans the loop and shows that a second sign-in opens a new
    // session and does not hand back the first.
    for (const auto& c : kSignIns) {
        SCOPED_TRACE(std::string(c.signType) + " " + c.account);
        Json answer = signIn(c.signType, c.account, encipher(c.password));
        ASSERT_EQ(answer.value("success", false), true) << answer.dump();
        std::string token = answer["msg"].get<std::string>();
        EXPECT_EQ(token.size(), 64u);
        EXPECT_TRUE(tokens.insert(token).second) << "every sign-in gets a token of its own";
        const Json& user = answer["obj"];
        EXPECT_EQ(user["sno"], c.sno);
        EXPECT_EQ(user["cardno"], c.cardno);
        EXPECT_EQ(user["id"], c.id);
        for (const char* key : {"myfuncs", "name", "phone"})
            EXPECT_TRUE(user[key].is_string());

        // The token opens what needs a session.
        EXPECT_EQ(post("/Api/Account/IsSignIn", {{"iPlanetDirectoryPro", token}}).json()["success"],
                  true);
        // The account is sent empty, and the answer must still be the card of the user whose token
        // came along. The session decides who is meant when the form names nobody.
        Json card =
            post("/Api/Card/GetCardEaccInfo", {{"account", ""}, {"iPlanetDirectoryPro", token}})
                .json();
        EXPECT_EQ(card["success"], true);  // the card parser needs the text form "1"
        EXPECT_EQ(card["obj"]["sno"], c.sno);
        EXPECT_EQ(card["obj"]["cardno"], c.cardno);
        EXPECT_TRUE(card["obj"]["eaccinfos"].is_array());
        EXPECT_TRUE(
            isPng(post("/api/card/getmyphoto", {{"sno", c.sno}, {"iPlanetDirectoryPro", token}})));
    }

    // Refusals: no token is issued, and the message is not one that would pass for a token.
    struct Refused {
        // Each case names what is wrong with it, and the label appears in the failure message.
        // "Cut short" keeps 8 of 16 hex digits, which is four bytes and half a DES block, so it
        // cannot be deciphered at all.
        const char* what;
        const char* signType;
        std::string account;
        std::string password;
    } refusals[] = {
        {"wrong password", "VelSno", "20150101", encipher("654321")},
        {"the other user's password", "VelSno", "20150101", encipher("246810")},
        {"password not enciphered", "VelSno", "20150101", "123456"},
        {"enciphered with another key", "VelSno", "20150101", encipher("123456", "otherkey")},
        {"password cut short", "VelSno", "20150101", encipher("123456").substr(0, 8)},
        {"not hexadecimal", "VelSno", "20150101", "ZZZZZZZZZZZZZZZZ"},
        {"unknown account", "VelSno", "20150199", encipher("123456")},
        {"a number under the card method", "VelCard", "20150101", encipher("123456")},
        {"unknown method", "UIAS", "20150101", encipher("123456")},
        {"empty fields", "", "", ""},
    };
    // One message answers all these cases, so the text does not tell an unknown account from a
    // wrong password. They run in turn against one server, where five wrong passwords hold an
    // account back with another message; further wrong passwords for 20150101 in this list can
    // change the answers that follow them.
    for (const auto& r : refusals) {
        Json answer = signIn(r.signType, r.account, r.password);
        EXPECT_EQ(answer["success"], false) << r.what;
        EXPECT_EQ(answer["msg"], "账号或密码错误") << r.what;
        EXPECT_TRUE(answer["obj"].is_null()) << r.what;
    }
}

TEST_F(SampleServerTest, SignInsAtOnceEachGetASessionOfTheirOwn) {
    std::vector<kit::HttpRequest> requests;
    // Sixteen requests over four rows give each user eight sessions, well below the 32 a user may
    // keep. No token is evicted before the checks that follow.
    for (int i = 0; i < 16; ++i) {
        const auto& c = kSignIns[i % 4];
        requests.push_back(
            signInRequest(server.baseUrl(), c.signType, c.account, encipher(c.password)));
    }
    std::set<std::string> tokens;
    std::vector<kit::HttpRequest> checks;
    for (const auto& answer : exchange(requests)) {
        Json j = answer.json();
        ASSERT_EQ(j.value("success", false), true) << answer.body;
        tokens.insert(j["msg"].get<std::string>());
        checks.push_back(formRequest(url("/Api/Account/IsSignIn"),
                                     {{"iPlanetDirectoryPro", j["msg"].get<std::string>()}}));
    }
    // A set of sixteen means that no two sign-ins running at the same time were handed the same
    // token. The second exchange then shows that none of the sessions was lost by being created
    // alongside the others.
    EXPECT_EQ(tokens.size(), 16u);
    for (const auto& answer : exchange(checks))
        EXPECT_EQ(answer.json()["success"], true);
}

TEST_F(SampleServerTest, AnUnknownOrMissingTokenGetsNL) {
    std::string real = tokenOf("20150101", "123456");
    ASSERT_FALSE(real.empty());
    const char* paths[] = {"/Api/Account/IsSignIn", "/Api/Card/GetCardEaccInfo",
                           "/api/card/getmyphoto"};
    // A real token with one character more and one with its last character missing are both
    // refused, so a token must match as a whole and not as a prefix. The test signs in first, so
    // that such near misses have a live session to be close to.
    const Fields tokenForms[] = {
        {{"iPlanetDirectoryPro", "0123456789abcdef"}},
        {{"iPlanetDirectoryPro", real + "0"}},
        {{"iPlanetDirectoryPro", real.substr(0, 63)}},
        {{"iPlanetDirectoryPro", ""}},
        {},  // before sign-in the client leaves the field out
    };
    for (const char* path : paths) {
        for (const auto& form : tokenForms) {
            Fields fields = form;
            // The number added here belongs to the user who is signed in. It must not help: with a
            // bad token the request stays refused even though it names somebody with a live
            // session.
            fields.push_back({"sno", "20150101"});
            fields.push_back({"account", ""});
            Answer a = post(path, fields);
            EXPECT_TRUE(isNL(a)) << path << ": " << a.body;
            EXPECT_EQ(a.json(), (Json{{"success", false}, {"msg", "NL"}, {"obj", nullptr}}));
        }
    }
}

TEST_F(SampleServerTest, OneUserSigningInAgainAndAgainEvictsOnlyTheirOwnOldestSessions) {
    // The student signs in before all the others and so holds the oldest session on the server. If
    // the limit were shared between users, this session would be the first to go.
    std::string student = tokenOf("20150101", "123456");
    std::vector<kit::HttpRequest> requests;
    // Forty sign-ins by one user are eight more than the 32 sessions kept, so eight of the tokens
    // must be dead at the end.
    for (int i = 0; i < 40; ++i)
        requests.push_back(
            signInRequest(server.baseUrl(), "VelSno", "T2008016", encipher("246810")));
    std::vector<std::string> staff;
    for (const auto& answer : exchange(requests))
        staff.push_back(answer.json().value("msg", std::string()));
    auto live = [&](const std::string& token) {
        return post("/Api/Account/IsSignIn", {{"iPlanetDirectoryPro", token}}).json()["success"] ==
               true;
    };
    EXPECT_TRUE(live(student));
    // Only the number of live tokens is checked, because sign-ins sent side by side reach the
    // server in no fixed order and it cannot be said which eight were the oldest.
    int alive = 0;
    for (const auto& token : staff)
        alive += live(token) ? 1 : 0;
    EXPECT_EQ(alive, 32);
}

namespace {

// A raw loopback connection to the server, for clients the client's HTTP stack would not be.
int connectTo(const std::string& host) {
    // On success the descriptor belongs to the caller, who has to close it. Each failure gives -1,
    // and a socket that was opened but not connected is closed first.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The port is the same for each server because the servers differ by their loopback address.
    // The host alone picks the process to talk to.
    address.sin_port = htons(8070);
    ::inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// What the server sends on `fd` until it ends the connection: `ended` when it ends it cleanly
// (not with a reset) within `seconds`.
struct Ending {
    // A reset and a timeout both leave this false. The text received up to that point is kept in
    // reply either way, so a failing test can show it.
    bool ended = false;
    std::string reply;
};
Ending readToEnd(int fd, double seconds) {
    Ending e;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        // Each wait lasts at most 100 milliseconds, so that the deadline is looked at again even
        // when nothing arrives. The function can overrun its limit by about one such wait.
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 100) != 1)
            continue;
        char buffer[512];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0)
            return e;  // a reset
        // A result of zero means that the peer closed its side in order. That is the sole case in
        // which ended becomes true.
        if (n == 0) {
            e.ended = true;
            return e;
        }
        e.reply.append(buffer, static_cast<size_t>(n));
    }
    return e;
}

// Sends the same form to `path` on `count` connections at once: each request goes out but for
// its last byte, then every last byte together, so that the server has them all whole at the
// same moment. The answers' JSON bodies.
std::vector<Json> sendAtOnce(const std::string& host, const std::string& path, const Fields& fields,
                             int count) {
    std::vector<kit::FormPart> parts;
    for (const auto& [name, value] : fields)
        parts.push_back({name, value});
    kit::EncodedForm form = kit::encodeForm(parts);
    // The request is written by hand because the client's stack could not hold back the last byte.
    // "Connection: close" makes the server end the connection after its answer, which is the end
    // that readToEnd waits for.
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: " + host +
                          "\r\nContent-Type: " + form.contentType +
                          "\r\nContent-Length: " + std::to_string(form.body.size()) +
                          "\r\nConnection: close\r\n\r\n" + form.body;
    // All requests are opened and sent but for one byte before any is completed. The body must not
    // be empty, or the byte held back would belong to the headers. If a connection cannot be
    // opened, the rest are left out and fewer answers come back.
    std::vector<int> connections;
    for (int i = 0; i < count; ++i) {
        int fd = connectTo(host);
        if (fd < 0)
            break;
        ::send(fd, request.data(), request.size() - 1, MSG_NOSIGNAL);
        connections.push_back(fd);
    }
    for (int fd : connections)
        ::send(fd, &request.back(), 1, MSG_NOSIGNAL);
    std::vector<Json> answers;
    // The answers are read one connection after another, which does no harm to the timing: by now
    // each request is complete, and the replies wait in the sockets.
    for (int fd : connections) {
        Ending e = readToEnd(fd, 30);
        // The JSON starts four bytes after the position found, past the blank line that ends the
        // headers. A connection that gave no headers contributes a default Json, so the vector
        // keeps one entry for each connection.
        size_t body = e.reply.find("\r\n\r\n");
        answers.push_back(body == std::string::npos
                              ? Json()
                              : kit::parseJson(e.reply.substr(body + 4)).value_or(Json()));
        ::close(fd);
    }
    return answers;
}

}  // namespace

// Every route that reveals or changes a user's data, each with a request it would serve for a
// live session. The first ones carry the session token; the last ones name their user by number
// or ID alone, as the client sends them.
struct GuardedRoute {
    const char* path;
    // The fields hold everything but the token, which the test adds itself. The same row can
    // therefore be sent without a token, with an unknown one, with an evicted one and with a live
    // one.
    Fields fields;
};
// The rows are complete requests so that a refusal can only be put down to the token. With a live
// token they take effect from top to bottom on one server: the card is reported lost and then
// restored, a phone number is changed, payments are tried. The test asks only whether the answer
// is NL, so a payment declined for another reason still counts as let through.
const GuardedRoute kTokenRoutes[] = {
    {"/Api/Account/IsSignIn", {}},
    {"/Api/Card/GetCardEaccInfo", {{"account", "300101"}, {"sno", "20150101"}}},
    {"/api/card/getmyphoto", {{"sno", "20150101"}}},
    {"/Api/Card/SetCardLost", {{"account", "300101"}, {"password", "123456"}}},
    {"/Api/Card/SetCardUnLost", {{"account", "300101"}, {"password", "123456"}}},
    {"/Api/Card/ChangeQueryPwd",
     {{"account", "300101"}, {"oldPwd", "123456"}, {"newPwd", "123456"}}},
    {"/Api/Card/GetEaccInfo", {{"account", "300101"}}},
    {"/Api/Card/BankTransfer",
     {{"account", "300101"},
      {"toaccount", "card"},
      {"amount", "1.00"},
      {"password", "123456"},
      {"bankno", "6222020200112233445"},
      {"bankpass", "112233"}}},
    {"/Api/Account/UpdatePhone",
     {{"phone", "13712345678"}, {"password", "123456"}, {"systemUserID", "1001"}}},
    {"/Api/Card/GetCurrentTrjn", {{"account", "300101"}, {"trancode", ""}}},
    {"/Api/Card/GetHistoryTrjn",
     {{"account", "300101"}, {"begindate", "2000/01/01"}, {"enddate", "2999/12/31"}}},
    {"/Api/Card/GetTrjnCount", {{"type", "1"}, {"trancode", ""}}},
    {"/Api/Card/GetAllSubsidyTrjn", {{"account", "300101"}}},
    {"/Api/OASystem/GetMyOAInfo", {{"oaType", "Tasks"}}},
    {"/Api/Score/Query", {{"pageIndex", "1"}, {"pageSize", "1"}}},
    {"/Api/Statistics/GetHisTotal", {}},
    {"/Api/Statistics/GetClickApp", {}},
    {"/Api/Finance/GetSalaries", {{"year", "2026"}, {"month", "1"}}},
    {"/Api/Finance/GetFeeList", {}},
    {"/Api/Finance/GetFeeOrders", {}},
    {"/Api/Library/GetMyBorrow", {}},
    {"/Api/Library/GetMyHoldBook", {}},
    {"/Api/Library/ReBorrowBook", {{"bookID", "B0001"}}},
    {"/Api/Library/HoldBook", {{"bookID", "B0003"}, {"keepDays", "7"}}},
    {"/Api/PowerFee/DoPay",
     {{"paytypeCode", "PT1"},
      {"buildNum", "1"},
      {"room", "101"},
      {"pwd", "123456"},
      {"amount", "1"}}},
    {"/Api/WaterFee/DoPay",
     {{"paytypeCode", "WT1"},
      {"buildNum", "1"},
      {"room", "101"},
      {"pwd", "123456"},
      {"amount", "1"}}},
    {"/Api/VelNetFee/DoPay", {{"paytype", "NT1"}, {"pwd", "123456"}, {"amount", "20"}}},
    {"/Api/Order/GetOrderList", {{"feeType", "PowerFee"}}},
    {"/Api/Order/GetMercInfo", {{"merID", "M001"}}},
    {"/Api/Card/GetPayToolsInfo", {{"payType", ""}, {"itemId", ""}}},
    {"/Api/VelPay/DoMercPay",
     {{"merID", "M001"}, {"Payacc", "eacc"}, {"pwd", "123456"}, {"amt", "1"}}},
    {"/Api/Order/GetMyOrders", {}},
    {"/Api/Order/GetMercOrders", {{"merID", "M001"}}},
    {"/Api/Order/GetCusOrder", {{"ID", "1"}}},
    {"/Api/Order/GetMercOrder", {{"ID", "1"}}},
    {"/Api/VelPay/GetMyOrderLists", {}},
    {"/Api/Tolvane/GetUncalledFee", {{"pageIndex", "0"}}},
    {"/Api/Tolvane/GetSelectableFee", {{"pageIndex", "0"}}},
    {"/Api/Tolvane/GetPaidFee", {{"pageIndex", "0"}}},
    {"/Api/Tolvane/GetFeeTermDetail", {{"ID", "F001"}}},
    {"/Api/Tolvane/GetSelectFeeDetail", {{"ID", "F021"}}},
    {"/Api/Card/GetPayToolsSimpleInfo", {{"payType", "card"}}},
    {"/Api/VelPay/DoTolvanePay",
     {{"itemID", "F012"},
      {"accPwd", "123456"},
      {"amt", "25.50"},
      {"tradeWay", "card"},
      {"payType", "bs"}}},
};
// These requests carry no token, so what counts is whether the user they name has a live session
// at the time. The name of the field differs by route (sysUserID, userId, senderId), but each row
// means user 1001, the holder of number 20150101.
const GuardedRoute kUserIdRoutes[] = {
    {"/Api/VelNotice/GetMyMsg",
     {{"sno", "20150101"}, {"sysUserID", "1001"}, {"bigNotiID", "0"}, {"bigContentID", "0"}}},
    {"/Api/Notice/GetReceiveList", {{"userId", "1001"}, {"pageIndex", "1"}, {"pageSize", "10"}}},
    {"/Api/Notice/GetSendList", {{"senderId", "1001"}, {"pageIndex", "1"}, {"pageSize", "10"}}},
    {"/Api/Notice/SetIsReaded", {{"userId", "1001"}, {"contentId", "201"}}},
};

TEST_F(SampleServerTest, EveryRouteOfAUsersDataRefusesARequestWithoutALiveSession) {
    // The fields are taken by value, so the token goes onto a copy and the tables stay as they are
    // for the next round.
    auto withToken = [](Fields fields, const std::string& token) {
        fields.push_back({"iPlanetDirectoryPro", token});
        return fields;
    };
    // Nobody has signed in yet.
    for (const auto& route : kTokenRoutes) {
        EXPECT_TRUE(isNL(post(route.path, route.fields))) << route.path << ": no token";
        // The made-up token has the 64 characters of a real one, so it is refused for being
        // unknown and not for its length.
        EXPECT_TRUE(isNL(post(route.path, withToken(route.fields, std::string(64, 'a')))))
            << route.path << ": an unknown token";
    }
    for (const auto& route : kUserIdRoutes)
        EXPECT_TRUE(isNL(post(route.path, route.fields))) << route.path;

    // A user's 33rd session evicts their oldest; the 32 newer ones stay live.
    std::vector<std::string> tokens;
    // The loop runs to kSessionsPerUser inclusive, which makes 33 sign-ins. They go out one at a
    // time, each waiting for its answer, so here the order is certain and tokens.front() is the
    // oldest session.
    for (size_t i = 0; i <= kSessionsPerUser; ++i)
        tokens.push_back(tokenOf("20150101", "123456"));
    for (const auto& route : kTokenRoutes)
        EXPECT_TRUE(isNL(post(route.path, withToken(route.fields, tokens.front()))))
            << route.path << ": the evicted token";
    // The second token is the oldest that should survive. Checking it together with the first
    // fixes the limit from both sides: one fewer session kept, or one more, would fail here.
    EXPECT_FALSE(isNL(post("/Api/Account/IsSignIn", withToken({}, tokens[1]))));
    for (const auto& route : kTokenRoutes)
        EXPECT_FALSE(isNL(post(route.path, withToken(route.fields, tokens.back()))))
            << route.path << ": the newest token";
    // The same requests were refused before anybody had signed in. Nothing about them has changed
    // since, so the user's open session alone makes the difference.
    for (const auto& route : kUserIdRoutes)
        EXPECT_FALSE(isNL(post(route.path, route.fields))) << route.path << ": signed in";
}

// Payments sent side by side: each is checked against the balance and, for an agency fee, the
// item due in the same step as it is charged. One fee sent twenty times at once is paid once;
// twenty payments of 60.00 from an electronic account of 88.00 leave 28.00.
TEST_F(SampleServerTest, APaymentSentManyTimesAtOnceIsChargedOnlyAsOftenAsItIsDue) {
    std::string token = tokenOf("20150101", "123456");
    ASSERT_FALSE(token.empty());
    // The bursts run in this order on one server, and the balances carry over. The card starts at
    // 128.50 and the fee of 60.00 leaves 68.50; the third burst then takes 20.00 three times, by
    // way of 48.50 and 28.50, down to 8.50, which no longer covers a fourth. Moving a row changes
    // the figures expected of the others.
    struct Burst {
        const char* what;
        const char* path;
        Fields fields;
        const char* tool;  // the balance it charges
        // How many of the twenty requests must succeed. The agency fee is paid once although 68.50
        // would cover it again, because the item is then no longer due; the other two stop when
        // the balance is too low.
        size_t paid;
        const char* balanceAfter;
    } bursts[] = {
        {"an agency fee of 60.00 on the card",
         "/Api/VelPay/DoTolvanePay",
         {{"itemID", "F010"},
          {"accPwd", "123456"},
          {"amt", "60.00"},
          {"tradeWay", "card"},
          {"accType", "card"},
          {"payType", "bs"}},
         "card",
         1,
         "68.50"},
        {"a merchant payment of 60.00 from the electronic account",
         "/Api/VelPay/DoMercPay",
         {{"merID", "M001"}, {"Payacc", "eacc"}, {"pwd", "123456"}, {"amt", "60.00"}},
         "eacc",
         1,
         "28.00"},
        {"a network fee of 20.00 on the card",
         "/Api/VelNetFee/DoPay",
         {{"paytype", "NT1"}, {"pwd", "123456"}, {"amount", "20.00"}},
         "card",
         3,
         "8.50"},
    };
    for (const auto& burst : bursts) {
        SCOPED_TRACE(burst.what);
        Fields fields = burst.fields;
        fields.push_back({"iPlanetDirectoryPro", token});
        size_t paid = 0;
        for (const auto& answer : sendAtOnce(server.host(), burst.path, fields, 20)) {
            // A connection that was dropped or gave no JSON shows up as a default Json. The test
            // stops here, since counting it as a declined payment would hide the loss.
            ASSERT_TRUE(answer.is_object()) << answer.dump();
            paid += answer.value("success", false) ? 1 : 0;
        }
        EXPECT_EQ(paid, burst.paid);
        Json balance = post("/Api/Card/GetPayToolsSimpleInfo",
                            {{"payType", burst.tool}, {"iPlanetDirectoryPro", token}})
                           .json();
        EXPECT_EQ(balance["obj"][0]["M"], burst.balanceAfter) << balance.dump();
    }
    // The fee is listed as paid once, and no longer as due.
    auto listed = [&](const char* path) {
        size_t count = 0;
        // Matches on the two page numbers are added up. A total of 1 thus means that the fee is
        // listed once over both, and 0 that it is on neither.
        for (const char* page : {"0", "1"}) {
            Json list = post(path, {{"pageIndex", page}, {"iPlanetDirectoryPro", token}}).json();
            for (const auto& item : list["obj"])
                count += item.value("ID", std::string()) == "F010" ? 1 : 0;
        }
        return count;
    };
    EXPECT_EQ(listed("/Api/Tolvane/GetPaidFee"), 1u);
    EXPECT_EQ(listed("/Api/Tolvane/GetUncalledFee"), 0u);
    // The merchant payment is one order, listed first.
    Json orders = post("/Api/Order/GetMyOrders",
                       {{"pageIndex", "1"}, {"pageSize", "100"}, {"iPlanetDirectoryPro", token}})
                      .json();
    // The agency fee was 60.00 as well, so a count of one also shows that it is not listed among
    // these orders. The network fees were charged after the merchant payment, yet must not come
    // ahead of it.
    size_t sixties = 0;
    for (const auto& order : orders["obj"])
        sixties += order["Amt"] == "60.00" ? 1 : 0;
    EXPECT_EQ(sixties, 1u) << orders.dump();
    EXPECT_EQ(orders["obj"][0]["Amt"], "60.00") << orders.dump();
}

TEST_F(SampleServerTest, RepeatedWrongPasswordsHoldTheAccountBackForAWhile) {
    // The fifth wrong password still gets the ordinary message; the hold shows from the attempt
    // after it. The number of rounds has to match the server's limit, or the checks below would
    // find the account still open.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(signIn("VelSno", "20150101", encipher("000000"))["msg"], "账号或密码错误");
    // Held back: even the right password is refused, by the other method too; others go on.
    for (auto [type, account] : {std::pair{"VelSno", "20150101"}, std::pair{"VelCard", "300101"}}) {
        // The wrong passwords all came in under the student number. That the card number is
        // refused too shows that the hold lies on the user and not on the account text that was
        // typed.
        Json held = signIn(type, account, encipher("123456"));
        EXPECT_EQ(held["success"], false);
        EXPECT_EQ(held["msg"], "密码错误次数过多,请稍后再试");
    }
    EXPECT_FALSE(tokenOf("T2008016", "246810").empty());

    // After the wait (a second) the right password signs in and clears the count.
    auto signsIn = [&] {
        return signIn("VelSno", "20150101", encipher("123456")).value("success", false);
    };
    // The condition signs in by itself, so each try runs a whole exchange inside this wait. Trying
    // again until it works avoids a fixed sleep that would have to guess the length of the hold.
    kit::RunLoop::main().runUntil(
        [&] {
            if (signsIn())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            return false;
        },
        10);
    // One more wrong password tells whether the success cleared the count. Had the five earlier
    // failures still counted, this sixth would hold the account again and the sign-in after it
    // would be refused.
    EXPECT_EQ(signIn("VelSno", "20150101", encipher("000000"))["msg"], "账号或密码错误");
    EXPECT_TRUE(signsIn());
}

TEST_F(SampleServerTest, OversizedBodiesAndSilentClientsAreCutOff) {
    // formRequest is used for the address and the defaults, then type and body are replaced. The
    // body is 5 MB of one field, above the 4 MB the server takes.
    kit::HttpRequest big = formRequest(url("/Api/Account/IsSignIn"), {});
    big.contentType = "application/x-www-form-urlencoded";
    big.body = "iPlanetDirectoryPro=" + std::string(5 * 1024 * 1024, 'a');
    Answer refused = exchange({big})[0];
    // Two outcomes are accepted, since a server may answer with an error status or drop the
    // connection while the body is still being sent. A served request is the one thing ruled out.
    EXPECT_FALSE(refused.arrived && refused.status == 200) << refused.status;

    // A client that opens a connection and sends half a request loses it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(8070);
    ::inet_pton(AF_INET, server.host().c_str(), &address.sin_addr);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The header block lacks the blank line that would end it, so the server goes on waiting for
    // the rest. The size passed to send leaves out the string's closing zero byte.
    const char partial[] = "POST /Api/Account/IsSignIn HTTP/1.1\r\nHost: x\r\n";
    ASSERT_GT(::send(fd, partial, sizeof partial - 1, 0), 0);
    std::string reply;
    bool closed = false;
    // Each turn waits up to 20 seconds for data or for the end. If nothing happens in that time,
    // the loop stops with closed still false, and the test reports that the connection stayed
    // open.
    for (int turns = 0; turns < 100 && !closed; ++turns) {
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 20000) != 1)
            break;
        char buffer[512];
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // A reset counts as closed here just as an orderly end does, because the question is only
        // whether the client is cut off. readToEnd, used for the idle connection, tells the two
        // apart.
        if (n <= 0)
            closed = true;
        else
            reply.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    EXPECT_TRUE(closed) << "the connection stayed open";
    EXPECT_EQ(reply.find(" 200 "), std::string::npos) << reply;  // at most a refusal

    // The server still serves.
    EXPECT_TRUE(isNL(post("/Api/Account/IsSignIn", {})));
}

// Forty clients that send a request a byte at a time hold no worker: another request is answered
// while they trickle, and each of them loses its connection once its request has taken more than
// its few seconds, however steadily its bytes come. An idle connection is closed cleanly.
TEST_F(SampleServerTest, ClientsThatTrickleHoldNoWorkerAndAreCutOffByTheirRequestsDeadline) {
    constexpr int kTricklers = 40;
    constexpr double kTrickleSeconds = 15;  // well beyond the server's deadline for a request
    std::vector<int> tricklers;
    for (int i = 0; i < kTricklers; ++i) {
        int fd = connectTo(server.host());
        ASSERT_GE(fd, 0);
        tricklers.push_back(fd);
    }
    // The text stops in the middle of a header and is followed by further letters, so the request
    // never becomes complete. At four bytes a second its 54 characters alone take 13.5 seconds of
    // the 15, so only the server's deadline can end these connections.
    const std::string head = "POST /Api/Account/IsSignIn HTTP/1.1\r\nHost: x\r\nX-Slow: ";
    // This lock guards endedAfter and replies, which the trickling thread writes while the test
    // reads them. Once the thread has been joined, they are read without it.
    std::mutex mutex;
    std::vector<double> endedAfter(kTricklers, -1);  // seconds from the start; -1 while open
    std::vector<std::string> replies(kTricklers);
    auto start = std::chrono::steady_clock::now();
    auto since = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::thread trickle([&] {
        // The number of open connections is counted afresh in each round. The thread stops when
        // all have been closed, or after kTrickleSeconds at the latest, so joining it cannot hang
        // on a server that never cuts anyone off.
        for (size_t sent = 0, open = kTricklers; open > 0 && since() < kTrickleSeconds; ++sent) {
            open = 0;
            for (int i = 0; i < kTricklers; ++i) {
                // The lock is taken for one connection at a time and is not held during the pause,
                // so the test can look at the times while the trickle goes on.
                std::lock_guard<std::mutex> lock(mutex);
                if (endedAfter[i] >= 0)
                    continue;
                ++open;
                char byte = sent < head.size() ? head[sent] : 'a';
                ::send(tricklers[i], &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT);
                char buffer[512];
                // The read does not block, so one quiet connection cannot slow the pace of the
                // others. EAGAIN only says that nothing has come yet; an orderly end or any other
                // error marks the connection as ended and records when.
                ssize_t n = ::recv(tricklers[i], buffer, sizeof buffer, MSG_DONTWAIT);
                if (n > 0)
                    replies[i].append(buffer, static_cast<size_t>(n));
                else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
                    endedAfter[i] = since();
            }
            // The pace of the trickle: a byte every quarter of a second on each connection.
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
    });

    // A client whose connection then sits idle.
    int idle = connectTo(server.host());
    ASSERT_GE(idle, 0);
    // This request is complete and does not ask for the connection to be closed, so under HTTP/1.1
    // it stays open after the answer. From then on it is idle and not slow, which is the other
    // reason for ending a connection.
    const std::string whole =
        "POST /Api/Account/IsSignIn HTTP/1.1\r\nHost: x\r\nContent-Length: 0\r\n\r\n";
    ASSERT_EQ(::send(idle, whole.data(), whole.size(), MSG_NOSIGNAL), ssize_t(whole.size()));

    // This is the request that has to get through while the forty others are under way. The time
    // is taken right after it, for comparison with the moment each trickler ended.
    Answer answered = post("/Api/Account/IsSignIn", {});
    double answeredAfter = since();
    EXPECT_TRUE(isNL(answered)) << answered.status << " " << answered.body;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A trickler still open has -1, and the full 15 seconds stand in for its end. The check
        // thus holds when the answer came before the first trickler was cut off, and fails if the
        // request had to wait for one to leave.
        for (int i = 0; i < kTricklers; ++i)
            EXPECT_LT(answeredAfter, endedAfter[i] < 0 ? kTrickleSeconds : endedAfter[i])
                << "answered only once trickler " << i << " had gone";
    }

    // The wait is longer than the server lets a connection idle. The 200 is the answer to the
    // whole request, which had no token and so was refused in the body, not by its status.
    Ending idleEnd = readToEnd(idle, 20);
    EXPECT_TRUE(idleEnd.ended) << "the idle connection was reset or left open";
    EXPECT_NE(idleEnd.reply.find(" 200 "), std::string::npos) << idleEnd.reply;
    ::close(idle);

    // The thread has to be finished before the results are read without the lock and before the
    // descriptors are closed, as it goes on sending on them.
    trickle.join();
    for (int i = 0; i < kTricklers; ++i) {
        EXPECT_GE(endedAfter[i], 0) << "trickler " << i << " kept its connection";
        EXPECT_LT(endedAfter[i], kTrickleSeconds);
        EXPECT_EQ(replies[i].find(" 200 "), std::string::npos) << replies[i];
        ::close(tricklers[i]);
    }
}

// Bodies are taken up to 4 MB, a URL-encoded form of many fields as any other.
TEST_F(SampleServerTest, FormBodiesAreTakenUpToTheirLimit) {
    std::string token = tokenOf("20150101", "123456");
    ASSERT_FALSE(token.empty());
    // Builds a form that carries the real token and enough filler to reach the given number of
    // bytes. The token comes first and is not counted, so the body ends up slightly larger than
    // asked for.
    auto manyFields = [&](size_t bytes) {
        Fields fields{{"iPlanetDirectoryPro", token}};
        size_t size = 0;
        for (int i = 0; size < bytes; ++i) {
            fields.push_back({"f" + std::to_string(i), "0123456789"});
            // The 12 stands for the equals sign, the ten digits and the ampersand.
            // "f0=0123456789&" thus counts as 14 bytes, two of them for the name.
            size += fields.back().first.size() + 12;
        }
        return fields;
    };
    // The larger size stays below the 4 MB limit but needs about 171,000 fields, so it tests their
    // number as much as the length. The smaller one makes about 6,000. Success also shows that the
    // token was still found among them.
    for (size_t bytes : {size_t(100 * 1024), size_t(3 * 1024 * 1024)}) {
        Answer a = post("/Api/Account/IsSignIn", manyFields(bytes));
        EXPECT_EQ(a.status, 200) << bytes;
        EXPECT_EQ(a.json().value("success", false), true) << bytes << ": " << a.body.substr(0, 200);
    }
    // Feedback of 1,300 Chinese characters (3,900 bytes, three times that as a form) is taken.
    std::string text;
    for (int i = 0; i < 1300; ++i)
        text += "意";
    Json taken =
        post("/Api/Question/AddQuestion", {{"question", text}, {"clienttype", "IOS"}}).json();
    EXPECT_EQ(taken.value("success", false), true) << taken.dump();
}

TEST_F(SampleServerTest, OtherHoldersAreOpenOnlyToThePersonLookup) {
    std::string student = tokenOf("20150101", "123456");
    std::string staff = tokenOf("T2008016", "246810");  // holds the person lookup
    // The lambda adds the token to its own copy of the fields. A query names a holder by card
    // number in "account" or by person number in "sno", and the tests try the two in turn because
    // the right has to be checked for both.
    auto card = [&](const std::string& token, Fields fields) {
        fields.push_back({"iPlanetDirectoryPro", token});
        return post("/Api/Card/GetCardEaccInfo", fields).json();
    };
    EXPECT_EQ(card(student, {{"account", "300101"}})["obj"]["sno"], "20150101");  // own card
    EXPECT_EQ(card(student, {{"sno", "T2008016"}})["success"], false);
    EXPECT_EQ(card(student, {{"account", "300216"}})["success"], false);
    EXPECT_EQ(post("/api/card/getmyphoto", {{"sno", "T2008016"}, {"iPlanetDirectoryPro", student}})
                  .json()["success"],
              false);

    EXPECT_EQ(card(staff, {{"sno", "20150101"}})["obj"]["name"], "张小明");
    EXPECT_TRUE(
        isPng(post("/api/card/getmyphoto", {{"sno", "20150101"}, {"iPlanetDirectoryPro", staff}})));
    // A number that nobody has gives a plain refusal with a null obj, even for a user who may look
    // people up.
    Json unknown = card(staff, {{"sno", "99999999"}});
    EXPECT_EQ(unknown["success"], false);
    EXPECT_TRUE(unknown["obj"].is_null());
}

TEST_F(SampleServerTest, TheMessagePollHonoursTheMarks) {
    // The arguments run notice mark before content mark, while the form lists them the other way
    // round; they are matched by name. The request carries no token, so number and id together say
    // who is asking.
    auto poll = [&](const std::string& sno, const std::string& id, const std::string& notiMark,
                    const std::string& contentMark) {
        return post("/Api/VelNotice/GetMyMsg", {{"sno", sno},
                                                {"sysUserID", id},
                                                {"bigContentID", contentMark},
                                                {"bigNotiID", notiMark},
                                                {"trancode", ""}});
    };
    EXPECT_TRUE(isNL(poll("20150101", "1001", "0", "0"))) << "no session yet";
    ASSERT_FALSE(tokenOf("300101", "123456", "VelCard").empty());
    // The user with number 20150101 is signed in by now, but the id sent belongs to the other
    // user. Both have to name the same person, so the request gets the same refusal as one without
    // a session.
    EXPECT_TRUE(isNL(poll("20150101", "1002", "0", "0"))) << "number and id of two users";

    // A mark is the highest ID the client has already seen, and only larger ones are sent: a card
    // mark of 101 leaves 102, and 102 leaves nothing. The two marks work independently. Polling
    // uses nothing up, since the last case gets all the messages again after earlier ones had
    // skipped them.
    struct Case {
        const char* notiMark;
        const char* contentMark;
        std::vector<int> card;  // empty: CardMsg is null, so that the client reads MyMsg
        std::vector<int> personal;
    } cases[] = {
        {"0", "0", {101, 102}, {201, 202}},
        {"101", "0", {102}, {201, 202}},
        {"102", "0", {}, {201, 202}},
        {"102", "201", {}, {202}},
        {"102", "202", {}, {}},
        {"999", "999", {}, {}},
        {"abc", "", {101, 102}, {201, 202}},  // no leading digits reads as 0
    };
    auto ids = [](const Json& list) {
        std::vector<int> out;
        for (const auto& m : list)
            out.push_back(m["ID"].get<int>());
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.notiMark) + "/" + c.contentMark);
        Json answer = poll("20150101", "1001", c.notiMark, c.contentMark).json();
        ASSERT_TRUE(answer["obj"].is_object()) << answer.dump();
        const Json& obj = answer["obj"];
        if (c.card.empty()) {
            EXPECT_TRUE(obj["CardMsg"].is_null());
        } else {
            ASSERT_TRUE(obj["CardMsg"].is_array());
            EXPECT_EQ(ids(obj["CardMsg"]), c.card);
        }
        ASSERT_TRUE(obj["MyMsg"].is_array());
        EXPECT_EQ(ids(obj["MyMsg"]), c.personal);
        // CardMsg may be null, and then an empty array takes its place so that the loop runs zero
        // times. Mixing a reference with a temporary makes the expression a copy, which lives as
        // long as the loop.
        for (const auto& m : obj["CardMsg"].is_array() ? obj["CardMsg"] : Json::array()) {
            EXPECT_EQ(m["Sno"], "20150101") << "only the holder's own card messages";
            for (const char* key : {"Context", "Title", "Type", "Flag", "IsHaveSendSms"})
                EXPECT_TRUE(m.contains(key)) << key;
        }
        for (const auto& m : obj["MyMsg"])
            for (const char* key :
                 {"Context", "ContentCategoryID", "ContentIsRead", "DepartmentName", "SenderID",
                  "SenderName", "Status", "StrCreateTime", "Title", "Receivers"})
                EXPECT_TRUE(m.contains(key)) << key;
    }
}

TEST(SampleServerSettingsTest, ThePasswordKeyIsASettingOfTheServer) {
    DataCopy data;
    // This replaces the whole settings file, so the server runs with the password key as its only
    // entry there and must do without the others.
    data.write("server.json", R"({"passwordKey": "otherkey"})");
    SampleServerProcess server({"--data", data.path()});
    ASSERT_TRUE(server.running()) << server.startError();
    // The same plain password is sent under both keys. It fails under the usual one because the
    // server can no longer decipher it, which shows that the setting replaces the built-in key and
    // does not add to it.
    auto signIn = [&](const std::string& cipherText) {
        auto answers = exchange({formRequest(
            server.baseUrl() + "/Api/Account/SignInAndGetUserPlus",
            {{"account", "20150101"}, {"password", cipherText}, {"signType", "VelSno"}})});
        return answers[0].json().value("success", false);
    };
    EXPECT_TRUE(signIn(encipher("123456", "otherkey")));
    EXPECT_FALSE(signIn(encipher("123456")));
}

TEST(SampleServerSettingsTest, OptionsChangeTheConfigurationAndBadStartsAreRefused) {
    // The option may be given several times. The first changes an entry that the configuration has
    // and the second adds a new one, while the school code below shows that entries not named keep
    // their value from the data folder.
    SampleServerProcess single({"--config", "FirstPage=0", "--config", "Extra=yes"});
    ASSERT_TRUE(single.running()) << single.startError();
    Json config =
        exchange({formRequest(single.baseUrl() + "/Api/System/GetAppConfig", {})})[0].json();
    std::map<std::string, Json> items;
    for (const auto& item : config["obj"])
        items[item["K"].get<std::string>()] = item["V"];
    EXPECT_EQ(items["FirstPage"], "0");
    EXPECT_EQ(items["Extra"], "yes");
    EXPECT_EQ(items["SchCode"], "DHSF");

    // The key written here has four characters, where DES takes eight, so the server must refuse
    // to start. It is odd enough to be found again if it were printed.
    DataCopy badKey;
    badKey.write("server.json", R"({"passwordKey": "k3y!"})");
    DataCopy badTree;
    // The only function point names 77 as its parent, and no point has that ID. Such a tree stops
    // the start, since its point would hang under a group that does not exist.
    badTree.write("functions.json",
                  R"([{"ID": 1, "ParentID": 77, "Code": "A", "Name": "a", "Order": 1}])");
    // The exit codes tell the kinds of failure apart: 2 for options that cannot be used, 1 for
    // data that cannot be loaded, 3 for an address that cannot be listened on. "localhost" is
    // among the first although it usually means loopback, so the option takes a numeric address.
    struct Refusal {
        std::vector<std::string> arguments;
        int exitCode;
        const char* says;
    } refusals[] = {
        {{"--host", "10.1.2.3"}, 2, "loopback"},
        {{"--host", "localhost"}, 2, "loopback"},
        {{"--config", "NoEquals"}, 2, "KEY=VALUE"},
        {{"--data"}, 2, "missing value"},
        {{"--port", "80"}, 2, "unknown option"},
        {{"--host", "127.251.0.1", "--data", "/nonexistent/folder"}, 1, "config.json"},
        {{"--host", "127.251.0.1", "--data", badKey.path()}, 1, "server.json"},
        {{"--host", "127.251.0.1", "--data", badTree.path()}, 1, "ParentID 77"},
        {{"--host", single.host()}, 3, "cannot listen"},  // the address is taken
    };
    for (const auto& r : refusals) {
        auto ended = SampleServerProcess::runToEnd(r.arguments);
        EXPECT_EQ(ended.exitCode, r.exitCode) << r.says;
        EXPECT_NE(ended.errorText.find(r.says), std::string::npos) << ended.errorText;
        // The check runs for each refusal, but it matters for the one with the bad key: the
        // message has to name the file and must not quote the value it objects to.
        EXPECT_EQ(ended.errorText.find("k3y!"), std::string::npos) << "the key is never shown";
    }
}

// The client's own settings: the update on offer, the phone binding, the contact records and the
// feedback.
TEST_F(SampleServerTest, UpdateCheckOffersTheConfiguredVersion) {
    Json plain = post("/Api/System/GetLatestUpgrade", {{"type", "ios"}}).json();
    EXPECT_EQ(plain["obj"]["Vesion"], "1.2.0.6");
    EXPECT_EQ(plain["obj"]["Remark"], "新版本优化了校园卡服务,建议立即更新。");

    // A second server runs beside the fixture's on an address of its own. The same request to both
    // shows that the version on offer comes from the configuration entry that the option
    // overrides.
    SampleServerProcess newer({"--config", "Vesion=9.9"});
    ASSERT_TRUE(newer.running()) << newer.startError();
    Json offered = exchange({formRequest(newer.baseUrl() + "/Api/System/GetLatestUpgrade",
                                         {{"type", "ios"}})})[0]
                       .json();
    EXPECT_EQ(offered.value("success", false), true);
    EXPECT_EQ(offered["obj"]["Vesion"], "9.9");
}

TEST_F(SampleServerTest, PhoneBindingNeedsTheSessionAndTheQueryPassword) {
    std::string token = tokenOf("20150101", "123456");
    ASSERT_FALSE(token.empty());
    // The user id defaults to that of the user who signed in, so a call that leaves it out tests
    // the other values alone.
    auto bind = [&](const std::string& withToken, const std::string& phone,
                    const std::string& password, const std::string& userId = "1001") {
        return post("/Api/Account/UpdatePhone", {{"iPlanetDirectoryPro", withToken},
                                                 {"phone", phone},
                                                 {"password", password},
                                                 {"systemUserID", userId}});
    };
    EXPECT_TRUE(isNL(bind("", "13712345678", "123456")));
    EXPECT_TRUE(isNL(bind("0123abcd", "13712345678", "123456")));
    // Each row differs in one value from the request that succeeds further down, so the refusal
    // can be traced to it. The Chinese number has eleven characters, the right length for a phone
    // number, but not one of them is an ASCII digit.
    struct Refusal {
        const char* phone;
        const char* password;
        const char* userId;
    } refusals[] = {
        {"13712345678", "654321", "1001"},  // wrong query password
        {"13712345678", "", "1001"},       {"1371234567", "123456", "1001"},  // ten digits
        {"1371234567x", "123456", "1001"}, {"一二三四五六七八九十百", "123456", "1001"},
        {"13712345678", "123456", "1002"},  // another user's id
    };
    for (const auto& r : refusals) {
        Json refused = bind(token, r.phone, r.password, r.userId).json();
        EXPECT_EQ(refused.value("success", true), false) << r.phone << " " << r.userId;
        EXPECT_FALSE(refused.value("msg", std::string()).empty());
    }
    // This is read before the binding that succeeds. It shows that none of the refused requests
    // changed the number on the way to its refusal.
    EXPECT_EQ(signIn("VelSno", "20150101", encipher("123456"))["obj"]["phone"], "13800000001");

    Json bound = bind(token, "13712345678", "123456").json();
    EXPECT_EQ(bound.value("success", false), true);
    EXPECT_FALSE(bound.value("msg", std::string()).empty());
    // The next sign-in carries the new number; the other user keeps theirs.
    EXPECT_EQ(signIn("VelCard", "300101", encipher("123456"))["obj"]["phone"], "13712345678");
    EXPECT_EQ(signIn("VelSno", "T2008016", encipher("246810"))["obj"]["phone"], "13900000002");
}

TEST_F(SampleServerTest, ContactRecordsAndFeedback) {
    Json contacts = post("/Api/System/GetCopyrightContact", {}).json();
    ASSERT_TRUE(contacts["obj"].is_array());
    ASSERT_EQ(contacts["obj"].size(), 3u);
    for (const auto& record : contacts["obj"])
        for (const char* key : {"Code", "ID", "Name", "Value"})
            EXPECT_TRUE(record.contains(key)) << record.dump();

    // No token is sent with feedback, so it works before sign-in. The "id" of a user is optional:
    // the first question leaves it out and the second gives it, and both are taken.
    auto ask = [&](const Fields& fields) {
        return post("/Api/Question/AddQuestion", fields).json();
    };
    Json taken = ask({{"question", "食堂刷卡机经常断网"}, {"clienttype", "IOS"}});
    EXPECT_EQ(taken.value("success", false), true);
    EXPECT_FALSE(taken.value("msg", std::string()).empty());
    EXPECT_EQ(ask({{"id", "1001"}, {"question", "补卡要多久"}, {"clienttype", "IOS"}})
                  .value("success", false),
              true);
    // An empty question and one left out altogether are refused alike. The third is too long:
    // 5,000 letters are turned down, while the form-limit test has 1,300 Chinese characters of
    // 3,900 bytes accepted, and both checks have to hold if the limit is moved.
    for (const Fields& refused :
         {Fields{{"id", "1001"}, {"question", ""}, {"clienttype", "IOS"}},
          Fields{{"id", "1001"}, {"clienttype", "IOS"}},
          Fields{{"question", std::string(5000, 'x')}, {"clienttype", "IOS"}}}) {
        Json answer = ask(refused);
        EXPECT_EQ(answer.value("success", true), false);
        EXPECT_FALSE(answer.value("msg", std::string()).empty());
    }
}

// The campus services: places and bus stations paged without a session, a line's detail, and
// the grades and usage figures of a signed-in user.
TEST_F(SampleServerTest, CampusServicesPageAndNeedASessionWhereTheyShould) {
    // An answer without a list counts as 999, so that an error is not taken for an empty page
    // where 0 is expected.
    auto count = [&](const std::string& path, const Fields& fields) {
        Json j = post(path, fields).json();
        return j["obj"].is_array() ? j["obj"].size() : size_t(999);
    };
    // first and second are the numbers of places on pages 1 and 2 at ten a page. The twelve
    // merchants split into 10 and 2; the other kinds fit on one page, and their second page is an
    // empty list and not an error.
    struct Kind {
        const char* typeCode;
        size_t first, second;
    } kinds[] = {{"Merchant", 10, 2}, {"Food", 4, 0}, {"Hotel", 3, 0}};
    for (const auto& k : kinds) {
        EXPECT_EQ(count("/Api/CampRound/GetCampRounds",
                        {{"typeCode", k.typeCode}, {"pageIndex", "1"}, {"pageSize", "10"}}),
                  k.first)
            << k.typeCode;
        EXPECT_EQ(count("/Api/CampRound/GetCampRounds",
                        {{"typeCode", k.typeCode}, {"pageIndex", "2"}, {"pageSize", "10"}}),
                  k.second)
            << k.typeCode;
    }
    Json shops = post("/Api/CampRound/GetCampRounds",
                      {{"typeCode", "Merchant"}, {"pageIndex", "1"}, {"pageSize", "10"}})
                     .json();
    // The key must be there with a null value; a place that lacks it altogether is not counted.
    // One of the first ten shops has no phone number, so the client meets this case in the sample
    // data.
    size_t nullPhones = 0;
    for (const auto& place : shops["obj"])
        nullPhones += place.contains("Phone") && place["Phone"].is_null();
    EXPECT_EQ(nullPhones, 1u);
    // The page number has twenty digits and does not fit in 64 bits. It has to lie beyond the last
    // page, and must neither wrap round to a small number nor fall back to page 1.
    EXPECT_EQ(count("/Api/CampRound/GetCampRounds", {{"typeCode", "Merchant"},
                                                     {"pageIndex", "99999999999999999999"},
                                                     {"pageSize", "10"}}),
              0u);

    EXPECT_EQ(count("/Api/CampRound/GetBusStationList",
                    {{"schcode", "All"}, {"pindex", "1"}, {"psize", "10"}}),
              10u);
    Json last = post("/Api/CampRound/GetBusStationList",
                     {{"schcode", "All"}, {"pindex", "2"}, {"psize", "10"}})
                    .json();
    ASSERT_EQ(last["obj"].size(), 1u);
    Json first = post("/Api/CampRound/GetBusStationList",
                      {{"schcode", "All"}, {"pindex", "1"}, {"psize", "10"}})
                     .json();
    // Each line that a station on page 1 lists is looked up by its ID and must come back under the
    // same name. This ties the short form inside the stations to the line's own record.
    for (const auto& station : first["obj"])
        for (const auto& line : station["BusLines"]) {
            Json detail = post("/Api/CampRound/GetBusLineByID", {{"id", line["ID"].dump()}}).json();
            EXPECT_EQ(detail["obj"]["Name"], line["Name"]) << line.dump();
        }

    for (const char* path :
         {"/Api/Score/Query", "/Api/Statistics/GetHisTotal", "/Api/Statistics/GetClickApp"})
        EXPECT_TRUE(isNL(post(path, {{"iPlanetDirectoryPro", "nope"}}))) << path;
    std::string token = tokenOf("20150101", "123456");
    // The page size is 1, yet the first page brings 6 entries: a page here counts terms, and each
    // one comes with all its grades. The expected 6, 25, 5 and 0 are thus three terms and the
    // empty page after them.
    std::vector<size_t> terms;
    for (const char* index : {"1", "2", "3", "4"})
        terms.push_back(count("/Api/Score/Query", {{"xn", ""},
                                                   {"xq", ""},
                                                   {"pageIndex", index},
                                                   {"pageSize", "1"},
                                                   {"iPlanetDirectoryPro", token}}));
    EXPECT_EQ(terms, (std::vector<size_t>{6, 25, 5, 0}));
    Json history = post("/Api/Statistics/GetHisTotal", {{"iPlanetDirectoryPro", token}}).json();
    EXPECT_TRUE(history["obj"].is_object());
    EXPECT_GT(count("/Api/Statistics/GetClickApp", {{"iPlanetDirectoryPro", token}}), 0u);
}

// Every list endpoint reads the page asked for by one rule: a missing, 0 or unreadable number
// or size is page 1 of ten, a size is served up to the family's largest, and a page number
// beyond any page finds nothing.
TEST_F(SampleServerTest, ListsReadThePageAskedForAlike) {
    // A list is described by its path, the fields it needs in any case, the names it uses for page
    // number and size, and the number of entries in the sample data. The names differ between
    // families, so they are data here and not fixed in the loop.
    struct List {
        const char* path;
        Fields fixed;
        const char* index;
        const char* size;
        size_t total;
    } lists[] = {
        {"/Api/CampRound/GetCampRounds", {{"typeCode", "Merchant"}}, "pageIndex", "pageSize", 12},
        {"/Api/CampRound/GetBusStationList", {{"schcode", "All"}}, "pindex", "psize", 11},
        {"/Api/VelNotice/GetNFixCardList", {}, "pageIndex", "pageSize", 12},
    };
    struct Case {
        const char* index;  // nullptr: not sent
        const char* size;
        // The expected count is worked out from the list's total, so one table of cases serves all
        // three lists. The lambdas capture nothing and so convert to plain function pointers. The
        // case of page 2 with ten a page gives total - 10, which needs totals from 10 to 20; they
        // are 12, 11 and 12.
        size_t (*expected)(size_t total);
    } cases[] = {
        {nullptr, nullptr, [](size_t total) { return std::min<size_t>(total, 10); }},
        {"0", "0", [](size_t total) { return std::min<size_t>(total, 10); }},
        {"x", "ten", [](size_t total) { return std::min<size_t>(total, 10); }},
        {"2", "3", [](size_t) { return size_t(3); }},
        {"2", "10", [](size_t total) { return total - 10; }},
        {"1", "1000", [](size_t total) { return total; }},
        {"99999999999999999999", "10", [](size_t) { return size_t(0); }},
    };
    for (const auto& list : lists) {
        for (const auto& c : cases) {
            Fields fields = list.fixed;
            // A null pointer leaves the field out of the form, which is not the same request as
            // sending it empty or as "0". Both should lead to the first page of ten.
            if (c.index)
                fields.push_back({list.index, c.index});
            if (c.size)
                fields.push_back({list.size, c.size});
            Json j = post(list.path, fields).json();
            ASSERT_TRUE(j["obj"].is_array()) << list.path;
            EXPECT_EQ(j["obj"].size(), c.expected(list.total))
                << list.path << " " << (c.index ? c.index : "-") << "/" << (c.size ? c.size : "-");
        }
    }
}

// The sample card's transactions are dated by a day from today and a time of day; those of today
// whose time is yet to come are spread over the day before the moment of asking, never after it,
// each at a second of its own, still as today's.
TEST(SampleServerCardRecordsTest, NoTransactionIsListedAfterTheMomentOfAsking) {
    DataCopy data;
    // Three of today's four entries lie late in the evening, so at most times of day they are
    // still to come and the server has to move them. The one at midnight and yesterday's are past
    // already and keep the order honest.
    data.write("card/transactions.json", R"({"300101": [
        {"day": 0, "time": "23:59:59", "code": "15", "merc": "夜宵", "amount": -100},
        {"day": 0, "time": "23:59:58", "code": "15", "merc": "夜宵", "amount": -100},
        {"day": 0, "time": "21:00:00", "code": "15", "merc": "晚饭", "amount": -100},
        {"day": 0, "time": "00:00:00", "code": "15", "merc": "早饭", "amount": -200},
        {"day": -1, "time": "23:59:59", "code": "15", "merc": "昨天", "amount": -300}]})");
    SampleServerProcess server({"--data", data.path()});
    ASSERT_TRUE(server.running()) << server.startError();
    // Formats the current local time. Each pattern used gives fixed-width numbers from year to
    // second, so comparing two such strings as text also compares the moments.
    auto localText = [](const char* pattern) {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[32];
        std::strftime(text, sizeof text, pattern, &local);
        return std::string(text);
    };
    auto post = [&](const std::string& path, const Fields& fields) {
        return exchange({formRequest(server.baseUrl() + path, fields)})[0].json();
    };
    std::string token =
        post("/Api/Account/SignInAndGetUserPlus",
             {{"account", "20150101"}, {"password", encipher("123456")}, {"signType", "VelSno"}})
            .value("msg", std::string());
    // The date is taken before the two requests and the full time after them. A moment listed by
    // the server can therefore not be later than asked unless the server put it in the future, and
    // a change of date in between can be noticed.
    std::string today = localText("%Y/%m/%d");
    Json todays = post("/Api/Card/GetCurrentTrjn", {{"account", "300101"},
                                                    {"trancode", ""},
                                                    {"pageIndex", "1"},
                                                    {"pageSize", "10"},
                                                    {"iPlanetDirectoryPro", token}});
    Json range = post("/Api/Card/GetHistoryTrjn", {{"account", "300101"},
                                                   {"trancode", ""},
                                                   {"begindate", "2000/01/01"},
                                                   {"enddate", "2999/12/31"},
                                                   {"pageIndex", "1"},
                                                   {"pageSize", "10"},
                                                   {"iPlanetDirectoryPro", token}});
    std::string asked = localText("%Y/%m/%d %H:%M:%S");
    ASSERT_TRUE(todays["obj"].is_array()) << todays.dump();
    // The range spans centuries so that the history has to hold all five entries, including those
    // moved to an earlier time today. None may be dropped for lying in the future.
    ASSERT_EQ(range["obj"].size(), 5u) << range.dump();
    // Seconds enough on either side of the moment of asking for a second each.
    std::string clock = asked.substr(11);
    // Within a minute of midnight there may be too few seconds left for each entry to have its
    // own, so the strict order is asked for only outside that time. The clock starts at position
    // 11, after the ten characters of the date and a space.
    bool roomy = asked.compare(0, 10, today) == 0 && clock >= "00:01:00" && clock < "23:59:00";
    // If the date changed between the requests, "today" meant another day to the server and the
    // number of entries would differ, so the count is skipped.
    if (asked.compare(0, 10, today) == 0) {  // not across midnight
        EXPECT_EQ(todays["obj"].size(), 4u) << todays.dump();
    }
    // Both lists are walked from the newest entry on. The first is held against the moment of
    // asking and each further one against the entry before it, so one comparison covers both the
    // order and the rule that nothing lies in the future.
    for (const Json* list : {&todays, &range}) {
        std::string previous = asked;
        for (const auto& t : (*list)["obj"]) {
            std::string moment = t.value("JnDateTime", std::string());
            EXPECT_LE(moment, previous) << t.dump();  // never later than asked, newest first
            if (roomy) {
                // Equal times would pass the check above. This one fails when two entries were
                // moved to the same second.
                EXPECT_LT(moment, previous) << t.dump();
            }
            // The effective date is the first ten characters of the moment, so an entry moved to
            // an earlier time must have both fields changed together.
            EXPECT_EQ(t.value("EffectDate", std::string()), moment.substr(0, 10));
            previous = moment;
        }
    }
}
