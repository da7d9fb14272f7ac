// GetsJSONValues: the answer parsers, one class operation per kind of server answer.
//
// Each takes the answer body (the request object's `data`) and returns a new result owned by the
// caller. List parsers return a list of answer records whose numbered slots carry the answer's
// members in the fixed order of that kind of answer (the kinds' slot names: core/AnswerSlots.h);
// the list is empty, never an error, when the answer carries nothing usable (not JSON, not an
// envelope, `obj` of the wrong kind). Elements of `obj` that are not objects are skipped. No parser
// throws.
//
// Parsers keep no state and touch nothing but their result, except getsUIData (table `UI` of
// the local store and the sign-in flags) and userInfoAndFuncsData (the user keys), which write
// through Database::shared() and kit::UserDefaults::standard(). Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/AnswerSlots.h"
#include "core/HttpDataItem.h"
#include "kit/base/Json.h"

namespace core {

class GetsJSONValues {
public:
    // List parsers. Each gives records of the kind named beside it (core/AnswerSlots.h), whose
    // slot list says which member lands in which slot and what the rule does besides.
    static ItemList getsLoginTypeData(const std::string& body);        // CodeName
    static ItemList getsEaccInfoData(const std::string& body);         // EaccInfo
    static ItemList getsAweekAndHistoryData(const std::string& body);  // Trjn
    // CodeName; the empty list unless `success` is true by the truth reading.
    static ItemList getsCardTypeData(const std::string& body);
    static ItemList getsPayTypeListData(const std::string& body);       // CodeNameIdValue
    static ItemList getsCardNoticeListData(const std::string& body);    // CardNotice
    static ItemList getsNFixCardListData(const std::string& body);      // NFixCard
    static ItemList getsAllSubsidyTrjnData(const std::string& body);    // SubsidyTrjn
    static ItemList getsContentsData(const std::string& body);          // Content
    static ItemList getsNetFeeTypeData(const std::string& body);        // CodeNameIdValue
    static ItemList getsXiaoQuData(const std::string& body);            // CodeNameIdValue
    static ItemList getsOrderListData(const std::string& body);         // Order
    static ItemList getsReceiveListData(const std::string& body);       // Received
    static ItemList getsCopyrightContactData(const std::string& body);  // CopyrightContact
    static ItemList getsClickAppData(const std::string& body);          // ClickApp
    static ItemList TrjnTypeData(const std::string& body);              // CodeName
    static ItemList CampRoundsData(const std::string& body);            // CampRound
    // BusStation; when BusLines is a non-empty list, `array` holds its BusLine records.
    static ItemList BusStationListData(const std::string& body);
    static ItemList QueryData(const std::string& body);                        // Grade
    static ItemList MerchantListData(const std::string& body);                 // Merchant
    static ItemList getsHistoryMerchantCardListData(const std::string& body);  // MerchantPayment
    static ItemList getsFianacyListPayData(const std::string& body);           // FianacyPay
    static ItemList getsUnCallData(const std::string& body);                   // UnCall
    // Fanacey; when all of YJJE, TFJE, SJJE and QFJE are missing, obj4 ... obj7 hold PaidFee's
    // PayTime, Hander, PayWay, Amount instead.
    static ItemList getsFanaceyListData(const std::string& body);
    static ItemList getsJiaoFeeTypeData(const std::string& body);  // JiaoFeeType
    static ItemList getTasksData(const std::string& body);         // Task
    static ItemList getMyBorrowData(const std::string& body);      // Borrow
    static ItemList getMyHoldBookData(const std::string& body);    // HoldBook
    // Borrow from ZZ on (obj6 ... obj15); obj ... obj5 absent.
    static ItemList getQueryBookData(const std::string& body);
    static ItemList getsTransRecordData(const std::string& body);  // TransRecord

    // One-record parsers: at most one record, filled from the object `obj` itself.
    // HisTotal. `obj` null or not an object: empty; `obj` absent: one blank record.
    static ItemList getsHisTotalData(const std::string& body);
    // TransferInfo. `obj` absent, null or not an object: empty.
    static ItemList TransferInfoData(const std::string& body);
    // BusLineDetail. `obj` null or not an object: empty; `obj` absent: one blank record.
    static ItemList BusLineByIDData(const std::string& body);

    // The function list, sorted ascending by `Order` (numbers as numbers, texts as texts; numbers
    // before texts, then every other kind; equal keys keep the server's order), of kind
    // FunctionPoint.
    // A point is an element of `obj` that is an object with a Code (not null); others are left
    // out. When the answer's `obj` is a list with at least one point: rewrites table `UI` with the
    // records, whole or not at all, and once that is committed sets each point's sign-in flag
    // (the user default "<Code>login") to its IsNeedLogin as it came, removing the flag when that
    // is null or missing, and saves the defaults. Any other answer, a list without a point or a
    // rewrite that failed returns the empty list and changes nothing.
    static ItemList getsUIData(const std::string& body);

    // The sign-in answer. When `obj` is an object, replaces the user keys snoKey, UserIdKey,
    // accountKey, AccessFunctionKey, userName and phoneKey with the text forms of sno, id,
    // cardno, myfuncs, name and phone, saves them, and returns true unless sno, cardno or id is
    // missing. Otherwise returns false and writes nothing.
    static bool userInfoAndFuncsData(const std::string& body);

    // The card-account record (kind CardAccount), when `success` reads "1" (text reading) and
    // `obj` is an object; `array` holds eaccinfos as it came. Otherwise the empty list.
    static ItemList getsInfoData(const std::string& body);

    // The text form of `obj` ("(null)" when missing, "<null>" when null); nothing when the body
    // is not a JSON object.
    static std::optional<std::string> TrjnCountData(const std::string& body);

    // The fee detail as twelve values, positions from 0: Name, StrStartDate before its first
    // blank, StrEndDate before its first blank, MercName, Name, RawAmount (else Amount),
    // RealAmount, StartDate, EndDate, ID, FeeTermID, Merc. Values as they came; a missing one
    // (and a missing or null date text at 1 and 2) is "". Empty unless `obj` is an object.
    static std::vector<kit::Json> getsUnCallDetailData(const std::string& body);
};

}  // namespace core
