/*
 * Makes the inherited list's page requests ask for hotels.
 */
#include "info/AroundHotelsnewView.h"

namespace info {

void AroundHotelsnewView::startDownLoad(int number) {
    startPlacesDownLoad(number, "Hotel");
}

}  // namespace info
