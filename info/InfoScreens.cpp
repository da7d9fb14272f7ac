/*
 * Fills the given registry with this module's screens, pairing each class with a string equal to
 * its class name. A screen can then be made from that string alone, so a new one needs both its
 * include and a row here before it can be opened by name. The function keeps no state of its own
 * and must run before the first lookup of these names.
 */
#include "info/InfoScreens.h"

#include "core/ScreenRegistry.h"
#include "info/MyBorrowView.h"
#include "info/MyHoldeBookView.h"
#include "info/OAChildrenView.h"
#include "info/OADetailView.h"
#include "info/OASystemView.h"
#include "info/QuerySubscribeView.h"

#include "info/AroundBusView.h"
#include "info/AroundFoodsnewView.h"
#include "info/AroundHotelsnewView.h"
#include "info/AroundShopsnewView.h"
#include "info/BusDetailsView.h"
#include "info/GradesQueryView.h"
#include "info/StatisticalAnalysisView.h"

// News, notices and messages.
#include "info/CardNoticeView.h"
#include "info/ListQueryView.h"
#include "info/MyCardNewsView.h"
#include "info/MyNewsView.h"
#include "info/NewsView.h"

namespace info {

// The string is what a caller looks up and the template argument is the class it gets. The
// compiler does not check that the two agree, so a renamed class must keep its old string for as
// long as callers still use it.
void registerInfoScreens(core::ScreenRegistry& registry) {
    // The office system: the to-do list, a category's items, an office page.
    registry.registerClass<OASystemView>("OASystemView");
    registry.registerClass<OAChildrenView>("OAChildrenView");
    registry.registerClass<OADetailView>("OADetailView");

    // The library: borrowings, reservations, the catalogue search.
    registry.registerClass<MyBorrowView>("MyBorrowView");
    registry.registerClass<MyHoldeBookView>("MyHoldeBookView");
    registry.registerClass<QuerySubscribeView>("QuerySubscribeView");

    // Campus surroundings and bus lines; grades and usage statistics.
    registry.registerClass<AroundShopsnewView>("AroundShopsnewView");
    registry.registerClass<AroundFoodsnewView>("AroundFoodsnewView");
    registry.registerClass<AroundHotelsnewView>("AroundHotelsnewView");
    registry.registerClass<AroundBusView>("AroundBusView");
    registry.registerClass<BusDetailsView>("BusDetailsView");
    registry.registerClass<GradesQueryView>("GradesQueryView");
    registry.registerClass<StatisticalAnalysisView>("StatisticalAnalysisView");

    // News, notices and messages.
    registry.registerClass<ListQueryView>("ListQueryView");
    registry.registerClass<NewsView>("NewsView");
    // For example, the function code "CardNotice" with "View" added gives exactly this string.
    registry.registerClass<CardNoticeView>("CardNoticeView");
    registry.registerClass<MyNewsView>("MyNewsView");
    registry.registerClass<MyCardNewsView>("MyCardNewsView");
}

}  // namespace info
