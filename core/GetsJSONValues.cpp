#include "core/GetsJSONValues.h"

#include <algorithm>

#include "core/AnswerSlots.h"
#include "core/AnswerValue.h"
#include "core/Database.h"
#include "core/RecordRule.h"
#include "core/UserDefaultKeys.h"
#include "kit/base/UserDefaults.h"

namespace core {

using kit::Json;
using kit::OptJson;

namespace {

// The rule of every kind of answer, built from the kind's slot list in core/AnswerSlots.h (which
// spells the server's keys letter for letter: `IsBanlace`, `FeeIermID`, `Hander`, `JndateTime`,
// `Subjnstatus` included).
template <class Kind>
RecordRule slotsOf() {
    return RecordRule().at(0, Kind::keys);
}

// The member key of `slot` of `Kind`.
template <class Kind>
std::string_view keyOf(typename Kind::Slot slot) {
    return Kind::keys[slot];
}

const RecordRule kCodeName = slotsOf<CodeName>();
const RecordRule kCodeNameIdValue = slotsOf<CodeNameIdValue>();
const RecordRule kEaccInfo = slotsOf<EaccInfo>();
const RecordRule kAweekAndHistory = slotsOf<Trjn>();
const RecordRule kCardType = slotsOf<CodeName>().refusedUnlessSuccess();
const RecordRule kCardNoticeList = slotsOf<CardNotice>();
const RecordRule kNFixCardList = slotsOf<NFixCard>().nullBecomes(NFixCard::ToName, "无");
const RecordRule kAllSubsidyTrjn = slotsOf<SubsidyTrjn>();

const RecordRule kContents = slotsOf<Content>()
                                 .fixed(Content::Mark, "0")
                                 .nullBecomes(Content::DepartmentName, "")
                                 .nullBecomes(Content::SenderName, "");

const RecordRule kOrderList = slotsOf<Order>();

const RecordRule kReceiveList = slotsOf<Received>()
                                    .dict("Receivers")
                                    .fixed(Received::ReadMark, "0")
                                    .fixed(Received::Spare, "0");

const RecordRule kCopyrightContact = slotsOf<CopyrightContact>();
const RecordRule kClickApp = slotsOf<ClickApp>();
const RecordRule kCampRounds = slotsOf<CampRound>().nullBecomes(CampRound::Phone, "暂无");
const RecordRule kBusStationList = slotsOf<BusStation>().lines("BusLines", slotsOf<BusLine>());
const RecordRule kQuery = slotsOf<Grade>().asText({Grade::CJ, Grade::XQ, Grade::XF, Grade::XH});
const RecordRule kMerchantList =
    slotsOf<Merchant>().asText({Merchant::ID, Merchant::Logo, Merchant::Info});
const RecordRule kHistoryMerchantCardList = slotsOf<MerchantPayment>();
const RecordRule kFianacyListPay = slotsOf<FianacyPay>();
const RecordRule kUnCall = slotsOf<UnCall>();

// The fee orders and the fee list share one parser: the list names its last four amounts
// differently, and those are taken only when none of the order's four is there.
const RecordRule kFanaceyList = slotsOf<Fanacey>().otherwise(
    PaidFee::PayTime, std::span(PaidFee::keys).subspan(PaidFee::PayTime));

const RecordRule kJiaoFeeType = slotsOf<JiaoFeeType>();
const RecordRule kTasks = slotsOf<Task>();
const RecordRule kMyBorrow = slotsOf<Borrow>();
const RecordRule kMyHoldBook = slotsOf<HoldBook>();

// A found book lands in the same slots as the book part of a borrowing.
const RecordRule kQueryBook =
    RecordRule().at(Borrow::ZZ, std::span(Borrow::keys).subspan(Borrow::ZZ));

const RecordRule kTransRecord = slotsOf<TransRecord>();
const RecordRule kHisTotal = slotsOf<HisTotal>();
const RecordRule kTransferInfo = slotsOf<TransferInfo>();
const RecordRule kBusLineByID = slotsOf<BusLineDetail>();

const RecordRule kFunctionPoint = slotsOf<FunctionPoint>().at(
    FunctionPoint::ParentIDAgain, {keyOf<FunctionPoint>(FunctionPoint::ParentID)});

const RecordRule kCardAccount = slotsOf<CardAccount>().arrayAsIs("eaccinfos");

// Sort key of a function point's `Order`: numbers compare as numbers, texts as texts, numbers
// come before texts and both before any other kind (missing, null, boolean, list, object).
// long double holds every 64-bit integer and every double exactly, so the comparison is exact
// and a strict weak order even for mixed integer and floating values.
struct OrderKey {
    // 0 is a number, 1 a text, 2 anything else; the default covers the early returns of orderKey.
    int rank = 2;
    long double number = 0;
    // Borrowed from the parsed answer and set for rank 1 only. It stays valid because getsUIData
    // sorts positions and leaves the points in place until the comparisons are over.
    const std::string* text = nullptr;
};

OrderKey orderKey(const Json& element) {
    OrderKey key;
    if (!element.is_object())
        return key;
    auto it = element.find("Order");
    if (it == element.end())
        return key;
    if (it->is_number_unsigned()) {  // before is_number_integer(), which holds for both
        // Values above the signed 64-bit maximum need this branch: read as int64_t,
        // 18446744073709551615 would become -1 and sort to the front.
        key = {0, static_cast<long double>(it->get<uint64_t>())};
    } else if (it->is_number_integer()) {
        key = {0, static_cast<long double>(it->get<int64_t>())};
    } else if (it->is_number_float()) {
        key = {0, static_cast<long double>(it->get<double>())};
    } else if (it->is_string()) {
        key.rank = 1;
        key.text = &it->get_ref<const std::string&>();
    }
    return key;
}

// Compares rank first, so `number` and `text` are read only when both keys hold that kind. Texts
// compare character by character, which puts "10" before "9". Two keys of rank 2 are equal and
// must give false both ways, as std::stable_sort requires.
bool orderLess(const OrderKey& a, const OrderKey& b) {
    if (a.rank != b.rank)
        return a.rank < b.rank;
    if (a.rank == 0)
        return a.number < b.number;
    if (a.rank == 1)
        return *a.text < *b.text;
    return false;
}

// A date text up to its first blank; "" when the member is missing or null.
Json datePart(const Json& fee, const char* key) {
    OptJson value = member(fee, key);
    // Tested before textForm, which would turn these cases into the visible texts "(null)" and
    // "<null>".
    if (!value || value->is_null())
        return Json("");
    std::string text = textForm(*value);
    // With no blank, find returns npos and substr keeps the whole text; "2024-03-01 08:00" becomes
    // "2024-03-01".
    return Json(text.substr(0, text.find(' ')));
}

}  // namespace

ItemList GetsJSONValues::getsLoginTypeData(const std::string& body) {
    return parseRecordList(body, kCodeName);
}
ItemList GetsJSONValues::getsEaccInfoData(const std::string& body) {
    return parseRecordList(body, kEaccInfo);
}
ItemList GetsJSONValues::getsAweekAndHistoryData(const std::string& body) {
    return parseRecordList(body, kAweekAndHistory);
}
ItemList GetsJSONValues::getsCardTypeData(const std::string& body) {
    return parseRecordList(body, kCardType);
}
ItemList GetsJSONValues::getsPayTypeListData(const std::string& body) {
    return parseRecordList(body, kCodeNameIdValue);
}
ItemList GetsJSONValues::getsCardNoticeListData(const std::string& body) {
    return parseRecordList(body, kCardNoticeList);
}
ItemList GetsJSONValues::getsNFixCardListData(const std::string& body) {
    return parseRecordList(body, kNFixCardList);
}
ItemList GetsJSONValues::getsAllSubsidyTrjnData(const std::string& body) {
    return parseRecordList(body, kAllSubsidyTrjn);
}
ItemList GetsJSONValues::getsContentsData(const std::string& body) {
    return parseRecordList(body, kContents);
}
ItemList GetsJSONValues::getsNetFeeTypeData(const std::string& body) {
    return parseRecordList(body, kCodeNameIdValue);
}
ItemList GetsJSONValues::getsXiaoQuData(const std::string& body) {
    return parseRecordList(body, kCodeNameIdValue);
}
ItemList GetsJSONValues::getsOrderListData(const std::string& body) {
    return parseRecordList(body, kOrderList);
}
ItemList GetsJSONValues::getsReceiveListData(const std::string& body) {
    return parseRecordList(body, kReceiveList);
}
ItemList GetsJSONValues::getsCopyrightContactData(const std::string& body) {
    return parseRecordList(body, kCopyrightContact);
}
ItemList GetsJSONValues::getsClickAppData(const std::string& body) {
    return parseRecordList(body, kClickApp);
}
ItemList GetsJSONValues::TrjnTypeData(const std::string& body) {
    return parseRecordList(body, kCodeName);
}
ItemList GetsJSONValues::CampRoundsData(const std::string& body) {
    return parseRecordList(body, kCampRounds);
}
ItemList GetsJSONValues::BusStationListData(const std::string& body) {
    return parseRecordList(body, kBusStationList);
}
ItemList GetsJSONValues::QueryData(const std::string& body) {
    return parseRecordList(body, kQuery);
}
ItemList GetsJSONValues::MerchantListData(const std::string& body) {
    return parseRecordList(body, kMerchantList);
}
ItemList GetsJSONValues::getsHistoryMerchantCardListData(const std::string& body) {
    return parseRecordList(body, kHistoryMerchantCardList);
}
ItemList GetsJSONValues::getsFianacyListPayData(const std::string& body) {
    return parseRecordList(body, kFianacyListPay);
}
ItemList GetsJSONValues::getsUnCallData(const std::string& body) {
    return parseRecordList(body, kUnCall);
}
ItemList GetsJSONValues::getsFanaceyListData(const std::string& body) {
    return parseRecordList(body, kFanaceyList);
}
ItemList GetsJSONValues::getsJiaoFeeTypeData(const std::string& body) {
    return parseRecordList(body, kJiaoFeeType);
}
ItemList GetsJSONValues::getTasksData(const std::string& body) {
    return parseRecordList(body, kTasks);
}
ItemList GetsJSONValues::getMyBorrowData(const std::string& body) {
    return parseRecordList(body, kMyBorrow);
}
ItemList GetsJSONValues::getMyHoldBookData(const std::string& body) {
    return parseRecordList(body, kMyHoldBook);
}
ItemList GetsJSONValues::getQueryBookData(const std::string& body) {
    return parseRecordList(body, kQueryBook);
}
ItemList GetsJSONValues::getsTransRecordData(const std::string& body) {
    return parseRecordList(body, kTransRecord);
}

ItemList GetsJSONValues::getsHisTotalData(const std::string& body) {
    return parseSingleRecord(body, kHisTotal, AbsentPayload::BlankRecord);
}
// Differs from the two operations around it only for an envelope without `obj`: the body {} gives
// no record here but one blank record there.
ItemList GetsJSONValues::TransferInfoData(const std::string& body) {
    return parseSingleRecord(body, kTransferInfo, AbsentPayload::EmptyList);
}
ItemList GetsJSONValues::BusLineByIDData(const std::string& body) {
    return parseSingleRecord(body, kBusLineByID, AbsentPayload::BlankRecord);
}

ItemList GetsJSONValues::getsUIData(const std::string& body) {
    OptJson answer = parseAnswer(body);
    if (!answer)
        return {};
    auto list = answer->find("obj");
    if (list == answer->end() || !list->is_array())
        return {};

    auto& points = list->get_ref<Json::array_t&>();
    std::vector<OrderKey> order;
    std::vector<size_t> positions(points.size());
    order.reserve(points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        order.push_back(orderKey(points[i]));
        positions[i] = i;
    }
    std::stable_sort(positions.begin(), positions.end(),
                     [&](size_t a, size_t b) { return orderLess(order[a], order[b]); });

    // Only an object with a code is a function point: nulls, numbers and points without a code
    // could never be opened, and a list of nothing else would replace the usable list for good.
    ItemList records;
    for (size_t i : positions) {
        Json& point = points[i];
        if (!point.is_object())
            continue;
        if (auto code = point.find("Code"); code == point.end() || code->is_null())
            continue;
        records.push_back(kFunctionPoint.fill(point));
    }
    if (records.empty())
        return {};

    // The emptying and the inserts run as one transaction, so an interrupted rewrite leaves the
    // former function list in place rather than a partial or empty one; the flags then stay as
    // they were too, and the empty result tells the caller the list was not taken.
    if (!Database::shared().rewriteTable(records, "UI"))
        return {};
    auto& defaults = kit::UserDefaults::standard();
    for (const auto& record : records) {
        std::string flag = textForm(record->slot(FunctionPoint::Code)) + "login";
        const OptJson& needsLogin = record->slot(FunctionPoint::IsNeedLogin);
        if (needsLogin && !needsLogin->is_null()) {
            defaults.set(flag, *needsLogin);
        } else {
            defaults.remove(flag);
        }
    }
    // One save for the whole list: the flags are complete when the operation returns, and a
    // save per point would write the whole defaults file once for every function.
    defaults.synchronize();
    return records;
}

bool GetsJSONValues::userInfoAndFuncsData(const std::string& body) {
    OptJson answer = parseAnswer(body);
    if (!answer)
        return false;
    OptJson user = member(*answer, "obj");
    if (!user || !user->is_object())
        return false;

    std::string sno = textForm(member(*user, "sno"));
    std::string cardno = textForm(member(*user, "cardno"));
    std::string id = textForm(member(*user, "id"));
    std::string myfuncs = textForm(member(*user, "myfuncs"));
    std::string name = textForm(member(*user, "name"));
    std::string phone = textForm(member(*user, "phone"));

    auto& defaults = kit::UserDefaults::standard();
    for (const char* key : {keys::Sno, keys::UserId, keys::Account, keys::AccessFunctions,
                            keys::UserName, keys::Phone})
        defaults.remove(key);
    defaults.set(keys::Sno, sno);
    defaults.set(keys::UserId, id);
    defaults.set(keys::Account, cardno);
    defaults.set(keys::AccessFunctions, myfuncs);
    defaults.set(keys::UserName, name);
    defaults.set(keys::Phone, phone);
    defaults.synchronize();

    const std::string missing = textForm(std::nullopt);
    return sno != missing && cardno != missing && id != missing;
}

ItemList GetsJSONValues::getsInfoData(const std::string& body) {
    OptJson answer = parseAnswer(body);
    if (!answer)
        return {};
    if (!textReading(member(*answer, "success")))
        return {};
    auto account = answer->find("obj");
    if (account == answer->end() || !account->is_object())
        return {};
    return {kCardAccount.fill(*account)};
}

std::optional<std::string> GetsJSONValues::TrjnCountData(const std::string& body) {
    OptJson answer = parseAnswer(body);
    if (!answer)
        return std::nullopt;
    // A well-formed answer without `obj` still yields a text, "(null)"; only an unusable body
    // yields nothing, so callers have two cases to tell apart.
    return textForm(member(*answer, "obj"));
}

std::vector<Json> GetsJSONValues::getsUnCallDetailData(const std::string& body) {
    OptJson answer = parseAnswer(body);
    if (!answer)
        return {};
    auto fee = answer->find("obj");
    if (fee == answer->end() || !fee->is_object())
        return {};

    // The default replaces missing members only; a null is passed on as null, unlike in datePart,
    // which turns both into "".
    auto value = [&](const char* key) { return member(*fee, key).value_or(Json("")); };
    // Amount is consulted only when RawAmount is missing. A RawAmount that is null or 0 counts as
    // present and is returned.
    OptJson amount = member(*fee, "RawAmount");
    if (!amount)
        amount = member(*fee, "Amount");
    return {
        value("Name"),
        datePart(*fee, "StrStartDate"),
        datePart(*fee, "StrEndDate"),
        value("MercName"),
        value("Name"),
        amount.value_or(Json("")),
        value("RealAmount"),
        value("StartDate"),
        value("EndDate"),
        value("ID"),
        value("FeeTermID"),
        value("Merc"),
    };
}

}  // namespace core
