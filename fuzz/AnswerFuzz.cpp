// Fuzz target: one input is handed as an answer body to every parser, and all the records that
// come out go through the local store (duplicate test, insert, read back, delete) of every table;
// getsUIData also rewrites table `UI` itself.
// Each input starts from an empty store and empty user defaults in a private app home, so a
// finding replays alone.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/Database.h"
#include "core/GetsJSONValues.h"
#include "fuzz/FuzzHome.h"
#include "kit/base/AppPaths.h"
#include "kit/base/RunLoop.h"
#include "kit/base/UserDefaults.h"

using namespace core;
using G = GetsJSONValues;

namespace {

constexpr const char* kTables[] = {"UI", "InfoTable", "CardMessageTable", "MyNewsTable"};

void store(const ItemList& records) {
    Database& db = Database::shared();
    for (const char* table : kTables) {
        db.isExistItem(records, table);
        db.insertArray(records, table);
        ItemList rows = db.readItem(0, 1000, table);
        if (!rows.empty()) {
            db.deleteHeadLinesDb(table, *rows.back());
            if (rows.front()->obj())
                db.deleteHeadLinesDb(table, *rows.front()->obj());
        }
        if (!records.empty() && records.back()) {
            db.deleteHeadLinesDb(table, *records.back());
            if (records.back()->obj3())
                db.deleteHeadLinesDb(table, *records.back()->obj3());
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzhome::make();
    // Registered after the home's removal, so it runs first: the store closes its file.
    std::atexit([] { Database::resetShared(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);

    using Parser = ItemList (*)(const std::string&);
    static constexpr Parser kParsers[] = {
        G::getsLoginTypeData,
        G::getsEaccInfoData,
        G::getsAweekAndHistoryData,
        G::getsCardTypeData,
        G::getsPayTypeListData,
        G::getsCardNoticeListData,
        G::getsNFixCardListData,
        G::getsAllSubsidyTrjnData,
        G::getsContentsData,
        G::getsNetFeeTypeData,
        G::getsXiaoQuData,
        G::getsOrderListData,
        G::getsReceiveListData,
        G::getsCopyrightContactData,
        G::getsClickAppData,
        G::TrjnTypeData,
        G::CampRoundsData,
        G::BusStationListData,
        G::QueryData,
        G::MerchantListData,
        G::getsHistoryMerchantCardListData,
        G::getsFianacyListPayData,
        G::getsUnCallData,
        G::getsFanaceyListData,
        G::getsJiaoFeeTypeData,
        G::getTasksData,
        G::getMyBorrowData,
        G::getMyHoldBookData,
        G::getQueryBookData,
        G::getsTransRecordData,
        G::getsHisTotalData,
        G::TransferInfoData,
        G::BusLineByIDData,
        G::getsInfoData,
        G::getsUIData,
    };
    ItemList all;
    for (Parser parse : kParsers) {
        ItemList records = parse(body);
        all.insert(all.end(), records.begin(), records.end());
    }
    store(all);
    G::userInfoAndFuncsData(body);
    G::TrjnCountData(body);
    G::getsUnCallDetailData(body);

    // Back to an empty store and empty defaults for the next input.
    for (const char* table : kTables)
        Database::shared().deleteHeadLinesDb(table);
    kit::UserDefaults::resetStandard();
    kit::RunLoop::main().reset();  // the dropped store's pending save
    std::error_code ec;
    std::filesystem::remove(kit::AppPaths::library() / "Preferences.json", ec);
    return 0;
}
