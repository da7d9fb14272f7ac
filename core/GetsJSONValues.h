// GetsJSONValues: the answer parsers, one class operation per kind of server answer.
//
// Each takes the answer body (the request object's `data`) and returns a new result owned by the
// caller. List parsers return a list of answer records whose numbered slots carry the answer's
// members in the fixed order of that kind of answer; the list is empty, never an error, when the
// answer carries nothing usable (not JSON, not an envelope, `obj` of the wrong kind). Elements
// of `obj` that are not objects are skipped. No parser throws.
//
// Parsers keep no state and touch nothing but their result, except getsUIData (table `UI` of
// the local store and the sign-in flags) and userInfoAndFuncsData (the user keys), which write
// through Database::shared() and kit::UserDefaults::standard(). Main thread only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/HttpDataItem.h"
#include "kit/base/Json.h"

namespace core {

class GetsJSONValues {
public:
    // List parsers. Slots as named per kind of answer; `(text)` marks a slot holding the text form.
    static ItemList getsLoginTypeData(const std::string& body);  // Code, Name
    // IsBanlace, IsCardMoney, IsDisable, IsGood, IsLock, IsSpecial, accamt, accinfo_flag,
    // account, acctype, acctype_flag, createdatetime, name (obj ... obj12)
    static ItemList getsEaccInfoData(const std::string& body);
    // AccAmt, AccTypeName, Account, CardBalance, ConsumeType, EffectDate, FromJnNumber,
    // JnDateTime, PosCode, MercAccount, MercName, SysCode, SysName, TranAmt, TranName (obj...obj14)
    static ItemList getsAweekAndHistoryData(const std::string& body);
    // Code, Name; the empty list unless `success` is true by the truth reading.
    static ItemList getsCardTypeData(const std::string& body);
    static ItemList getsPayTypeListData(const std::string& body);  // Code, Name, ID, Value
    // BZ, CJSJ, FBJG, FBXXID, FBZ, FWCS, NR (obj ... obj6)
    static ItemList getsCardNoticeListData(const std::string& body);
    // Addr, DATETIME, Email, FromCardID, FromName, Sno, Tel, ToIDNo, ToName (obj ... obj8);
    // a null ToName becomes "无".
    static ItemList getsNFixCardListData(const std::string& body);
    // AccType, FromAccount, JndateTime, SchCode, SubAmt, SubType, Subjnstatus, SysCode, SysName,
    // ToAccount, TranCode, TranName (obj ... obj11)
    static ItemList getsAllSubsidyTrjnData(const std::string& body);
    // ContentCategoryID, Context, CreateTime, DepartmentName, FireTime, ID, KeyWord, Name,
    // OverTime, PicAddr, Title, SenderID, SenderName (obj ... obj12); obj13 "0"; StrCreateTime
    // (obj14), Writer (obj15); a null DepartmentName or SenderName becomes "".
    static ItemList getsContentsData(const std::string& body);
    static ItemList getsNetFeeTypeData(const std::string& body);  // Code, Name, ID, Value
    static ItemList getsXiaoQuData(const std::string& body);      // Code, Name, ID, Value
    // Amount, Code, CreateTime, FeeState, NameMemo, PayState, SN, StrCreateTime (obj ... obj7)
    static ItemList getsOrderListData(const std::string& body);
    // ContentCategoryID, ContentIsRead, Context, DepartmentName, ID (obj ... obj4); Receivers
    // (dict); SenderID, SenderName, Status, StrCreateTime, Title (obj5 ... obj9); obj10 and
    // obj11 "0".
    static ItemList getsReceiveListData(const std::string& body);
    static ItemList getsCopyrightContactData(const std::string& body);  // Code, ID, Name, Value
    static ItemList getsClickAppData(const std::string& body);          // Area, Code, Count, Name
    static ItemList TrjnTypeData(const std::string& body);              // Code, Name
    // Name, Address, Phone, ID, Description (obj ... obj4); a null Phone becomes "暂无".
    static ItemList CampRoundsData(const std::string& body);
    // Name, Address, ID, Remark (obj ... obj3); when BusLines is a non-empty list, `array` holds
    // the line records: Name, StartStation, EndStation, ID (obj ... obj3).
    static ItemList BusStationListData(const std::string& body);
    // CJ (text), KCMC, XN, XQ (text), XF (text), XH (text)
    static ItemList QueryData(const std::string& body);
    // ID (text), Name, MerAcc, Logo (text), Info (text)
    static ItemList MerchantListData(const std::string& body);
    // ID, Name, Date, Amt, Status
    static ItemList getsHistoryMerchantCardListData(const std::string& body);
    static ItemList getsFianacyListPayData(const std::string& body);  // Code, Value
    // FeeTermID, ID, Name, RawAmount, RealAmount, FeeIermID, Amount (obj ... obj6)
    static ItemList getsUnCallData(const std::string& body);
    // ID, Account, Section, FeeName, YJJE, TFJE, SJJE, QFJE (obj ... obj7); when all of YJJE,
    // TFJE, SJJE and QFJE are missing, obj4 ... obj7 come from PayTime, Hander, PayWay, Amount.
    static ItemList getsFanaceyListData(const std::string& body);
    static ItemList getsJiaoFeeTypeData(const std::string& body);  // K, V, ID, Value
    static ItemList getTasksData(const std::string& body);         // Url, Title, DateTime, SchCode
    // JYSJ, YHSJ, XJCS, FJ, BB, DZZH, ZZ, CBS, CBSJ, JG, YM, ID, ISBN, BT, LX, JCH (obj...obj15)
    static ItemList getMyBorrowData(const std::string& body);
    // YYSJ, DSSJ, QSSJ, ZT, CZY, ID, ISBN, BT, LX, JCH, TXM (obj ... obj10)
    static ItemList getMyHoldBookData(const std::string& body);
    // ZZ, CBS, CBSJ, JG, YM, ID, ISBN, BT, LX, JCH onto obj6 ... obj15; obj ... obj5 absent.
    static ItemList getQueryBookData(const std::string& body);
    // RecName, TradeWay, TradeTime, TradeName, Amt, Status, Jnl (obj ... obj6)
    static ItemList getsTransRecordData(const std::string& body);

    // One-record parsers: at most one record, filled from the object `obj` itself.
    // DownLoadTime, FailAmount, FailCount, NewAddUser, SucceedAmount, SucceedCount, UserCount
    // (obj ... obj6). `obj` null or not an object: empty; `obj` absent: one blank record.
    static ItemList getsHisTotalData(const std::string& body);
    // isNeedBankNo, isNeedBankPwd, limit. `obj` absent, null or not an object: empty.
    static ItemList TransferInfoData(const std::string& body);
    // StartStation, EndStation, RunSTime, RunETime, BusForLine, Name, BusStationID, ID, Remark
    // (obj ... obj8). `obj` null or not an object: empty; `obj` absent: one blank record.
    static ItemList BusLineByIDData(const std::string& body);

    // The function list, sorted ascending by `Order` (numbers as numbers, texts as texts; numbers
    // before texts, then every other kind; equal keys keep the server's order). Each record:
    // obj Code, obj1 absent, obj2 ID, obj3 IconName, obj4 IsDisplay, obj5 IsEnable,
    // obj6 IsNeedLogin, obj7 Name, obj8 Order, obj9 ParentID, obj10 StartContext,
    // obj11 IsNeedPermission, obj12 Paras, obj13 ParentID.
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

    // The card-account record, when `success` reads "1" (text reading) and `obj` is an object:
    // obj bankbalance, obj1 bankno, obj2 cardbalance, obj3 cardno, obj4 frozen, obj5 name,
    // obj6 showbankbalance, obj7 sno, obj8 state, obj9 tmpbalance, obj10 pretmpbalance,
    // obj11 standingname, obj12 deptname, obj13 cardtype, obj14 showbankno, obj15 showusertype;
    // `array` holds eaccinfos as it came. Otherwise the empty list.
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
