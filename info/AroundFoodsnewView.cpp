/*
 * Makes the inherited list's page requests ask for food places.
 */
#include "info/AroundFoodsnewView.h"

namespace info {

void AroundFoodsnewView::startDownLoad(int number) {
    startPlacesDownLoad(number, "Food");
}

}  // namespace info
