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

void registerInfoScreens(core::ScreenRegistry& registry) {
    // The office system: the to-do list, a category's items, an office page.
    CAMPUSCARD_REGISTER_CLASS(registry, OASystemView);
    CAMPUSCARD_REGISTER_CLASS(registry, OAChildrenView);
    CAMPUSCARD_REGISTER_CLASS(registry, OADetailView);

    // The library: borrowings, reservations, the catalogue search.
    CAMPUSCARD_REGISTER_CLASS(registry, MyBorrowView);
    CAMPUSCARD_REGISTER_CLASS(registry, MyHoldeBookView);
    CAMPUSCARD_REGISTER_CLASS(registry, QuerySubscribeView);

    // Campus surroundings and bus lines; grades and usage statistics.
    CAMPUSCARD_REGISTER_CLASS(registry, AroundShopsnewView);
    CAMPUSCARD_REGISTER_CLASS(registry, AroundFoodsnewView);
    CAMPUSCARD_REGISTER_CLASS(registry, AroundHotelsnewView);
    CAMPUSCARD_REGISTER_CLASS(registry, AroundBusView);
    CAMPUSCARD_REGISTER_CLASS(registry, BusDetailsView);
    CAMPUSCARD_REGISTER_CLASS(registry, GradesQueryView);
    CAMPUSCARD_REGISTER_CLASS(registry, StatisticalAnalysisView);

    // News, notices and messages.
    CAMPUSCARD_REGISTER_CLASS(registry, ListQueryView);
    CAMPUSCARD_REGISTER_CLASS(registry, NewsView);
    CAMPUSCARD_REGISTER_CLASS(registry, CardNoticeView);
    CAMPUSCARD_REGISTER_CLASS(registry, MyNewsView);
    CAMPUSCARD_REGISTER_CLASS(registry, MyCardNewsView);
}

}  // namespace info
