// AnswerSlots: what the numbered slots of each kind of answer record hold, by name.
//
// Each kind is declared once, as the list of its slots from `obj` on. `KEY(Name)` is a slot
// filled from the answer member "Name" (spelt as the server spells it); `SET(Name)` is a slot that
// the parser fills otherwise (a fixed text, a member read a second time) or leaves absent. The
// list yields both the names a screen reads, `record.slot(core::Trjn::TranAmt)`, and the member
// keys the parser's rule reads (`Kind::keys`, "" for a SET slot), so the two cannot drift apart.
// The rules themselves are at the top of GetsJSONValues.cpp; the kinds are listed here in their
// order. A slot number never changes: it is the slot's place in its list.
#pragma once

#include <array>
#include <string_view>

#include "core/HttpDataItem.h"

#define CORE_SLOT_NAME_(name) name,
#define CORE_SLOT_KEY_(name) std::string_view(#name),
#define CORE_SLOT_NO_KEY_(name) std::string_view(),

// Declares struct `Kind` with the unscoped enum `Kind::Slot` of its slot names (numbers from 0)
// and `Kind::keys`, the member key of each slot.
#define CORE_ANSWER_SLOTS(Kind, LIST)                                               \
    struct Kind {                                                                   \
        enum Slot : int { LIST(CORE_SLOT_NAME_, CORE_SLOT_NAME_) };                 \
        static constexpr std::array keys{LIST(CORE_SLOT_KEY_, CORE_SLOT_NO_KEY_)};  \
        static_assert(keys.size() <= static_cast<size_t>(HttpDataItem::kSlotCount), \
                      "an answer record has seventeen slots");                      \
    }

// The slot lists are laid out by hand: clang-format settles on no one layout for them.
// clang-format off
namespace core {

// getsLoginTypeData, getsCardTypeData, TrjnTypeData: a choice of a list.
#define CORE_CODE_NAME(KEY, SET) KEY(Code) KEY(Name)
CORE_ANSWER_SLOTS(CodeName, CORE_CODE_NAME);

// getsPayTypeListData, getsNetFeeTypeData, getsXiaoQuData: a choice with its value.
#define CORE_CODE_NAME_ID_VALUE(KEY, SET) KEY(Code) KEY(Name) KEY(ID) KEY(Value)
CORE_ANSWER_SLOTS(CodeNameIdValue, CORE_CODE_NAME_ID_VALUE);

// getsEaccInfoData: an electronic account of the card holder.
#define CORE_EACC_INFO(KEY, SET)                                                                   \
    KEY(IsBanlace) KEY(IsCardMoney) KEY(IsDisable) KEY(IsGood) KEY(IsLock) KEY(IsSpecial)          \
    KEY(accamt) KEY(accinfo_flag) KEY(account) KEY(acctype) KEY(acctype_flag) KEY(createdatetime)  \
    KEY(name)
CORE_ANSWER_SLOTS(EaccInfo, CORE_EACC_INFO);

// getsAweekAndHistoryData: a transaction of the card (amounts in fen).
#define CORE_TRJN(KEY, SET)                                                                        \
    KEY(AccAmt) KEY(AccTypeName) KEY(Account) KEY(CardBalance) KEY(ConsumeType) KEY(EffectDate)    \
    KEY(FromJnNumber) KEY(JnDateTime) KEY(PosCode) KEY(MercAccount) KEY(MercName) KEY(SysCode)     \
    KEY(SysName) KEY(TranAmt) KEY(TranName)
CORE_ANSWER_SLOTS(Trjn, CORE_TRJN);

// getsCardNoticeListData: a card notice.
#define CORE_CARD_NOTICE(KEY, SET)                                                                 \
    KEY(BZ) KEY(CJSJ) KEY(FBJG) KEY(FBXXID) KEY(FBZ) KEY(FWCS) KEY(NR)
CORE_ANSWER_SLOTS(CardNotice, CORE_CARD_NOTICE);

// getsNFixCardListData: a found card (a null ToName reads "无").
#define CORE_NFIX_CARD(KEY, SET)                                                                   \
    KEY(Addr) KEY(DATETIME) KEY(Email) KEY(FromCardID) KEY(FromName) KEY(Sno) KEY(Tel)             \
    KEY(ToIDNo) KEY(ToName)
CORE_ANSWER_SLOTS(NFixCard, CORE_NFIX_CARD);

// getsAllSubsidyTrjnData: a subsidy (SubAmt in fen).
#define CORE_SUBSIDY_TRJN(KEY, SET)                                                                \
    KEY(AccType) KEY(FromAccount) KEY(JndateTime) KEY(SchCode) KEY(SubAmt) KEY(SubType)            \
    KEY(Subjnstatus) KEY(SysCode) KEY(SysName) KEY(ToAccount) KEY(TranCode) KEY(TranName)
CORE_ANSWER_SLOTS(SubsidyTrjn, CORE_SUBSIDY_TRJN);

// getsContentsData: a news item or notice (a null DepartmentName or SenderName reads ""). `Mark`
// is "0" in every record.
#define CORE_CONTENT(KEY, SET)                                                                     \
    KEY(ContentCategoryID) KEY(Context) KEY(CreateTime) KEY(DepartmentName) KEY(FireTime) KEY(ID)  \
    KEY(KeyWord) KEY(Name) KEY(OverTime) KEY(PicAddr) KEY(Title) KEY(SenderID) KEY(SenderName)     \
    SET(Mark) KEY(StrCreateTime) KEY(Writer)
CORE_ANSWER_SLOTS(Content, CORE_CONTENT);

// getsOrderListData: a payment order.
#define CORE_ORDER(KEY, SET)                                                                       \
    KEY(Amount) KEY(Code) KEY(CreateTime) KEY(FeeState) KEY(NameMemo) KEY(PayState) KEY(SN)        \
    KEY(StrCreateTime)
CORE_ANSWER_SLOTS(Order, CORE_ORDER);

// getsReceiveListData: a personal message (its receivers in `dict`). `ReadMark` starts at "0"
// and is "1" once the message was opened on its screen; `Spare` is "0" and read by nobody.
#define CORE_RECEIVED(KEY, SET)                                                                    \
    KEY(ContentCategoryID) KEY(ContentIsRead) KEY(Context) KEY(DepartmentName) KEY(ID)             \
    KEY(SenderID) KEY(SenderName) KEY(Status) KEY(StrCreateTime) KEY(Title) SET(ReadMark)          \
    SET(Spare)
CORE_ANSWER_SLOTS(Received, CORE_RECEIVED);

// getsCopyrightContactData: a contact of the card office.
#define CORE_COPYRIGHT_CONTACT(KEY, SET) KEY(Code) KEY(ID) KEY(Name) KEY(Value)
CORE_ANSWER_SLOTS(CopyrightContact, CORE_COPYRIGHT_CONTACT);

// getsClickAppData: the use count of a function.
#define CORE_CLICK_APP(KEY, SET) KEY(Area) KEY(Code) KEY(Count) KEY(Name)
CORE_ANSWER_SLOTS(ClickApp, CORE_CLICK_APP);

// CampRoundsData: a shop or service around the campus (a null Phone reads "暂无").
#define CORE_CAMP_ROUND(KEY, SET) KEY(Name) KEY(Address) KEY(Phone) KEY(ID) KEY(Description)
CORE_ANSWER_SLOTS(CampRound, CORE_CAMP_ROUND);

// BusStationListData: a bus station; its lines, when it has any, are BusLine records in `array`.
#define CORE_BUS_STATION(KEY, SET) KEY(Name) KEY(Address) KEY(ID) KEY(Remark)
CORE_ANSWER_SLOTS(BusStation, CORE_BUS_STATION);
#define CORE_BUS_LINE(KEY, SET) KEY(Name) KEY(StartStation) KEY(EndStation) KEY(ID)
CORE_ANSWER_SLOTS(BusLine, CORE_BUS_LINE);

// QueryData: a grade. CJ, XQ, XF and XH hold their text forms.
#define CORE_GRADE(KEY, SET) KEY(CJ) KEY(KCMC) KEY(XN) KEY(XQ) KEY(XF) KEY(XH)
CORE_ANSWER_SLOTS(Grade, CORE_GRADE);

// MerchantListData: a merchant. ID, Logo and Info hold their text forms.
#define CORE_MERCHANT(KEY, SET) KEY(ID) KEY(Name) KEY(MerAcc) KEY(Logo) KEY(Info)
CORE_ANSWER_SLOTS(Merchant, CORE_MERCHANT);

// getsHistoryMerchantCardListData: a payment to a merchant.
#define CORE_MERCHANT_PAYMENT(KEY, SET) KEY(ID) KEY(Name) KEY(Date) KEY(Amt) KEY(Status)
CORE_ANSWER_SLOTS(MerchantPayment, CORE_MERCHANT_PAYMENT);

// getsFianacyListPayData: a pay item of a fee.
#define CORE_FIANACY_PAY(KEY, SET) KEY(Code) KEY(Value)
CORE_ANSWER_SLOTS(FianacyPay, CORE_FIANACY_PAY);

// getsUnCallData: an agency fee due.
#define CORE_UN_CALL(KEY, SET)                                                                     \
    KEY(FeeTermID) KEY(ID) KEY(Name) KEY(RawAmount) KEY(RealAmount) KEY(FeeIermID) KEY(Amount)
CORE_ANSWER_SLOTS(UnCall, CORE_UN_CALL);

// getsFanaceyListData: a fee order. An element that has none of the four order amounts is a paid
// fee, and its slots from obj4 on hold the members of PaidFee instead.
#define CORE_FANACEY(KEY, SET)                                                                     \
    KEY(ID) KEY(Account) KEY(Section) KEY(FeeName) KEY(YJJE) KEY(TFJE) KEY(SJJE) KEY(QFJE)
CORE_ANSWER_SLOTS(Fanacey, CORE_FANACEY);
#define CORE_PAID_FEE(KEY, SET)                                                                    \
    SET(ID) SET(Account) SET(Section) SET(FeeName) KEY(PayTime) KEY(Hander) KEY(PayWay)            \
    KEY(Amount)
CORE_ANSWER_SLOTS(PaidFee, CORE_PAID_FEE);

// getsJiaoFeeTypeData: a kind of fee.
#define CORE_JIAO_FEE_TYPE(KEY, SET) KEY(K) KEY(V) KEY(ID) KEY(Value)
CORE_ANSWER_SLOTS(JiaoFeeType, CORE_JIAO_FEE_TYPE);

// getTasksData: an OA task.
#define CORE_TASK(KEY, SET) KEY(Url) KEY(Title) KEY(DateTime) KEY(SchCode)
CORE_ANSWER_SLOTS(Task, CORE_TASK);

// getMyBorrowData: a borrowed book. getQueryBookData fills the book part only, ZZ on (obj6 on).
#define CORE_BORROW(KEY, SET)                                                                      \
    KEY(JYSJ) KEY(YHSJ) KEY(XJCS) KEY(FJ) KEY(BB) KEY(DZZH) KEY(ZZ) KEY(CBS) KEY(CBSJ) KEY(JG)     \
    KEY(YM) KEY(ID) KEY(ISBN) KEY(BT) KEY(LX) KEY(JCH)
CORE_ANSWER_SLOTS(Borrow, CORE_BORROW);

// getMyHoldBookData: a reserved book.
#define CORE_HOLD_BOOK(KEY, SET)                                                                   \
    KEY(YYSJ) KEY(DSSJ) KEY(QSSJ) KEY(ZT) KEY(CZY) KEY(ID) KEY(ISBN) KEY(BT) KEY(LX) KEY(JCH)      \
    KEY(TXM)
CORE_ANSWER_SLOTS(HoldBook, CORE_HOLD_BOOK);

// getsTransRecordData: a transfer of a merchant.
#define CORE_TRANS_RECORD(KEY, SET)                                                                \
    KEY(RecName) KEY(TradeWay) KEY(TradeTime) KEY(TradeName) KEY(Amt) KEY(Status) KEY(Jnl)
CORE_ANSWER_SLOTS(TransRecord, CORE_TRANS_RECORD);

// getsHisTotalData: the totals of a statistics day.
#define CORE_HIS_TOTAL(KEY, SET)                                                                   \
    KEY(DownLoadTime) KEY(FailAmount) KEY(FailCount) KEY(NewAddUser) KEY(SucceedAmount)            \
    KEY(SucceedCount) KEY(UserCount)
CORE_ANSWER_SLOTS(HisTotal, CORE_HIS_TOTAL);

// TransferInfoData: what a transfer top-up asks for.
#define CORE_TRANSFER_INFO(KEY, SET) KEY(isNeedBankNo) KEY(isNeedBankPwd) KEY(limit)
CORE_ANSWER_SLOTS(TransferInfo, CORE_TRANSFER_INFO);

// BusLineByIDData: a bus line in detail.
#define CORE_BUS_LINE_DETAIL(KEY, SET)                                                             \
    KEY(StartStation) KEY(EndStation) KEY(RunSTime) KEY(RunETime) KEY(BusForLine) KEY(Name)        \
    KEY(BusStationID) KEY(ID) KEY(Remark)
CORE_ANSWER_SLOTS(BusLineDetail, CORE_BUS_LINE_DETAIL);

// getsUIData: a function point as parsed. obj1 stays absent; `ParentIDAgain` is ParentID read a
// second time.
#define CORE_FUNCTION_POINT(KEY, SET)                                                              \
    KEY(Code) SET(Unused) KEY(ID) KEY(IconName) KEY(IsDisplay) KEY(IsEnable) KEY(IsNeedLogin)      \
    KEY(Name) KEY(Order) KEY(ParentID) KEY(StartContext) KEY(IsNeedPermission) KEY(Paras)          \
    SET(ParentIDAgain)
CORE_ANSWER_SLOTS(FunctionPoint, CORE_FUNCTION_POINT);

// A function point as table `UI` gives it back (FunctionOfClass::returnsAllTheFunctionPoint):
// the start context is not kept, and the permission flag comes back in obj10, where the menus
// read it.
#define CORE_STORED_FUNCTION_POINT(KEY, SET)                                                       \
    SET(Code) SET(Unused) SET(ID) SET(IconName) SET(IsDisplay) SET(IsEnable) SET(IsNeedLogin)      \
    SET(Name) SET(Order) SET(ParentID) SET(IsNeedPermission) SET(Unused11) SET(Paras)              \
    SET(ParentIDAgain)
CORE_ANSWER_SLOTS(StoredFunctionPoint, CORE_STORED_FUNCTION_POINT);

// getsInfoData: the card-account record (its electronic accounts as they came in `array`);
// table `InfoTable` keeps obj ... obj12 of it. Amounts in fen.
#define CORE_CARD_ACCOUNT(KEY, SET)                                                                \
    KEY(bankbalance) KEY(bankno) KEY(cardbalance) KEY(cardno) KEY(frozen) KEY(name)                \
    KEY(showbankbalance) KEY(sno) KEY(state) KEY(tmpbalance) KEY(pretmpbalance) KEY(standingname)  \
    KEY(deptname) KEY(cardtype) KEY(showbankno) KEY(showusertype)
CORE_ANSWER_SLOTS(CardAccount, CORE_CARD_ACCOUNT);

// Records the client makes itself: the messages of the background poll (shell/AppDelegate), kept
// in table `CardMessageTable` (obj ... obj7) and `MyNewsTable` (obj ... obj7) and read by the
// message screens. `Source` ("CardNews" or "MyCardNews") says which kind a record is and stays in
// memory. A card message has no title.
#define CORE_CARD_MESSAGE(KEY, SET)                                                                \
    SET(Context) SET(Title) SET(Type) SET(Flag) SET(ReceivedAt) SET(ReceivedStamp) SET(ID)         \
    SET(Sno) SET(IsHaveSendSms) SET(NoTitle) SET(Unused10) SET(Unused11) SET(Source)
CORE_ANSWER_SLOTS(CardMessage, CORE_CARD_MESSAGE);
#define CORE_PERSONAL_MESSAGE(KEY, SET)                                                            \
    SET(Context) SET(ContentCategoryID) SET(ContentIsRead) SET(DepartmentName) SET(ID)             \
    SET(SenderID) SET(SenderName) SET(Status) SET(StrCreateTime) SET(Title) SET(ReadMark)          \
    SET(Spare) SET(Source)
CORE_ANSWER_SLOTS(PersonalMessage, CORE_PERSONAL_MESSAGE);
static_assert(int{CardMessage::Source} == int{PersonalMessage::Source});
static_assert(int{CardMessage::NoTitle} == int{PersonalMessage::Title});

}  // namespace core
// clang-format on
