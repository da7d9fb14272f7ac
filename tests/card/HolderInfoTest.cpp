// The holder information, the person lookup and the electronic accounts on the headless kit
// against a FakeServer: the rows of a record, the last row's height, the number asked for and
// the photo cache name, the lookup's layout, alert and search button, and the account sections.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "CardFixture.h"
#include "card/BasicInfoView.h"
#include "card/EaccInfoView.h"
#include "card/SerchUserView.h"
#include "core/Schoolcard_jbxxCell.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Screen.h"
#include "tests/support/PayloadKinds.h"

using namespace cardtest;
using kit::testing::FakeAnswer;
namespace fs = std::filesystem;

namespace {

// The lookup on a view of the whole 320 by 568 screen.
class FullScreenSerchUserView : public card::SerchUserView {
public:
    // Gives the view a fixed size, so that the positions in the layout test are definite numbers
    // and don't depend on the window.
    void loadView() override { setView(std::make_shared<kit::View>(kit::Rect{0, 0, 320, 568})); }
};

// Lists the files at any depth, without folders and without the preferences file, which is there
// whether or not a photo was saved.
std::vector<fs::path> filesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (!e.is_directory() && e.path().filename() != "Preferences.json")
            files.push_back(e.path());
    return files;
}

// Takes the amount in fen, as the server sends it: 3050 is shown as 30.50 and 7 as 0.07. The
// members after it are the same for each account and none of the tests here looks at them.
kit::Json account(const std::string& acctype, const std::string& name, int fen) {
    return {{"acctype", acctype}, {"name", name},
            {"accamt", fen},      {"account", "300216"},
            {"IsDisable", false}, {"IsLock", false},
            {"IsGood", true},     {"createdatetime", "2016-09-01"}};
}

}  // namespace

class HolderInfoTest : public CardTest {
protected:
    // The answer has to be set before show, since the screen asks for its record when it is shown.
    std::shared_ptr<card::BasicInfoView> openHolder(const kit::Json& record) {
        server.answerJson(kInfoPath, envelope(true, "", record));
        return show(std::make_shared<card::BasicInfoView>());
    }
};

TEST_F(HolderInfoTest, RowsOfOneRecord) {
    struct Case {
        std::string what;
        kit::Json record;
        // Lists just the rows a case is about. The others are covered by the count alone, so a
        // case stays short and a failure points at its subject.
        std::map<size_t, std::pair<std::string, std::string>> rows;  // row: caption, value
        size_t count;
    };
    // Drops one member from the sample record. This is not the same as setting it to null: a
    // missing text reads "(null)", a null one "<null>".
    auto without = [](const char* key) {
        kit::Json record = cardRecord();
        record.erase(key);
        return record;
    };
    // Seven rows are fixed and each usable account adds one, so the sample record gives eight. A
    // null among the accounts is passed over and makes no row, and a list that is missing or not a
    // list leaves seven. Balances are fen, as numbers or as text: "-250" becomes -2.50, a missing
    // one 0.00, and the transition balance adds two members, 100 + 250 = 3.50.
    const std::vector<Case> cases = {
        {"the sample record",
         cardRecord(),
         {{0, {"校园卡号", "300101"}},
          {1, {"卡类型", "学生卡"}},
          {2, {"学(工)号", "20150101"}},
          {3, {"部门名称", "计算机科学与技术学院"}},
          {4, {"身份类型", "本科生"}},
          {5, {"卡账户余额", "128.50"}},
          {6, {"过渡余额", "0.00"}},
          {7, {"电子钱包", "E300101"}}},
         8},
        {"the transition balance is the sum",
         cardRecord({{"tmpbalance", 100}, {"pretmpbalance", 250}}),
         {{6, {"过渡余额", "3.50"}}},
         8},
        {"balances as texts",
         cardRecord({{"cardbalance", "-250"}}),
         {{5, {"卡账户余额", "-2.50"}}},
         8},
        {"a missing member", without("cardtype"), {{1, {"卡类型", "(null)"}}}, 8},
        {"a null member", cardRecord({{"deptname", nullptr}}), {{3, {"部门名称", "<null>"}}}, 8},
        {"a missing balance", without("cardbalance"), {{5, {"卡账户余额", "0.00"}}}, 8},
        {"a null element among the accounts",
         cardRecord(
             {{"eaccinfos", kit::Json::array({nullptr, {{"Name", "补助账户"}, {"Code", "S1"}}})}}),
         {{7, {"补助账户", "S1"}}},
         8},
        {"an account without a code",
         cardRecord({{"eaccinfos", kit::Json::array({{{"Name", "电子钱包"}}})}}),
         {{7, {"电子钱包", ""}}},
         8},
        {"no accounts", without("eaccinfos"), {}, 7},
        {"accounts not a list", cardRecord({{"eaccinfos", "E300101"}}), {}, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto screen = openHolder(c.record);
        auto captions = screen->captions();
        auto values = screen->values();
        // Asserted before the rows are read, because the loop below indexes both lists without a
        // check of its own.
        ASSERT_EQ(values.size(), c.count);
        ASSERT_EQ(captions.size(), c.count);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), static_cast<int>(c.count));
        for (const auto& [row, shown] : c.rows) {
            EXPECT_EQ(captions[row], shown.first) << row;
            EXPECT_EQ(values[row], shown.second) << row;
        }
        EXPECT_FALSE(screen->scrollView()->isHidden());
    }
}

TEST_F(HolderInfoTest, OnlyTheLastRowGrowsWithItsValue) {
    // Forty digits without a space can only be broken between characters, which makes the last row
    // need more than one line. The long department name is the counter-check: its row must stay at
    // 44 although its text is long too.
    std::string longCode(40, '7');
    std::string longDept = "材料科学与工程学院高分子材料与工程研究所功能材料实验室";
    auto screen = openHolder(cardRecord(
        {{"deptname", longDept},
         {"eaccinfos", kit::Json::array({{{"Name", "电子钱包"}, {"Code", longCode}}})}}));
    auto& table = *screen->tableView();
    int rows = table.numberOfRowsInSection(0);
    ASSERT_EQ(rows, 8);
    // Stops one short of the last row, which is checked by itself below.
    for (int row = 0; row + 1 < rows; ++row)
        EXPECT_EQ(table.rectForRowAtIndexPath({0, row}).height(), 44) << row;
    // Measures the text with the same kit function instead of naming a fixed height, so the check
    // holds whatever the font's metrics are. The row is then expected to be 25 higher than the
    // text.
    double text = kit::Font::systemFont(16)
                      .sizeOfText(longCode, 250, kit::LineBreakMode::CharWrap, 1000)
                      .height;
    // Guards the test itself: if the code fitted on one line, the height check below would say
    // nothing about growing.
    EXPECT_GT(text, 19.2);  // wraps
    EXPECT_NEAR(table.rectForRowAtIndexPath({0, rows - 1}).height(), text + 25, 1e-9);
    EXPECT_EQ(table.rectForSection(0).y(), 0);
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).y(), 20);  // below the empty header

    // The last row may lie below the visible part, so it is scrolled in before its cell is asked
    // for.
    table.scrollToRowAtIndexPath({0, rows - 1}, kit::ScrollPosition::Bottom, false);
    driver.settle();
    auto last = std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(
        table.cellForRowAtIndexPath({0, rows - 1}));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->cardData()->text(), longCode);
    kit::Rect data = last->cardData()->frame();
    EXPECT_EQ(data.origin, (kit::Point{130, 0}));
    EXPECT_EQ(data.width(), 160);
    // The value label grows together with the row; if it kept its old height, the wrapped lines
    // would be cut off.
    EXPECT_NEAR(data.height(), text + 25, 1e-9);
    EXPECT_EQ(last->selectionStyle(), kit::CellSelectionStyle::None);
    EXPECT_TRUE(last->backgroundView()) << "the rounded group-cell background";
}

TEST_F(HolderInfoTest, TheNumberAskedForAndThePhotoName) {
    // Says how the screen is reached and what must follow: the number sent to the server, and
    // whether a photo file with that name may appear in tmp.
    struct Case {
        std::string what;
        std::optional<std::string> typed;  // nothing: opened from the function list
        std::string sent;
        bool cached;
    };
    // The typed text goes to the server unchanged, blank and dots included, but it becomes a file
    // name in the own-number case alone. "../x" would land outside tmp and "a/b" in a folder below
    // it.
    const std::vector<Case> cases = {
        {"own number", std::nullopt, "20150101", true},
        {"a blank kept", " 123", " 123", false},
        {"a path is no file name", "../x", "../x", false},
        {"nor is a folder", "a/b", "a/b", false},
    };
    // Stored once before the loop, so that the check at the end of each case can show that this
    // record is still the only one.
    storeCard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that the counts of one request below refer to this case.
        server.clearLog();
        std::shared_ptr<card::BasicInfoView> holder;
        if (!c.typed) {
            holder = show(std::make_shared<card::BasicInfoView>());
        } else {
            auto lookup = show(std::make_shared<card::SerchUserView>());
            ASSERT_TRUE(driver.type(*lookup->searchBar(), *c.typed));
            // Goes through the real lookup and not setSno, so the path from the field to the
            // opened screen is tested as well.
            ASSERT_TRUE(driver.tap(*lookup->searchButton()));
            quiet();
            holder = std::dynamic_pointer_cast<card::BasicInfoView>(driver.topViewController());
            ASSERT_TRUE(holder);
            EXPECT_EQ(holder->sno(), c.typed);
        }
        auto sent = server.requestsTo(kInfoPath);
        ASSERT_EQ(sent.size(), 1u);
        // The whole form is compared: the number exactly as typed, and the token.
        EXPECT_EQ(sent[0].form, (std::map<std::string, std::string>{
                                    {"sno", c.sent}, {"iPlanetDirectoryPro", "token-1"}}));
        EXPECT_EQ(defaults().string("querysnoKey"), c.sent);
        auto photo = server.requestsTo(kPhotoPath);
        ASSERT_EQ(photo.size(), 1u);
        EXPECT_EQ(photo[0].field("sno"), c.sent);
        // The path is joined just as a careless save would do it: for "../x" it names a file x
        // beside tmp, so the check looks at the very place where such a photo would end up.
        EXPECT_EQ(fs::exists(driver.home().path() / "tmp" / c.sent), c.cached);
        if (!c.cached) {
            // The photo was asked for but not kept, so the screen shows the built-in picture
            // instead.
            ASSERT_TRUE(holder->headImage()->image());
            EXPECT_EQ(holder->headImage()->image()->name(), "headImage.png");
        }
        // Name and state stay, and the record is never stored.
        EXPECT_FALSE(holder->cardNameLabel()->isHidden());
        // Looking up another person must not replace the user's own card, so the table still has
        // one record, with the number 300101.
        auto stored = storedCards();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(core::textForm(stored[0]->obj3()), "300101");
    }
    // No photo was written for the numbers that are no file name, in tmp or outside it.
    for (const auto& file : filesUnder(driver.home().path())) {
        if (file.parent_path() == driver.home().path() / "tmp") {
            // The own number is the only file name allowed directly in tmp, so a file for " 123"
            // would fail here too.
            EXPECT_EQ(file.filename(), "20150101");
        }
        EXPECT_NE(file.filename(), "x") << file;
        EXPECT_NE(file.filename(), "b") << file;
    }
}

TEST_F(HolderInfoTest, OnlyARecordObjectIsShown) {
    for (auto kind : testsupport::kAllPayloads) {
        SCOPED_TRACE(testsupport::nameOf(kind));
        const size_t before = toasts().size();
        server.answerJson(kInfoPath, testsupport::answerWith(kind, cardRecord()));
        auto screen = show(std::make_shared<card::BasicInfoView>());
        const bool shown = kind == testsupport::Payload::Object;
        EXPECT_EQ(screen->values().size(), shown ? 8u : 0u);
        EXPECT_EQ(screen->scrollView()->isHidden(), !shown);
        EXPECT_EQ(toasts().size() - before, shown ? 0u : 1u);
        if (!shown) {
            EXPECT_EQ(lastToast(), "没有您要查询的资料");
        }
        EXPECT_FALSE(screen->aiv()->isAnimating());
    }
}

TEST_F(HolderInfoTest, RefusedOrFailedRecordLeavesTheScreenEmpty) {
    // A refusal is an answer that arrived, so it has its own toast; the broken connection below
    // gives another one. In both cases the content stays hidden.
    server.answerJson(kInfoPath, envelope(false, "查无此卡户", nullptr));
    auto refused = show(std::make_shared<card::BasicInfoView>());
    EXPECT_TRUE(refused->scrollView()->isHidden());
    EXPECT_EQ(lastToast(), "没有您要查询的资料");
    EXPECT_FALSE(refused->aiv()->isAnimating());

    // The body is a full record, so the failure can't be put down to its content.
    server.answer(kInfoPath, FakeAnswer{200, cardAnswer(), "application/json", 0, true});
    auto failed = show(std::make_shared<card::BasicInfoView>());
    EXPECT_TRUE(failed->scrollView()->isHidden());
    EXPECT_EQ(lastToast(), "连接失败,稍后再试");
}

TEST_F(HolderInfoTest, BackReturnsToTheCardMenuWithTheTabBarFlagKept) {
    // Puts the lookup between the menu and the holder screen, so that going back one step and
    // going back to the menu lead to different screens.
    auto menu = std::make_shared<CardMenuStandIn>();
    driver.push(menu);
    driver.push(std::make_shared<card::SerchUserView>());
    auto holder = show(std::make_shared<card::BasicInfoView>());
    holder->backAction();
    driver.settle();
    // The lookup is skipped: back looks for the card menu in the stack and returns to it.
    EXPECT_EQ(driver.topViewController(), menu);
    EXPECT_TRUE(holder->hidesBottomBarWhenPushed());

    // Clears the stack for the second half, where no card menu lies below the screen. Back then
    // goes to the root, which leaves one controller, and the tab bar flag is turned off.
    driver.navigationController()->popToRootViewControllerAnimated(false);
    auto alone = show(std::make_shared<card::BasicInfoView>());
    alone->backAction();
    driver.settle();
    EXPECT_EQ(driver.navigationController()->viewControllers().size(), 1u);
    EXPECT_FALSE(alone->hidesBottomBarWhenPushed());
}

TEST_F(HolderInfoTest, LookupLayoutInWholeNumberFractions) {
    auto lookup = std::make_shared<FullScreenSerchUserView>();
    // Asking for the view loads it, which is why this has to stand before the push.
    auto& v = *lookup->view();  // built on the whole screen, before the push fits it below the bar
    ASSERT_EQ(v.bounds().size, (kit::Size{320, 568}));
    driver.push(lookup);
    auto caption = std::dynamic_pointer_cast<kit::Label>(driver.findText("用户资料"));
    auto search = std::dynamic_pointer_cast<kit::Label>(driver.findText("搜索"));
    ASSERT_TRUE(caption && search);
    EXPECT_EQ(caption->frame(), (kit::Rect{106, 142, 90, 40}));
    EXPECT_EQ(caption->textColor(), kit::Color::gray());
    // Starts where the caption ends, 106 + 90 = 196, so the two labels read as one line.
    EXPECT_EQ(search->frame(), (kit::Rect{196, 142, 45, 40}));
    EXPECT_EQ(lookup->searchBar()->frame(), (kit::Rect{35, 195, 256, 30}));
    EXPECT_EQ(lookup->searchBar()->placeholder(), "输入学工号");
    // The loop checks what it finds and would pass if it found nothing, so the flags make sure
    // that the icon and the frame are there.
    bool iconFound = false, frameFound = false;
    for (const auto& sub : v.subviews()) {
        if (auto icon = std::dynamic_pointer_cast<kit::ImageView>(sub)) {
            iconFound = true;
            EXPECT_EQ(icon->frame(), (kit::Rect{78, 152, 22, 22}));
            EXPECT_EQ(icon->image()->name(), "serchuser");
        }
        // The frame around the field is a label without text, and the empty text is how it is told
        // apart from the two captions.
        if (auto label = std::dynamic_pointer_cast<kit::Label>(sub);
            label && label->text().empty()) {
            frameFound = true;
            // Surrounds the field with 3 on each side: 35 - 32 and 195 - 192 at the top left, 294
            // - 291 and 228 - 225 at the bottom right.
            EXPECT_EQ(label->frame(), (kit::Rect{32, 192, 262, 36}));
            EXPECT_EQ(label->cornerRadius(), 10);
            EXPECT_EQ(label->borderWidth(), 0.2);
        }
    }
    EXPECT_TRUE(iconFound && frameFound);
    auto button = lookup->searchButton();
    // The button sits inside the field as its right view, so it is not among the subviews walked
    // through above.
    EXPECT_EQ(lookup->searchBar()->rightView(), button);
    EXPECT_TRUE(lookup->searchBar()->isRightViewShown());
    EXPECT_EQ(button->frame().size, (kit::Size{22, 22}));
    EXPECT_EQ(button->backgroundImage()->name(), "search.png");
}

TEST_F(HolderInfoTest, EmptyLookupAlertsAndOpensNothing) {
    auto lookup = show(std::make_shared<card::SerchUserView>());
    // A field that was never touched and one that was filled and cleared must behave alike, so
    // both are tried.
    for (bool typedBefore : {false, true}) {
        if (typedBefore) {
            ASSERT_TRUE(driver.type(*lookup->searchBar(), "12"));
            ASSERT_TRUE(driver.clearText(*lookup->searchBar()));
        }
        ASSERT_TRUE(driver.tap(*lookup->searchButton()));
        auto alert = driver.alert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "");
        EXPECT_EQ(alert->message(), "请输入用户信息");
        EXPECT_EQ(alert->buttonTitles(), (std::vector<std::string>{"确定"}));
        EXPECT_EQ(alert->tag(), 100);
        // The alert is closed in each pass; otherwise the second pass could find the alert of the
        // first.
        EXPECT_TRUE(driver.pressAlertButton("确定"));
        EXPECT_EQ(driver.topViewController(), lookup);
    }
    // Return only hides the keyboard.
    ASSERT_TRUE(driver.type(*lookup->searchBar(), "20150101"));
    // Typing a valid number first shows that Return does not start the search even when it could.
    EXPECT_TRUE(driver.pressReturn(*lookup->searchBar()));
    EXPECT_FALSE(lookup->searchBar()->isFirstResponder());
    EXPECT_EQ(driver.topViewController(), lookup);
    // Covers the whole test up to here: neither the empty searches nor Return sent a request.
    EXPECT_EQ(server.count(kInfoPath), 0u);

    // Back: to the root.
    lookup->backAction();
    driver.settle();
    EXPECT_EQ(driver.navigationController()->viewControllers().size(), 1u);
}

TEST_F(HolderInfoTest, ElectronicAccountsOneSectionEach) {
    server.answerJson(kEaccPath, envelope(true, "",
                                          kit::Json::array({account("201", "电子钱包", 3050),
                                                            account("202", "补助账户", 7)})));
    auto screen = show(std::make_shared<card::EaccInfoView>());
    auto sent = server.requestsTo(kEaccPath);
    ASSERT_EQ(sent.size(), 1u);
    // The accounts are asked for by card number, 300101, and not by the student number that the
    // holder information sends.
    EXPECT_EQ(sent[0].form, (std::map<std::string, std::string>{
                                {"account", "300101"}, {"iPlanetDirectoryPro", "token-1"}}));
    auto& table = *screen->tableView();
    ASSERT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(table.numberOfRowsInSection(0), 3);
    EXPECT_EQ(table.numberOfRowsInSection(1), 3);
    EXPECT_EQ(table.rectForHeaderInSection(0).height(), 20);
    EXPECT_EQ(table.rectForHeaderInSection(1).height(), 20);
    // The gaps come from headers of 20, and the last section alone has a footer. If the first one
    // had a footer too, the gap between the two groups would double to 40.
    EXPECT_EQ(table.rectForFooterInSection(0).height(), 0);
    EXPECT_EQ(table.rectForFooterInSection(1).height(), 20);
    // The second amount is below ten fen, which checks the leading zeros: 7 becomes 0.07 and not
    // 0.7.
    const std::vector<std::vector<std::pair<std::string, std::string>>> shown = {
        {{"账户类型", "201"}, {"商户名称", "电子钱包"}, {"账户余额", "30.50"}},
        {{"账户类型", "202"}, {"商户名称", "补助账户"}, {"账户余额", "0.07"}}};
    for (int section = 0; section < 2; ++section) {
        for (int row = 0; row < 3; ++row) {
            auto cell = std::dynamic_pointer_cast<core::Schoolcard_jbxxCell>(
                table.cellForRowAtIndexPath({section, row}));
            // Asserted for each row, because the cell is used right after and the cast gives null
            // for a cell of another type.
            ASSERT_TRUE(cell) << section << "," << row;
            EXPECT_EQ(cell->textLabel()->text(), shown[section][row].first);
            EXPECT_EQ(cell->cardData()->text(), shown[section][row].second);
        }
    }
    EXPECT_FALSE(table.isHidden());
    EXPECT_FALSE(screen->aiv()->isAnimating());
}

TEST_F(HolderInfoTest, ElectronicAccountsNoneOrFailed) {
    server.answerJson(kEaccPath, envelope(false, "没有电子账户", nullptr));
    auto none = show(std::make_shared<card::EaccInfoView>());
    EXPECT_EQ(lastToast(), "没有您要查询的资料");
    // No accounts means no sections, not one empty section, since each account makes its own.
    EXPECT_EQ(none->tableView()->numberOfSections(), 0);
    EXPECT_FALSE(none->aiv()->isAnimating());

    // As with the holder record, a broken transfer has a toast of its own, and the spinner must
    // stop here as well.
    server.answer(kEaccPath, FakeAnswer{200, "{}", "application/json", 0, true});
    auto failed = show(std::make_shared<card::EaccInfoView>());
    EXPECT_EQ(lastToast(), "连接失败,稍后再试");
    EXPECT_FALSE(failed->aiv()->isAnimating());
}
