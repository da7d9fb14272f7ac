// The application delegate: the launch state, the message timer through the life cycle, the
// poll's fields and marks against a FakeServer, the messages stored and announced, and opening
// a notification (the message screens registered by name, or missing).
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <regex>
#include <tuple>

#include "core/HttpDataItem.h"
#include "kit/base/AppPaths.h"
#include "kit/base/Clock.h"
#include "kit/ui/Button.h"
#include "tests/shell/StartupFixture.h"

using namespace shelltest;

namespace {

// A card message as the poll delivers it. Its holder equals the `snoKey` that launchSignedIn()
// stores, and the ID is worked into title and text so that each row and notification can be traced
// to its record.
kit::Json card(int id) {
    return {{"ID", id},
            {"Sno", "20150101"},
            {"Title", "标题" + std::to_string(id)},
            {"Type", "1"},
            {"Flag", "0"},
            {"Context", "卡消息" + std::to_string(id)},
            {"IsHaveSendSms", false}};
}
// A personal message as the poll delivers it. The sender ID is fixed because ID and sender
// together decide whether a message is already stored; tests that need a different message with
// the same ID change `SenderID`.
kit::Json mine(int id) {
    return {{"ID", id},
            {"ContentCategoryID", 1},
            {"ContentIsRead", false},
            {"DepartmentName", "教务处"},
            {"SenderID", 9001},
            {"SenderName", "教务处"},
            {"Status", 1},
            {"StrCreateTime", "2024-03-01 09:00"},
            {"Title", "选课通知"},
            {"Context", "请按时选课"},
            {"Receivers", kit::Json::array({{{"ID", "1001"}}})}};
}
// Wraps `obj` in the envelope of a successful answer.
std::string answer(kit::Json obj) {
    return kit::Json{{"success", true}, {"msg", ""}, {"obj", std::move(obj)}}.dump();
}

class AppDelegateTest : public StartupFixture {
protected:
    kit::Application& app() { return kit::Application::shared(); }

    // Launched, through the start-up to the home root, signed in as a sign-in leaves it.
    void launchSignedIn(bool signIn = true) {
        defaults().set("firstStart", true);
        launch();
        ASSERT_TRUE(waitFor([&] { return homeScreen() != nullptr; }));
        // Written only after the launch, because launching removes `UserIdKey`; set earlier, it
        // would be gone by the time of the first poll.
        defaults().set("snoKey", "20150101");
        defaults().set("UserIdKey", "1001");
        // The stored keys alone do not start the polling, this flag does. Passing false therefore
        // gives an app that has the user's IDs but does not poll.
        if (signIn)
            delegate->setMbool(true);
    }
    // One poll tick in the background, waiting for its answer to be handled.
    void pollOnce(const std::string& answer) {
        server.answerJson(kPollPath, answer);
        // Counted before the tick, so that the helper can be called several times in one test and
        // still wait for its own request.
        size_t before = server.count(kPollPath);
        // A later call finds the app already in the background and goes on with the timer of that
        // stay.
        if (app().applicationState() != kit::Application::State::Background)
            app().enterBackground();
        driver.advance(shell::AppDelegate::kPollInterval);
        ASSERT_TRUE(waitFor([&] { return server.count(kPollPath) == before + 1; }));
        // A counted request shows only that the server saw it. The answer still has to be handled
        // before a test looks at the store, the marks or the badge.
        letAnswersArrive();
    }
    core::ItemList stored(const char* table) {
        return core::Database::shared().readItem(0, 100, table);
    }
    // Reads one slot of each row as text. Slot N is what objN() returns: the ID is slot 6 in
    // `CardMessageTable` but slot 4 in `MyNewsTable`, where slot 5 is the sender.
    std::vector<std::string> column(const char* table, int slot) {
        std::vector<std::string> out;
        for (auto& row : stored(table))
            out.push_back(core::textForm(row->slot(slot)));
        return out;
    }
};

}  // namespace

TEST_F(AppDelegateTest, LaunchStartsSignedOutWithTheStartUpScreen) {
    auto& d = defaults();
    // Values left by an earlier session, each distinct so that a mix-up would show. Three must go
    // and six must stay. Among those that stay are `flag` and `MyNewsRead`, the marks that keep
    // messages already taken from being taken again.
    for (const char* key : {"iPlanetDirectoryPro", "UserIdKey", "AccessFunctionKey", "snoKey",
                            "accountKey", "userName", "phoneKey", "flag", "MyNewsRead"})
        d.set(key, std::string("kept-") + key);
    auto account = core::HttpDataItem::make();
    // A row left from the earlier session, which the launch has to delete from `InfoTable`.
    account->setObj3(kit::Json("300101"));
    core::Database::shared().insertArray({account}, "InfoTable");
    app().setApplicationIconBadgeNumber(4);
    // Holding back the configuration keeps the start-up on the welcome screen while the checks
    // below run.
    server.answer(kConfigPath, kit::testing::FakeAnswer{200, "", "", 0, false, true});  // waits

    launch();
    for (const char* gone : {"iPlanetDirectoryPro", "UserIdKey", "AccessFunctionKey"})
        EXPECT_FALSE(d.contains(gone)) << gone;
    for (const char* kept : {"snoKey", "accountKey", "userName", "phoneKey", "flag", "MyNewsRead"})
        EXPECT_EQ(d.text(kept), std::string("kept-") + kept);
    EXPECT_TRUE(stored("InfoTable").empty());
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
    EXPECT_FALSE(delegate->mbool());
    EXPECT_TRUE(delegate->isMessage());
    EXPECT_TRUE(window().isKeyWindow());
    EXPECT_NE(std::dynamic_pointer_cast<core::MyNavigationController>(root()), nullptr);
    EXPECT_NE(welcome(), nullptr);
    EXPECT_EQ(window().backgroundColor(), kit::Color::white());
    // Becoming active right after launch ends the launch timer: nothing polls in the foreground.
    EXPECT_EQ(delegate->timer(), nullptr);
    EXPECT_FALSE(d.boolValue("viewWill"));
    server.stop();
}

TEST_F(AppDelegateTest, LaunchTimerFiresAtOnceWhilePushIsOnAndPausesOtherwise) {
    // The delegate is made by hand instead of through launch(), since becoming active would end
    // the launch timer before it could be examined.
    auto d = std::make_shared<shell::AppDelegate>();
    kit::Application::shared().setDelegate(d);
    d->timerPull();
    ASSERT_NE(d->timer(), nullptr);
    EXPECT_EQ(d->timer()->interval(), shell::AppDelegate::kLaunchTimerInterval);
    // A fire date that is not in the future makes the timer due at once, without waiting out its
    // first interval.
    EXPECT_LE(d->timer()->fireDate(), kit::Clock::now());
    d->setIsMessage(false);
    d->timerPull();
    // Paused means that the timer exists but its date is out of reach, so timer() is not null in
    // this state.
    EXPECT_EQ(d->timer()->fireDate(), kit::Timer::kDistantFuture);
    // The timer is still scheduled, so it is ended here rather than left to outlive the test.
    d->timer()->invalidate();
}

TEST_F(AppDelegateTest, NoPollBeforeASignIn) {
    launchSignedIn(false);
    // The timer and the background task are set up even without a sign-in. The sign-in is
    // therefore looked at when the timer fires, not when it starts.
    app().enterBackground();
    ASSERT_NE(delegate->timer(), nullptr);
    EXPECT_EQ(delegate->timer()->interval(), shell::AppDelegate::kPollInterval);
    EXPECT_EQ(app().backgroundTaskCount(), 1u);
    // Long enough for two ticks, so a count of zero cannot come from looking too early.
    driver.advance(2 * shell::AppDelegate::kPollInterval + 1);
    letAnswersArrive();
    EXPECT_EQ(server.count(kPollPath), 0u);
}

TEST_F(AppDelegateTest, PollSendsItsFieldsEvery120SecondsInTheBackgroundOnly) {
    launchSignedIn();
    server.answerJson(kPollPath, answer(kit::Json::object()));
    app().enterBackground();
    // One second short of the interval nothing may have been sent. Together with the step of 1
    // below, this pins the first poll to the full interval and rules out one sent on entering the
    // background.
    driver.advance(shell::AppDelegate::kPollInterval - 1);
    letAnswersArrive();
    EXPECT_EQ(server.count(kPollPath), 0u);
    driver.advance(1);
    ASSERT_TRUE(waitFor([&] { return server.count(kPollPath) == 1; }));
    // With no marks stored, both ID fields go out as "0" instead of being left out, and `trancode`
    // is present though empty.
    EXPECT_EQ(server.requestsTo(kPollPath)[0].form,
              (std::map<std::string, std::string>{{"sno", "20150101"},
                                                  {"sysUserID", "1001"},
                                                  {"bigContentID", "0"},
                                                  {"bigNotiID", "0"},
                                                  {"trancode", ""}}));

    // Changed while the timer is already running, so the marks have to be read afresh for each
    // poll. `flag` is sent as `bigNotiID` and `MyNewsRead` as `bigContentID`.
    defaults().set("flag", "12");
    defaults().set("MyNewsRead", "30");
    driver.advance(shell::AppDelegate::kPollInterval);
    ASSERT_TRUE(waitFor([&] { return server.count(kPollPath) == 2; }));
    auto second = server.requestsTo(kPollPath)[1];
    EXPECT_EQ(second.field("bigNotiID"), "12");
    EXPECT_EQ(second.field("bigContentID"), "30");
    EXPECT_EQ(second.path, kPollPath);

    // Back in the foreground the timer stops.
    app().enterForeground();
    EXPECT_EQ(delegate->timer(), nullptr);
    driver.advance(3 * shell::AppDelegate::kPollInterval);
    letAnswersArrive();
    EXPECT_EQ(server.count(kPollPath), 2u);
}

TEST_F(AppDelegateTest, PushSwitchedOffMeansNoPollDuringThatStay) {
    launchSignedIn();
    server.answerJson(kPollPath, answer(kit::Json::object()));
    // Set before the app goes to the background. The signed-in flag is on, so this switch is the
    // only thing that keeps the three intervals quiet.
    delegate->setIsMessage(false);
    app().enterBackground();
    driver.advance(3 * shell::AppDelegate::kPollInterval);
    letAnswersArrive();
    EXPECT_EQ(server.count(kPollPath), 0u);

    // The switch is turned on between two stays, and the new stay must poll after a single
    // interval.
    app().enterForeground();
    delegate->setIsMessage(true);
    app().enterBackground();
    driver.advance(shell::AppDelegate::kPollInterval);
    ASSERT_TRUE(waitFor([&] { return server.count(kPollPath) == 1; }));
}

TEST_F(AppDelegateTest, CardMessagesWinAndEachNewOneIsStoredAndAnnounced) {
    launchSignedIn();
    defaults().set("flag", "4");
    // The moment the tick is due. Notifications are dated 3 seconds after the poll, and the
    // tolerance of 0.5 further down allows for the time spent waiting for the answer.
    double polledAt = kit::Clock::now() + shell::AppDelegate::kPollInterval;
    pollOnce(answer({{"CardMsg", {card(5), card(7)}}, {"MyMsg", {mine(3)}}}));

    // Both IDs exceed the mark of 4 and are taken in order, which leaves the mark at 7. The
    // personal message in the same answer is neither stored nor allowed to move `MyNewsRead`, so
    // it remains above that mark for a later poll.
    EXPECT_EQ(column("CardMessageTable", 6), (std::vector<std::string>{"5", "7"}));
    EXPECT_EQ(defaults().text("flag"), "7");
    EXPECT_FALSE(defaults().contains("MyNewsRead"));
    EXPECT_TRUE(stored("MyNewsTable").empty());

    // The stored card message: text, title, type, flag, received time and stamp, ID, holder.
    auto row = stored("CardMessageTable")[0];
    EXPECT_EQ(core::textForm(row->obj()), "卡消息5");
    EXPECT_EQ(core::textForm(row->obj1()), "标题5");
    EXPECT_EQ(core::textForm(row->obj2()), "1");
    EXPECT_EQ(core::textForm(row->obj3()), "0");
    std::string time = core::textForm(row->obj4()), stamp = core::textForm(row->obj5());
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)"))) << time;
    // The stamp is the received time without its separators: 2024/03/01 09:00:00 becomes
    // 20240301090000. Comparing the two shows that both come from the same moment.
    std::string digits = std::regex_replace(time, std::regex(R"([/ :])"), "");
    EXPECT_EQ(stamp, digits);
    EXPECT_EQ(core::textForm(row->obj7()), "20150101");

    // Announced at once on the badge, shown 3 seconds later.
    EXPECT_EQ(app().applicationIconBadgeNumber(), 2);
    auto scheduled = app().scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 2u);
    EXPECT_EQ(scheduled[0].alertBody, "卡消息: 卡消息5");
    EXPECT_EQ(scheduled[1].alertBody, "卡消息: 卡消息7");
    EXPECT_EQ(scheduled[0].alertAction, "打开");
    EXPECT_EQ(scheduled[0].soundName, kit::LocalNotification::kDefaultSoundName);
    EXPECT_EQ(scheduled[0].userInfo, (kit::Json{{"type", "CardNews"}}));
    EXPECT_NEAR(scheduled[0].fireDate, polledAt + 3, 0.5);
    driver.advance(3);
    EXPECT_EQ(app().deliveredNotifications().size(), 2u);
}

namespace {

// One poll answer with the marks before it and the stored IDs and marks after it. A mark given as
// nullopt is not set at all, which differs from a mark of "0".
struct MarkCase {
    const char* name;
    // A string is sent as the entire body, without the envelope, which is how a body that is not
    // JSON can be tested. Any other value is wrapped by answer().
    kit::Json obj;
    // Held as JSON because a stored mark may be a number as well as text.
    kit::OptJson flag;
    kit::OptJson myNewsRead;
    std::vector<std::string> cards;  // IDs stored in CardMessageTable
    std::vector<std::string> mine;   // IDs stored in MyNewsTable
    std::string flagAfter;           // "(null)": absent
    std::string myNewsReadAfter;
};

void PrintTo(const MarkCase& c, std::ostream* os) {
    *os << c.name;
}

class PollAnswerTest : public AppDelegateTest, public ::testing::WithParamInterface<MarkCase> {};

}  // namespace

TEST_P(PollAnswerTest, TakesOnlyWhatRisesAboveTheMark) {
    const MarkCase& c = GetParam();
    launchSignedIn();
    if (c.flag)
        defaults().set("flag", *c.flag);
    if (c.myNewsRead)
        defaults().set("MyNewsRead", *c.myNewsRead);
    pollOnce(c.obj.is_string() ? c.obj.get<std::string>() : answer(c.obj));
    EXPECT_EQ(column("CardMessageTable", 6), c.cards);
    EXPECT_EQ(column("MyNewsTable", 4), c.mine);
    EXPECT_EQ(defaults().text("flag"), c.flagAfter);
    EXPECT_EQ(defaults().text("MyNewsRead"), c.myNewsReadAfter);
    // Each stored message adds exactly one to the badge, so a message that was dropped must not be
    // announced either.
    EXPECT_EQ(app().applicationIconBadgeNumber(), static_cast<int>(c.cards.size() + c.mine.size()));
}

// The mark rises while the list is walked: from 4, ID 9 is taken and lifts it to 9, so the 8 that
// follows is dropped. An empty `CardMsg` is still a list and keeps `MyMsg` from being read,
// whereas an object in its place counts as absent and lets `MyMsg` through. Within a list, an
// entry that is not an object or has no ID is skipped without stopping the rest.
INSTANTIATE_TEST_SUITE_P(
    Answers, PollAnswerTest,
    ::testing::Values(MarkCase{"DescendingKeepsTheFirst",
                               {{"CardMsg", {card(9), card(8)}}},
                               kit::Json("4"),
                               std::nullopt,
                               {"9"},
                               {},
                               "9",
                               "(null)"},
                      MarkCase{"EmptyCardListHidesMyMessages",
                               {{"CardMsg", kit::Json::array()}, {"MyMsg", {mine(2)}}},
                               std::nullopt,
                               std::nullopt,
                               {},
                               {},
                               "(null)",
                               "(null)"},
                      MarkCase{"EqualToTheMarkIsDropped",
                               {{"CardMsg", {card(4), card(5)}}},
                               kit::Json("4"),
                               std::nullopt,
                               {"5"},
                               {},
                               "5",
                               "(null)"},
                      MarkCase{
                          "NumberMarkAndTextID",
                          {{"CardMsg", {{{"ID", "12"}, {"Context", "x"}}, {{"Context", "no ID"}}}}},
                          kit::Json(11),
                          std::nullopt,
                          {"12"},
                          {},
                          "12",
                          "(null)"},
                      MarkCase{"NotAListCountsAsAbsent",
                               {{"CardMsg", {{"ID", 50}}}, {"MyMsg", {"skipped", mine(31)}}},
                               kit::Json("4"),
                               kit::Json("30"),
                               {},
                               {"31"},
                               "4",
                               "31"},
                      MarkCase{"ObjNotAnObject",
                               kit::Json::array({card(50)}),
                               std::nullopt,
                               std::nullopt,
                               {},
                               {},
                               "(null)",
                               "(null)"},
                      MarkCase{"NotJson",
                               kit::Json("<html>busy</html>"),
                               std::nullopt,
                               std::nullopt,
                               {},
                               {},
                               "(null)",
                               "(null)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppDelegateTest, APersonalMessageIsStoredWithItsNameInTheNotification) {
    launchSignedIn();
    // A null `CardMsg` is not a list, so the personal messages get their turn.
    pollOnce(answer({{"CardMsg", nullptr}, {"MyMsg", {mine(2)}}}));

    auto rows = stored("MyNewsTable");
    ASSERT_EQ(rows.size(), 1u);
    // text, category, read state, department, ID, sender ID, sender name, status
    std::vector<std::string> slots;
    // The false read state is stored as "0", and numbers come back as their decimal text.
    for (int i = 0; i <= 7; ++i)
        slots.push_back(core::textForm(rows[0]->slot(i)));
    EXPECT_EQ(slots, (std::vector<std::string>{"请按时选课", "1", "0", "教务处", "2", "9001",
                                               "教务处", "1"}));
    EXPECT_EQ(defaults().text("MyNewsRead"), "2");
    auto scheduled = app().scheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].alertBody, "我的消息: 请按时选课");
    // The message's title travels as `name`; a card message's notification carries only its type.
    EXPECT_EQ(scheduled[0].userInfo, (kit::Json{{"type", "MyCardNews"}, {"name", "选课通知"}}));
}

TEST_F(AppDelegateTest, AFailedPollChangesNothing) {
    launchSignedIn();
    // The body is complete and valid but the connection drops while it is sent. Had it arrived
    // whole, message 5 would have been stored, so an empty table shows that the broken answer was
    // discarded.
    kit::testing::FakeAnswer dropped{200, answer({{"CardMsg", {card(5)}}})};
    dropped.dropMidBody = true;
    server.answer(kPollPath, dropped);
    app().enterBackground();
    driver.advance(shell::AppDelegate::kPollInterval);
    ASSERT_TRUE(waitFor([&] { return server.count(kPollPath) == 1; }));
    letAnswersArrive();
    EXPECT_TRUE(stored("CardMessageTable").empty());
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
    // A failed poll stays silent, with no alert left for the user.
    EXPECT_EQ(driver.alert(), nullptr);
}

TEST_F(AppDelegateTest, TheMarkMovesOnlyOnceThePollsMessagesAreStored) {
    launchSignedIn();
    defaults().set("flag", "4");
    // Opens a second connection to the store's file for one statement and closes it on return, so
    // it holds no lock when the app writes. The flags do not allow creating the file, which is why
    // the store has to be opened first.
    auto exec = [](const char* sql) {
        SQLite::Database other((kit::AppPaths::documents() / "Database.db").string(),
                               SQLite::OPEN_READWRITE);
        other.exec(sql);
    };
    core::Database::shared();  // the store and its tables exist
    // `name6` is the column of the ID, so message 5 is accepted and message 7 aborts. The failure
    // thus falls in the middle of the batch, after one row has already gone in.
    exec(
        "CREATE TRIGGER full BEFORE INSERT ON CardMessageTable WHEN NEW.name6 = '7' "
        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    pollOnce(answer({{"CardMsg", {card(5), card(7)}}}));
    EXPECT_TRUE(stored("CardMessageTable").empty());  // all of the poll, or none of it
    // The unmoved mark is what makes the next poll take both messages. At 7 it would drop them as
    // not above the mark, and they would be lost.
    EXPECT_EQ(defaults().text("flag"), "4");
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(app().scheduledLocalNotifications().empty());

    exec("DROP TRIGGER full");
    pollOnce(answer({{"CardMsg", {card(5), card(7)}}}));
    EXPECT_EQ(column("CardMessageTable", 6), (std::vector<std::string>{"5", "7"}));
    EXPECT_EQ(defaults().text("flag"), "7");
    EXPECT_EQ(app().applicationIconBadgeNumber(), 2);
}

TEST_F(AppDelegateTest, CardMessagesStoredBeforeTheDefaultsWereLostComeOnlyOnce) {
    launchSignedIn();
    pollOnce(answer({{"CardMsg", {card(5), card(7)}}}));
    // The rows stay but the mark is gone, so every ID counts as new again and only a comparison
    // with the table can hold back the duplicates.
    defaults().remove("flag");
    kit::Json otherHolder = card(7);
    // ID and holder together identify a card message, so this 7 is a new one. Of the three sent, 5
    // is known and two are stored, which takes the badge from 2 to 4.
    otherHolder["Sno"] = "20150102";
    pollOnce(answer({{"CardMsg", {card(5), otherHolder, card(8)}}}));
    EXPECT_EQ(column("CardMessageTable", 6), (std::vector<std::string>{"5", "7", "7", "8"}));
    EXPECT_EQ(column("CardMessageTable", 7).back(), "20150101");
    EXPECT_EQ(defaults().text("flag"), "8");
    EXPECT_EQ(app().applicationIconBadgeNumber(), 4);

    // Only already stored ones: the mark still moves past them, and nothing is announced.
    defaults().remove("flag");
    pollOnce(answer({{"CardMsg", {card(5), card(8)}}}));
    EXPECT_EQ(stored("CardMessageTable").size(), 4u);
    EXPECT_EQ(defaults().text("flag"), "8");
    EXPECT_EQ(app().applicationIconBadgeNumber(), 4);
}

TEST_F(AppDelegateTest, PersonalMessagesStoredBeforeTheMarkWasLostComeOnlyOnce) {
    launchSignedIn();
    pollOnce(answer({{"CardMsg", nullptr}, {"MyMsg", {mine(2), mine(3)}}}));
    ASSERT_EQ(column("MyNewsTable", 4), (std::vector<std::string>{"2", "3"}));
    ASSERT_EQ(app().applicationIconBadgeNumber(), 2);
    // The store committed but the mark never reached the disk.
    defaults().remove("MyNewsRead");

    // Only already stored ones: nothing stored or announced again, and the mark moves past them.
    pollOnce(answer({{"CardMsg", nullptr}, {"MyMsg", {mine(2), mine(3)}}}));
    EXPECT_EQ(column("MyNewsTable", 4), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(app().applicationIconBadgeNumber(), 2);
    EXPECT_EQ(defaults().text("MyNewsRead"), "3");

    // Beside them a new one, and one of the same ID from another sender, are taken.
    defaults().remove("MyNewsRead");
    kit::Json otherSender = mine(3);
    // Same ID 3 but a different sender, hence a different message. The answer holds one known and
    // two new ones, so the badge goes from 2 to 4.
    otherSender["SenderID"] = 9002;
    pollOnce(answer({{"CardMsg", nullptr}, {"MyMsg", {mine(2), otherSender, mine(4)}}}));
    EXPECT_EQ(column("MyNewsTable", 4), (std::vector<std::string>{"2", "3", "3", "4"}));
    // Index 2 is the second row with ID 3. Its sender shows that the new message was added and not
    // confused with the stored one.
    EXPECT_EQ(column("MyNewsTable", 5).at(2), "9002");
    EXPECT_EQ(app().applicationIconBadgeNumber(), 4);
    EXPECT_EQ(defaults().text("MyNewsRead"), "4");
}

TEST_F(AppDelegateTest, IdsBeyondSixtyFourBitsCompareAsDecimalNumbers) {
    launchSignedIn();
    // The ID is given as text, since a value of this size does not fit a 64-bit integer.
    auto withId = [](const std::string& id) {
        kit::Json c = card(1);
        c["ID"] = id;
        return c;
    };
    pollOnce(answer({{"CardMsg", {withId("99999999999999999999999")}}}));
    EXPECT_EQ(defaults().text("flag"), "99999999999999999999999");
    // The first ID is one below the mark and is dropped. The second is larger because it has more
    // digits, although as plain text "1" would sort before "9". The third is larger again, and its
    // leading zero must not affect the comparison.
    pollOnce(answer({{"CardMsg",
                      {withId("99999999999999999999998"), withId("100000000000000000000000"),
                       withId("0100000000000000000000001")}}}));
    EXPECT_EQ(column("CardMessageTable", 6),
              (std::vector<std::string>{"99999999999999999999999", "100000000000000000000000",
                                        "0100000000000000000000001"}));
    // The mark keeps the ID as it was received, leading zero included.
    EXPECT_EQ(defaults().text("flag"), "0100000000000000000000001");

    using shell::AppDelegate;
    // Leading spaces, a plus sign and leading zeros do not count, and reading stops at the first
    // character that is not a digit, so "12abc" equals 12. Text without a number, such as "(null)"
    // or an empty string, counts as 0. The first pair straddles the limit of an unsigned 64-bit
    // integer, where a conversion would overflow or saturate.
    for (auto [a, b, sign] : std::vector<std::tuple<std::string, std::string, int>>{
             {"18446744073709551616", "18446744073709551615", 1},
             {"  +007", "7", 0},
             {"-3", "2", -1},
             {"-30", "-4", -1},
             {"-0", "(null)", 0},
             {"12abc", "12", 0},
             {"", "0", 0}}) {
        SCOPED_TRACE(a + " vs " + b);
        int c = AppDelegate::compareIntegerValues(a, b);
        // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before
        // comparing.
        EXPECT_EQ((c > 0) - (c < 0), sign);
    }
}

namespace {

class NotificationTest : public AppDelegateTest {
protected:
    void SetUp() override {
        // The screens are looked up by these names when a notification is opened. A card message
        // has the type `CardNews` but opens `MyCardNewsView`, so the type is not the screen's
        // name.
        core::ScreenRegistry::shared().registerClass<MessageStandIn>("MyCardNewsView");
        core::ScreenRegistry::shared().registerClass<MessageStandIn>("MyNewsView");
    }
    // Polls one message of the kind, lets its notification fire in the background and opens it.
    void receiveAndOpen(bool cardMessage) {
        launchSignedIn();
        pollOnce(cardMessage ? answer({{"CardMsg", {card(5)}}}) : answer({{"MyMsg", {mine(2)}}}));
        // Notifications are dated 3 seconds after the poll. Until then they are only scheduled,
        // and there is no delivered one whose identifier could be opened.
        driver.advance(3);
        ASSERT_EQ(app().deliveredNotifications().size(), 1u);
        ASSERT_EQ(app().applicationIconBadgeNumber(), 1);
        ASSERT_TRUE(app().openNotification(app().deliveredNotifications()[0].identifier));
        driver.settle();
    }
    // Looks only at the bottom of the navigation stack, so a message screen pushed on top of the
    // home screen would not be found. Null also stands for a root of another kind and for an empty
    // stack.
    std::shared_ptr<MessageStandIn> messageScreen() {
        auto nav = std::dynamic_pointer_cast<core::MyNavigationController>(root());
        if (!nav || nav->viewControllers().empty())
            return nullptr;
        return std::dynamic_pointer_cast<MessageStandIn>(nav->viewControllers().front());
    }
};

}  // namespace

TEST_F(NotificationTest, CardMessageOpensAsTheRootWithAHomeButton) {
    receiveAndOpen(true);
    // Opening one notification clears the badge and the list of delivered ones.
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
    EXPECT_TRUE(app().deliveredNotifications().empty());
    auto screen = messageScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->pushWayAtLoad);  // told before its view loaded
    auto home = delegate->homeButton();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->frame(), (kit::Rect{18, 10, 30, 30}));
    EXPECT_EQ(home->currentBackgroundImage()->name(), "tab_icon_home.png");
    EXPECT_EQ(home->superview(), root()->view().get());  // over the bar, not in it

    // The home button brings back the home root, as a new root; the user's tap reaches it even
    // though it lies over the navigation bar.
    int before = TabsStandIn::made;
    // The button's bounds are converted to the window's coordinates and its centre is tapped
    // through the window. Calling the button's action directly would not show that the touch gets
    // to it.
    kit::Rect f = home->convertRect(home->bounds(), nullptr);
    ASSERT_TRUE(window().tap({f.midX(), f.midY()}));
    driver.settle();
    EXPECT_NE(homeScreen(), nullptr);
    EXPECT_EQ(TabsStandIn::made, before + 1);
}

TEST_F(NotificationTest, PersonalMessageOpensItsScreenAndHomeFollowsTheLook) {
    // The look is set in the defaults and in the configuration answer alike, so the start-up
    // cannot switch it back when the configuration arrives.
    defaults().set("FirstPage", "0");
    answerStartUp(with(defaultConfig(), "FirstPage", kit::Json("0")));
    receiveAndOpen(false);
    auto screen = messageScreen();
    ASSERT_NE(screen, nullptr);
    double w = root()->view()->bounds().width();
    // In this look the button sits at the right: with a width of 320 it starts at 280 and leaves
    // 10 free beside its own 30.
    EXPECT_EQ(delegate->homeButton()->frame(), (kit::Rect{w - 40, 27, 30, 30}));
    delegate->backAction();
    driver.settle();
    EXPECT_NE(std::dynamic_pointer_cast<core::MyNavigationController>(root()), nullptr);
    // One was made at start-up and one by backAction(), so going home builds a new screen here
    // too.
    EXPECT_EQ(SingleStandIn::made, 2);
}

TEST_F(NotificationTest, WithoutATypeNothingHappens) {
    launchSignedIn();
    // A badge of 3 and the remembered root act as witnesses, since opening a message would clear
    // the one and replace the other.
    app().setApplicationIconBadgeNumber(3);
    auto before = root();
    kit::LocalNotification empty;
    empty.userInfo = {{"type", ""}};
    // The delegate is called directly with an empty type and then with no user info at all; both
    // must be ignored in the same way.
    delegate->didReceiveLocalNotification(app(), empty);
    kit::LocalNotification none;
    delegate->didReceiveLocalNotification(app(), none);
    EXPECT_EQ(root(), before);
    EXPECT_EQ(app().applicationIconBadgeNumber(), 3);
}

TEST_F(NotificationTest, AMissingMessageScreenDoesNotCrash) {
    // Undoes one registration from SetUp(), so the lookup for a card message finds no screen.
    core::ScreenRegistry::shared().unregisterScreen("MyCardNewsView");
    receiveAndOpen(true);
    EXPECT_NE(homeScreen(), nullptr);  // the window stays as it was
    // The badge is cleared even though no screen could be opened.
    EXPECT_EQ(app().applicationIconBadgeNumber(), 0);
}
